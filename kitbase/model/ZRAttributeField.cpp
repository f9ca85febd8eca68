/*
 * Carries values both ways between a stretch of a composite's text and the attribute that shows
 * it. A change notice from the composite enters OnUpdate, which reads the stretch, turns it into
 * hexadecimal text and hands that to the attribute; the setters go the other way, from value to
 * text to composite. m_bWriting is raised by OnUpdate and WriteText, so that the echo of one
 * transfer does not start another. Attach and Detach keep the observer registration in step with
 * m_pComposite.
 */
#include "kitbase/model/ZRAttributeField.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRStringOptions.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Text.h"

using platform::core::Format;

ZRAttributeField::ZRAttributeField(ZRAttribute* attribute, ZRCompositeAttribute* composite,
                                   unsigned char start, unsigned char length)
    : m_Start(start), m_Length(length), m_pAttribute(attribute) {
    Attach(composite);
}

ZRAttributeField::ZRAttributeField(const ZRAttributeField& other)
    : platform::core::Observer(other), m_Start(other.m_Start), m_Length(other.m_Length),
      m_pAttribute(other.m_pAttribute), m_bWriting(other.m_bWriting), m_pLongOptions(other.m_pLongOptions),
      m_pStringOptions(other.m_pStringOptions), m_TrueString(other.m_TrueString),
      m_FalseString(other.m_FalseString) {
    // A copy follows the composite too, so it also learns when the composite goes.
    Attach(other.m_pComposite);
}

ZRAttributeField& ZRAttributeField::operator=(const ZRAttributeField& other) {
    // Without this test Detach would clear m_pComposite before it is copied, and a self-assigned
    // field would lose its composite.
    if (this == &other)
        return *this;
    // Must come before the members are overwritten: Detach needs the old pointer to leave the old
    // composite's observers.
    Detach();
    m_Start = other.m_Start;
    m_Length = other.m_Length;
    m_pAttribute = other.m_pAttribute;
    m_bWriting = other.m_bWriting;
    m_pLongOptions = other.m_pLongOptions;
    m_pStringOptions = other.m_pStringOptions;
    m_TrueString = other.m_TrueString;
    m_FalseString = other.m_FalseString;
    Attach(other.m_pComposite);
    return *this;
}

ZRAttributeField::~ZRAttributeField() {
    Detach();
}

void ZRAttributeField::Attach(ZRCompositeAttribute* composite) {
    m_pComposite = composite;
    if (m_pComposite)
        m_pComposite->AddObserver(this);
}

void ZRAttributeField::Detach() {
    if (m_pComposite)
        m_pComposite->RemoveObserver(this);
    m_pComposite = nullptr;
}

void ZRAttributeField::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (!subject || !m_pComposite || subject != static_cast<platform::core::Subject*>(m_pComposite))
        return;
    int reason = ReasonOf(message);
    // If the pointer stayed set, the destructor would later call RemoveObserver on a composite
    // that is gone.
    if (reason == ZRUpdate::Destroying) {
        // The composite is going: from now on the field is detached.
        Detach();
        return;
    }
    if (reason != ZRUpdate::ValueChanged || m_bWriting || !m_pAttribute)
        return;
    std::string text;
    if (m_pLongOptions || m_pStringOptions) {
        int32_t index = 0;
        // Text that matches no option has no index: a selection is marked invalid, another kind of
        // attribute keeps its value.
        if (!GetIndex(index)) {
            if (auto* selection = dynamic_cast<ZRIndexSelection*>(m_pAttribute))
                selection->SetInvalid();
            return;
        }
        // The attribute receives the option's index, not its data; index 10 arrives as "A".
        text = Format("%X", static_cast<unsigned>(index));
    } else {
        GetString(text);
        // A field with a true string shows "1" for exactly that text and "0" for everything else,
        // not just for the false string.
        if (!m_TrueString.empty())
            text = std::string(1, text == m_TrueString ? '1' : '0');
    }
    // The attribute may write its new value straight back through this field; with the flag up the
    // setters return true without touching the composite.
    platform::core::FlagScope writing(m_bWriting);
    m_pAttribute->SetInternalAsFormattedString(text, ZRAttribute::Hexadecimal);
}

bool ZRAttributeField::Exists() {
    return m_pComposite && m_pComposite->Exists();
}

bool ZRAttributeField::Refresh(bool force) {
    return m_pComposite && m_pComposite->Refresh(force);
}

bool ZRAttributeField::GetString(std::string& text) {
    if (!m_pComposite)
        return false;
    text = m_pComposite->GetFieldAsString(m_Start, m_Length);
    return true;
}

bool ZRAttributeField::GetHex(uint32_t& value) {
    std::string text;
    return GetString(text) && ZRAttribute::ScanHex(text, value);
}

bool ZRAttributeField::GetLong(int32_t& value) {
    uint32_t v = 0;
    if (!GetHex(v))
        return false;
    // The bits are taken as they are, without sign extension: "FFFFFFFF" gives -1, but "FFFF"
    // gives 65535.
    value = static_cast<int32_t>(v);
    return true;
}

bool ZRAttributeField::GetULong(uint32_t& value) {
    return GetHex(value);
}

bool ZRAttributeField::GetIndex(int32_t& index) {
    int found = 0;
    // Number options win when both lists are set. On failure the caller's index is left untouched.
    if (m_pLongOptions) {
        int32_t value = 0;
        if (!GetLong(value) || !m_pLongOptions->GetIndex(value, found))
            return false;
    } else if (m_pStringOptions) {
        std::string text;
        if (!GetString(text) || !m_pStringOptions->FindIndexByStrData(text, found))
            return false;
    } else {
        return false;
    }
    index = found;
    return true;
}

bool ZRAttributeField::WriteText(const std::string& text) {
    // The text must fill the field exactly; shorter or longer text is refused, not padded or cut.
    if (text.size() != m_Length || !m_pComposite)
        return false;
    platform::core::FlagScope writing(m_bWriting);
    return m_pComposite->SetFieldAsString(text, m_Start, m_Length);
}

bool ZRAttributeField::SetString(const std::string& text) {
    if (m_bWriting)
        return true;
    return WriteText(text);
}

bool ZRAttributeField::SetLong(int32_t value) {
    if (m_bWriting)
        return true;
    if (!m_TrueString.empty()) {
        const std::string& wanted = value != 0 ? m_TrueString : m_FalseString;
        std::string current;
        // Text that already stands in the field counts as success and causes no write.
        if (GetString(current) && current == wanted)
            return true;
        return WriteText(wanted);
    }
    // The width pads but does not cut: in a field of 4, 10 becomes "000A", while 70000 becomes
    // "11170" and WriteText refuses it.
    return WriteText(Format("%0*X", static_cast<int>(m_Length), static_cast<unsigned>(value)));
}

bool ZRAttributeField::SetULong(uint32_t value) {
    if (m_bWriting)
        return true;
    return WriteText(Format("%0*X", static_cast<int>(m_Length), value));
}

bool ZRAttributeField::SetLongIndex(int32_t index) {
    if (m_bWriting)
        return true;
    if (!m_pComposite)
        return false;
    std::string text;
    if (m_pLongOptions)
        text =
            Format("%0*X", static_cast<int>(m_Length), static_cast<unsigned>(m_pLongOptions->GetData(index)));
    else if (m_pStringOptions)
        text = m_pStringOptions->GetData(index);
    else
        return false;
    return m_pComposite->SetFieldAsString(text, m_Start, m_Length);
}
