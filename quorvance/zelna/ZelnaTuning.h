#pragma once

#include "kitbase/model/ZRObject.h"

// The tuning block of a Zelna drive.
class ZelnaTuning : public ZRObject {
public:
    ZelnaTuning();
    ~ZelnaTuning() override;

    void Init() override;
};
