#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

// What the drive nodes of the STX families share: the block nodes in tree order, the property,
// status and command rows from tables, the monitor tree built once from a table, copy, cut, delete,
// paste, export, copy to off line and the drive report, what may be dropped onto the drive, the
// factory-reset question and the velocity control panel's window. A family node gives its shape,
// its drive commands and what the panel does while it is open.
class StxNodeMgr : public ZRNodeMgr {
public:
    // A block node in tree order; the monitor is no child of the drive but has its node.
    struct BlockNode {
        int32_t type;
        const char* text;
        int image;
    };
    // A top property row: the drive's attribute of that name, or the motor block's.
    struct TopRow {
        const char* name;
        bool onMotor = false;
    };
    // A collapsed property group of the drive's attributes.
    struct Group {
        const char* name;
        std::initializer_list<const char*> rows;
    };
    // A monitor member: a status of the block of that type (0: the drive) by name (the nth of that
    // name), or every attribute of the block with the id, or (no name, no id) all its statuses.
    struct Monitored {
        int32_t block;
        const char* name;
        int32_t id = 0;
        int nth = 0;
    };
    struct MonitorGroup {
        const char* name;
        std::initializer_list<Monitored> members;
        std::initializer_list<std::pair<const char*, std::initializer_list<Monitored>>> subGroups = {};
    };
    using CommandRowSpec = std::pair<const char*, unsigned>;
    // What tells the families' drive nodes apart.
    struct Shape {
        int32_t driveType;
        int32_t motorType;
        unsigned menuId;
        int menuPosition;
        unsigned long helpTopic;
        unsigned long propsHelpTopic;
        int reportHelpId;
        std::span<const BlockNode> blocks;
        std::span<const TopRow> topRows;
        std::span<const Group> groups;
        std::span<const char* const> statuses;
        std::span<const MonitorGroup> monitor;
        std::span<const CommandRowSpec> commandRows;
        int32_t velocityCommandId; // the panel's edit row
    };

    static constexpr const char* kOffline = "The Drive is Offline.";

    // Built on first use and kept; named after the drive on every call.
    ZRPropertyGroup* GetMonitorTree() override;
    void Initialize() override;
    void CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain, bool& copyWithCtrl) override;
    void DragCopy(ZRTreeItem* dragged) override;
    bool CanClose(CSizableChildFrame* frame) override;
    void Cleanup() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // Opens the velocity control panel, or brings the open one up.
    void OpenVelocityPanel();
    CSizableChildFrame* GetPanelFrame() const { return m_pPanelFrame; }
    ZRPropertiesView* GetPanelView() const { return m_pPanelView; }

    // An attribute of the object by its name: statuses first when asked for a status.
    static ZRAttribute* Named(ZRObject* object, const std::string& name, bool status = false);
    // Every attribute of the object with the id, in its lists' order.
    static std::vector<ZRAttribute*> WithId(ZRObject* object, int32_t id);
    // The first object of the type in the subtree.
    static ZRObject* Find(ZRObject* object, int32_t type);

protected:
    StxNodeMgr(ZRObject* drive, ZRTreeItem* item, ZRWorkspaceView* view, const Shape& shape);

    bool IsOnLine() const;
    // Off line: says so; else the question, answered Yes.
    bool AskFactoryReset();

    // The drive's menu pop-up, registered once by the family.
    virtual void RegisterDriveMenu() = 0;
    virtual ZRObject* GetMonitorObject() const = 0;
    // The panel's command rows, in order.
    virtual std::vector<CommandRowSpec> PanelRows() const = 0;
    // A row of a property group: the drive's attribute of that name unless the family shows another.
    virtual ZRAttribute* GroupMember(ZRObject* drive, const char* name) const { return Named(drive, name); }
    // After the panel opened; before it closes or goes (once).
    virtual void OnPanelOpened() {}
    virtual void OnPanelClosing() {}

    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

    void OnUpdateOnLine(platform::ui::CommandState& state);

private:
    void AddBlockNodes();
    void BuildPropertyGroups();
    void ClosePanel();

    void OnUpdateOffLine(platform::ui::CommandState& state);
    void OnUpdatePaste(platform::ui::CommandState& state);
    void OnCopy();
    void OnCut();
    void OnDelete();
    void OnPaste();
    void OnExport();
    void OnCopyToOffline();
    void OnDriveReport();

    ZRObject* m_pDriveObject;
    const Shape& m_Shape;
    CSizableChildFrame* m_pPanelFrame = nullptr;
    ZRPropertiesView* m_pPanelView = nullptr;
};
