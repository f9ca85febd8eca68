/*
 * Describes the Tarvik drives to the rest of the program as constant tables, which RegisterTarvik
 * hands to the family registry. They tie type numbers to object makers, tree nodes and grid row
 * rules, and command IDs to functions; one more entry describes how drives are found and talked to
 * on the line. A row rule picks a row kind from an attribute's parameter number, and TarvikMakeRow
 * builds the two kinds that have a row class or list of their own. The table functions keep no
 * state here; those for the line work through the shared NoxelComm instance.
 */
#include "quorvance/tarvik/TarvikFamily.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRMotorRS.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Modal.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZROffLineDBNodeMgr.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/tarvik/TarvikAnalog.h"
#include "quorvance/tarvik/TarvikAnalogNodeMgr.h"
#include "quorvance/tarvik/TarvikAnalogOut.h"
#include "quorvance/tarvik/TarvikAnalogOutNodeMgr.h"
#include "quorvance/tarvik/TarvikBatchModes.h"
#include "quorvance/tarvik/TarvikBlockNodeMgr.h"
#include "quorvance/tarvik/TarvikBrokenNodeMgr.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikHelpTags.h"
#include "quorvance/tarvik/TarvikIdentify.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikParConversion.h"
#include "quorvance/tarvik/TarvikSelfTests.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "quorvance/tarvik/ZRBrokenDrive.h"
#include "quorvance/tarvik/ZRDNetTarvikNodeMgr.h"
#include "quorvance/tarvik/ZRDeviceNetTarvik.h"
#include "quorvance/tarvik/ZRDigInNodeMgrTarvik.h"
#include "quorvance/tarvik/ZRDigInTarvik.h"
#include "quorvance/tarvik/ZRDigOutNodeMgrTarvik.h"
#include "quorvance/tarvik/ZRDigOutTarvik.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZREncodersNodeMgrTarvik.h"
#include "quorvance/tarvik/ZREncodersTarvik.h"
#include "quorvance/tarvik/ZRFaults.h"
#include "quorvance/tarvik/ZRFaultsNodeMgr.h"
#include "quorvance/tarvik/ZRFollower.h"
#include "quorvance/tarvik/ZRFollowerNodeMgr.h"
#include "quorvance/tarvik/ZRHoming.h"
#include "quorvance/tarvik/ZRHomingNodeMgr.h"
#include "quorvance/tarvik/ZRIndexing.h"
#include "quorvance/tarvik/ZRIndexingNodeMgr.h"
#include "quorvance/tarvik/ZRMotorNodeMgrTarvik.h"
#include "quorvance/tarvik/ZRMotorTarvik.h"
#include "quorvance/tarvik/ZRNewDriveTypeDlg.h"
#include "quorvance/tarvik/ZRNoxelDevice.h"
#include "quorvance/tarvik/ZRNoxelHostCmnd.h"
#include "quorvance/tarvik/ZRNoxelScope.h"
#include "quorvance/tarvik/ZROperMode.h"
#include "quorvance/tarvik/ZROperModeNodeMgr.h"
#include "quorvance/tarvik/ZRPreset.h"
#include "quorvance/tarvik/ZRPresetNodeMgr.h"
#include "quorvance/tarvik/ZRScopeNodeMgr.h"
#include "quorvance/tarvik/ZRSercosDriveNodeMgr.h"
#include "quorvance/tarvik/ZRServiceInfo.h"
#include "quorvance/tarvik/ZRServiceInfoNodeMgr.h"
#include "quorvance/tarvik/ZRTuning.h"
#include "quorvance/tarvik/ZRTuningNodeMgr.h"
#include "quorvance/tarvik/ZRVersionRowTarvik.h"
#include "wirelink/NoxelComm.h"

#include <cstdlib>
#include <utility>

// Tarvik attributes are keyed by their parameter number: the array index never changes the row.
namespace {

using namespace rowrule;
using namespace tarvik;
using namespace tarvik::param;
using Kind = ZRRowKind;

// The tests run from top to bottom and whatever no test names becomes an edit field, so a new
// parameter that should appear as a choice, flag or text has to be listed here.
ZRRowChoice TarvikFamilyDriveRow(const ZRRowQuery& q) {
    const int32_t p = q.parameter;
    if (p == kZeroSpeed)
        return EditOrText(q.status);
    if (In(p, {kOperModeOverride, kBaudRate, kFrameFormat, kOperationMode, kReservedChoice, kDisplayedUnits}))
        return Row(Kind::Choice);
    if (In(p, {kFaultState, kAnalogCommandIn, kAuxiliaryPosition, kBusVoltage, kCommutationAngle,
               kDriveTemperature}))
        return Row(Kind::AsString);
    if (In(p, {kMotorForwardDir, kEnableSoftLimits, kPositionRollover, kSingleTurnAbsolute}))
        return Row(Kind::BoolEdit);
    if (In(p, {kInputFunctionStates, kDriveStatus}))
        return Row(Kind::Bool);
    // Older firmware keeps a polarity here, newer the compare type.
    if (p == kPosnComparePolarity)
        return Row(q.isIndexSelection ? Kind::Choice : Kind::BoolEdit);
    return Row(Kind::Edit);
}

// The same parameter can appear under several blocks, and each block's rule decides for itself.
// The analog command and drive status get the same kinds here as in the drive's own rule; unlisted
// parameters become edit fields.
ZRRowChoice TarvikFamilyAnalogInRow(const ZRRowQuery& q) {
    const int32_t p = q.parameter;
    if (p == kAnalogCommandIn)
        return Row(Kind::AsString);
    if (p == kAnalogAccelDecelLimits)
        return Row(Kind::BoolEdit);
    return Row(p == kDriveStatus ? Kind::Bool : Kind::Edit);
}

// Apart from the limits switch and the input function states, a preset parameter is an edit field.
ZRRowChoice PresetRow(const ZRRowQuery& q) {
    if (q.parameter == kPresetAccelDecelLimits)
        return Row(Kind::BoolEdit);
    return Row(q.parameter == kInputFunctionStates ? Kind::Bool : Kind::Edit);
}

// Built like the preset rule: one switch, one set of state bits, and edit fields for the rest.
ZRRowChoice TarvikFamilyFollowerRow(const ZRRowQuery& q) {
    if (q.parameter == kSlewLimitEnable)
        return Row(Kind::BoolEdit);
    return Row(q.parameter == kInputFunctionStates ? Kind::Bool : Kind::Edit);
}

ZRRowChoice IndexingRow(const ZRRowQuery& q) {
    const int32_t p = q.parameter;
    if (p == kAutoStartIndexing)
        return Row(Kind::BoolEdit);
    if (In(p, {kIndexMode, kIndexActionWhenComplete, kIndexAbsoluteDirection}))
        return Row(Kind::Choice);
    // The range test goes by parameter number, so a parameter numbered between these two becomes
    // an edit field without being named. The tests above come first and keep their parameters even
    // if the numbers fall within the range.
    if (Between(p, kIndexDistance, kIndexBatchCount) || In(p, {kIndexNext, kAbortIndexDecel}))
        return Row(Kind::Edit);
    // Unlike the preset and follower rules, this one shows unlisted parameters as text, so a new
    // editable index parameter outside the range must be added above.
    return Row(In(p, {kInputFunctionStates, kReservedStatus2, kDriveStatus}) ? Kind::Bool : Kind::AsString);
}

// Auto start is a choice here, while the indexing rule treats its own auto start as a yes/no edit.
// Unlisted homing parameters become edit fields.
ZRRowChoice TarvikFamilyHomingRow(const ZRRowQuery& q) {
    const int32_t p = q.parameter;
    if (In(p, {kInputFunctionStates, kDriveStatus}))
        return Row(Kind::Bool);
    if (In(p, {kAutoStartHomingOnEnable, kHomeType}))
        return Row(Kind::Choice);
    return Row(In(p, {kHomeSensorBackOff, kHomeSensorPolarity}) ? Kind::BoolEdit : Kind::Edit);
}

// Motor data is shown as text by default; the few parameters that can be changed are the ones
// named here.
ZRRowChoice TarvikFamilyMotorRow(const ZRRowQuery& q) {
    const int32_t p = q.parameter;
    if (p == kSelfSensingCurrent)
        return Row(Kind::Edit);
    // In a status query the model is plain text. Otherwise it becomes a motor list, a kind that
    // TarvikMakeRow has to build.
    if (p == kMotorModel)
        return Row(q.status ? Kind::AsString : Kind::MotorChoice);
    if (p == kTotalMovingMass)
        return EditOrText(q.status);
    return Row(p == kAutoMotorIden ? Kind::BoolEdit : Kind::AsString);
}

ZRRowChoice TarvikFamilyTuningRow(const ZRRowQuery& q) {
    const int32_t p = q.parameter;
    // Three ranges of parameter numbers get spin rows. They depend on the numbering, so a
    // parameter numbered inside one of them becomes a spin row as well.
    if (Between(p, kKp, kKiZone) || Between(p, kP, kD) || Between(p, kKpd, kKe))
        return Row(Kind::Spin);
    if (In(p, {kFilterBandwidth, kKaff, kReservedTuning}))
        return Row(Kind::Edit);
    if (p == kFilterEnable)
        return Row(Kind::BoolEdit);
    // What is left is shown as text, so a new tuning gain outside the ranges would not be editable
    // until it is named above.
    return Row(p == kInputFunctionStates ? Kind::Bool : Kind::AsString);
}

ZRRowChoice EncodersRow(const ZRRowQuery& q) {
    const int32_t p = q.parameter;
    // Attributes with id -1 are told apart by name instead of by parameter number. Renaming "Blob
    // File" or "Status" without changing these texts would turn its row into a plain edit field.
    if (q.id == -1) {
        if (q.name == "Blob File")
            return Row(Kind::BlobFile);
        return Row(q.name == "Status" ? Kind::AsString : Kind::Edit);
    }
    if (p == kMarkerOutputGating)
        return Row(Kind::BoolEdit);
    if (In(p, {kPositionFeedbackSource, kMotorEncoderInterpolation, kEncoderOutputSignal,
               kMaximumOutputFrequency, kEncoderType}))
        return Row(Kind::Choice);
    if (In(p, {kEncoderDivider, kLinesPerMeter, kLinesPerRevolution, kEncoderRatioHigh}))
        return Row(Kind::Edit);
    // The default here is a flag row, so a new numeric encoder parameter has to be listed in one
    // of the tests.
    return Row(In(p, {kMotorFeedbackPosition, kAuxiliaryPosition, kEncoderTemperature}) ? Kind::AsString
                                                                                        : Kind::Bool);
}

// The assignments are a check list; every other digital input parameter is shown as flags.
ZRRowChoice TarvikFamilyDigInRow(const ZRRowQuery& q) {
    return Row(q.parameter == kInputAssignments ? Kind::CheckList : Kind::Bool);
}

// Works like the digital input rule, with the two brake delays added as edit fields.
ZRRowChoice DigOutRow(const ZRRowQuery& q) {
    if (In(q.parameter, {kBrakeActiveDelay, kBrakeInactiveDelay}))
        return Row(Kind::Edit);
    return Row(q.parameter == kOutputAssignments ? Kind::CheckList : Kind::Bool);
}

// The signal is chosen from a list and the present value shown as text; the remaining parameters
// are edit fields.
ZRRowChoice TarvikFamilyAnalogOutRow(const ZRRowQuery& q) {
    if (q.parameter == kAnalogOutSignal)
        return Row(Kind::Choice);
    return Row(q.parameter == kAnalogOutValue ? Kind::AsString : Kind::Edit);
}

// The four status words become flag rows and the user velocity fault a switch; everything else,
// such as a limit, is edited.
ZRRowChoice FaultsRow(const ZRRowQuery& q) {
    if (In(q.parameter, {kFaultStatus, kInputFunctionStates, kDriveStatus, kFaultStatus2}))
        return Row(Kind::Bool);
    return Row(q.parameter == kUserVelocityFaultEnable ? Kind::BoolEdit : Kind::Edit);
}

ZRRowChoice TarvikFamilyServiceInfoRow(const ZRRowQuery& q) {
    const int32_t p = q.parameter;
    // This kind has its own row class, so the block's entry in the rule table also names
    // TarvikMakeRow.
    if (p == kFirmwareVersion)
        return Row(Kind::VersionTarvik);
    // EditOrText decides from the status flag, so these three may differ between a status query
    // and an ordinary one.
    if (In(p, {kPicsNumber, kDriveModel, kFirmwareBuildNumber}))
        return EditOrText(q.status);
    if (In(p, {kDriveSize, kUpaRevision}))
        return Row(Kind::Choice);
    return Row(p == kTimeInService ? Kind::AsString : Kind::Edit);
}

// The masks and the faulted logic command are check lists, because each is a set of bits.
// Parameters not named in any test become flag rows.
ZRRowChoice TarvikFamilyDeviceNetRow(const ZRRowQuery& q) {
    const int32_t p = q.parameter;
    if (p == kEnableBehavior)
        return Row(Kind::BoolEdit);
    if (In(p, {kLogicCommandMask, kChangeOfStateMask, kFaultedLogicCommand}))
        return Row(Kind::CheckList);
    if (p == kNodeAddress)
        return Row(Kind::Edit);
    return Row(In(p, {kDataRate, kIoReceiveSelect, kIdleFaultAction, kCommFaultAction, kPollTransmitSelect,
                      kCosCyclicTransmitSelect})
                   ? Kind::Choice
                   : Kind::Bool);
}

} // namespace

// Stands outside the unnamed namespace and is not in the rule table below, so code elsewhere has
// to call it by name. Sets of state bits become flag rows, the firmware version its own kind, and
// everything else text.
ZRRowChoice TarvikStatusRow(const ZRRowQuery& q) {
    const int32_t p = q.parameter;
    if (p == kFirmwareVersion)
        return Row(Kind::VersionTarvik);
    return Row(In(p, {kReservedStatus, kFaultStatus, kInputStates, kOutputStates, kEncoderSignals,
                      kInputFunctionStates, kReservedStatus2, kDriveStatus})
                   ? Kind::Bool
                   : Kind::AsString);
}

namespace {

// The models a motor block offers: catalogue motors a drive can run (no induction motors, no
// encoder kind 4), one entry per motor through its last flux row.
constexpr const char* kMotorListFilter =
    "TypeID<>2 AND EncoderID<>4 AND [Motor].[MotorID] = [FluxSaturation].[MotorID] AND (Index = 8)";

} // namespace

// Returns null for every kind but two, and also when a motor list cannot be made, so a caller must
// be ready for null.
std::unique_ptr<ZRGridRow> TarvikMakeRow(ZRAttribute* attribute, const ZRRowChoice& choice) {
    if (choice.kind == Kind::VersionTarvik)
        return std::make_unique<ZRVersionRowTarvik>(attribute, nullptr);
    if (choice.kind == Kind::MotorChoice) {
        // The list is read through the motor's own recordset, so the attribute must belong to a
        // Tarvik motor and the recordset must have a database; otherwise no row is made.
        auto* motor = dynamic_cast<ZRMotorTarvik*>(attribute->GetObject());
        if (!motor || !motor->GetMotorRecordset()->GetDatabase())
            return nullptr;
        return ZRMasterRowFactory::MakeMotorRow(attribute, motor->GetMotorRecordset(), kMotorListFilter);
    }
    return nullptr;
}

namespace {

// Both drive types share one rule. The third member is given just for the motor and service info
// blocks, whose rules can return the kinds TarvikMakeRow builds; another rule that starts
// returning one of them needs it too.
constexpr ZRRowRule kTarvikFamilyRowRules[] = {
    {kIndexingDriveType, &TarvikFamilyDriveRow},
    {kStandardDriveType, &TarvikFamilyDriveRow},
    {kAnalogInType, &TarvikFamilyAnalogInRow},
    {kPresetType, &PresetRow},
    {kFollowerType, &TarvikFamilyFollowerRow},
    {kIndexingType, &IndexingRow},
    {kHomingType, &TarvikFamilyHomingRow},
    {kMotorType, &TarvikFamilyMotorRow, &TarvikMakeRow},
    {kTuningType, &TarvikFamilyTuningRow},
    {kEncodersType, &EncodersRow},
    {kDigInType, &TarvikFamilyDigInRow},
    {kDigOutType, &DigOutRow},
    {kAnalogOutType, &TarvikFamilyAnalogOutRow},
    {kFaultsType, &FaultsRow},
    {kServiceInfoType, &TarvikFamilyServiceInfoRow, &TarvikMakeRow},
    {kDeviceNetType, &TarvikFamilyDeviceNetRow},
};

// The blocks a stored drive is rebuilt from. The DeviceNet block and the monitor only the drive
// makes. A stored drive reads its product type back when it is attached.
constexpr ZRObjectEntry kTarvikFamilyObjects[] = {
    {kStandardDriveType, &ZRMakeForType<ZRDrive>},
    {kIndexingDriveType, &ZRMakeForType<ZRDrive>},
    {kOperModesIndexingType, &ZRMakeForType<ZROperMode>},
    {kOperModesType, &ZRMakeForType<ZROperMode>},
    {kAnalogInType, &ZRMakeObject<TarvikAnalog>},
    {kPresetType, &ZRMakeObject<ZRPreset>},
    {kFollowerType, &ZRMakeObject<ZRFollower>},
    {kIndexingType, &ZRMakeObject<ZRIndexing>},
    {kHomingType, &ZRMakeObject<ZRHoming>},
    {kMotorType, &ZRMakeObject<ZRMotorTarvik>},
    {kTuningType, &ZRMakeObject<ZRTuning>},
    {kEncodersType, &ZRMakeObject<ZREncodersTarvik>},
    {kDigInType, &ZRMakeObject<ZRDigInTarvik>},
    {kDigOutType, &ZRMakeObject<ZRDigOutTarvik>},
    {kAnalogOutType, &ZRMakeObject<TarvikAnalogOut>},
    {kFaultsType, &ZRMakeObject<ZRFaults>},
    {kScopeType, &ZRMakeObject<ZRNoxelScope>},
    {kServiceInfoType, &ZRMakeObject<ZRServiceInfo>},
};

// The Insert menu and the off-line root use the same command ID, so both end in InsertTarvikDrive
// through the root command table. The Tools entry is answered by the application command table.
constexpr ZRMenuEntry kTarvikFamilyMenuEntries[] = {
    {ZRFamilyMenu::Insert, 1, ID_INSERT_TARVIK, "&Tarvik Drive"},
    {ZRFamilyMenu::Tools, 1, ID_TARVIK_HOST_COMMANDS, "&Tarvik Host Commands..."},
    {ZRFamilyMenu::OffLineRoot, 3, ID_INSERT_TARVIK, "Insert &Tarvik"},
};

std::unique_ptr<ZRNodeMgr> MakeDriveNode(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view) {
    // An object of another class gets no node.
    auto* drive = dynamic_cast<ZRDrive*>(object);
    if (!drive)
        return nullptr;
    // A SERCOS drive on line gets its reduced node, unless the program runs in SERCOS mode.
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    // All three conditions must hold for the reduced node: a SERCOS drive that is off line gets
    // the full one. Without an application object the program counts as not being in SERCOS mode.
    if (nodekit::IsOnLine(drive) && (drive->GetProductType() & kProductSercos) &&
        !(app && app->IsSercosMode()))
        return std::make_unique<ZRSercosDriveNodeMgr>(drive, item, view);
    return std::make_unique<ZRDriveNodeMgr>(drive, item, view);
}

// Has entries the object table above lacks: the DeviceNet block and the broken drive are not
// rebuilt from storage but still need a node when they turn up. Both drive types go through
// MakeDriveNode, which picks the node class by the drive's state.
constexpr ZRNodeEntry kTarvikFamilyNodes[] = {
    {kStandardDriveType, &MakeDriveNode},
    {kIndexingDriveType, &MakeDriveNode},
    {kIndexingType, &MakeBlockNode<ZRIndexing, ZRIndexingNodeMgr>},
    {kHomingType, &MakeBlockNode<ZRHoming, ZRHomingNodeMgr>},
    {kOperModesType, &MakeBlockNode<ZROperMode, ZROperModeNodeMgr>},
    {kOperModesIndexingType, &MakeBlockNode<ZROperMode, ZROperModeNodeMgr>},
    {kPresetType, &MakeBlockNode<ZRPreset, ZRPresetNodeMgr>},
    {kFollowerType, &MakeBlockNode<ZRFollower, ZRFollowerNodeMgr>},
    {kAnalogInType, &TarvikAnalogNodeMgr::Make},
    {kAnalogOutType, &TarvikAnalogOutNodeMgr::Make},
    {kMotorType, &MakeBlockNode<ZRMotorTarvik, ZRMotorNodeMgrTarvik>},
    {kEncodersType, &MakeBlockNode<ZREncodersTarvik, ZREncodersNodeMgrTarvik>},
    {kTuningType, &MakeBlockNode<ZRTuning, ZRTuningNodeMgr>},
    {kFaultsType, &MakeBlockNode<ZRFaults, ZRFaultsNodeMgr>},
    {kServiceInfoType, &MakeBlockNode<ZRServiceInfo, ZRServiceInfoNodeMgr>},
    {kDigInType, &MakeBlockNode<ZRDigInTarvik, ZRDigInNodeMgrTarvik>},
    {kDigOutType, &MakeBlockNode<ZRDigOutTarvik, ZRDigOutNodeMgrTarvik>},
    {kDeviceNetType, &MakeBlockNode<ZRDeviceNetTarvik, ZRDNetTarvikNodeMgr>},
    {kScopeType, &ZRScopeNodeMgr::Make},
    {kBrokenDriveType, &TarvikBrokenNodeMgr::Make},
};

// A new off-line drive of the model the user picks. Only a model with a present drive and valid
// firmware makes one; its type follows the standard or indexing bit.
void InsertTarvikDrive(ZROffLineDBNodeMgr& root) {
    // Without a parent object there is nothing to insert into, so the user is not asked at all.
    ZRObject* parent = root.GetModel();
    if (!parent)
        return;
    ZRNewDriveTypeDlg dialog;
    if (dialog.DoModal() != platform::core::IDOK)
        return;
    // The dialog's product type without the model code, which is added further down as code << 24;
    // model code 5 adds 0x05000000.
    const auto flags = static_cast<uint32_t>(dialog.m_ProductType);
    const uint32_t valid = ZRDrive::kDrivePresent | ZRDrive::kFirmwareValid;
    // Both bits have to be set, so the masked value is compared with the whole mask; testing for
    // non-zero would let a model with just one of them through.
    if ((flags & valid) != valid)
        return;
    // The standard bit is tested first and wins if both are set. With neither, the type is 0 and
    // no drive is made.
    const int32_t type = (flags & ZRDrive::kStandardDrive)   ? kStandardDriveType
                         : (flags & ZRDrive::kIndexingDrive) ? kIndexingDriveType
                                                             : 0;
    if (type == 0)
        return;
    platform::ui::WaitCursor wait;
    // The drive belongs to this function until InsertChild takes it over, so an exception on the
    // way frees it.
    auto drive = std::make_unique<ZRDrive>(type);
    // The model code rides in the top byte of the product type, which Init already needs.
    drive->SetProductType(flags + (static_cast<uint32_t>(dialog.m_ModelCode) << 24));
    drive->Init();
    // Asked for only after Init. The block and each of its attributes may be missing, and the
    // drive is inserted even so.
    if (ZRServiceInfo* info = drive->GetServiceInfo()) {
        if (ZRIndexSelection* size = info->GetDriveSize())
            size->SetValue(dialog.m_ModelCode);
        if (ZRStringAttribute* model = info->GetDriveModel())
            model->SetValue(dialog.m_ModelText);
    }
    std::string name = "Drive";
    // The name is settled before the drive joins the root, and MakeUnique is given the attribute's
    // maximum length so that the result can be stored whole.
    root.MakeUnique(name, type, drive->GetName().GetMaxLength());
    drive->GetName().SetValue(name);
    root.InsertChild(std::move(drive));
}

// Each command ID offered for the off-line root in the menu table needs its function here.
constexpr ZRRootCommandEntry kTarvikFamilyRootCommands[] = {
    {ID_INSERT_TARVIK, &InsertTarvikDrive},
};

// The host command window is shared: the command calls ShowShared and creates no window of its own
// here.
constexpr ZRAppCommandEntry kTarvikFamilyAppCommands[] = {
    {ID_TARVIK_HOST_COMMANDS, [] { ZRNoxelHostCmnd::ShowShared(); }},
};

// Ties "par" files to their converter.
constexpr ZRFileConverterEntry kTarvikFamilyFileConverters[] = {
    {"par", &ConvertParFile},
};

// ---- On the line and in the project

constexpr ZRLineProtocol kNoxel{
    [](SerialComm* link) { NoxelComm::Instance()->SetSerialComm(link); },
    [](SerialComm* link) { NoxelComm::Instance()->Init(link); },
    [] { NoxelComm::DestroyInstance(); },
    [](int node) { NoxelComm::Instance()->RefreshNode(static_cast<unsigned char>(node)); },
    [](int node) { return NoxelComm::Instance()->IsNodeActive(static_cast<short>(node)); },
    nullptr,
};

// The types that count as drives on the line; both can come out of InsertTarvikDrive as well.
constexpr int32_t kTarvikFamilyLineDriveTypes[] = {kStandardDriveType, kIndexingDriveType};

// The product type is parameter 0; a SERCOS drive cannot come into a project by a drop or a paste.
bool AcceptsOffLine(ZRObject& drive) {
    constexpr int32_t kProductTypeAttribute = 0x0000FFFF;
    // Searches the properties first, then the miscellaneous attributes, and the first match
    // decides. The value is taken as decimal text and its SERCOS bit tested; text that is not a
    // number reads as 0 and is accepted.
    for (ZRObject::AttributeList* list : {&drive.GetProperties(), &drive.GetMiscAttributes()})
        for (ZRAttribute* attribute : *list)
            if (attribute && attribute->GetAttribute() == kProductTypeAttribute)
                return (std::strtol(attribute->GetInternalAsString().c_str(), nullptr, 10) &
                        kProductSercos) == 0;
    // An object without a product type cannot be recognised as SERCOS, so it is let in.
    return true;
}

// Both kinds share one image and one acceptance test, so a SERCOS drive is refused whichever of
// the two types it has.
constexpr ZROffLineKind kTarvikFamilyOffLineKinds[] = {
    {kStandardDriveType, ZRImages::kTarvikDrive, 1, &AcceptsOffLine},
    {kIndexingDriveType, ZRImages::kTarvikDrive, 2, &AcceptsOffLine},
};

// The single description of the family for the line. The scan settings are given as pointers to
// members, so the user's current choices are looked up in a ZRScanSettings object when needed and
// not copied into this constant.
constexpr ZRLineFamilyEntry kTarvikFamilyLineFamily{
    .filter = ZROnLine::TarvikFamily,
    // Asked last, and only when no other family answered.
    .probe =
        {.order = 4, .firstNode = 0, .lastNode = online::kMaxNode, .protocol = &kNoxel, .lastResort = true},
    .storage = [](ZROnLine&, uint8_t node) -> std::unique_ptr<ZROnLineStorage> {
        // Each storage is bound to one node number, while all of them share the one NoxelComm
        // instance.
        return std::make_unique<TarvikStorage>(NoxelComm::Instance(), node);
    },
    .device = []() -> std::unique_ptr<ZRDevice> { return std::make_unique<ZRNoxelDevice>(); },
    .drive = nullptr,
    .placeholder = []() -> std::unique_ptr<ZRObject> {
        return ZRMakeRetyped<ZRBrokenDrive>(kBrokenDriveType);
    },
    .placeholderType = kBrokenDriveType,
    .attachPlaceholder = false,
    .identify = &IdentifyDrive,
    .driveTypes = kTarvikFamilyLineDriveTypes,
    .image = ZRImages::kTarvikDrive,
    .imageOf = &DriveImage,
    .plainNode = true,
    .announced = true,
    .scanOrder = 1,
    .scanOn = &ZRScanSettings::scanTarvik,
    .scanFrom = &ZRScanSettings::tarvikFrom,
    .scanTo = &ZRScanSettings::tarvikTo,
    .silentBaud = 57600,
    .found = &ReportFault,
    .upgradeFilter = ZROnLine::AnyFamily,
    .commSettings = &CommSettings,
    .insert = &InsertTarvikDrive,
    .offLine = kTarvikFamilyOffLineKinds,
};

} // namespace

// The one entry point of the family: a table left out here has no effect, however complete it is.
// The tables are constants that last as long as the program, so references to them stay valid
// after this call.
void RegisterTarvik(ZRFamilyRegistry& families) {
    families.AddObjects(kTarvikFamilyObjects);
    families.AddRowRules(kTarvikFamilyRowRules);
    families.AddMenuEntries(kTarvikFamilyMenuEntries);
    families.AddNodes(kTarvikFamilyNodes);
    families.AddRootCommands(kTarvikFamilyRootCommands);
    families.AddAppCommands(kTarvikFamilyAppCommands);
    families.AddFileConverters(kTarvikFamilyFileConverters);
    families.AddLineFamily(kTarvikFamilyLineFamily);
    // The self tests, batch modes and help texts are defined in their own sources and only joined
    // to the family here.
    RegisterTarvikSelfTests(families);
    RegisterTarvikBatchModes(families);
    families.AddHelpTags(TarvikHelpTags());
    families.AddCommandHelp(TarvikCommandHelp());
}
