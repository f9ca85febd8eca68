#pragma once

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRObject.h"
#include "platform/core/Observer.h"
#include "quorvance/stx/StxDriveParam.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

class StxCommand;
class StxKeptStatuses;
class ZRMonitor;
class ZRIndexedName;
class ZRAttribute;
class ZRBoolAttribute;
class ZRCompositeAttribute;
class ZRFloatAttribute;
class ZRIndexSelection;
class ZRStringAttribute;
class ZRUlongAttribute;

namespace stx {

// Which of a drive's scale and units models.
enum class Model {
    Velocity,
    Position,
    Accel,
    Current, // a scale only
    AnalogVelocity,
    VelocityUser, // units only: of the drive's "Velocity Scale"
    AccelUser,    // units only: of the drive's "Acceleration Scale"
};

} // namespace stx

// What a drive of the STX/ETX families has whatever its family: the fixed blocks and the monitor,
// the drive-level attributes defined from the family's parameter rows, the scale inputs its models
// read, the reset prompt asked once per batch of changes, the parameter save and the current
// operating mode that follows the override input. The family class adds its blocks, rows, commands
// and the couplings of its own parameters.
class StxDrive : public ZRObject, public platform::core::Observer {
public:
    // The roles of the fixed blocks, in the order the drive makes, adds and initialises them.
    enum Role {
        OperMode,
        DigIn,
        DigOut,
        Scope,
        Motor,
        Encoder,
        Tuning,
        AnalogOut,
        Faults,
        ServiceInfo,
        kRoles
    };

    ~StxDrive() override;

    // Base attach, then refreshes the values the family names (not forced).
    void Attach(ZRDevice* device, int32_t instance) override;
    void AttachDBChildren() override;
    // Also registers the drive with its device, which saves parameters through it.
    void AttachOnLineChildren() override;
    // Only a drive of the same class is copied, block by block; anything else changes nothing.
    void Copy(ZRObject* source, bool withChildren) override;
    // The drive's own block of that type (the monitor is not one); the drive never makes children.
    ZRObject* GetChild(int32_t cls) override;

    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // Saves (when asked), resets and re-reads the motor; refused off line and while the family says so.
    virtual void ResetDrive(bool confirm);
    // Makes the drive keep its parameters over power-up (the store command); nothing off line.
    virtual void SaveParameters();
    // On line only: asks once, on the next idle tick, however often it is called before.
    void RequestResetPrompt();
    void ShowResetPrompt();
    bool IsResetPromptPending() const { return m_bResetPromptPending; }
    // "Current Operating Mode" from "Control Mode": its override part or its main part.
    void UpdateCurrentOperatingMode(bool overrideActive);

    ZRObject* GetBlock(Role role) const { return m_Blocks[role]; }
    // Its parent is the drive, which owns it outside the child list.
    ZRMonitor* GetMonitor() const { return m_pMonitor.get(); }

    // The drive's attributes as its rows define them: the first of the name, or null.
    ZRAttribute* GetAttribute(const std::string& name) const;
    // The status flag whose name follows "Current Operating Mode", found by the name it starts
    // with (null for a drive without one), whatever it is called now.
    ZRAttribute* GetRenamedFlag(const std::string& firstName) const;
    ZRIndexSelection* GetOperationModes() const { return m_pOperationModes; }
    ZRIndexSelection* GetDisplayedUnits() const { return m_pDisplayedUnits; }
    ZRIndexSelection* GetControlMode() const { return m_pControlMode; }
    ZRIndexSelection* GetCurrentOperatingMode() const { return m_pCurrentOperatingMode; }
    ZRFloatAttribute* GetPositionScaleAttribute() const { return m_pPositionScaleValue; }
    ZRFloatAttribute* GetVelocityScaleAttribute() const { return m_pVelocityScaleValue; }
    ZRFloatAttribute* GetAccelerationScaleAttribute() const { return m_pAccelerationScaleValue; }
    ZRStringAttribute* GetPositionLabel() const { return m_pPositionLabel; }
    ZRStringAttribute* GetVelocityLabel() const { return m_pVelocityLabel; }
    ZRStringAttribute* GetAccelerationLabel() const { return m_pAccelerationLabel; }
    ZRCompositeAttribute* GetStatuses() const { return m_pStatuses; }
    // What a row that shows a part of "Statuses" refreshes: the kept enable state, which reads the
    // word at most once per ZRDevice::kEnabledKeptMs.
    StxKeptStatuses* GetKeptStatuses() const { return m_pKeptStatuses.get(); }
    ZRStringAttribute* GetIoStatus() const { return m_pIoStatus; }
    ZRBoolAttribute* GetAccelerationLimits() const { return m_pAccelerationLimits; }
    ZRUlongAttribute* GetSCurveTime() const { return m_pSCurveTime; }
    ZRUlongAttribute* GetSavePowerup() const { return m_pSavePowerup; }
    // The digital-input block's assignment that names the override input, while it lives; else null.
    ZRAttribute* GetOverrideInputLink() const { return m_pOverrideLink; }

    // The models the blocks bind; none for a model the drive does not have.
    virtual block::ScaleUnits GetModels(stx::Model model) const = 0;
    // Binds the scale and units models to their inputs again (the motor block's values included).
    virtual void ConnectScales() = 0;

protected:
    // The text that refuses a reset now (the drive or its enable input is on), or null.
    virtual const char* ResetRefusal() = 0;
    // The family's reset command.
    virtual StxCommand& ResetCommand() = 0;
    // The family's destructor calls it first: the scale models it destroys notify the attributes
    // they scale, and a half-destroyed drive must not react.
    void StopObserving();
    StxDrive(int32_t type, uint32_t version);

    // One of the drive's commands: its text, data and send mode.
    struct CommandSpec {
        const char* command;
        const char* data;
        int mode;
    };
    // Sets the drive's commands up from their specs and lists them, in order.
    template <class Command, size_t N>
    void DefineCommands(std::unique_ptr<Command> (&commands)[N], const CommandSpec (&specs)[N]) {
        for (size_t i = 0; i < N; ++i) {
            commands[i]->SetObject(this);
            commands[i]->SetCommand(specs[i].command, specs[i].data, specs[i].mode);
            AddCommand(commands[i].get());
        }
    }
    // GetModels of a family's drive, from its models' getters.
    template <class Drive> static block::ScaleUnits ModelsOf(const Drive& drive, stx::Model model) {
        switch (model) {
        case stx::Model::Velocity:
            return {drive.GetVelocityScale(), drive.GetVelocityUnits()};
        case stx::Model::Position:
            return {drive.GetPositionScale(), drive.GetPositionUnits()};
        case stx::Model::Accel:
            return {drive.GetAccelScale(), drive.GetAccelUnits()};
        case stx::Model::Current:
            return {drive.GetCurrentScale(), nullptr};
        case stx::Model::AnalogVelocity:
            return {drive.GetAnalogVelocityScale(), drive.GetAnalogVelocityUnits()};
        case stx::Model::VelocityUser:
            return {nullptr, drive.GetVelocityUserUnits()};
        case stx::Model::AccelUser:
            return {nullptr, drive.GetAccelUserUnits()};
        }
        return {};
    }

    // The family's table and lists, kept by the drive for its Init.
    using Table = stx::DriveTable;

    // Made by the family's constructor, in role order; the child list owns them after Init.
    template <class T> T* MakeBlock(Role role) {
        auto block = std::make_unique<T>();
        T* raw = block.get();
        m_Blocks[role] = raw;
        m_PendingBlocks[role] = std::move(block);
        return raw;
    }

    // The shared steps of Init: the name, the blocks as children, the attributes from the rows, the
    // lists; the family adds its commands between DefineDrive and InitBlocks.
    void DefineDrive(const Table& table);
    // The blocks' Init (the monitor's after the analog output's), then the override link and the models.
    void InitBlocks();
    // The row's attribute of that kind and name, or null.
    ZRAttribute* Find(const char* name, stx::ParamKind kind) const;
    // The row's attribute at that position of the table.
    ZRAttribute* At(size_t row) const { return m_Attributes[row].get(); }
    size_t AttributeCount() const { return m_Attributes.size(); }
    const Table& GetTable() const { return m_Table; }

    // Reason 0 and reason 15 of an observed value (the override link's included).
    virtual void OnValueChanged(platform::core::Subject* subject) = 0;
    virtual void OnValueWritten(platform::core::Subject* subject) = 0;

    static bool Is(platform::core::Subject* subject, const ZRAttribute* attribute);
    // Refreshes "Statuses" and answers the flag of it; false off line.
    bool RefreshStatusFlag(const ZRBoolAttribute& flag);

private:
    ZRObject* Block(int32_t cls) const;
    void DefineAttributes();

    Table m_Table;
    std::array<std::unique_ptr<ZRObject>, kRoles> m_PendingBlocks;
    std::array<ZRObject*, kRoles> m_Blocks{};
    std::unique_ptr<ZRMonitor> m_pMonitor;
    std::unique_ptr<StxKeptStatuses> m_pKeptStatuses;

    // One per row of the table, in its order.
    std::vector<std::unique_ptr<ZRAttribute>> m_Attributes;
    std::unique_ptr<ZRIndexedName> m_pRenamedFlagName;

    ZRIndexSelection* m_pOperationModes = nullptr;
    ZRIndexSelection* m_pDisplayedUnits = nullptr;
    ZRIndexSelection* m_pControlMode = nullptr;
    ZRIndexSelection* m_pCurrentOperatingMode = nullptr;
    ZRFloatAttribute* m_pPositionScaleValue = nullptr;
    ZRFloatAttribute* m_pVelocityScaleValue = nullptr;
    ZRFloatAttribute* m_pAccelerationScaleValue = nullptr;
    ZRStringAttribute* m_pPositionLabel = nullptr;
    ZRStringAttribute* m_pVelocityLabel = nullptr;
    ZRStringAttribute* m_pAccelerationLabel = nullptr;
    ZRCompositeAttribute* m_pStatuses = nullptr;
    ZRStringAttribute* m_pIoStatus = nullptr;
    ZRBoolAttribute* m_pAccelerationLimits = nullptr;
    ZRUlongAttribute* m_pSCurveTime = nullptr;
    ZRUlongAttribute* m_pSavePowerup = nullptr;

    // The observed rows, then the override link.
    std::vector<ZRAttribute*> m_Watched;
    // The digital-input block's assignment (not owned); null until Init and once it has gone.
    ZRAttribute* m_pOverrideLink = nullptr;
    bool m_bResetPromptPending = false;
};
