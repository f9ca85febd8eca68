/*
 * Keeps a text parameter in memory without its padding and applies the padding only on the way to
 * storage. Set and Refresh both trim the incoming text before it becomes the value, while Save and
 * the write inside Set send it through MakeValid. The base class drives the storage access and
 * receives the actual read or write as a lambda.
 */
#include "kitbase/model/ZRStringAttribute.h"

#include "kitbase/model/ZRAttributeProtocol.h"
#include "kitbase/model/ZRValStringLength.h"
#include "platform/core/Text.h"

ZRStringAttribute::ZRStringAttribute(ZRDevice*& device, int paddedLength, StringPaddingType padType,
                                     char padChar)
    : ZRAttribute(device), m_PadChar(padChar), m_PadType(padType), m_PaddedLength(paddedLength) {}

ZRStringAttribute::~ZRStringAttribute() {
    // Called here because virtual calls still reach this class; in the base destructor they no
    // longer would.
    NotifyDestroying();
}

// Verbatim texts keep their surrounding blanks; the other padding types lose them.
std::string ZRStringAttribute::Trimmed(const std::string& text) const {
    return m_PadType == Verbatim ? text : platform::core::Trim(text);
}

// With length 5, PadLeft and pad character '0', "42" becomes "00042" and "1234567" becomes
// "12345". A length of 0 or less neither pads nor cuts.
std::string ZRStringAttribute::MakeValid(const std::string& text) const {
    std::string out = text;
    size_t padded = m_PaddedLength > 0 ? static_cast<size_t>(m_PaddedLength) : 0;
    if (m_PadType == PadLeft && out.size() < padded)
        out.insert(0, padded - out.size(), m_PadChar);
    else if (m_PadType == PadRight && out.size() < padded)
        out.append(padded - out.size(), m_PadChar);
    if (padded > 0 && out.size() > padded)
        out.resize(padded);
    return out;
}

void ZRStringAttribute::SetLengthValidation(std::unique_ptr<ZRValStringLength> validation) {
    // The plain pointer is taken before the move, which leaves the unique_ptr empty.
    ZRValStringLength* kept = validation.get();
    AddValidation(std::move(validation));
    m_pLengthValidation = kept;
}

int ZRStringAttribute::GetMaxLength() {
    if (!m_pLengthValidation)
        return m_PaddedLength;
    int maximum = m_pLengthValidation->GetMaxLength();
    // The smaller limit wins: 20 from the validation and a padded length of 16 give 16. A padded
    // length of 0 sets no limit of its own.
    return (m_PaddedLength == 0 || maximum < m_PaddedLength) ? maximum : m_PaddedLength;
}

int ZRStringAttribute::GetMinLength() {
    return m_pLengthValidation ? m_pLengthValidation->GetMinLength() : 0;
}

bool ZRStringAttribute::Exists() {
    // The text read goes into a local and is dropped, so asking does not change m_Value.
    return ExistsStored([&](ZRStorage& storage) {
        std::string v;
        return storage.ReadString(GetClassId(), GetInstance(), GetAttribute(), v);
    });
}

std::string ZRStringAttribute::GetAsString() {
    return m_Value;
}

bool ZRStringAttribute::SetInternalAsFormattedString(const std::string& text, int /*format*/) {
    return SetAsString(text);
}

std::string ZRStringAttribute::GetInternalAsString() {
    return m_Value;
}

bool ZRStringAttribute::Refresh(bool force) {
    if (ZRAttribute::Refresh(force))
        return true;
    // The read works on a candidate that starts as the current value; after a failed read it is
    // never offered to TakeCandidate.
    std::string candidate = m_Value;
    auto read = [&](ZRStorage& storage, std::string& v) {
        return storage.ReadString(GetClassId(), GetInstance(), GetAttribute(), v);
    };
    if (ReadCandidate(candidate, m_Value, read) == ReadOutcome::Failed)
        return false;
    return TakeCandidate(m_Value, Trimmed(candidate), force);
}

bool ZRStringAttribute::Save() {
    return SaveValue([&](ZRStorage& storage) {
        return storage.WriteString(GetClassId(), GetInstance(), GetAttribute(), MakeValid(m_Value));
    });
}

bool ZRStringAttribute::SetAsString(const std::string& text) {
    return Set(text, false);
}

bool ZRStringAttribute::SetAsStringOrThrow(const std::string& text) {
    return Set(text, true);
}

bool ZRStringAttribute::Set(const std::string& text, bool rethrow) {
    // The object holds what the drive stores: a text set other than by typing (an import, a script,
    // a paste) is cut to the stored length here, not only on its way to the storage.
    std::string value = Trimmed(text);
    // Trimmed again because the cut can leave a blank at the end: with length 4, "abc def" is cut
    // to "abc " and kept as "abc".
    if (m_PaddedLength > 0 && value.size() > static_cast<size_t>(m_PaddedLength))
        value = Trimmed(value.substr(0, static_cast<size_t>(m_PaddedLength)));
    return StoreValue(
        m_Value, std::move(value),
        [&](ZRStorage& storage, const std::string& v) {
            // Only the written text is padded; the value handed over for m_Value stays unpadded.
            return storage.WriteString(GetClassId(), GetInstance(), GetAttribute(), MakeValid(v));
        },
        rethrow);
}

bool ZRStringAttribute::SetInternalAsString(const std::string& text) {
    return SetAsString(text);
}
