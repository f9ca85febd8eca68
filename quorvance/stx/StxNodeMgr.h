#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// What the drive nodes of the STX families share: the block nodes in tree order, the property,
// status and command rows from tables, the monitor tree built once from a table, copy, cut, delete,
// paste, export, copy to off line and the drive report, what may be dropped onto the drive, the
// factory-reset question and the velocity control panel's window. A family node gives its shape,
// its drive commands and what the panel does while it is open.
class QWidget;
class StxCommand;
class StxDrive;

class StxNodeMgr : public ZRNodeMgr {
public:
    // The family's type ids of the drive's blocks, whose nodes the drive node shows in its own order
    // (the monitor, no child of the drive, has its node among them).
    struct BlockTypes {
        int32_t operMode, motor, tuning, encoder, digIn, digOut, analogOut, scope, faults, serviceInfo;
    };
    // A top property row: the drive's attribute of that name, or the motor block's.
    struct TopRow {
        const char* name;
        bool onMotor = false;
    };
    // A collapsed property group of the drive's attributes. The tables outlive every function, so
    // they own their lists.
    struct Group {
        const char* name;
        std::vector<const char*> rows;
    };
    // The attributes of a block that no list of it holds, from the block's own accessors.
    using Pick = std::vector<ZRAttribute*> (*)(ZRObject* block);
    // A monitor member of the block of that type (0: the drive): the status of that name (the
    // drive's renamed status flag by its first name), or what pick gives, or (neither) all its statuses.
    struct Monitored {
        int32_t block;
        const char* name = nullptr;
        Pick pick = nullptr;
    };
    struct MonitorGroup {
        const char* name;
        std::vector<Monitored> members;
        std::vector<std::pair<const char*, std::vector<Monitored>>> subGroups = {};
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
        BlockTypes blocks;
        std::span<const TopRow> topRows;
        std::span<const Group> groups;
        std::span<const char* const> statuses;
        std::span<const MonitorGroup> monitor;
        std::span<const CommandRowSpec> commandRows;
        int32_t velocityCommandId; // the panel's edit row
        // The settings value of the monitor window's set-up.
        const char* monitorSetupName;
        // The family's name in the setup wizard's offer, and the wizard's help topic.
        const char* family;
        unsigned long wizardHelpTopic;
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

    // An attribute of the object by its name: statuses first when asked for a status. A drive's
    // status flag that follows the operating mode is found by its first name under any of its names.
    static ZRAttribute* Named(ZRObject* object, const std::string& name, bool status = false);
    // Every attribute of the object with the id, in its lists' order.
    static std::vector<ZRAttribute*> WithId(ZRObject* object, int32_t id);

    // Monitor picks: the attribute one accessor of the block gives, or the list another gives.
    template <class Block, auto Getter> static std::vector<ZRAttribute*> One(ZRObject* block) {
        auto* of = dynamic_cast<Block*>(block);
        ZRAttribute* attribute = of ? (of->*Getter)() : nullptr;
        return attribute ? std::vector<ZRAttribute*>{attribute} : std::vector<ZRAttribute*>{};
    }
    template <class Block, auto Getter> static std::vector<ZRAttribute*> All(ZRObject* block) {
        auto* of = dynamic_cast<Block*>(block);
        return of ? std::vector<ZRAttribute*>((of->*Getter)()) : std::vector<ZRAttribute*>{};
    }
    // The tuning block's live positions, velocities and currents, in the monitor's order.
    static std::vector<ZRAttribute*> TuningPositions(ZRObject* tuning);
    static std::vector<ZRAttribute*> TuningVelocities(ZRObject* tuning);
    static std::vector<ZRAttribute*> TuningCurrents(ZRObject* tuning);
    // The encoder block's three hall-sensor states.
    static std::vector<ZRAttribute*> HallStates(ZRObject* encoder);
    // The faults block's fault flags, in its table's order.
    static std::vector<ZRAttribute*> FaultFlags(ZRObject* faults);
    // The first object of the type in the subtree.
    static ZRObject* Find(ZRObject* object, int32_t type);
    // Factory settings (the family's command), the values read again, the drive's reset and the time
    // the drive takes to restart. A family whose drive may refuse the factory settings stops there
    // when it does: the drive keeps running as it was.
    static void FactoryReset(StxDrive& drive, StxCommand& factory, StxCommand& reset, bool stopWhenRefused);

    // Runs the family's setup wizard on the drive, modally.
    virtual void RunSetupWizard() = 0;
    // Offers the setup wizard for a drive just connected on line, in a question the user can silence.
    static void OfferSetupWizard(ZRNodeMgr& node);

protected:
    StxNodeMgr(ZRObject* drive, ZRTreeItem* item, ZRWorkspaceView* view, const Shape& shape);

    bool IsOnLine() const;
    // The window the setup wizard stands over: the program's main window, or none.
    static QWidget* WizardParent();
    // Adds the family's pages to its sheet, in order, and runs it.
    template <class... Pages, class Sheet> static void RunWizard(Sheet& sheet) {
        (sheet.AddPage(std::make_unique<Pages>()), ...);
        sheet.Run();
    }
    // Off line: says so; else the question, answered Yes.
    bool AskFactoryReset();

    // The drive's menu pop-up, registered once by the family.
    virtual void RegisterDriveMenu() = 0;
    virtual ZRObject* GetMonitorObject() const = 0;
    // The panel's command rows, in order.
    virtual std::vector<CommandRowSpec> PanelRows() const = 0;
    // The panel's commands that stop the motor.
    virtual std::vector<unsigned> PanelStops() const = 0;
    virtual std::vector<unsigned> PanelHolds() const { return {}; }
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
