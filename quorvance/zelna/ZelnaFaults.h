#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

// A Zelna drive block: the fault flags of the family fault table and the fault settings.
class ZelnaFaults : public ZelnaTableBlock {
public:
    ZelnaFaults();
    ~ZelnaFaults() override;

    // One flag per row of the family fault table, in its order.
    std::vector<ZRAttribute*> GetFaultList() const;
};
