/*
 * Keeps an integer parameter together with a table that gives its flags a code and a text. The
 * table is filled by Add in display order, and the lookups then go by position or by code. Reads
 * and writes of the value pass through the base class helpers, with a lambda that names the
 * storage call and the data size. Texts and flag changes both end in SetValue, the one place where
 * the size limits are checked.
 */
#include "kitbase/model/ZRLongBitField.h"

#include "kitbase/model/ZRAttributeProtocol.h"
#include "kitbase/model/ZRTextPool.h"
#include "platform/core/Text.h"

#include <cstdlib>

using platform::core::Format;

namespace {
// The decimal integer at the start of the text, as atol reads it (0 when there is none).
int32_t LeadingInt(const std::string& text) {
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}
} // namespace

// A negative entry count becomes 0. m_DataCodes can be sized from m_EntryCount because the class
// declares m_EntryCount first. The codes exist at full length from the start, while m_Texts grows
// with Add, so m_Texts.size() tells how many entries are really filled.
ZRLongBitField::ZRLongBitField(ZRDevice*& device, int entryCount, int dataSize)
    : ZRAttribute(device), m_DataSize(dataSize), m_EntryCount(entryCount < 0 ? 0 : entryCount),
      m_DataCodes(static_cast<size_t>(m_EntryCount), 0) {
    m_Texts.reserve(static_cast<size_t>(m_EntryCount));
}

ZRLongBitField::~ZRLongBitField() {
    NotifyDestroying();
}

void ZRLongBitField::Add(int32_t dataCode, std::string_view text) {
    size_t next = m_Texts.size();
    if (next >= m_DataCodes.size())
        return;
    m_DataCodes[next] = dataCode;
    // A list already handed out stays whole.
    if (!m_Strings.empty() && m_Strings.size() == m_Texts.size())
        m_Strings.emplace_back(text);
    m_Texts.push_back(&ZRTextPool::Intern(text));
}

const std::vector<std::string>& ZRLongBitField::GetStrings() const {
    // Differing sizes mean the list was not built yet. Add and Modify keep a built list in step,
    // so callers holding the reference see their changes.
    if (m_Strings.size() != m_Texts.size()) {
        m_Strings.clear();
        m_Strings.reserve(m_Texts.size());
        for (const std::string* text : m_Texts)
            m_Strings.push_back(*text);
    }
    return m_Strings;
}

bool ZRLongBitField::Modify(int32_t dataCode, std::string_view text) {
    int32_t index = GetIndex(dataCode);
    if (index < 0)
        return false;
    if (m_Strings.size() == m_Texts.size())
        m_Strings[static_cast<size_t>(index)] = text;
    // The list and the pooled pointer both change: the sizes stay equal, so GetStrings would not
    // rebuild a list left with the old text.
    m_Texts[static_cast<size_t>(index)] = &ZRTextPool::Intern(text);
    return true;
}

int32_t ZRLongBitField::GetDataCode(int32_t index) const {
    return IsValid(index) ? m_DataCodes[static_cast<size_t>(index)] : 0;
}

std::string ZRLongBitField::GetIndexedString(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < m_Texts.size() ? *m_Texts[static_cast<size_t>(index)]
                                                                     : std::string();
}

// Searches the filled entries only, otherwise the zeros of unfilled ones would match code 0. Of
// duplicate codes the first wins.
int32_t ZRLongBitField::GetIndex(int32_t dataCode) const {
    for (size_t i = 0; i < m_Texts.size(); ++i)
        if (m_DataCodes[i] == dataCode)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t ZRLongBitField::GetBitPosition(int32_t mask) {
    uint32_t m = static_cast<uint32_t>(mask);
    // Without this exit a zero mask would keep the loop below running forever. Mask 12 (binary
    // 1100) is shifted twice and gives 2.
    if (m == 0)
        return -1;
    int32_t position = 0;
    while (!(m & 1)) {
        m >>= 1;
        ++position;
    }
    return position;
}

// An item is ticked when its code shares at least one bit with the value. With codes 0, 1, 4 and
// value 4, entry 2 matches and sets bit 1, so the result is "2".
std::string ZRLongBitField::DecodeCheckListBox(const std::string& valueText) const {
    uint32_t value = static_cast<uint32_t>(LeadingInt(valueText));
    uint32_t selection = 0;
    // Entry 0 is never in the list; entry i is list item i - 1.
    for (int i = 1; i < m_EntryCount && i <= 32; ++i)
        if (static_cast<uint32_t>(m_DataCodes[static_cast<size_t>(i)]) & value)
            selection |= uint32_t{1} << (i - 1);
    return Format("%d", static_cast<int32_t>(selection));
}

// The reverse walk: selection 2 has bit 1 set, which picks entry 2 and its code 4. Value bits that
// no entry's code covers do not come back.
std::string ZRLongBitField::EncodeCheckListBox(const std::string& selectionText) const {
    uint32_t selection = static_cast<uint32_t>(LeadingInt(selectionText));
    int32_t value = 0;
    for (int k = 0; k < 32 && k + 1 < m_EntryCount; ++k)
        if (selection & (uint32_t{1} << k))
            value |= m_DataCodes[static_cast<size_t>(k) + 1];
    return Format("%d", value);
}

bool ZRLongBitField::Exists() {
    return ExistsStored([&](ZRStorage& storage) {
        int32_t v = 0;
        return storage.ReadLong(GetClassId(), GetInstance(), GetAttribute(), v, m_DataSize);
    });
}

std::string ZRLongBitField::GetAsString() {
    return Format("%d", m_Value);
}

bool ZRLongBitField::SetInternalAsFormattedString(const std::string& text, int /*format*/) {
    return SetInternalAsString(text);
}

std::string ZRLongBitField::GetInternalAsString() {
    return Format("%d", m_Value);
}

bool ZRLongBitField::Refresh(bool force) {
    if (ZRAttribute::Refresh(force))
        return true;
    return RefreshValue(m_Value, force, [&](ZRStorage& storage, int32_t& v) {
        return storage.ReadLong(GetClassId(), GetInstance(), GetAttribute(), v, m_DataSize);
    });
}

bool ZRLongBitField::Save() {
    return SaveValue([&](ZRStorage& storage) {
        return storage.WriteLong(GetClassId(), GetInstance(), GetAttribute(), m_Value, m_DataSize);
    });
}

// An empty entry counts as 0, and a text that is no integer is reported. SetInternalAsString
// returns false for such a text without a report of its own.
bool ZRLongBitField::SetAsString(const std::string& text) {
    if (text.empty())
        return SetValue(0);
    int32_t v = 0;
    if (!ScanInt(text, v)) {
        ReportInvalidValue();
        return false;
    }
    return SetValue(v);
}

bool ZRLongBitField::SetInternalAsString(const std::string& text) {
    int32_t v = 0;
    return ScanInt(text, v) && SetValue(v);
}

bool ZRLongBitField::SetValue(int32_t value) {
    // Only a value that goes to storage is held to the data size.
    double lo = 0, hi = 0;
    // A data size for which SignedLimits fails is refused like a value out of range.
    if (IsWriteValid() && HasId() && (!SignedLimits(m_DataSize, lo, hi) || value < lo || value > hi)) {
        ReportInvalidValue();
        return false;
    }
    return StoreValue(m_Value, value, [&](ZRStorage& storage, int32_t v) {
        return storage.WriteLong(GetClassId(), GetInstance(), GetAttribute(), v, m_DataSize);
    });
}

bool ZRLongBitField::ChangeFlags(int32_t mask, int32_t wanted) {
    if (!ReadWholeWord(*this))
        return false;
    const auto m = static_cast<uint32_t>(mask);
    // Bits of wanted outside the mask are ignored. With m_Value 10, mask 6 and wanted 4, 10 keeps
    // 8, 4 is added, and 12 is written.
    return SetValue(
        static_cast<int32_t>((static_cast<uint32_t>(m_Value) & ~m) | (static_cast<uint32_t>(wanted) & m)));
}
