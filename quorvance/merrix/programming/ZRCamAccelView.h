#pragma once

#include "quorvance/merrix/programming/ZRCamChart.h"

// The cam editor's acceleration chart: the sampled acceleration as a line.
class ZRCamAccelView : public ZRCamChart {
public:
    explicit ZRCamAccelView(QWidget* parent = nullptr);

protected:
    ZRCamData* Data() const override;
    void OnCamChange(int change, int value) override;
};
