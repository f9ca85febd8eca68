#pragma once

#include "kitbase/model/ZRIndexSelection.h"

// A variable element shown as a choice of its options (ZRVarOptions); the element holds the value,
// so the owner's own instance plays no part.
class ZRVarValueIndexSelection : public ZRIndexSelection {
public:
    explicit ZRVarValueIndexSelection(ZRDevice*& device);
    ~ZRVarValueIndexSelection() override;

    bool IsReadValid() override;
    bool IsWriteValid() override;
    // A read the options cannot make is shown off line, and the choice saved; on line the user is
    // asked whether to save the choice, or else to read this parameter no more.
    bool Refresh(bool force) override;
    // An index the options reject keeps the current choice.
    bool SetValue(int32_t index) override;
};
