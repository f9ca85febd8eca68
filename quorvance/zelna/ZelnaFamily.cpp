/*
 * Plugs the Zelna drive into the application by filling constant tables and handing them to the
 * family registry in RegisterZelna. The tables cover object factories, tree nodes, property row
 * kinds, menus, shortcuts and on-line behaviour. On line, a node is first claimed by
 * KeepsProductCode and later accepted or refused by AcceptsDrive; the two share s_Heard, so that
 * the product code is not asked for twice in one read pass. A new block type needs an entry in the
 * object, node and row rule tables, which are all keyed by the same type id.
 */
#include "quorvance/zelna/ZelnaFamily.h"
#include "quorvance/stx/StxHelpTags.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/ui/ZRBoolRow.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZRFWUpgrade.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZROffLineDBNodeMgr.h"
#include "quorvance/stx/StxOnLine.h"
#include "quorvance/stx/StxRowRules.h"
#include "quorvance/zelna/ZelnaAnalog.h"
#include "quorvance/zelna/ZelnaAnalogNodeMgr.h"
#include "quorvance/zelna/ZelnaAnalogOut.h"
#include "quorvance/zelna/ZelnaAnalogOutNodeMgr.h"
#include "quorvance/zelna/ZelnaBlockNodeMgr.h"
#include "quorvance/zelna/ZelnaBrokenDrive.h"
#include "quorvance/zelna/ZelnaBrokenNodeMgr.h"
#include "quorvance/zelna/ZelnaChannelRow.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDevice.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaDigInNodeMgr.h"
#include "quorvance/zelna/ZelnaDigOut.h"
#include "quorvance/zelna/ZelnaDigOutNodeMgr.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaEncoder.h"
#include "quorvance/zelna/ZelnaEncoderNodeMgr.h"
#include "quorvance/zelna/ZelnaFaults.h"
#include "quorvance/zelna/ZelnaFaultsNodeMgr.h"
#include "quorvance/zelna/ZelnaFollower.h"
#include "quorvance/zelna/ZelnaFollowerNodeMgr.h"
#include "quorvance/zelna/ZelnaHelpTags.h"
#include "quorvance/zelna/ZelnaHoming.h"
#include "quorvance/zelna/ZelnaHomingNodeMgr.h"
#include "quorvance/zelna/ZelnaHostCmnd.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaIndex.h"
#include "quorvance/zelna/ZelnaIndexNodeMgr.h"
#include "quorvance/zelna/ZelnaMotor.h"
#include "quorvance/zelna/ZelnaMotorNodeMgr.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "quorvance/zelna/ZelnaOperMode.h"
#include "quorvance/zelna/ZelnaOperModeNodeMgr.h"
#include "quorvance/zelna/ZelnaPreset.h"
#include "quorvance/zelna/ZelnaPresetNodeMgr.h"
#include "quorvance/zelna/ZelnaScope.h"
#include "quorvance/zelna/ZelnaScopeNodeMgr.h"
#include "quorvance/zelna/ZelnaServiceInfo.h"
#include "quorvance/zelna/ZelnaServiceInfoNodeMgr.h"
#include "quorvance/zelna/ZelnaStorage.h"
#include "quorvance/zelna/ZelnaTuning.h"
#include "quorvance/zelna/ZelnaTuningNodeMgr.h"

#include "wirelink/ZRCommError.h"
#include "wirelink/ZelnaComm.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace {

using namespace rowrule;
using namespace zelna;
using namespace zelna::attr;
using Kind = ZRRowKind;

// Tests run from the most certain to the least: by id first, then by name for rows without an id,
// and last by whether the row is a status. A row matched by none of them, such as "Drive Address",
// gets the plain edit or text row.
ZRRowChoice ZelnaFamilyDriveRow(const ZRRowQuery& q) {
    if (In(q.id, {kOperationModes, kKvzMotorModel, kVelocityLimitMode, kDisplayedUnits}))
        return Row(Kind::Choice);
    // The 34 Bit rows of the drive table carry just these four ids (5, 7, 12 and 10 rows), so
    // testing the ids covers them without listing names.
    if (In(q.id, {kInputStatus, kOutputStatus, kIndexInputs, kMotionStatus}))
        return Lamp(ZRBoolRow::kFalseBitmap, ZRBoolRow::kTrueBitmap);
    if (q.id == kEnableSoftwareLimits)
        return Row(Kind::BoolEdit);
    // Composite fields and computed values all share kNone, so only their names can tell them
    // apart. A renamed parameter must be renamed here too, or it silently drops to the plain row
    // below.
    if (q.id == kNone) {
        if (Named(q.name,
                  {"Fault and Disable Braking", "Baudrate", "Frame Format", "Protocol",
                   "Communication Method", "MODBUS Run Function Control", "MODBUS Input Function Control",
                   "Encoder Backup Battery", "Velocity Observer", "Excessive Speed Error Monitor",
                   "Emergency Stop Input", "Motor over-temperature detection", "AC Line Loss Check",
                   "Incremental Feedback Loss"}))
            return Row(Kind::Choice);
        // Both window names are needed because the drive table renames "Within Speed Window" by
        // operating mode. With only one of them, the row would change its kind when the mode
        // changes.
        if (Named(q.name, {"Within Speed Window", "Within Position Window", "Up to Speed",
                           "Positive Overtravel", "Negative Overtravel", "Enabled"}))
            return Row(Kind::Bool);
        if (Named(q.name,
                  {"Command Polarity", "Acceleration Limits", "Over Travel Stop Method", "Auto Motor Iden"}))
            return Row(Kind::BoolEdit);
    }
    return EditOrText(q.status);
}

// Without an id, a follower parameter is a choice unless it is one of the two gear ratios, which
// are typed in as text. A new id-less parameter therefore becomes a choice unless it is named
// here.
ZRRowChoice ZelnaFamilyFollowerRow(const ZRRowQuery& q) {
    if (q.id == kNone)
        return Row(Named(q.name, {"1st Gear Ratio", "2nd Gear Ratio"}) ? Kind::Edit : Kind::Choice);
    return EditOrText(q.status);
}

ZRRowChoice ZelnaFamilyIndexRow(const ZRRowQuery& q) {
    // These two are fields of the index options, whatever their id.
    if (Named(q.name, {"Mode", "Action When Complete"}))
        return Row(Kind::Choice);
    // Motion bits are plain Bool rows in this block, whereas the drive's own rows show the same
    // word as lamps.
    if (q.id == kMotionStatus)
        return Row(Kind::Bool);
    return q.id == kAutoStartIndexing ? Row(Kind::BoolEdit) : EditOrText(q.status);
}

ZRRowChoice ZelnaFamilyDigInRow(const ZRRowQuery& q) {
    return StxDigInRow(q, Kind::Choice);
}

// Any motor parameter without an id becomes an editable switch, whatever its name. The MotorChoice
// kind is paired with StxMotorModelRow, which the rule table supplies for this type.
ZRRowChoice ZelnaFamilyMotorRow(const ZRRowQuery& q) {
    if (q.id == kNone)
        return Row(Kind::BoolEdit);
    if (q.id == kKvzMotorModel)
        return Row(Kind::Choice);
    return q.id == kMotorModel ? Row(Kind::MotorChoice) : EditOrText(q.status);
}

ZRRowChoice ZelnaFamilyTuningRow(const ZRRowQuery& q) {
    if (In(q.id, {kIntegratorMode, kGain}))
        return Row(Kind::Choice);
    // The default is the opposite of the follower block's: id-less tuning parameters are typed
    // values unless listed here as choices, so a new switch or selection has to be added to this
    // list.
    if (q.id == kNone)
        return Row(Named(q.name, {"Adaptive Tuning Response", "Off-Line Tuning Mode",
                                  "On-Line Vibration Suppression Mode", "On-Line Vibration Suppression Gain",
                                  "Velocity Command Filter on Follower", "Gain Change Enable",
                                  "Mode of Gain Switching"})
                       ? Kind::Choice
                       : Kind::Edit);
    return EditOrText(q.status);
}

// StxAnalogOutRow receives only the first id and has to find the others by offset. With a first id
// of n, signal 2 is n + 1, scale 1 is n + 2 and scale 2 is n + 3; renumbering any of them stops
// the build here instead of giving a row the wrong kind.
static_assert(kAnalogOutSignal2 == kAnalogOutSignal1 + 1 && kAnalogOutScale1 == kAnalogOutSignal1 + 2 &&
              kAnalogOutScale2 == kAnalogOutSignal1 + 3);
ZRRowChoice ZelnaFamilyAnalogOutRow(const ZRRowQuery& q) {
    return StxAnalogOutRow(q, kAnalogOutSignal1);
}

// An output's signal, chosen from the block's channel list.
// A capture channel's signal, chosen from the faults block's channel list.
std::unique_ptr<ZRGridRow> ZelnaFamilyMakeFaultsRow(ZRAttribute* attribute, const ZRRowChoice& choice) {
    // The cast gives null when the attribute belongs to some other kind of object, and the test
    // below must come before the block is used for its channel list.
    auto* block = dynamic_cast<ZelnaFaults*>(attribute->GetObject());
    if (choice.kind != Kind::Channel || !block)
        return nullptr;
    return std::make_unique<ZelnaChannelRow>(attribute, block->GetChannelOptionList(), nullptr);
}

std::unique_ptr<ZRGridRow> ZelnaFamilyMakeAnalogOutRow(ZRAttribute* attribute, const ZRRowChoice& choice) {
    // Follows the same steps as the faults version, but takes the channel list from the analog
    // output block, which keeps its own.
    auto* block = dynamic_cast<ZelnaAnalogOut*>(attribute->GetObject());
    if (choice.kind != Kind::Channel || !block)
        return nullptr;
    return std::make_unique<ZelnaChannelRow>(attribute, block->GetChannelOptionList(), nullptr);
}

ZRRowChoice ZelnaFamilyServiceInfoRow(const ZRRowQuery& q) {
    // Status comes first, so a status parameter is shown as text even if it is named "Drive Model"
    // or has one of the ids below.
    if (q.status)
        return Row(Kind::AsString);
    // Ids and names are both accepted because a parameter here may be known by either; one match
    // is enough.
    if (In(q.id, {kDriveModel, kProductCode}) || Named(q.name, {"Drive Model", "Product Code"}))
        return Row(Kind::Choice);
    if (In(q.id, {kAqbSwap, kDynamicBrakeCircuitProtection}) ||
        Named(q.name, {"AQB Swap", "Dynamic Brake Circuit Protection"}))
        return Row(Kind::BoolEdit);
    return Row(Kind::Edit);
}

// The motion bits are read-only here, while the homing type and the automatic start are choices.
// The start uses a choice row, unlike kAutoStartIndexing in the index block, which is an editable
// switch.
ZRRowChoice ZelnaFamilyHomingRow(const ZRRowQuery& q) {
    if (q.id == kMotionStatus)
        return Row(Kind::Bool);
    if (In(q.id, {kHomingTypeSelection, kAutoStartHomingOnEnable}))
        return Row(Kind::Choice);
    return q.id == kHomeSensorPolarity ? Row(Kind::BoolEdit) : EditOrText(q.status);
}

// The motor-model and channel rows come with the block classes.
constexpr ZRRowRule kZelnaFamilyRowRules[] = {
    {kDriveType, &ZelnaFamilyDriveRow},
    {kPresetType, &EditOrTextRule},
    {kAnalogInType, &EditOrTextRule},
    {kFollowerType, &ZelnaFamilyFollowerRow},
    {kIndexType, &ZelnaFamilyIndexRow},
    {kDigInType, &ZelnaFamilyDigInRow},
    {kDigOutType, &StxDigOutRow},
    {kMotorType, &ZelnaFamilyMotorRow, &StxMotorModelRow},
    {kEncoderType, &StxEncoderRow},
    {kTuningType, &ZelnaFamilyTuningRow},
    {kAnalogOutType, &ZelnaFamilyAnalogOutRow, &ZelnaFamilyMakeAnalogOutRow},
    {kFaultsType, &StxFaultsRow, &ZelnaFamilyMakeFaultsRow},
    {kServiceInfoType, &ZelnaFamilyServiceInfoRow},
    {kHomingType, &ZelnaFamilyHomingRow},
    {kOperModeType, &StxTextRow},
    {kScopeType, &StxTextRow},
    {kBrokenDriveType, &StxTextRow},
};

// The object kinds the factory makes (the boot-mode placeholder is made by the on-line scan only).
constexpr ZRObjectEntry kZelnaFamilyObjects[] = {
    {kDriveType, &ZRMakeObject<ZelnaDrive>},
    {kOperModeType, &ZRMakeObject<ZelnaOperMode>},
    {kPresetType, &ZRMakeObject<ZelnaPreset>},
    {kAnalogInType, &ZRMakeObject<ZelnaAnalog>},
    {kFollowerType, &ZRMakeObject<ZelnaFollower>},
    {kIndexType, &ZRMakeObject<ZelnaIndex>},
    {kDigInType, &ZRMakeObject<ZelnaDigIn>},
    {kDigOutType, &ZRMakeObject<ZelnaDigOut>},
    {kScopeType, &ZRMakeObject<ZelnaScope>},
    {kEncoderType, &ZRMakeObject<ZelnaEncoder>},
    {kAnalogOutType, &ZRMakeObject<ZelnaAnalogOut>},
    {kFaultsType, &ZRMakeObject<ZelnaFaults>},
    {kServiceInfoType, &ZRMakeObject<ZelnaServiceInfo>},
    {kHomingType, &ZRMakeObject<ZelnaHoming>},
    {kMotorType, &ZRMakeObject<ZelnaMotor>},
    {kTuningType, &ZRMakeObject<ZelnaTuning>},
};

// Both entries send the same command, which kZelnaFamilyRootCommands handles, so the two menus
// cannot drift apart in what they do. The ampersand marks Z as the access key.
constexpr ZRMenuEntry kZelnaFamilyMenuEntries[] = {
    {ZRFamilyMenu::Insert, 4, ID_INSERT_ZELNA, "&Zelna Drive"},
    {ZRFamilyMenu::OffLineRoot, 1, ID_INSERT_ZELNA, "Insert &Zelna"},
};

// The node of each class that has one, by type id; the blocks without a node of their own yet
// show their properties.
constexpr ZRNodeEntry kZelnaFamilyNodes[] = {
    {kDriveType, &MakeBlockNode<ZelnaDrive, ZelnaNodeMgr>},
    {kMotorType, &ZelnaMotorNodeMgr::Make},
    {kTuningType, &MakeBlockNode<ZelnaTuning, ZelnaTuningNodeMgr>},
    {kOperModeType, &ZelnaOperModeNodeMgr::Make},
    {kPresetType, &ZelnaPresetNodeMgr::Make},
    {kAnalogInType, &ZelnaAnalogNodeMgr::Make},
    {kFollowerType, &ZelnaFollowerNodeMgr::Make},
    {kIndexType, &ZelnaIndexNodeMgr::Make},
    {kHomingType, &ZelnaHomingNodeMgr::Make},
    {kDigInType, &ZelnaDigInNodeMgr::Make},
    {kDigOutType, &ZelnaDigOutNodeMgr::Make},
    {kAnalogOutType, &ZelnaAnalogOutNodeMgr::Make},
    {kEncoderType, &MakeBlockNode<ZelnaEncoder, ZelnaEncoderNodeMgr>},
    {kFaultsType, &MakeBlockNode<ZelnaFaults, ZelnaFaultsNodeMgr>},
    {kScopeType, &ZelnaScopeNodeMgr::Make},
    {kServiceInfoType, &ZelnaServiceInfoNodeMgr::Make},
    // The boot-mode placeholder, the firmware upgrade dialog's target.
    {kBrokenDriveType, &ZelnaBrokenNodeMgr::Make},
};

// A new off-line drive named "Drive", made unique among the project's drives.
constexpr ZRRootCommandEntry kZelnaFamilyRootCommands[] = {
    {ID_INSERT_ZELNA, [](ZROffLineDBNodeMgr& root) { root.NewZelnaDrive(); }},
};

// The terminal is in no menu and opens from its key directly: a node's own use of the same id
// never catches it.
constexpr ZRAppCommandEntry kTerminalCommands[] = {
    {ID_ZELNA_HOST_COMMANDS, [] { ZelnaHostCmnd::ShowShared(); }},
};
// The key runs its own action rather than going through kTerminalCommands, so a change to how the
// terminal opens must be made in both tables.
constexpr ZRShortcutEntry kZelnaFamilyTerminalKeys[] = {
    {ID_ZELNA_HOST_COMMANDS, "Ctrl+Shift+F12", [] { ZelnaHostCmnd::ShowShared(); }},
};

// A drive just connected on line is offered its setup wizard.
constexpr ZRConnectedEntry kZelnaFamilyConnected[] = {
    {kDriveType, &ZelnaNodeMgr::OfferSetupWizard},
};

// ---- On the line and in the project

constexpr ZRLineProtocol kZelnaLink{
    [](SerialComm* link) { ZelnaComm::Instance()->SetSerialComm(link); },
    [](SerialComm* link) { ZelnaComm::Instance()->Init(link); },
    nullptr,
    [](int node) { ZelnaComm::Instance()->RefreshNode(static_cast<short>(node)); },
    [](int node) { return ZelnaComm::Instance()->IsNodeActive(static_cast<short>(node)); },
    [](int node) { ZelnaComm::Instance()->NoteSilent(static_cast<short>(node)); },
};

// The product code the probe heard, for the identification of the same node in the same read pass.
struct HeardCode {
    // Zero means that nothing has been heard; AcceptsDrive checks for it before comparing passes.
    uint64_t pass = 0;
    int node = -1;
    std::string reply;
};
// Holds one answer at a time. Each probe overwrites it and each identification empties it, so it
// helps only when the identification of a node follows that node's own probe.
HeardCode s_Heard;

// Asked quietly, without the storage's questions: a drive that answers parameter 702 with a number
// is a Zelna drive; a Fenwa drive refuses it.
bool KeepsProductCode(int node) {
    // Cleared before asking, so that every path that returns false leaves no answer from an
    // earlier node behind.
    s_Heard = {};
    // The drive answered the group's probe a moment ago: asked as a drive that is there, so that an
    // answer past the gap is waited for, never left for the next request to take.
    ZelnaComm::Instance()->NoteHeard(static_cast<short>(node));
    // A communication error counts as "not a Zelna drive" and the scan can go on; exceptions of
    // other types still pass through to the caller.
    try {
        std::string reply;
        auto error = ZelnaComm::NoError;
        ZelnaComm::Instance()->SendAndGetResponse(static_cast<short>(node),
                                                  ZelnaStorage::ProductCodeRequest(), reply, error);
        if (error != ZelnaComm::NoError)
            return false;
        // Leading spaces and one minus sign are skipped. For " -12", first is 1 and digits is 2.
        // For an empty or blank reply, both become npos, which the size test below rejects.
        const size_t first = reply.find_first_not_of(' ');
        const size_t digits = first == std::string::npos || reply[first] != '-' ? first : first + 1;
        // The size test has to come first, since it guards the later reply[digits]. A lone "-"
        // fails it, with digits 1 and size 1. "- 5" fails the last test because a space follows
        // the sign, and a letter anywhere after the start fails the middle one. "100 " passes, as
        // trailing spaces are allowed.
        if (digits >= reply.size() || reply.find_first_not_of("0123456789 ", digits) != std::string::npos ||
            reply[digits] == ' ')
            return false;
        // The reply is kept as raw text, with its pass and node, because turning it into a number
        // is left to the storage.
        s_Heard = {ZRStorage::CurrentReadPass(), node, reply};
        return true;
    } catch (const ZRCommError&) {
        return false;
    }
}

// The product code of the drives this program serves.
constexpr int kProductCode = 100;

// A Zelna drive is served when its product code is ours, or whatever it is under the KVL switch.
bool AcceptsDrive(ZROnLineStorage& storage, bool kvl) {
    // The cast relies on the storage factory in kZelnaFamilyLineFamily, which makes a ZelnaStorage
    // for this family; another storage type there would break it.
    auto& zelna = static_cast<ZelnaStorage&>(storage);
    // The probe asked this drive a moment ago: its answer serves the identification.
    if (s_Heard.pass && s_Heard.pass == ZRStorage::CurrentReadPass() && s_Heard.node == storage.GetNode())
        zelna.KeepProductCode(s_Heard.reply);
    // Emptied whether or not it matched, so one answer serves at most one identification.
    s_Heard = {};
    int code = 0;
    // Must come after KeepProductCode above, so that the kept reply is in place when the code is
    // read. The read is made even under the KVL switch, though its result then does not matter.
    const bool read = zelna.ReadProductCode(0, 0, code);
    // With kvl false, code 100 is accepted, while code 101 or a failed read is refused. With kvl
    // true, all three are accepted.
    return kvl || (read && code == kProductCode);
}

constexpr int32_t kZelnaFamilyLineDriveTypes[] = {kDriveType};

constexpr ZROffLineKind kZelnaFamilyOffLineKinds[] = {
    {kDriveType, ZRImages::kZelnaDrive, 4},
};

// Adds a child of the drive type with "Drive" as its name; the line family refers to it as its
// insert action.
void ZelnaFamilyInsertDrive(ZROffLineDBNodeMgr& root) {
    root.AddNewChild(kDriveType, "Drive");
}

// Gathers all that the on-line scan needs for this family. The probe range and claims function
// decide which nodes may be Zelna drives, the factories make the storage, device and drive, and
// accepts has the last word. The placeholder takes the place of the drive object for a drive in
// boot mode, and it has its own type id. Since the tables are referred to from here, they are
// constants with static lifetime.
constexpr ZRLineFamilyEntry kZelnaFamilyLineFamily{
    .filter = ZROnLine::ZelnaFamily,
    // Sends the bytes of the group's first probe: a node silent to that is not asked again.
    .probe = {.order = 3,
              .firstNode = 1,
              .lastNode = online::kMaxNode,
              .protocol = &kZelnaLink,
              .sharedGroup = stx::kLineProbeGroup,
              .silence = ZRSharedSilence::Reuses,
              .claims = &KeepsProductCode},
    .storage = [](ZROnLine&, uint8_t node) -> std::unique_ptr<ZROnLineStorage> {
        // Storages for different nodes all use the one shared ZelnaComm instance and differ by
        // their node number.
        return std::make_unique<ZelnaStorage>(ZelnaComm::Instance(), node);
    },
    .device = []() -> std::unique_ptr<ZRDevice> { return std::make_unique<ZelnaDevice>(); },
    .drive = []() -> std::unique_ptr<ZRObject> { return std::make_unique<ZelnaDrive>(); },
    .placeholder = []() -> std::unique_ptr<ZRObject> { return std::make_unique<ZelnaBrokenDrive>(); },
    .placeholderType = kBrokenDriveType,
    .attachPlaceholder = true,
    .window = {2, 0, 49, 3},
    .accepts = &AcceptsDrive,
    .serve = &stx::ServeDrive,
    .driveTypes = kZelnaFamilyLineDriveTypes,
    .image = ZRImages::kZelnaDrive,
    .scanOrder = 4,
    .scanOn = &ZRScanSettings::scanZelna,
    .scanFrom = &ZRScanSettings::zelnaFrom,
    .scanTo = &ZRScanSettings::zelnaTo,
    .upgradeFilter = ZROnLine::AnyFamily,
    .imageFits = &ZRFWUpgrade::IsZelnaFileCompatible,
    .softEnable = true,
    .insert = &ZelnaFamilyInsertDrive,
    .offLine = kZelnaFamilyOffLineKinds,
};

} // namespace

// The factory table is searched, so a type added there is recognised without a change here. The
// placeholder type is tested separately because it is left out of that table. For any other id the
// answer is false.
bool IsZelnaType(int32_t type) {
    return type == zelna::kBrokenDriveType ||
           std::any_of(std::begin(kZelnaFamilyObjects), std::end(kZelnaFamilyObjects),
                       [type](const ZRObjectEntry& entry) { return entry.type == type; });
}

// Called with the application's registry to make the family known. The tables passed here are
// namespace-scope constants, so they remain valid for as long as the registry may refer to them.
void RegisterZelna(ZRFamilyRegistry& families) {
    families.AddObjects(kZelnaFamilyObjects);
    families.AddNodes(kZelnaFamilyNodes);
    families.AddRootCommands(kZelnaFamilyRootCommands);
    families.AddRowRules(kZelnaFamilyRowRules);
    families.AddMenuEntries(kZelnaFamilyMenuEntries);
    families.AddAppCommands(kTerminalCommands);
    families.AddShortcuts(kZelnaFamilyTerminalKeys);
    families.AddConnectedHooks(kZelnaFamilyConnected);
    families.AddLineFamily(kZelnaFamilyLineFamily);
    // The family's own help tags go in before the shared ones, so this order should be kept if a
    // tag ever appears in both.
    families.AddHelpTags(ZelnaHelpTags());
    families.AddHelpTags(StxHelpTags());
    families.AddCommandHelp(StxCommandHelp());
}
