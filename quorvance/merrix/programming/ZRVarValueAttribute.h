#pragma once

#include "kitbase/model/ZRAttribute.h"

#include <functional>

class ZRVarValue;

// A variable element standing in another object: every operation goes to the element.
class ZRVarValueAttribute : public ZRAttribute {
public:
    explicit ZRVarValueAttribute(ZRDevice*& device);
    ~ZRVarValueAttribute() override;

    bool Exists() override;
    std::string GetAsString() override;
    std::string GetFormattedString(int format) override;
    std::string GetInternalAsString() override;
    bool Refresh(bool force) override;
    bool Save() override;
    bool SetAsString(const std::string& text) override;
    bool SetInternalAsFormattedString(const std::string& text, int format) override;
    bool SetInternalAsString(const std::string& text) override;

    // Not owned; null answers nothing.
    void SetTarget(ZRVarValue* target) { m_Target = target; }
    // Looks the element up on every use instead: a variable remakes its elements when it is
    // attached, copied or imported.
    void SetTargetSource(std::function<ZRVarValue*()> source) { m_Source = std::move(source); }
    ZRVarValue* GetTarget();

private:
    ZRVarValue* m_Target = nullptr;
    std::function<ZRVarValue*()> m_Source;
};
