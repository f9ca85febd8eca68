#pragma once

// The kinds' shared storage protocol; include only where an attribute kind is implemented.

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRCopyRun.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRUpdate.h"

#include <utility>

// The range of a signed value of the data size; false for a size the drives never use.
inline bool SignedLimits(int dataSize, double& lo, double& hi) {
    switch (dataSize) {
    case 1:
        lo = -128;
        hi = 127;
        return true;
    case 2:
        lo = -32768;
        hi = 32767;
        return true;
    case 4:
        lo = -2147483648.0;
        hi = 2147483647.0;
        return true;
    default:
        return false;
    }
}

// Before a write of part of a word (a field, some flags): on line the word is read, so that the rest
// goes back as the drive holds it now. False when it had to be read and could not be (the failure
// told as any read's); then nothing may be written. Off line the project's word is the one to keep.
inline bool ReadWholeWord(ZRAttribute& word) {
    ZRDevice* device = word.GetDevice();
    if (word.GetAttribute() == -1 || !word.IsWriteValid() || !device || device->IsOffLine())
        return true;
    return word.IsReadValid() && word.Refresh(false);
}

template <class T, class Read>
ZRAttribute::ReadOutcome ZRAttribute::ReadCandidate(T& candidate, const T& current, Read&& read,
                                                    const char* question) {
    if (!IsReadValid() || !HasId())
        return ReadOutcome::Done;
    // A copy that has failed reads nothing more: its result is dropped.
    if (ZRCopyRun::Stopped())
        return ReadOutcome::Failed;
    ZRStorage* storage = GetStorage();
    for (;;) {
        try {
            if (storage && read(*storage, candidate))
                return ReadOutcome::Done;
            // A storage that lost its drive has told the user already.
            if (ZRCopyRun* run = ZRCopyRun::Current(); run && storage && storage->IsBroken())
                run->LinkLost();
            return ReadOutcome::Failed;
        } catch (const ZRError& error) {
            if (!IsOffLine()) {
                // A copy asks once for the whole drive, not once per parameter.
                if (ZRCopyRun* run = ZRCopyRun::Current()) {
                    if (run->AskRetry(WithName(error.GetMessage())))
                        continue;
                    return ReadOutcome::Failed;
                }
                AskKeepReading(error, question);
                return ReadOutcome::Failed;
            }
            // Only a value the project lacks is stored in its place; a project that cannot be
            // read now is told once, not once for every value. A copy cannot be whole without the
            // value: its owner tells the reason.
            const ZRStorage::ReadFailure failure =
                storage ? storage->TakeReadFailure(error) : ZRStorage::ReadFailure::Missing;
            if (failure != ZRStorage::ReadFailure::Missing) {
                if (ZRCopyRun* run = ZRCopyRun::Current())
                    run->Refused(error);
                else if (failure == ZRStorage::ReadFailure::Tell)
                    ShowNamed(error.GetMessage());
                return ReadOutcome::Failed;
            }
            Save();
            candidate = current;
            return ReadOutcome::SavedMissing;
        }
    }
}

template <class T> bool ZRAttribute::TakeCandidate(T& value, T candidate, bool force) {
    if (candidate == value && !force)
        return true;
    value = std::move(candidate);
    Notify(ZRUpdate::ValueChanged);
    return true;
}

template <class T, class Read>
bool ZRAttribute::RefreshValue(T& value, bool force, Read&& read, const char* question) {
    T candidate = value;
    if (ReadCandidate(candidate, value, read, question) == ReadOutcome::Failed)
        return false;
    return TakeCandidate(value, std::move(candidate), force);
}

template <class Write> bool ZRAttribute::SaveValue(Write&& write) {
    if (!IsWriteValid() || !HasId())
        return true;
    ZRStorage* storage = GetStorage();
    try {
        return storage && write(*storage);
    } catch (const ZRError& error) {
        ShowNamed(error.GetMessage());
        Notify(ZRUpdate::ValueChanged);
        return false;
    }
}

template <class T, class Write> bool ZRAttribute::StoreValue(T& value, T next, Write&& write, bool rethrow) {
    bool changed = next != value;
    if (IsWriteValid() && HasId()) {
        ZRStorage* storage = GetStorage();
        try {
            if (!storage || !write(*storage, next)) {
                // A storage that lost its drive has told the user once; the row shows the value the
                // drive holds, and a copy it was part of has failed. Any other failure is said here.
                if (storage && storage->IsBroken()) {
                    if (ZRCopyRun* run = ZRCopyRun::Current())
                        run->LinkLost();
                    Notify(ZRUpdate::ValueChanged);
                } else {
                    ReportInvalidValue();
                }
                return false;
            }
        } catch (const ZRError& error) {
            if (rethrow)
                throw;
            ShowNamed(error.GetMessage());
            return false;
        }
        SetPrevAsString(GetAsString());
        value = std::move(next);
        Notify(ZRUpdate::ValueWritten);
    } else {
        value = std::move(next);
    }
    if (changed)
        Notify(ZRUpdate::ValueChanged);
    return true;
}

template <class Read> bool ZRAttribute::ExistsStored(Read&& read) {
    if (!HasId() || !GetDevice())
        return false;
    if (!IsOffLine())
        return IsSupported();
    ZRStorage* storage = GetStorage();
    if (!storage)
        return false;
    try {
        return read(*storage);
    } catch (const ZRError&) {
        return false;
    }
}
