/*
 * Connects the Fenwa family to the application. Constant tables map type ids to object makers,
 * tree nodes and grid-row rules; others hold menu entries, commands, the terminal key and the
 * family's behaviour on the serial line. RegisterFenwa hands them to the family registry and is
 * the only function here visible outside. The row functions choose an editor by parameter id, or
 * by name where the id is kNone, and some rules add a second function that builds the row itself.
 * On the line, one entry supplies the probe, storage, device, drive and placeholder.
 */
#include "quorvance/fenwa/FenwaFamily.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRMotorRS.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRBoolRow.h"
#include "kitbase/ui/ZRGridRow.h"
#include "quorvance/fenwa/FenwaAnalog.h"
#include "quorvance/fenwa/FenwaAnalogNodeMgr.h"
#include "quorvance/fenwa/FenwaAnalogOut.h"
#include "quorvance/fenwa/FenwaAnalogOutNodeMgr.h"
#include "quorvance/fenwa/FenwaBrokenDrive.h"
#include "quorvance/fenwa/FenwaBrokenNodeMgr.h"
#include "quorvance/fenwa/FenwaChannelOptionList.h"
#include "quorvance/fenwa/FenwaChannelRow.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaDigIn.h"
#include "quorvance/fenwa/FenwaDigInNodeMgr.h"
#include "quorvance/fenwa/FenwaDigOut.h"
#include "quorvance/fenwa/FenwaDigOutNodeMgr.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaEncoder.h"
#include "quorvance/fenwa/FenwaEncoderNodeMgr.h"
#include "quorvance/fenwa/FenwaFaults.h"
#include "quorvance/fenwa/FenwaFaultsNodeMgr.h"
#include "quorvance/fenwa/FenwaFollower.h"
#include "quorvance/fenwa/FenwaFollowerNodeMgr.h"
#include "quorvance/fenwa/FenwaHelpTags.h"
#include "quorvance/fenwa/FenwaHostCmnd.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaMotor.h"
#include "quorvance/fenwa/FenwaMotorNodeMgr.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/fenwa/FenwaOperMode.h"
#include "quorvance/fenwa/FenwaOperModeNodeMgr.h"
#include "quorvance/fenwa/FenwaPreset.h"
#include "quorvance/fenwa/FenwaPresetNodeMgr.h"
#include "quorvance/fenwa/FenwaScope.h"
#include "quorvance/fenwa/FenwaScopeNodeMgr.h"
#include "quorvance/fenwa/FenwaSelfTests.h"
#include "quorvance/fenwa/FenwaServiceInfo.h"
#include "quorvance/fenwa/FenwaServiceInfoNodeMgr.h"
#include "quorvance/fenwa/FenwaStorage.h"
#include "quorvance/fenwa/FenwaTuning.h"
#include "quorvance/fenwa/FenwaTuningNodeMgr.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZROffLineDBNodeMgr.h"
#include "quorvance/stx/StxHelpTags.h"
#include "quorvance/stx/StxOnLine.h"
#include "quorvance/stx/StxRowRules.h"
#include "wirelink/FenwaComm.h"

#include <memory>

using namespace rowrule;
using namespace fenwa::attr;
using Kind = ZRRowKind;

namespace {

using namespace fenwa;

ZRRowChoice FenwaFamilyDriveRow(const ZRRowQuery& q) {
    // Ids are tested first; names matter only for parameters without one. An id-less parameter in
    // none of the lists below, such as "Acceleration", falls through to EditOrText.
    if (In(q.id, {kOperationModes, kVelocityLimitMode, kDisplayedUnits}))
        return Row(Kind::Choice);
    if (q.id == kNone) {
        if (q.name == "Fault and Disable Braking")
            return Row(Kind::Choice);
        // "In Speed Window" and "In Position" are one flag, renamed with the operating mode. Both
        // names must be listed, or its row would change kind with the mode.
        if (Named(q.name, {"In Speed Window", "In Position", "Up to Speed", "Positive Overtravel",
                           "Negative Overtravel", "Enabled", "Soft Enabled"}))
            return Row(Kind::Bool);
        if (Named(q.name, {"Command Polarity", "Power Input", "Acceleration Limits",
                           "Over Travel Stop Method", "Auto Motor Iden"}))
            return Row(Kind::BoolEdit);
    }
    return EditOrText(q.status);
}

ZRRowChoice FenwaFamilyFollowerRow(const ZRRowQuery& q) {
    // Any id-less follower parameter other than "Gear Ratio" becomes a choice, so a new one that
    // needs another editor has to be named here.
    if (q.id == kNone)
        return Row(q.name == "Gear Ratio" ? Kind::Edit : Kind::Choice);
    return EditOrText(q.status);
}

ZRRowChoice FenwaFamilyDigInRow(const ZRRowQuery& q) {
    return StxDigInRow(q, Kind::CheckList);
}

ZRRowChoice FenwaFamilyMotorRow(const ZRRowQuery& q) {
    // Covers all id-less motor parameters, whatever their names, so a new one that is not a switch
    // needs its own test before this.
    if (q.id == kNone)
        return Row(Kind::BoolEdit);
    // The MotorChoice kind goes with StxMotorModelRow, which stands beside this function in the
    // rule table.
    return q.id == kMotorModel ? Row(Kind::MotorChoice) : EditOrText(q.status);
}

ZRRowChoice FenwaFamilyTuningRow(const ZRRowQuery& q) {
    // These two have ids and would otherwise end in EditOrText; the id-less parameters below are
    // told apart by name.
    if (In(q.id, {kIntegratorMode, kGain}))
        return Row(Kind::Choice);
    if (q.id == kNone)
        return Row(q.name == "Adaptive Tuning Response" ? Kind::Choice : Kind::Edit);
    return EditOrText(q.status);
}

// StxAnalogOutRow is given only the first id, so the four must be consecutive in this order:
// signal 1, signal 2, scale 1, scale 2. Renumbering them otherwise stops the build here.
static_assert(kAnalogOutSignal2 == kAnalogOutSignal1 + 1 && kAnalogOutScale1 == kAnalogOutSignal1 + 2 &&
              kAnalogOutScale2 == kAnalogOutSignal1 + 3);
ZRRowChoice FenwaFamilyAnalogOutRow(const ZRRowQuery& q) {
    return StxAnalogOutRow(q, kAnalogOutSignal1);
}

// An output's signal, chosen from the block's channel list.
std::unique_ptr<ZRGridRow> FenwaFamilyMakeAnalogOutRow(ZRAttribute* attribute, const ZRRowChoice& choice) {
    // The cast gives null when the attribute belongs to another class. Null is also returned for a
    // kind other than Channel, such as a scale, and for a block that has no channel list yet.
    auto* block = dynamic_cast<FenwaAnalogOut*>(attribute->GetObject());
    if (choice.kind != Kind::Channel || !block || !block->GetChannelOptionList())
        return nullptr;
    return std::make_unique<FenwaChannelRow>(attribute, block->GetChannelOptionList(), nullptr);
}

// A capture channel's signal, chosen from the faults block's channel list.
std::unique_ptr<ZRGridRow> FenwaFamilyMakeFaultsRow(ZRAttribute* attribute, const ZRRowChoice& choice) {
    // An attribute of another class gives null here, and then no channel row is made.
    auto* block = dynamic_cast<FenwaFaults*>(attribute->GetObject());
    if (choice.kind != Kind::Channel || !block)
        return nullptr;
    return std::make_unique<FenwaChannelRow>(attribute, block->GetChannelOptionList(), nullptr);
}

// The analog outputs' signals: the drive's channel list of the mask.
std::unique_ptr<ZRChannelOptionList> FenwaFamilyMakeChannelList(ZRObject* drive, uint32_t mask) {
    // The drive arrives as a plain ZRObject because the maker is called through a general function
    // pointer. The list is initialised before it is returned, and the caller owns it.
    auto list = std::make_unique<FenwaChannelOptionList>(dynamic_cast<FenwaDrive*>(drive), mask);
    list->Init();
    return list;
}

ZRRowChoice FenwaFamilyServiceInfoRow(const ZRRowQuery& q) {
    // Comes first, so in a status list even the drive model is shown as text and not as a choice.
    if (q.status)
        return Row(Kind::AsString);
    // The edit window's copy of the model has no id.
    return Row(q.id == kDriveModel || q.isIndexSelection || q.name == "Drive Model1" ? Kind::Choice
                                                                                     : Kind::Edit);
}

// The motor-model and channel rows come with the block classes.
// clang-format off
constexpr ZRRowRule kFenwaFamilyRowRules[] = {
    {kDriveType, &FenwaFamilyDriveRow},         {kPresetType, &EditOrTextRule},   {kAnalogInType, &EditOrTextRule},
    {kFollowerType, &FenwaFamilyFollowerRow},   {kDigInType, &FenwaFamilyDigInRow},          {kDigOutType, &StxDigOutRow},
    {kMotorType, &FenwaFamilyMotorRow, &StxMotorModelRow}, {kEncoderType, &StxEncoderRow}, {kTuningType, &FenwaFamilyTuningRow},
    {kAnalogOutType, &FenwaFamilyAnalogOutRow, &FenwaFamilyMakeAnalogOutRow}, {kFaultsType, &StxFaultsRow, &FenwaFamilyMakeFaultsRow},
    {kServiceInfoType, &FenwaFamilyServiceInfoRow}, {kOperModeType, &StxTextRow}, {kScopeType, &StxTextRow},
    {kBrokenDriveType, &StxTextRow},
};
// clang-format on

// Every class of the family by its type id (a stored drive re-attaches the blocks it made).
constexpr ZRObjectEntry kFenwaFamilyObjects[] = {
    {kDriveType, &ZRMakeObject<FenwaDrive>},       {kOperModeType, &ZRMakeObject<FenwaOperMode>},
    {kPresetType, &ZRMakeObject<FenwaPreset>},     {kAnalogInType, &ZRMakeObject<FenwaAnalog>},
    {kFollowerType, &ZRMakeObject<FenwaFollower>}, {kDigInType, &ZRMakeObject<FenwaDigIn>},
    {kDigOutType, &ZRMakeObject<FenwaDigOut>},     {kScopeType, &ZRMakeObject<FenwaScope>},
    {kMotorType, &ZRMakeObject<FenwaMotor>},       {kEncoderType, &ZRMakeObject<FenwaEncoder>},
    {kTuningType, &ZRMakeObject<FenwaTuning>},     {kAnalogOutType, &ZRMakeObject<FenwaAnalogOut>},
    {kFaultsType, &ZRMakeObject<FenwaFaults>},     {kServiceInfoType, &ZRMakeObject<FenwaServiceInfo>},
};

// The node of each class that has one, by type id.
constexpr ZRNodeEntry kFenwaFamilyNodes[] = {
    {kOperModeType, &MakeBlockNode<FenwaOperMode, FenwaOperModeNodeMgr>},
    {kPresetType, &MakeBlockNode<FenwaPreset, FenwaPresetNodeMgr>},
    {kAnalogInType, &MakeBlockNode<FenwaAnalog, FenwaAnalogNodeMgr>},
    {kFollowerType, &MakeBlockNode<FenwaFollower, FenwaFollowerNodeMgr>},
    {kTuningType, &MakeBlockNode<FenwaTuning, FenwaTuningNodeMgr>},
    {kMotorType, &FenwaMotorNodeMgr::Make},
    {kDriveType, &MakeBlockNode<FenwaDrive, FenwaNodeMgr>},
    {kBrokenDriveType, &FenwaBrokenNodeMgr::Make},
    {kScopeType, &FenwaScopeNodeMgr::Make},
    {kDigInType, &MakeBlockNode<FenwaDigIn, FenwaDigInNodeMgr>},
    {kDigOutType, &MakeBlockNode<FenwaDigOut, FenwaDigOutNodeMgr>},
    {kAnalogOutType, &MakeBlockNode<FenwaAnalogOut, FenwaAnalogOutNodeMgr>},
    {kFaultsType, &MakeBlockNode<FenwaFaults, FenwaFaultsNodeMgr>},
    {kEncoderType, &MakeBlockNode<FenwaEncoder, FenwaEncoderNodeMgr>},
    {kServiceInfoType, &FenwaServiceInfoNodeMgr::Make},
};

// Both entries send the same command id, so the Insert menu and the off-line root end in the one
// handler in kFenwaFamilyRootCommands.
constexpr ZRMenuEntry kFenwaFamilyMenuEntries[] = {
    {ZRFamilyMenu::Insert, 3, ID_INSERT_FENWA, "&Fenwa Drive"},
    {ZRFamilyMenu::OffLineRoot, 2, ID_INSERT_FENWA, "Insert &Fenwa"},
};

constexpr ZRConnectedEntry kFenwaFamilyConnected[] = {
    {kDriveType, &FenwaNodeMgr::OfferSetupWizard},
};

// The lambdas capture nothing and so convert to plain function pointers, which lets these tables
// be constants.
constexpr ZRRootCommandEntry kFenwaFamilyRootCommands[] = {
    {ID_INSERT_FENWA, [](ZROffLineDBNodeMgr& root) { root.NewFenwaDrive(); }},
};

// Has the same id and action as the terminal key below; a change to one belongs in the other too.
constexpr ZRAppCommandEntry kFenwaFamilyAppCommands[] = {
    {ID_FENWA_HOST_COMMANDS, [] { FenwaHostCmnd::ShowShared(); }},
};
// The terminal is in no menu: only its key opens it.
constexpr ZRShortcutEntry kFenwaFamilyTerminalKeys[] = {
    {ID_FENWA_HOST_COMMANDS, "Ctrl+Shift+F11", [] { FenwaHostCmnd::ShowShared(); }},
};

// ---- On the line and in the project

constexpr ZRLineProtocol kFenwaLink{
    [](SerialComm* link) { FenwaComm::Instance()->SetSerialComm(link); },
    [](SerialComm* link) { FenwaComm::Instance()->Init(link); },
    nullptr,
    [](int node) { FenwaComm::Instance()->RefreshNode(static_cast<short>(node)); },
    [](int node) { return FenwaComm::Instance()->IsNodeActive(static_cast<short>(node)); },
    nullptr,
};

// Lists the drive type alone; the placeholder's type is given separately in the line entry below.
constexpr int32_t kFenwaFamilyLineDriveTypes[] = {kDriveType};

constexpr ZROffLineKind kFenwaFamilyOffLineKinds[] = {
    {kDriveType, ZRImages::kFenwaDrive, 4},
};

void FenwaFamilyInsertDrive(ZROffLineDBNodeMgr& root) {
    root.AddNewChild(kDriveType, "Drive");
}

// Designated initialisers must follow the order in which ZRLineFamilyEntry declares its members,
// so a new one cannot go just anywhere. The probe runs over nodes 1 to online::kMaxNode.
// placeholderType has to be the type of the object that placeholder makes, since that type id
// selects its node and its row rule. The scan fields are pointers to members: they say which
// ZRScanSettings fields hold the switch and the range for this family, not the values themselves.
constexpr ZRLineFamilyEntry kFenwaFamilyLineFamily{
    .filter = ZROnLine::FenwaFamily,
    // The first probe of the shared bytes: a node silent to it is silent to the next.
    .probe = {.order = 2,
              .firstNode = 1,
              .lastNode = online::kMaxNode,
              .protocol = &kFenwaLink,
              .sharedGroup = stx::kLineProbeGroup,
              .silence = ZRSharedSilence::Records},
    .storage = [](ZROnLine&, uint8_t node) -> std::unique_ptr<ZROnLineStorage> {
        // Each node gets its own storage, but all of them talk through the one FenwaComm instance
        // that kFenwaLink sets up, so a change of serial link there applies to every node.
        return std::make_unique<FenwaStorage>(FenwaComm::Instance(), node);
    },
    .device = []() -> std::unique_ptr<ZRDevice> { return std::make_unique<FenwaDevice>(); },
    .drive = []() -> std::unique_ptr<ZRObject> { return std::make_unique<FenwaDrive>(); },
    .placeholder = []() -> std::unique_ptr<ZRObject> { return std::make_unique<FenwaBrokenDrive>(); },
    .placeholderType = kBrokenDriveType,
    .attachPlaceholder = true,
    .window = {1, 0, 19},
    .serve = &stx::ServeDrive,
    .driveTypes = kFenwaFamilyLineDriveTypes,
    .image = ZRImages::kFenwaDrive,
    .scanOrder = 3,
    .scanOn = &ZRScanSettings::scanFenwa,
    .scanFrom = &ZRScanSettings::fenwaFrom,
    .scanTo = &ZRScanSettings::fenwaTo,
    .silentBaud = 57600,
    // A Fenwa drive answers the Zelna probe too: after an upgrade it is looked for alone.
    .upgradeFilter = ZROnLine::FenwaFamily,
    .insert = &FenwaFamilyInsertDrive,
    .offLine = kFenwaFamilyOffLineKinds,
};

} // namespace

// The one entry point of the family. The tables handed over are constants with static storage, so
// they outlive this call and the registry may refer to them at any time.
void RegisterFenwa(ZRFamilyRegistry& families) {
    // kBrokenDriveType has a node and a row rule but no entry among these objects: in this file it
    // is made only by the placeholder factory of the line family.
    families.AddObjects(kFenwaFamilyObjects);
    families.AddNodes(kFenwaFamilyNodes);
    families.AddConnectedHooks(kFenwaFamilyConnected);
    families.AddRootCommands(kFenwaFamilyRootCommands);
    // In each rule the first function picks the kind of row; where there is a second, it can build
    // the row itself, as for the analog output and fault channels.
    families.AddRowRules(kFenwaFamilyRowRules);
    families.AddMenuEntries(kFenwaFamilyMenuEntries);
    families.AddAppCommands(kFenwaFamilyAppCommands);
    families.AddShortcuts(kFenwaFamilyTerminalKeys);
    // Brings in scanning, storage and the creation of drives found on the line; the tables
    // registered above serve those drives once they exist.
    families.AddLineFamily(kFenwaFamilyLineFamily);
    RegisterFenwaSelfTests(families);
    // A hook on the class rather than a registry entry: analog output blocks get their channel
    // list through it, and FenwaFamilyMakeAnalogOutRow makes no channel row for a block without a
    // list.
    FenwaAnalogOut::SetChannelListMaker(&FenwaFamilyMakeChannelList);
    families.AddHelpTags(FenwaHelpTags());
    families.AddHelpTags(StxHelpTags());
    families.AddCommandHelp(StxCommandHelp());
}
