#pragma once

#include "quorvance/stx/StxFaults.h"

class FenwaChannelOptionList;

// The faults block of a Fenwa drive: its 40 faults, history codes as the drive sends them.
class FenwaFaults : public StxFaults {
public:
    FenwaFaults();
    ~FenwaFaults() override;

    FenwaChannelOptionList* GetChannelOptionList();
};
