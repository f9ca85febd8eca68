/*
 * Answers index and text queries over one parameter's options, which keep the order in which
 * AddOption appended them. Without an owner or a device, or with the device off line, GetStrings
 * offers the full list; on line it compares each option's first version with the owner's. Both
 * text lists handed to callers live in a cache made on first request.
 */
#include "kitbase/model/ZROptions.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRTextPool.h"

ZROptions::ZROptions(ZRObject* owner) : m_pObject(owner) {}

std::string ZROptions::GetAsString(int index) const {
    // The range test comes before the cast, since a negative index would become a huge size_t.
    if (index < 0 || index >= GetCount())
        return BadIndexText;
    return TextOf(static_cast<size_t>(index));
}

bool ZROptions::GetIndex(const std::string& text, int& index) const {
    // The search runs in the order added, so the first of two options with equal texts wins.
    for (size_t i = 0; i < m_options.size(); ++i) {
        if (TextOf(i) == text) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

const std::vector<std::string>& ZROptions::GetStrings() {
    if (IsOffLine())
        return AllTexts();
    // The cache is only complete when the firmware knows every option; otherwise it is rebuilt.
    std::vector<std::string>& offered = Cache().offered;
    if (offered.size() == m_options.size())
        return offered;
    offered.clear();
    uint32_t version = GetOwnerVersion();
    // Positions here can differ from option indexes: with first versions 0, 9 and 5 and an owner
    // at version 5, the second text offered belongs to option 2. GetIndex turns a text back into
    // its option index.
    for (const Option& option : m_options) {
        if (option.firstVersion <= version)
            offered.push_back(*option.text);
    }
    return offered;
}

bool ZROptions::IsSupported(int index) const {
    if (IsOffLine())
        return true;
    if (index < 0 || index >= GetCount())
        return false;
    return GetOwnerVersion() >= m_options[static_cast<size_t>(index)].firstVersion;
}

bool ZROptions::IsValid(int index) const {
    return index >= 0 && index < GetCount();
}

void ZROptions::AddOption(std::string_view text, uint32_t firstVersion, bool backup, uint32_t value,
                          uint32_t backupValue) {
    if (m_options.empty())
        m_options.reserve(kFirstCapacity);
    m_options.push_back(
        {&ZRTextPool::Intern(text), firstVersion, value, backupValue, static_cast<uint8_t>(backup ? 1 : 0)});
}

const std::vector<std::string>& ZROptions::AllTexts() {
    std::vector<std::string>& texts = Cache().all;
    // Comparing sizes is enough to spot a stale list, because options are only ever appended.
    if (texts.size() != m_options.size()) {
        texts.clear();
        texts.reserve(m_options.size());
        for (const Option& option : m_options)
            texts.push_back(*option.text);
    }
    return texts;
}

ZROptions::Texts& ZROptions::Cache() {
    if (!m_pTexts)
        m_pTexts = std::make_unique<Texts>();
    return *m_pTexts;
}

bool ZROptions::IsOffLine() const {
    if (!m_pObject)
        return true;
    ZRDevice* device = m_pObject->GetDevice();
    return !device || device->IsOffLine();
}

uint32_t ZROptions::GetOwnerVersion() const {
    return m_pObject ? m_pObject->GetVersion() : 0;
}
