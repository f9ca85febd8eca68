#pragma once

#include "quorvance/stx/StxAssignmentMgr.h"

class ZRLongBitField;

// Keeps the per-input function attributes of the digital inputs and the drive's packed assignment
// parameters consistent. Character p of the assignment text (the parameters read in order) names
// the input that drives the function of data code 2^p: '1' to '7', '0' off, '8' always on.
class FenwaInputUpdateMgr : public StxAssignmentMgr {
public:
    static constexpr int kInputs = 7;

    FenwaInputUpdateMgr() = default;

    // The parameter's four characters follow the ones registered before; its default text gives
    // the characters its functions return to when no input drives them.
    void AddString(ZRStringAttribute* parameter, const std::string& defaultText);
    // Input n is the n-th registered.
    void AddInput(ZRLongBitField* input);

    const std::string& GetDefaultText() const { return m_Default; }

private:
    ZRLongBitField* Input(size_t index) const;
    // The user changed the functions of input n (1-based).
    void MemberChanged(int n) override;
    void ParameterChanged(size_t k) override;
    // Every input from the current text.
    void RebuildInputs();
    // The four characters parameter k stands for; a malformed text is reported and stands for its default.
    std::string TextOf(size_t k, bool report);
    // The function name of position p, from the inputs' table.
    std::string FunctionName(size_t p) const;

    std::string m_Default;
};
