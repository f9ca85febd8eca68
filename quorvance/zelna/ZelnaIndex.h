#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

// A Zelna drive block: the indexing function (its settings; the index table comes with its window).
class ZelnaIndex : public ZelnaTableBlock {
public:
    ZelnaIndex();
    ~ZelnaIndex() override;
};
