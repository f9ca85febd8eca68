#pragma once

#include "kitbase/model/ZRAttribute.h"

#include <string_view>

// A yes/no parameter stored as a whole integer of 1 to 4 bytes or as one bit of it.
class ZRBoolAttribute : public ZRAttribute {
public:
    // bitPosition -1 stands for the whole integer.
    ZRBoolAttribute(ZRDevice*& device, int dataSize, int bitPosition);
    ~ZRBoolAttribute() override;

    bool Exists() override;
    std::string GetAsString() override;
    bool SetInternalAsFormattedString(const std::string& text, int format) override;
    std::string GetInternalAsString() override;
    std::string GetKey() override;
    bool Refresh(bool force) override;
    bool Save() override;
    bool SetAsString(const std::string& text) override;
    bool SetInternalAsString(const std::string& text) override;

    bool GetValue() const { return m_Value; }
    bool SetValue(bool value);
    void SetStrings(std::string_view falseText, std::string_view trueText);
    const std::string& GetFalseString() const { return *m_pFalseString; }
    const std::string& GetTrueString() const { return *m_pTrueString; }
    int GetBitPosition() const { return m_BitPosition; }

private:
    // Writes the value as the whole integer or into its bit of the stored integer.
    bool WriteStored(ZRStorage& storage, bool value);

    int m_DataSize;
    bool m_Value = false;
    int m_BitPosition;
    // Pooled: every drive names its choices alike.
    const std::string* m_pFalseString;
    const std::string* m_pTrueString;
};
