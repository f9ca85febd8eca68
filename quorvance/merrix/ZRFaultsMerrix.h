#pragma once

#include "kitbase/model/ZRObject.h"

// The holder of the drive's "Faults" node: the fault limits and flags it shows live in the
// regulators and the drive object, so it has no values of its own.
class ZRFaultsMerrix : public ZRObject {
public:
    ZRFaultsMerrix();
    ~ZRFaultsMerrix() override;

    void Init() override;
};
