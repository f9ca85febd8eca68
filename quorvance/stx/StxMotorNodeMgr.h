#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <memory>

class StxMotor;

// The "Motor" node both STX families share: the motor choice and its identification, the motor's
// data in five status groups, "Refresh Data" and "Save Parameters".
class StxMotorNodeMgr : public ZRNodeMgr {
public:
    // Where the family's node menu keeps the motor's pop-up, its help topics and its command id of
    // "Save Parameters".
    struct Setup {
        unsigned menu;
        int menuPosition;
        unsigned long helpTopic;
        unsigned long propsHelpTopic;
        unsigned saveParametersId;
    };
    StxMotorNodeMgr(StxMotor* motor, ZRTreeItem* item, ZRWorkspaceView* view, const Setup& setup);

    void Initialize() override;
    void DoCommand(unsigned int id) override;

    // Writes the chosen model's catalogue data again; refused while the drive identifies its motor.
    void OnRefreshData();
    ZRPropertyGroup& GetProperties() { return m_Properties; }

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;
    void Report(std::string& text) override;
    // The drive's "Save Parameters".
    virtual void SaveParameters() = 0;

    StxMotor* Motor() const { return m_pMotor; }

private:
    StxMotor* m_pMotor;
    Setup m_Setup;
};
