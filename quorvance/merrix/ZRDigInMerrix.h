#pragma once

#include "quorvance/merrix/MerrixDigitalPoint.h"

// One digital input of a Merrix drive (drive class "Input").
class ZRDigInMerrix : public MerrixDigitalPoint {
public:
    ZRDigInMerrix();
    ~ZRDigInMerrix() override;
};
