/*
 * Declares an attribute that keeps its value as one float and overrides the base class's text,
 * storage and validation calls for it.
 */
#pragma once

#include "kitbase/model/ZRAttribute.h"

// A single-precision floating-point parameter.
class ZRFloatAttribute : public ZRAttribute {
public:
    // Binds to the caller's own pointer variable, so a temporary or a literal nullptr cannot be
    // passed.
    explicit ZRFloatAttribute(ZRDevice*& device);
    ~ZRFloatAttribute() override;

    bool Exists() override;
    std::string GetAsString() override;
    bool SetInternalAsFormattedString(const std::string& text, int format) override;
    std::string GetInternalAsString() override;
    bool Refresh(bool force) override;
    bool Save() override;
    bool SetAsString(const std::string& text) override;
    bool SetInternalAsString(const std::string& text) override;
    bool Validate(const std::string& text) override;

    float GetValue() const { return m_Value; }
    bool SetValue(float value);

private:
    float m_Value = 0.0f;
};
