#pragma once

#include "quorvance/merrix/MerrixBlock.h"

// The holder of a Merrix drive's "Service Info" node: what the drive reports about itself lives in
// the drive and its blocks, so this object has a name only.
class ZRServiceInfoMerrix : public MerrixBlock {
public:
    ZRServiceInfoMerrix();
    ~ZRServiceInfoMerrix() override;
};
