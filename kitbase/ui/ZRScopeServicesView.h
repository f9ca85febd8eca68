#pragma once

#include "kitbase/ui/ZRChartServices.h"

class ZRNodeMgr;
class ZRScopeView;

// The pane under the oscilloscope's plot: the capture commands, which go to the scope's node
// manager, the "y-axis Labels:" choice, and a legend with a colour swatch per channel.
class ZRScopeServicesView : public ZRChartServices {
public:
    static constexpr int kFirstLabelId = 19829;  // channel labels 19829 to 19832
    static constexpr int kFirstSwatchId = 19833; // swatches 19833 to 19836
    static constexpr int kYLabelComboId = 19837;

    explicit ZRScopeServicesView(QWidget* parent = nullptr);
    ~ZRScopeServicesView() override;

    // Not owned; runs the capture commands.
    void SetCmdNodeMgr(ZRNodeMgr* manager) { m_pCmdNodeMgr = manager; }
    ZRNodeMgr* GetCmdNodeMgr() const { return m_pCmdNodeMgr; }
    void SetScopeView(ZRScopeView* view);

    QPushButton* GetArmTriggerCtrl() const { return m_pArmTrigger; }
    void ShowSnapShotButton(bool show);
    QWidget* Item(int id) const override;

    // A two-channel scope offers "Default", "Channel A" and "Channel B".
    void OnCbnDropdownCboYlabel() override;

    // The capture commands go to the node manager's DoCommand.
    const platform::ui::CommandTable* Commands() const override;

private:
    ZRNodeMgr* m_pCmdNodeMgr = nullptr;
    ZRScopeView* m_pScopeView = nullptr;
    QPushButton* m_pArmTrigger = nullptr;
    QPushButton* m_pRunContinuous = nullptr;
    QPushButton* m_pStopTriggering = nullptr;
    QPushButton* m_pSnapShot = nullptr;
};
