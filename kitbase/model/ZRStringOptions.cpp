/*
 * Maps between a choice's index and the text stored for it. The display side of an option lives in
 * the base class and the stored texts in m_codes, both filled by Add in the same order, so one
 * index serves both. Reading looks the stored text up, and writing sends the text at the index.
 */
#include "kitbase/model/ZRStringOptions.h"

#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRTextPool.h"

ZRStringOptions::ZRStringOptions(ZRObject* owner) : ZROptions(owner) {}

void ZRStringOptions::Add(std::string_view value, std::string_view text, uint32_t firstVersion, bool backup,
                          std::string_view backupValue) {
    AddOption(text, firstVersion, backup);
    if (m_codes.empty())
        m_codes.reserve(kFirstCapacity);
    // Must stay paired with AddOption: an index accepted by IsValid is used on m_codes without a
    // further check. The entries are pointers, so the pooled strings have to outlive this list.
    m_codes.push_back({&ZRTextPool::Intern(value), &ZRTextPool::Intern(backupValue)});
}

void ZRStringOptions::AddInvalid() {
    Add(InvalidText, InvalidText, 0, false, InvalidText);
}

bool ZRStringOptions::FindIndexByStrData(const std::string& value, int& index) const {
    for (size_t i = 0; i < m_codes.size(); ++i) {
        if (*m_codes[i].value == value) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

std::string ZRStringOptions::GetData(int index) const {
    return IsValid(index) ? *m_codes[static_cast<size_t>(index)].value : std::string();
}

bool ZRStringOptions::ReadValue(ZRStorage* storage, int classId, int instance, int attribute, int& index) {
    std::string value;
    // False covers both a refused read and a text that no option has; either way this code leaves
    // index alone.
    if (!storage->ReadString(classId, instance, attribute, value))
        return false;
    return FindIndexByStrData(value, index);
}

bool ZRStringOptions::UseBackup(int& index) {
    if (!IsValid(index) || BackupOf(static_cast<size_t>(index)) != 1)
        return false;
    FindIndexByStrData(*m_codes[static_cast<size_t>(index)].backup, index);
    return true;
}

bool ZRStringOptions::WriteValue(ZRStorage* storage, int classId, int instance, int attribute, int index) {
    if (!IsValid(index))
        return false;
    return storage->WriteString(classId, instance, attribute, *m_codes[static_cast<size_t>(index)].value);
}
