/*
 * Maps between option indexes and the signed numbers kept in storage. The base class holds the
 * values as unsigned words, so they are cast on the way in and back on the way out, which leaves
 * negative numbers intact. Reading looks the stored number up in the list; writing sends the
 * number of the chosen option.
 */
#include "kitbase/model/ZRLongOptions.h"

#include "kitbase/model/ZRStorage.h"

ZRLongOptions::ZRLongOptions(ZRObject* owner, int dataSize) : ZROptions(owner), m_dataSize(dataSize) {}

void ZRLongOptions::Add(int32_t value, std::string_view text, uint32_t firstVersion, bool backup,
                        int32_t backupValue) {
    AddOption(text, firstVersion, backup, static_cast<uint32_t>(value), static_cast<uint32_t>(backupValue));
}

void ZRLongOptions::AddInvalid() {
    // The marker -99999 does not fit 1 or 2 signed bytes, so it cannot equal a genuine value of
    // those sizes.
    Add(InvalidValue, InvalidText, 0, false, InvalidValue);
}

bool ZRLongOptions::GetIndex(int32_t value, int& index) const {
    for (size_t i = 0; i < static_cast<size_t>(GetCount()); ++i) {
        if (static_cast<int32_t>(ValueOf(i)) == value) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

int32_t ZRLongOptions::GetData(int index) const {
    return IsValid(index) ? static_cast<int32_t>(ValueOf(static_cast<size_t>(index))) : 0;
}

bool ZRLongOptions::ReadValue(ZRStorage* storage, int classId, int instance, int attribute, int& index) {
    int32_t value = 0;
    if (!storage->ReadLong(classId, instance, attribute, value, m_dataSize))
        return false;
    // False also when the read succeeded but no option has the value; the index then keeps what
    // the caller put in.
    return GetIndex(value, index);
}

bool ZRLongOptions::UseBackup(int& index) {
    if (!IsValid(index) || BackupOf(static_cast<size_t>(index)) != 1)
        return false;
    GetIndex(static_cast<int32_t>(BackupValueOf(static_cast<size_t>(index))), index);
    return true;
}

bool ZRLongOptions::WriteValue(ZRStorage* storage, int classId, int instance, int attribute, int index) {
    if (!IsValid(index))
        return false;
    return storage->WriteLong(classId, instance, attribute,
                              static_cast<int32_t>(ValueOf(static_cast<size_t>(index))), m_dataSize);
}
