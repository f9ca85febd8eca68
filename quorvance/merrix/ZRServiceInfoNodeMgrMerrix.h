#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class ZRDevice;
class ZRFloatAttribute;
class ZRIndexSelection;
class ZRLongAttribute;
class ZRPyrra;
class ZRServiceInfoMerrix;
class ZRStringAttribute;
class ZRUlongAttribute;

// The "Service Info" node under a Merrix drive: what the drive reports about itself (type, model,
// versions, ratings, service clock, sequencer loads) and "Reset Peak Loads". With the manufacturing
// switch it also shows the calibration and identity data, resets the service clock and the fault
// history, and edits the drive's service-information block in a window of its own, whose "Apply
// Changes" rewrites that block in the drive's flash.
class ZRServiceInfoNodeMgrMerrix : public ZRNodeMgr {
public:
    // Converter channels of the drive (analog-to-digital) and its two digital-to-analog converters.
    static constexpr size_t kAdcChannels = 8;
    static constexpr size_t kDacChannels = 2;
    // Where the block lies in the flash (word addresses), its layout version, and the checksum word.
    static constexpr uint32_t kBlockAddress = 0x2000;
    static constexpr uint32_t kLayoutVersion = 3;
    static constexpr uint32_t kChecksumAddress = 0x2FFF;

    ZRServiceInfoNodeMgrMerrix(ZRServiceInfoMerrix* info, ZRTreeItem* item, ZRWorkspaceView* view);
    ~ZRServiceInfoNodeMgrMerrix() override;

    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    void DoCommand(unsigned int id) override;
    bool CloseWindows() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // Opens the edit window with the drive's values, or brings the open one forward.
    void EditServiceInfo();
    // Rewrites the drive's service-information block from the edit values once the user agrees.
    void ApplyChanges();
    // The open edit window's view, else null.
    ZRPropertiesView* GetEditView() const { return m_pEditView; }
    // The edit values, in the window's order (empty outside manufacturing mode).
    ZRPropertyGroup& GetEditGroup() { return m_EditGroup; }
    // The edit value of that name (converter values by their group), or null.
    ZRAttribute* FindEdit(const std::string& name) const;
    ZRFloatAttribute* GetAdcGain(size_t channel) const;
    ZRFloatAttribute* GetAdcOffset(size_t channel) const;
    ZRFloatAttribute* GetDacGain(size_t channel) const;
    ZRFloatAttribute* GetDacOffset(size_t channel) const;

    // The flash writes of the block, address and words each, in the order they go out.
    struct FlashWrite {
        uint32_t address;
        std::vector<uint32_t> words;
    };
    std::vector<FlashWrite> BlockWrites() const;

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;
    bool HasCommands() override;

private:
    ZRPyrra* Drive() const;
    bool IsOnLine() const;
    bool CanResetPeaks() const;
    void OnUpdateResetPeaks(platform::ui::CommandState& state);
    void OnUpdateManufacturing(platform::ui::CommandState& state);
    void RunDriveCommand(int32_t service);
    void ResetPeakLoads();
    void MakeEditValues();
    void BuildGroups();
    void CopyDriveValues();

    ZRServiceInfoMerrix* m_pInfo; // not owned
    // The edit values' device: null until the edit window first opens, then the drive's.
    ZRDevice* m_pDevice = nullptr;
    std::vector<std::unique_ptr<ZRAttribute>> m_Edits;
    std::array<ZRFloatAttribute*, kDacChannels> m_DacGains{};
    std::array<ZRFloatAttribute*, kDacChannels> m_DacOffsets{};
    std::array<ZRFloatAttribute*, kAdcChannels> m_AdcGains{};
    std::array<ZRFloatAttribute*, kAdcChannels> m_AdcOffsets{};
    ZRPropertyGroup m_EditGroup;
    ZRPropertiesView* m_pEditView = nullptr;
};
