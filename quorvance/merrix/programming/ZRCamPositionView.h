#pragma once

#include "quorvance/merrix/programming/ZRCamChart.h"

// The cam editor's position chart: the points as handles that the user drags, and in polynomial
// mode the sampled curve; in linear mode the points joined by straight lines. Its context menu adds
// and deletes points and makes a segment a dwell or a constant velocity.
class ZRCamPositionView : public ZRCamChart {
public:
    explicit ZRCamPositionView(QWidget* parent = nullptr);

    void SetCamFile(ZRCamFile* file) override;
    // Runs a command of the context menu at the chart position.
    void OnMenuCommand(unsigned id, const QPoint& pos);

protected:
    ZRCamData* Data() const override;
    void OnCamChange(int change, int value) override;
    void Restyle() override;
    void DragTo(int index, const QPointF& value) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
