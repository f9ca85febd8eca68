#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

class StxCommand;
class ZRDevice;

// The "ServiceInfo" node under an STX/ETX drive: the drive model and the versions as status. With
// the manufacturing switch it also shows an on-line drive's calibration, runs the service
// commands, and edits working copies of the service information in a window of its own, whose
// "Apply Changes" writes them to the drive after the family's service write.
class StxServiceInfoNodeMgr : public ZRNodeMgr {
public:
    // The block's service commands.
    enum class Service { ResetFaultHistory, MoveToMarker, RemoveCurrentOffset, ServiceWrite };

    // What tells the two families' nodes apart.
    struct Spec {
        unsigned menuId;
        int manufacturingMenu;
        int plainMenu;
        unsigned long helpTopic;
        unsigned long propsHelpTopic;
        bool movesToMarker; // the node runs "Move To Marker"
        // Attribute ids: the working copies in the order of the window and of the writes, the
        // order the window reads them in, the status rows and the "Calibration" rows.
        std::span<const int32_t> copyOrder;
        std::span<const int32_t> readOrder;
        std::span<const int32_t> statuses;
        std::span<const int32_t> calibration;
        // Shown only with the KVL switch, but read and written all the same (0: none).
        int32_t kvlOnly;
        // A refused service write stops "Apply Changes"; else the writes go on regardless.
        bool serviceWriteStops;
        // After "Apply Changes" the drive asks whether to reset.
        bool requestsReset;
        StxCommand* (*command)(ZRObject* block, Service service);
    };

    ~StxServiceInfoNodeMgr() override;

    void Initialize() override;
    void DoCommand(unsigned int id) override;
    bool CloseWindows() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // The open edit window's view, else null.
    ZRPropertiesView* GetEditView() const { return m_pEditView; }
    // The working copies as the edit window shows them.
    ZRPropertyGroup& GetWorkingCopies() { return m_ServiceInfo; }
    // Writes the working copies to the drive once the user agrees.
    void ApplyChanges();

protected:
    StxServiceInfoNodeMgr(ZRObject* info, ZRTreeItem* item, ZRWorkspaceView* view, const Spec& spec);

    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

private:
    void Run(Service service);
    // Opens the edit window with the drive's values, or brings the open one forward.
    void EditServiceInfo();
    void OnUpdateOnLine(platform::ui::CommandState& state);
    bool IsOnLine() const;
    void MakeWorkingCopies();
    std::vector<ZRAttribute*> Attributes(std::span<const int32_t> ids, bool withKvlOnly) const;

    // A working copy and the block's attribute it comes from and goes back to.
    struct WorkingCopy {
        ZRAttribute* source;
        std::unique_ptr<ZRAttribute> copy;
    };

    ZRObject* m_pInfo; // not owned
    const Spec& m_Spec;
    ZRDevice* m_pDevice = nullptr; // the working copies' device: the block's once the window opened
    std::vector<WorkingCopy> m_Copies;
    ZRPropertyGroup m_ServiceInfo;
    ZRPropertiesView* m_pEditView = nullptr;
    std::unique_ptr<platform::ui::CommandTable> m_pCommands;
};

// The family block's command for a service (null for one the block does not have: a Zelna block
// has no "Move to Marker"); a family's Spec points at ServiceCommandOf<its block>.
template <class Info> StxCommand* ServiceCommandOf(ZRObject* block, StxServiceInfoNodeMgr::Service service) {
    auto* info = dynamic_cast<Info*>(block);
    if (!info)
        return nullptr;
    using S = StxServiceInfoNodeMgr::Service;
    switch (service) {
    case S::ResetFaultHistory:
        return &info->GetResetFaultHistoryCommand();
    case S::MoveToMarker:
        if constexpr (requires { info->GetMoveToMarkerCommand(); })
            return &info->GetMoveToMarkerCommand();
        break;
    case S::RemoveCurrentOffset:
        return &info->GetRemoveCurrentOffsetCommand();
    case S::ServiceWrite:
        return &info->GetServiceWriteCommand();
    }
    return nullptr;
}
