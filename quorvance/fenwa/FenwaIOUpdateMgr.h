#pragma once

#include "quorvance/fenwa/FenwaAssignmentMgr.h"

class ZRIndexSelection;

// Keeps the output selections of the digital outputs and the drive's packed assignment parameters
// consistent. Character p of the assignment text (the parameters read in order) names the output
// ('1' to '3', '0' none) that carries the output function of code p + 1; an output carries at most
// one function.
class FenwaIOUpdateMgr : public FenwaAssignmentMgr {
public:
    static constexpr int kOutputs = 3;

    FenwaIOUpdateMgr() = default;

    // The parameter's four characters follow the ones registered before ("0000" until it is read).
    void AddString(ZRStringAttribute* parameter);
    // Output n is the n-th registered; its options' values are the function codes (0 none).
    void AddOutput(ZRIndexSelection* output);

private:
    ZRIndexSelection* Output(size_t index) const;
    void MemberChanged(int n) override;
    void ParameterChanged(size_t k) override;
};
