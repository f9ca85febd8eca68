#pragma once

namespace platform::core {

// Raises a flag for the length of a scope and lowers it however the scope ends, exceptions
// included: the re-entrancy guard of observers that write what they observe.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace platform::core
