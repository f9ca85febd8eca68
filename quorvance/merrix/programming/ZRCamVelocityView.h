#pragma once

#include "quorvance/merrix/programming/ZRCamChart.h"

// The cam editor's velocity chart: the sampled velocity, and in polynomial mode the points'
// velocities as handles that the user drags up and down.
class ZRCamVelocityView : public ZRCamChart {
public:
    explicit ZRCamVelocityView(QWidget* parent = nullptr);

protected:
    ZRCamData* Data() const override;
    void OnCamChange(int change, int value) override;
    void Restyle() override;
    void DragTo(int index, const QPointF& value) override;
};
