/*
 * Holds a choice as an index into an owned option list, which translates between index, text and
 * stored value. The text setters end in SetValue, which checks the index, hands it to the field if
 * there is one, writes it to storage and notifies. Refresh goes the other way: it reads a
 * candidate index and lets TakeCandidate adopt it. SetOptions has to come first, because without a
 * list SetValue refuses the index and storage is left alone.
 */
#include "kitbase/model/ZRIndexSelection.h"

#include "kitbase/model/ZRAttributeField.h"
#include "kitbase/model/ZRAttributeProtocol.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZROptions.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"

#include <cstdio>

using platform::core::Format;

ZRIndexSelection::ZRIndexSelection(ZRDevice*& device) : ZRAttribute(device) {}

ZRIndexSelection::~ZRIndexSelection() {
    NotifyDestroying();
}

void ZRIndexSelection::SetOptions(std::unique_ptr<ZROptions> options) {
    m_pOptions = std::move(options);
    // An index into the old list means nothing in the new one, so the choice starts again from
    // none.
    m_Value = -1;
    if (!m_pOptions)
        return;
    m_pOptions->AddInvalid();
    // Every kind's placeholder is offered on any firmware, so counting needs no list of texts.
    if (m_pOptions->GetCount() > 0)
        m_Value = 0;
}

void ZRIndexSelection::SetInvalid() {
    if (!m_pOptions || m_pOptions->GetCount() == 0)
        return;
    // The placeholder is the last option of the whole list; the offered list may be shorter on line.
    int32_t placeholder = m_pOptions->GetCount() - 1;
    if (placeholder == m_Value)
        return;
    // Assigned directly rather than through SetValue, so the placeholder is shown but not written
    // to storage. With four options in the list, placeholder included, it is index 3.
    m_Value = placeholder;
    Notify(ZRUpdate::ValueChanged);
}

bool ZRIndexSelection::Exists() {
    ZRAttributeField* field = GetField();
    if (!HasId() && !field)
        return false;
    // A field, when present, answers for the attribute, even if the attribute has no id of its
    // own.
    if (field)
        return field->Exists();
    if (!IsOffLine())
        return IsSupported();
    ZRStorage* storage = GetStorage();
    if (!storage || !m_pOptions)
        return false;
    try {
        // The probe reads into a copy, so asking whether the value exists does not change the
        // choice.
        int index = m_Value;
        m_pOptions->ReadValue(storage, GetClassId(), GetInstance(), GetAttribute(), index);
    } catch (const ZRError&) {
        return false;
    }
    return true;
}

std::string ZRIndexSelection::GetAsString() {
    // -1 means no choice at all, which is handled before the list is asked.
    if (m_Value == -1)
        return ZROptions::InvalidText;
    return m_pOptions ? m_pOptions->GetAsString(m_Value) : ZROptions::BadIndexText;
}

std::string ZRIndexSelection::GetInternalAsString() {
    return Format("%d", m_Value);
}

bool ZRIndexSelection::SetInternalAsString(const std::string& text) {
    int index = 0;
    if (std::sscanf(text.c_str(), "%d", &index) != 1)
        return false;
    return SetValue(index);
}

bool ZRIndexSelection::SetInternalAsFormattedString(const std::string& text, int format) {
    // Only hexadecimal needs its own parsing: "1F" selects index 31 there, while other formats go
    // through the decimal reader.
    if (format != Hexadecimal)
        return SetInternalAsString(text);
    unsigned index = 0;
    if (std::sscanf(text.c_str(), "%X", &index) != 1)
        return false;
    return SetValue(static_cast<int32_t>(index));
}

bool ZRIndexSelection::SetAsString(const std::string& text) {
    int index = 0;
    if (!m_pOptions || !m_pOptions->GetIndex(text, index))
        return false;
    return SetValue(index);
}

bool ZRIndexSelection::Refresh(bool force) {
    if (ZRAttribute::Refresh(force))
        return true;
    // Starts as the current choice, so when nothing can be read, TakeCandidate gets an unchanged
    // index.
    int index = m_Value;
    auto read = [&](ZRStorage& storage, int& i) {
        return m_pOptions->ReadValue(&storage, GetClassId(), GetInstance(), GetAttribute(), i);
    };
    // Without storage or list nothing is read. A value missing off line is saved (the default goes
    // into the project database) and ends the refresh.
    if (GetStorage() && m_pOptions && ReadCandidate(index, m_Value, read) != ReadOutcome::Done)
        return false;
    return TakeCandidate(m_Value, index, force);
}

void ZRIndexSelection::TakeIndex(int32_t index, bool force) {
    TakeCandidate(m_Value, index, force);
}

bool ZRIndexSelection::Save() {
    if (ZRAttributeField* field = GetField())
        return field->SetLongIndex(m_Value);
    // Having nowhere to save, or no list to translate with, counts as success.
    if (!GetStorage() || !m_pOptions)
        return true;
    return SaveValue([&](ZRStorage& storage) {
        return m_pOptions->WriteValue(&storage, GetClassId(), GetInstance(), GetAttribute(), m_Value);
    });
}

bool ZRIndexSelection::SetValue(int32_t index) {
    bool changed = index != m_Value;
    if (!m_pOptions || !m_pOptions->IsValid(index)) {
        // A refused index also drops the current choice to none, and no notification is sent.
        m_Value = -1;
        return false;
    }
    if (ZRAttributeField* field = GetField()) {
        // The field is asked before m_Value changes, so its refusal leaves the choice as it was.
        if (!field->SetLongIndex(index))
            return false;
    }
    ZRStorage* storage = GetStorage();
    if (IsWriteValid() && HasId() && storage) {
        try {
            // A copy, because UseBackup may replace it with another option while the requested
            // index is still needed.
            int write = index;
            if (!m_pOptions->IsSupported(index)) {
                std::string requested = m_pOptions->GetAsString(index);
                if (!m_pOptions->UseBackup(write)) {
                    ZRMsgBox().Show(Format("Option %s for Attribute %s not supported by this firmware. "
                                           "Value will be left as %s.",
                                           requested.c_str(), GetName().c_str(), GetAsString().c_str()),
                                    platform::core::MB_OK);
                    // Nothing was written and m_Value is untouched, yet the request counts as
                    // handled once the user has been told.
                    return true;
                }
                ZRMsgBox().Show(Format("Option %s for Attribute %s not supported by this firmware. "
                                       "Using option %s instead.",
                                       requested.c_str(), GetName().c_str(),
                                       m_pOptions->GetAsString(write).c_str()),
                                platform::core::MB_OK);
            }
            if (!m_pOptions->WriteValue(storage, GetClassId(), GetInstance(), GetAttribute(), write))
                return false;
            // Must run before m_Value is assigned, since GetAsString still gives the old choice's
            // text here.
            SetPrevAsString(GetAsString());
            m_Value = write;
            // Sent for each successful write, even of the same index, and ahead of ValueChanged.
            Notify(ZRUpdate::ValueWritten);
        } catch (const ZRError& error) {
            ShowNamed(error.GetMessage());
            ReadBack();
            return false;
        }
    } else {
        // Without write permission, an id or storage, the choice changes in memory only.
        m_Value = index;
    }
    if (changed)
        Notify(ZRUpdate::ValueChanged);
    return true;
}

// Uses the option list unchecked, so it may be called only once a list is known to exist, as
// SetValue ensures. Its own errors are shown and go no further.
void ZRIndexSelection::ReadBack() {
    ZRStorage* storage = GetStorage();
    if (!storage)
        return;
    try {
        int index = m_Value;
        if (m_pOptions->ReadValue(storage, GetClassId(), GetInstance(), GetAttribute(), index))
            m_Value = index;
        // Sent even when the read gives no index, so that observers show m_Value again instead of
        // the entry that failed.
        Notify(ZRUpdate::ValueChanged);
    } catch (const ZRError& error) {
        ShowNamed(error.GetMessage());
    }
}
