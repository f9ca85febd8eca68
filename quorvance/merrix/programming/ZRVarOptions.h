#pragma once

#include "kitbase/model/ZROptions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZRVarValue;

// Named choices for the values of one variable element: reading finds the choice of the element's
// value, writing gives the element the chosen value.
class ZRVarOptions : public ZROptions {
public:
    static constexpr uint32_t kInvalidValue = 999999;

    // The further number is kept and not used.
    ZRVarOptions(ZRObject* owner, ZRVarValue* target, int32_t unused);
    ~ZRVarOptions() override;

    void Add(uint32_t value, const std::string& text, uint32_t extra = 0);
    bool FindValue(uint32_t value, int& index) const;

    void AddInvalid() override;
    // The element is read afresh; false when that fails or no choice has its value.
    bool ReadValue(ZRStorage* storage, int classId, int instance, int attribute, int& index) override;
    bool UseBackup(int& index) override;
    bool WriteValue(ZRStorage* storage, int classId, int instance, int attribute, int index) override;

    // Looks the element up on every use instead of keeping it (see ZRVarValueAttribute).
    void SetTargetSource(std::function<ZRVarValue*()> source) { m_Source = std::move(source); }
    ZRVarValue* GetTarget();

private:
    ZRVarValue* m_pTarget; // not owned
    std::function<ZRVarValue*()> m_Source;
    [[maybe_unused]] int32_t m_Unused;
    std::vector<uint32_t> m_Values;
};
