#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

class ZRBoolAttribute;

// A Zelna drive block: the fault flags of the family fault table and the fault settings.
class ZelnaFaults : public ZelnaTableBlock {
public:
    ZelnaFaults();
    ~ZelnaFaults() override;

    // The settings, then one flag per row of the fault table, true while the drive's "Statuses" show
    // its code.
    void Init() override;

    // One flag per row of the family fault table, in its order.
    std::vector<ZRAttribute*> GetFaultList() const;

private:
    std::vector<std::unique_ptr<ZRBoolAttribute>> m_Flags;
};
