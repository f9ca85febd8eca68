#pragma once

#include "quorvance/stx/StxIOUpdateMgr.h"

// The manager of the three Fenwa digital outputs ('1' to '3', '0' none).
class FenwaIOUpdateMgr : public StxIOUpdateMgr {
public:
    static constexpr int kOutputs = 3;

    FenwaIOUpdateMgr() = default;

    void AddString(ZRStringAttribute* parameter) { StxIOUpdateMgr::AddString(parameter); }
    void AddOutput(ZRIndexSelection* output) { AddSelection(output); }
};
