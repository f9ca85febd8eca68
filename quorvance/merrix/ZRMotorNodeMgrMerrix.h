#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <memory>
#include <string>

class ZRMotorMerrix;

// The "Motor" node of a Merrix drive: the motor picked from the catalogue or identified by the
// drive, its self-sensing start-up, and the catalogue values read-only below; "Refresh Data" takes
// the catalogue's values of the model again.
class ZRMotorNodeMgrMerrix : public ZRNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 23;
    static constexpr const char* kRefreshRefused =
        "Refresh is not valid when Auto Motor Identification is enabled";

    ZRMotorNodeMgrMerrix(ZRMotorMerrix* motor, ZRTreeItem* item, ZRWorkspaceView* view);
    ~ZRMotorNodeMgrMerrix() override;

    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    void DoCommand(unsigned int id) override;

    void OnRefreshData();

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;
    void Report(std::string& text) override;

private:
    void BuildGroups();

    ZRMotorMerrix* m_pMotor;
};
