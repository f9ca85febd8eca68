#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <memory>

class ZRVariable;

// The node of one global variable: its elements with their descriptions in the properties window
// and the monitor, its lines of the drive report, and cut, copy, paste (into the list) and delete.
// A window that closes writes the descriptions changed in it.
class ZRVariableNodeMgr : public ZRNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 19;

    ZRVariableNodeMgr(ZRVariable* variable, ZRTreeItem* item, ZRWorkspaceView* view);
    ~ZRVariableNodeMgr() override;

    void Initialize() override;
    std::string BuildReportLine(ZRAttribute* attribute, short indent, short valueColumn,
                                std::string label) override;
    bool CanClose(CSizableChildFrame* frame) override;
    // Copy and Delete; an on-line drive then keeps its power-up values.
    bool Cut() override;
    void DoCommand(unsigned int id) override;

    void OnCut();
    void OnDelete();
    // Pastes into the variables list, as the list's node does.
    void OnPaste();
    bool CanPaste() const;

    ZRVariable* GetVariable() const { return m_pVariable; }

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    std::unique_ptr<ZRPropertyGroup> BuildMonitorGroup() override;
    void BuildPropertyRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

private:
    // The drive of an on-line variable, else null.
    ZRObject* OnLineDrive() const;
    static void SavePowerUpValues(ZRObject* drive);
    void SaveDescriptions();

    ZRVariable* m_pVariable;
};
