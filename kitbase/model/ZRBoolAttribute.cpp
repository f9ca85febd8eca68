/*
 * Implements a two-state attribute kept either as a whole word or as one bit of a word shared with
 * other parameters, depending on m_BitPosition. Refresh, Save and SetValue hand their storage
 * access to the shared protocol helpers as lambdas, and WriteStored merges the bit into the word.
 * An attribute with a field also passes its value to that field.
 */
#include "kitbase/model/ZRBoolAttribute.h"

#include "kitbase/model/ZRAttributeField.h"
#include "kitbase/model/ZRAttributeProtocol.h"
#include "kitbase/model/ZRTextPool.h"
#include "platform/core/Text.h"

using platform::core::Format;

namespace {
// Works on unsigned values so that bit 31 is handled like the others. Setting bit 1 of 5 gives 7;
// clearing bit 0 of 7 gives 6.
int32_t WithBit(int32_t word, int bit, bool on) {
    uint32_t mask = uint32_t{1} << bit;
    uint32_t w = static_cast<uint32_t>(word) & ~mask;
    if (on)
        w |= mask;
    return static_cast<int32_t>(w);
}
} // namespace

// A bit position outside 0 to 31 becomes -1, which means the whole word, and keeps the shifts
// below within their defined range.
ZRBoolAttribute::ZRBoolAttribute(ZRDevice*& device, int dataSize, int bitPosition)
    : ZRAttribute(device), m_DataSize(dataSize),
      m_BitPosition(bitPosition >= 0 && bitPosition < 32 ? bitPosition : -1),
      m_pFalseString(&ZRTextPool::Intern("False")), m_pTrueString(&ZRTextPool::Intern("True")) {}

ZRBoolAttribute::~ZRBoolAttribute() {
    NotifyDestroying();
}

bool ZRBoolAttribute::Exists() {
    if (ZRAttributeField* field = GetField())
        return field->Exists();
    return ExistsStored([&](ZRStorage& storage) {
        int32_t v = 0;
        return storage.ReadLong(GetClassId(), GetInstance(), GetAttribute(), v, m_DataSize);
    });
}

std::string ZRBoolAttribute::GetAsString() {
    return m_Value ? *m_pTrueString : *m_pFalseString;
}

// Takes the digit ZRAttributeField sends: "0" is false and any other text is true.
bool ZRBoolAttribute::SetInternalAsFormattedString(const std::string& text, int /*format*/) {
    return SetValue(text != "0");
}

std::string ZRBoolAttribute::GetInternalAsString() {
    return m_Value ? "true" : "false";
}

// The bit position keeps flags of one word apart, as in "Bool.12.0" and "Bool.12.1"; a whole word
// ends in -1.
std::string ZRBoolAttribute::GetKey() {
    return Format("Bool.%d.%d", GetAttribute(), m_BitPosition);
}

bool ZRBoolAttribute::Refresh(bool force) {
    if (ZRAttribute::Refresh(force))
        return true;
    return RefreshValue(m_Value, force, [&](ZRStorage& storage, bool& value) {
        int32_t word = value ? 1 : 0;
        if (!storage.ReadLong(GetClassId(), GetInstance(), GetAttribute(), word, m_DataSize))
            return false;
        // With bit 3, word 8 reads as true and word 7 as false; without a bit any nonzero word is
        // true.
        value = m_BitPosition >= 0 ? (static_cast<uint32_t>(word) & (uint32_t{1} << m_BitPosition)) != 0
                                   : word != 0;
        return true;
    });
}

bool ZRBoolAttribute::WriteStored(ZRStorage& storage, bool value) {
    if (m_BitPosition < 0)
        return storage.WriteLong(GetClassId(), GetInstance(), GetAttribute(), value ? 1 : 0, m_DataSize);
    // Only our bit changes: the others belong to other parameters and go back as the drive holds
    // them now. On line a word that cannot be read is not written (the storage's error is told);
    // a project that lacks the word starts it from nothing.
    int32_t word = 0;
    try {
        if (!storage.ReadLong(GetClassId(), GetInstance(), GetAttribute(), word, m_DataSize)) {
            if (!IsOffLine())
                return false;
            word = 0;
        }
    } catch (const ZRError&) {
        if (!IsOffLine())
            throw;
        word = 0;
    }
    return storage.WriteLong(GetClassId(), GetInstance(), GetAttribute(), WithBit(word, m_BitPosition, value),
                             m_DataSize);
}

bool ZRBoolAttribute::Save() {
    if (ZRAttributeField* field = GetField()) {
        if (m_BitPosition < 0)
            return field->SetLong(m_Value ? 1 : 0);
        // The field's other bits are read first and go back unchanged; a field that gives no
        // number starts from zero.
        int32_t word = 0;
        if (!field->GetLong(word))
            word = 0;
        return field->SetLong(WithBit(word, m_BitPosition, m_Value));
    }
    return SaveValue([&](ZRStorage& storage) { return WriteStored(storage, m_Value); });
}

bool ZRBoolAttribute::SetAsString(const std::string& text) {
    // Any text but the true string, ignoring case, sets false.
    return SetValue(platform::core::EqualsNoCase(text, *m_pTrueString));
}

bool ZRBoolAttribute::SetInternalAsString(const std::string& text) {
    // Here the unknown case goes the other way: any text but exactly "false" sets true.
    return SetValue(text != "false");
}

bool ZRBoolAttribute::SetValue(bool value) {
    // The field goes first, so when it refuses, the value stays as it was and no notice is sent.
    // During the field's own update SetLong returns true at once, and the new value is still taken
    // over here.
    if (GetField() && !GetField()->SetLong(value ? 1 : 0))
        return false;
    return StoreValue(m_Value, value, [&](ZRStorage& storage, bool v) { return WriteStored(storage, v); });
}

// Just the addresses of the pooled strings are kept, so these must stay valid as long as the
// attribute uses them.
void ZRBoolAttribute::SetStrings(std::string_view falseText, std::string_view trueText) {
    m_pFalseString = &ZRTextPool::Intern(falseText);
    m_pTrueString = &ZRTextPool::Intern(trueText);
}
