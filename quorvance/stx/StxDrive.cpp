/*
 * Builds a drive object from a family's table and ties its attributes, blocks and monitor
 * together. DefineDrive makes the attributes and sorts them into lists, InitBlocks then
 * initialises the blocks and connects the scales, and the attach methods bind them to a device.
 * Changes come back through OnUpdate, which passes value changes and writes to the family's
 * handlers and shows a postponed reset prompt at an idle tick. The table's rows and m_Attributes
 * run in parallel, index by index, and many lookups depend on that.
 */
#include "quorvance/stx/StxDrive.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRIndexedName.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRStoredBlocks.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/model/ZRValStringLength.h"
#include "kitbase/model/ZRValUniqueName.h"
#include "platform/core/Modal.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/shell/ZRMonitor.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxDevice.h"
#include "quorvance/stx/StxDeviceDrive.h"
#include "quorvance/stx/StxIds.h"
#include "quorvance/stx/StxKeptStatuses.h"
#include "quorvance/stx/StxMotor.h"
#include "quorvance/stx/StxParamRows.h"
#include "wirelink/WireClock.h"

#include <cstring>

namespace {

// UpdateCurrentOperatingMode shows this text as it is instead of splitting it at a slash.
constexpr const char* kUnexpected = "Unexpected Value";
// The name attribute's length limit; the name is unique among the parent's drives.
constexpr int kDriveNameMaxLength = 32;

} // namespace

// The kept statuses are made here without their word; DefineAttributes supplies it once the
// "Statuses" attribute exists.
StxDrive::StxDrive(int32_t type, uint32_t version) {
    SetClass(type);
    SetVersion(version);
    m_pMonitor = std::make_unique<ZRMonitor>();
    m_pKeptStatuses = std::make_unique<StxKeptStatuses>(GetDevice());
}

// Observers are removed while the watched attributes still live. The renamed flag's name object
// goes here too, before the member attributes it was built on are destroyed.
StxDrive::~StxDrive() {
    StopObserving();
    m_pMonitor.reset();
    m_pRenamedFlagName.reset();
}

void StxDrive::ResetDrive(bool confirm) {
    using namespace platform::core;
    ZRDevice* device = GetDevice();
    if (!device || device->IsOffLine()) {
        MessageBox("The Drive is Offline.");
        return;
    }
    // A drive given up, before or by the read of its state, is asked nothing: it leaves at the next
    // idle tick, and a question would stand in front of its leaving.
    const auto* storage = dynamic_cast<const ZROnLineStorage*>(device->GetStorage());
    const auto givenUp = [storage] { return storage && storage->IsGivenUp(); };
    if (givenUp())
        return;
    // A null answer lets the reset go on. Getting the answer may read the drive's state, so
    // givenUp is asked again before any box is shown.
    const char* refusal = ResetRefusal();
    if (givenUp())
        return;
    if (refusal) {
        MessageBox(refusal, {}, MB_OK | MB_ICONWARNING);
        return;
    }
    if (confirm && MessageBox("Are you sure you want to RESET the Drive?", {},
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // Saving comes before the reset, because it is what makes the drive keep its parameters over
    // power-up.
    SaveParameters();
    ResetCommand().Execute(true);
    constexpr uint32_t kResetWaitMs = 3000;
    // The motor block's reads below wait these 3 seconds, so that they do not follow right behind
    // the reset command.
    WireClock::Get().Sleep(kResetWaitMs);
    // The motor block re-reads the values the reset may have changed, not its whole block.
    if (auto* motor = dynamic_cast<StxMotor*>(m_Blocks[Motor]))
        motor->RefreshMotorAttributes();
}

// Can be called again without harm to the bookkeeping: the list is emptied, the link nulled and
// the flag lowered, so a second call finds nothing to remove. The idle controller is observed only
// while a prompt is pending.
void StxDrive::StopObserving() {
    for (ZRAttribute* a : m_Watched)
        a->RemoveObserver(this);
    m_Watched.clear();
    if (m_pOverrideLink)
        m_pOverrideLink->RemoveObserver(this);
    m_pOverrideLink = nullptr;
    if (m_bResetPromptPending)
        ZRIdleController::Instance()->RemoveObserver(this);
    m_bResetPromptPending = false;
}

// A null attribute matches nothing, so callers may pass a link that is not set, such as
// m_pOverrideLink.
bool StxDrive::Is(platform::core::Subject* subject, const ZRAttribute* attribute) {
    return attribute && subject == static_cast<const platform::core::Subject*>(attribute);
}

// Compares the name the attribute has now, and the first match in row order wins. Find goes by the
// name and kind in the table instead.
ZRAttribute* StxDrive::GetAttribute(const std::string& name) const {
    for (const auto& a : m_Attributes)
        if (a->GetName() == name)
            return a.get();
    return nullptr;
}

ZRAttribute* StxDrive::GetRenamedFlag(const std::string& firstName) const {
    // The null test must stay first, since comparing a std::string with a null pointer is
    // undefined.
    if (!m_Table.renamedFlag || firstName != m_Table.renamedFlag)
        return nullptr;
    return Find(m_Table.renamedFlag, stx::ParamKind::Bool);
}

// Returns the attribute at the index of the matching row. The kind is part of the match because
// names can repeat and because callers static_cast the result to the class of that kind.
ZRAttribute* StxDrive::Find(const char* name, stx::ParamKind kind) const {
    for (size_t i = 0; i < m_Attributes.size(); ++i)
        if (m_Table.rows[i].kind == kind && m_Table.rows[i].name &&
            std::strcmp(m_Table.rows[i].name, name) == 0)
            return m_Attributes[i].get();
    return nullptr;
}

// The table is stored first, as the later steps read it. The attributes must exist before the
// property, status and misc lists are filled from them.
void StxDrive::DefineDrive(const Table& table) {
    m_Table = table;
    ZRObject::Init();
    block::Init(*this, GetClass(), GetVersion(), "");
    ZRStringAttribute& name = GetName();
    name.Define(stx::attr::kDriveName);
    name.SetName("Name");
    name.SetLengthValidation(std::make_unique<ZRValStringLength>(kDriveNameMaxLength, 0));
    name.AddValidation(std::make_unique<ZRValUniqueName>());

    m_pMonitor->SetParent(this);
    for (auto& block : m_PendingBlocks)
        if (block)
            AddChild(std::move(block), false);

    DefineAttributes();

    // The lists by name; a name that two rows share means the row of that list.
    auto row = [this](const char* wanted, stx::ParamList list) -> ZRAttribute* {
        for (size_t i = 0; i < m_Table.rows.size(); ++i)
            if (m_Table.rows[i].list == list && m_Table.rows[i].name &&
                std::strcmp(m_Table.rows[i].name, wanted) == 0)
                return m_Attributes[i].get();
        return nullptr;
    };
    // Properties, like the statuses below, are added in the order of the table's name list and not
    // of its rows; a name with no matching row is skipped.
    for (const char* n : m_Table.properties)
        if (ZRAttribute* a = row(n, stx::ParamList::Property))
            AddProperty(a);
    for (const char* n : m_Table.statuses)
        if (ZRAttribute* a = row(n, stx::ParamList::Status))
            AddStatus(a);
    // Rows of no list need no name list and are added in row order.
    for (size_t i = 0; i < m_Table.rows.size(); ++i)
        if (m_Table.rows[i].list == stx::ParamList::None)
            AddMiscAttribute(m_Attributes[i].get());
}

void StxDrive::DefineAttributes() {
    using K = stx::ParamKind;
    // Attribute i belongs to row i from here on; adding, dropping or reordering entries on one
    // side alone would break Find and the loops over both.
    m_Attributes = stx::DefineRows(this, m_Table.rows, m_Table.faultOptions);

    // A name without a row of the wanted kind leaves its pointer null.
    auto selection = [&](const char* n) { return static_cast<ZRIndexSelection*>(Find(n, K::Selection)); };
    auto text = [&](const char* n) { return static_cast<ZRStringAttribute*>(Find(n, K::String)); };
    auto number = [&](const char* n) { return static_cast<ZRFloatAttribute*>(Find(n, K::Float)); };
    m_pOperationModes = selection("Operation Modes (Main/Override)");
    m_pDisplayedUnits = selection("Displayed Units");
    m_pControlMode = selection("Control Mode");
    m_pCurrentOperatingMode = selection("Current Operating Mode");
    m_pPositionScaleValue = number("Position Scale");
    m_pVelocityScaleValue = number("Velocity Scale");
    m_pAccelerationScaleValue = number("Acceleration Scale");
    m_pPositionLabel = text("Position Label");
    m_pVelocityLabel = text("Velocity Label");
    m_pAccelerationLabel = text("Acceleration Label");
    m_pStatuses = static_cast<ZRCompositeAttribute*>(Find("Statuses", K::Composite));
    m_pKeptStatuses->SetWord(m_pStatuses);
    m_pIoStatus = text("IO Status");
    m_pAccelerationLimits = static_cast<ZRBoolAttribute*>(Find("Acceleration Limits", K::Bool));
    m_pSCurveTime = static_cast<ZRUlongAttribute*>(Find("S-Curve Time", K::Ulong));
    m_pSavePowerup = static_cast<ZRUlongAttribute*>(Find("Save Powerup", K::Ulong));

    // Names are resolved once, here. Null slots in a refresh list and names without an attribute
    // are passed over.
    for (const stx::ParamRefresh& r : m_Table.refreshes)
        if (ZRAttribute* owner = GetAttribute(r.name))
            for (const char* refreshed : r.refreshes)
                if (ZRAttribute* other = refreshed ? GetAttribute(refreshed) : nullptr)
                    owner->AddRefreshAttribute(other);

    // Name i is filed under index i, to go with the "Current Operating Mode" selection: the first
    // entry of flagNames gets 0, the second 1.
    if (m_Table.renamedFlag) {
        auto* flag = static_cast<ZRBoolAttribute*>(Find(m_Table.renamedFlag, K::Bool));
        m_pRenamedFlagName = std::make_unique<ZRIndexedName>(m_pCurrentOperatingMode, flag,
                                                             static_cast<int>(m_Table.flagNames.size()));
        for (size_t i = 0; i < m_Table.flagNames.size(); ++i)
            m_pRenamedFlagName->AddName(static_cast<int32_t>(i), m_Table.flagNames[i]);
    }

    // m_Watched remembers exactly the attributes observed here, so that StopObserving can undo it.
    for (size_t i = 0; i < m_Attributes.size(); ++i)
        if (m_Table.rows[i].flags & stx::kObserved) {
            m_Attributes[i]->AddObserver(this);
            m_Watched.push_back(m_Attributes[i].get());
        }
}

void StxDrive::InitBlocks() {
    // Blocks are initialised in the order of the Role values, and a role without a block is
    // skipped. The monitor follows the analog output's turn even when that block is absent.
    for (int role = OperMode; role < kRoles; ++role) {
        if (m_Blocks[role])
            m_Blocks[role]->Init();
        if (role == AnalogOut)
            m_pMonitor->Init();
    }
    // "Current Operating Mode" is refreshed with the override input's assignment.
    if (m_Table.overrideLink)
        m_pOverrideLink = block::FindAttribute(m_Blocks[DigIn], std::string(m_Table.overrideLink));
    // The link belongs to the digital input block, so the drive observes it to learn of its
    // destruction and drop the pointer.
    if (m_pOverrideLink) {
        m_pOverrideLink->AddObserver(this);
        m_pCurrentOperatingMode->AddRefreshAttribute(m_pOverrideLink);
    }
    // Comes last, because the scales take their inputs from the blocks initialised above.
    ConnectScales();
}

// Searches by class number, not by role; the first block of that class is returned, or null.
ZRObject* StxDrive::Block(int32_t cls) const {
    for (ZRObject* block : m_Blocks)
        if (block && block->GetClass() == cls)
            return block;
    return nullptr;
}

ZRObject* StxDrive::GetChild(int32_t cls) {
    return Block(cls);
}

void StxDrive::Attach(ZRDevice* device, int32_t instance) {
    ZRObject::Attach(device, instance);
    // Runs after the base class has attached the drive, so the refreshes find its device.
    for (const char* name : m_Table.attachRefreshes)
        if (ZRAttribute* a = GetAttribute(name))
            a->Refresh(false);
}

void StxDrive::AttachDBChildren() {
    // The blocks are the drive's own: they are re-attached, never made again. The operation-mode
    // block's children are linked under it, not here.
    AttachStoredBlocks(*this, [this](int32_t cls) { return Block(cls); });
    // The monitor is held apart from m_Blocks, where the lookup above searches, so it is attached
    // on its own.
    m_pMonitor->Attach(GetDevice(), -1);
}

void StxDrive::AttachOnLineChildren() {
    ZRObject::AttachOnLineChildren();
    ZRDevice* device = GetDevice();
    for (ZRObject* block : m_Blocks)
        if (block)
            block->Attach(device, 1);
    m_pMonitor->Attach(device, -1);
    // Only an empty name gets the default; a name already there stays.
    if (GetName().GetAsString().empty())
        GetName().SetAsString("Drive");
    // The device saves parameters and tests the enable state through its drive.
    if (auto* stxDevice = dynamic_cast<StxDevice*>(device))
        if (auto* self = dynamic_cast<StxDeviceDrive*>(this))
            stxDevice->SetDrive(self);
}

void StxDrive::Copy(ZRObject* source, bool) {
    auto* other = dynamic_cast<StxDrive*>(source);
    // Copying needs a different drive of the same class, which also makes the role-by-role pairing
    // below meaningful.
    if (!other || other == this || source->GetClass() != GetClass())
        return;
    ZRProgress* progress = ZRProgress::Instance();
    ZRObject::Copy(source, false);
    if (progress->IsCancelled())
        return;
    // The scope after the analog output: its channels name the other blocks' signals.
    for (Role role :
         {OperMode, DigIn, DigOut, Motor, Encoder, Tuning, AnalogOut, Scope, Faults, ServiceInfo}) {
        // A role that either drive lacks is skipped. Cancelling takes effect between blocks, so
        // those copied before it stay copied.
        if (m_Blocks[role] && other->m_Blocks[role])
            m_Blocks[role]->Copy(other->m_Blocks[role], true);
        if (progress->IsCancelled())
            return;
    }
}

void StxDrive::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    switch (ReasonOf(message)) {
    case ZRUpdate::ValueChanged:
        OnValueChanged(subject);
        break;
    case ZRUpdate::Destroying:
        // Only the override link is dropped here; for other subjects the message is ignored.
        if (Is(subject, m_pOverrideLink)) {
            m_pOverrideLink->RemoveObserver(this);
            m_pOverrideLink = nullptr;
        }
        break;
    case ZRUpdate::IdleTick:
        if (m_bResetPromptPending) {
            // The flag and the observer are cleared before the box opens, so an idle tick arriving
            // while it stands does not open a second one.
            m_bResetPromptPending = false;
            ZRIdleController::Instance()->RemoveObserver(this);
            ShowResetPrompt();
        }
        break;
    case ZRUpdate::ValueWritten:
        OnValueWritten(subject);
        break;
    default:
        break;
    }
}

// "Velocity/Current" shows "Current" while the override is active and "Velocity" otherwise. A mode
// without a slash is shown whole under the override and as empty text without it.
void StxDrive::UpdateCurrentOperatingMode(bool overrideActive) {
    const std::string mode = m_pControlMode->GetAsString();
    std::string shown = mode;
    if (mode != kUnexpected) {
        const size_t slash = mode.find('/');
        if (overrideActive)
            shown = slash == std::string::npos ? mode : mode.substr(slash + 1);
        else
            shown = slash == std::string::npos ? std::string() : mode.substr(0, slash);
    }
    m_pCurrentOperatingMode->SetAsString(shown);
}

// The question is put off to the next idle tick, and several requests before that tick lead to one
// prompt. Off line there is nothing to reset, so nothing is queued.
void StxDrive::RequestResetPrompt() {
    ZRDevice* device = GetDevice();
    if (m_bResetPromptPending || !device || device->IsOffLine())
        return;
    ZRIdleController::Instance()->AddObserver(this);
    m_bResetPromptPending = true;
}

void StxDrive::ShowResetPrompt() {
    ZRDevice* device = GetDevice();
    // Tested again because the device may have gone off line between the request and the tick.
    if (!device || device->IsOffLine())
        return;
    ZRMsgBox box;
    // The user has just agreed here, so ResetDrive is told not to ask for confirmation again.
    if (box.Show("The drive must be reset to make your change take effect. Reset drive now?",
                 platform::core::MB_YESNO, 0) == platform::core::IDYES)
        ResetDrive(false);
}

void StxDrive::SaveParameters() {
    ZRDevice* device = GetDevice();
    if (!device || device->IsOffLine())
        return;
    // Refreshed first, so that Save acts on a value just renewed and not on one left from earlier.
    m_pSavePowerup->Refresh(false);
    m_pSavePowerup->Save();
}

// The flag has to be one that the "Statuses" refresh renews, or its value may be old. Off line the
// answer is false whatever the flag holds.
bool StxDrive::RefreshStatusFlag(const ZRBoolAttribute& flag) {
    ZRDevice* device = GetDevice();
    if (!device || device->IsOffLine())
        return false;
    m_pStatuses->Refresh(false);
    return flag.GetValue();
}
