/*
 * Maps between list positions and the unsigned numbers kept in storage. Reading turns a stored
 * number into an index through GetIndex, and writing turns a valid index back into its number,
 * both with the data size given at construction.
 */
#include "kitbase/model/ZRUlongOptions.h"

#include "kitbase/model/ZRStorage.h"

ZRUlongOptions::ZRUlongOptions(ZRObject* owner, int dataSize) : ZROptions(owner), m_dataSize(dataSize) {}

void ZRUlongOptions::Add(uint32_t value, std::string_view text, uint32_t firstVersion, bool backup,
                         uint32_t backupValue) {
    AddOption(text, firstVersion, backup, static_cast<uint32_t>(value), static_cast<uint32_t>(backupValue));
}

void ZRUlongOptions::AddInvalid() {
    Add(InvalidValue, InvalidText, 0, false, InvalidValue);
}

const std::vector<std::string>& ZRUlongOptions::GetStrings() {
    return AllTexts();
}

bool ZRUlongOptions::IsValid(int index) const {
    return index >= 0 && index < GetCount();
}

// The first match wins when two options share a value; without a match index is left as it was.
bool ZRUlongOptions::GetIndex(uint32_t value, int& index) const {
    for (size_t i = 0; i < static_cast<size_t>(GetCount()); ++i) {
        if (ValueOf(i) == value) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// An option may itself hold 0, so use IsValid to tell that from a bad index.
uint32_t ZRUlongOptions::GetData(int index) const {
    return IsValid(index) ? ValueOf(static_cast<size_t>(index)) : 0;
}

bool ZRUlongOptions::ReadValue(ZRStorage* storage, int classId, int instance, int attribute, int& index) {
    uint32_t value = 0;
    if (!storage->ReadUlong(classId, instance, attribute, value, m_dataSize))
        return false;
    // False means either a failed read or a stored number that no option has.
    return GetIndex(value, index);
}

// Unlike the other lists, the answer is the backup flag of the option the index ends on: a backup
// that has no backup of its own is not used.
bool ZRUlongOptions::UseBackup(int& index) {
    if (!IsValid(index))
        return false;
    // If option 2 names the value of option 0 as its backup, index goes from 2 to 0 and option 0's
    // flag is the answer. A backup value that no option has leaves index at 2.
    if (BackupOf(static_cast<size_t>(index)) != 0)
        GetIndex(BackupValueOf(static_cast<size_t>(index)), index);
    return BackupOf(static_cast<size_t>(index)) == 1;
}

bool ZRUlongOptions::WriteValue(ZRStorage* storage, int classId, int instance, int attribute, int index) {
    if (!IsValid(index))
        return false;
    return storage->WriteUlong(classId, instance, attribute, ValueOf(static_cast<size_t>(index)), m_dataSize);
}
