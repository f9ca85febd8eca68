/*
 * Supplies the family registry with what it needs to show and create Merrix objects. The row
 * functions take a query about one attribute and answer with a row kind, and kMerrixFamilyRowRules
 * ties each function to an object type. For motors, analog outputs and variables the rule also
 * names a maker that builds a special row. Further tables pair object kinds with factories and
 * tree nodes, and commands with menus. RegisterMerrix hands the tables over and calls the
 * registrations kept elsewhere, such as those for the line, the editors and the help.
 */
#include "quorvance/merrix/MerrixFamily.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRMotorRS.h"
#include "quorvance/merrix/MerrixAnaInBank.h"
#include "quorvance/merrix/MerrixAnaOut.h"
#include "quorvance/merrix/MerrixAnaOutBank.h"
#include "quorvance/merrix/MerrixArchivesNodeMgr.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixAxisNodeMgr.h"
#include "quorvance/merrix/MerrixBatchModes.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixHelpTags.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/MerrixPrompts.h"
#include "quorvance/merrix/MerrixScriptImport.h"
#include "quorvance/merrix/MerrixSelfTests.h"
#include "quorvance/merrix/ZRCamMerrix.h"
#include "quorvance/merrix/ZRCamNodeMgrMerrix.h"
#include "quorvance/merrix/ZRCamTable.h"
#include "quorvance/merrix/ZRDigInBankMerrix.h"
#include "quorvance/merrix/ZRDigInMerrix.h"
#include "quorvance/merrix/ZRDigOutBankMerrix.h"
#include "quorvance/merrix/ZRDigOutMerrix.h"
#include "quorvance/merrix/ZREncoderMerrix.h"
#include "quorvance/merrix/ZREncodersMerrix.h"
#include "quorvance/merrix/ZRGearMerrix.h"
#include "quorvance/merrix/ZRJogMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRMotionNodeMgr.h"
#include "quorvance/merrix/ZRMotorMerrix.h"
#include "quorvance/merrix/ZRMotorNodeMgrMerrix.h"
#include "quorvance/merrix/ZRMoveMerrix.h"
#include "quorvance/merrix/ZRPRegMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/merrix/ZRScopeMerrix.h"
#include "quorvance/merrix/ZRScopeNodeMgrMerrix.h"
#include "quorvance/merrix/ZRServiceInfoNodeMgrMerrix.h"
#include "quorvance/merrix/ZRVRegMerrix.h"
#include "quorvance/merrix/programming/ZRCamEditor.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRGenFolderNodeMgr.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/merrix/programming/ZRProgramEditor.h"
#include "quorvance/merrix/programming/ZRProgramNodeMgr.h"
#include "quorvance/merrix/programming/ZRProgramsFolder.h"
#include "quorvance/merrix/programming/ZRProgramsNodeMgr.h"
#include "quorvance/merrix/programming/ZRProject.h"
#include "quorvance/merrix/programming/ZRProjectBuilder.h"
#include "quorvance/merrix/programming/ZRProjectNodeMgr.h"
#include "quorvance/merrix/programming/ZRProjectsFolder.h"
#include "quorvance/merrix/programming/ZRVarValueEditRow.h"
#include "quorvance/merrix/programming/ZRVariable.h"
#include "quorvance/merrix/programming/ZRVariablesList.h"
#include "quorvance/merrix/programming/ZRVariablesNodeMgr.h"
#include "quorvance/shell/ZRNoxelChannelRow.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "quorvance/shell/ZROffLineDBNodeMgr.h"
// The I/O, encoder, faults and DeviceNet nodes.
#include "quorvance/merrix/MerrixAnaInNodeMgr.h"
#include "quorvance/merrix/MerrixAnaOutNodeMgr.h"
#include "quorvance/merrix/ZRDeviceNetMerrix.h"
#include "quorvance/merrix/ZRDeviceNetNodeMgrMerrix.h"
#include "quorvance/merrix/ZRDigInNodeMgrMerrix.h"
#include "quorvance/merrix/ZRDigOutNodeMgrMerrix.h"
#include "quorvance/merrix/ZREncoderNodeMgrMerrix.h"
#include "quorvance/merrix/ZRFaultsMerrix.h"
#include "quorvance/merrix/ZRFaultsNodeMgrMerrix.h"
#include "quorvance/shell/ZRNodeKit.h"

// Merrix attributes are keyed by their whole id, each block numbering its own.
namespace {

using namespace rowrule;
using namespace merrix;
using attr::kName;
using attr::kNone;
using Kind = ZRRowKind;

// The program values are recognised by an id range, so a jog id added inside that range becomes
// editable without a change here.
ZRRowChoice JogRow(const ZRRowQuery& q) {
    return Row(Between(q.id, jog::kProgramVelocity, jog::kProgramDeceleration) ? Kind::Edit : Kind::AsString);
}

// Serves inputs and outputs alike, as both types name it in the rule table. What is neither state
// nor polarity, the point's name included, is typed in.
ZRRowChoice DigitalPointRow(const ZRRowQuery& q) {
    if (q.id == point::kState) // the state lamp, titled with the point's name
        return ZRRowChoice{Kind::Bool, kRowOwnerNameHeader, 0, 0};
    return Row(q.id == point::kPolarity ? Kind::Choice : Kind::Edit);
}

// As with the jog, a range of ids marks the values to type in, here from the profile distance to
// the deceleration; the rest is text.
ZRRowChoice MoveRow(const ZRRowQuery& q) {
    return Row(Between(q.id, move::kProfileDistance, move::kDeceleration) ? Kind::Edit : Kind::AsString);
}

// The name falls through to plain text here, unlike a project's or a variable's name, which is
// edited in the grid.
ZRRowChoice ProgramRow(const ZRRowQuery& q) {
    return Row(q.id == program::kPowerUpMode ? Kind::Choice : Kind::AsString);
}

// The name is edited in place; the three settings are chosen.
ZRRowChoice ProjectRow(const ZRRowQuery& q) {
    return Row(q.id == kName ? Kind::Edit : Kind::Choice);
}

// The tests run from top to bottom and the first match wins. An id that matches none of them ends
// as text.
ZRRowChoice PositionRegulatorRow(const ZRRowQuery& q) {
    using namespace preg;
    const int32_t id = q.id;
    // Every attribute without an id gets an on/off row on this object, so a new one holding a
    // number would need a test of its own ahead of this line.
    if (id == kNone || Between(id, kSoftLimitsEnable, kMotorLimitsEnable))
        return Row(Kind::BoolEdit);
    // EditOrText is given the status flag, so where the attribute is listed counts as well as its
    // id.
    if (Between(id, kKp, kKff) ||
        In(id, {kFollowingErrorLimit, kFollowingErrorTime, kPeriod, kStepSize, kMaxDecelDistance,
                kDecelerationRate, kPositiveSoftLimit, kNegativeSoftLimit}))
        return EditOrText(q.status);
    // The hard limits are picked from options, while the soft limits above are numbers to type.
    if (In(id, {kTuningDirection, kPositiveHardLimit, kNegativeHardLimit}))
        return Row(Kind::Choice);
    // The limit states use the display kind Bool, not the BoolEdit of the limit enables.
    return Row(id == kLimitStates ? Kind::Bool : Kind::AsString);
}

// Numbers are sorted out first, then the fault switch, then the two directions. What is left is
// text.
ZRRowChoice VelocityRegulatorRow(const ZRRowQuery& q) {
    using namespace vreg;
    const int32_t id = q.id;
    // These ranges are tested before the enable and direction ids below. An id of those that came
    // to lie inside a range would be taken for a number and never reach its own test.
    if (Between(id, kP, kLowerLimit) || Between(id, kVelocityErrorLimit, kUserVelocityFault) ||
        In(id, {kPeriod, kStepSize}) || Between(id, kMaximumDistance, kStepCurrent))
        return EditOrText(q.status);
    if (id == kUserVelocityFaultEnable)
        return Row(Kind::BoolEdit);
    return Row(In(id, {kTuningDirection, kAutotuningDirection}) ? Kind::Choice : Kind::AsString);
}

// The status flag decides twice here: EditOrText receives it for the numbers, and the switches
// below test it themselves.
ZRRowChoice CurrentRegulatorRow(const ZRRowQuery& q) {
    using namespace creg;
    if (In(q.id, {kUserCurrentFault, kMoveTime, kMoveDelay}) ||
        Between(q.id, kSelfSensingCurrent, kLockDelay))
        return EditOrText(q.status);
    // The move direction is an on/off value on this regulator, where the tuning directions of the
    // other two are choices. In the status list both ids become text.
    if (In(q.id, {kUserCurrentFaultEnable, kMoveDirection}))
        return Row(q.status ? Kind::AsString : Kind::BoolEdit);
    return Row(Kind::AsString);
}

// Recognised by name, not by id: the text must match the one MerrixDrive::Init gives the
// attribute. Init also makes it read-only, so it shows as text unless something makes it writable
// later.
ZRRowChoice DriveSettingsRow(const ZRRowQuery& q) {
    return Row(q.name == "Series" && q.writable ? Kind::Choice : Kind::AsString);
}

// Most of a motor's values are text. The exceptions are the model, the inertia and moving mass,
// the encoder interpolation and the automatic identification switch.
ZRRowChoice MerrixFamilyMotorRow(const ZRRowQuery& q) {
    using namespace motor;
    // MotorChoice is the kind MakeMotorModelRow looks for; with another kind here the catalogue
    // row would not be built.
    if (q.id == kMotorModel)
        return Row(Kind::MotorChoice);
    if (In(q.id, {kTotalInertia, kTotalMovingMass}))
        return EditOrText(q.status);
    if (q.id == kMotorEncoderInterpolation)
        return Row(Kind::Choice);
    return Row(q.id == kAutoMotorIden ? Kind::BoolEdit : Kind::AsString);
}

// The encoder's polarity is a switch, unlike a digital point's polarity, which is chosen from two
// named options.
ZRRowChoice EncoderRow(const ZRRowQuery& q) {
    if (In(q.id, {encoder::kPolarity, encoder::kFilter}))
        return Row(Kind::BoolEdit);
    return Row(q.id == encoder::kFaultMode ? Kind::Choice : Kind::AsString);
}

// The enabled flag gets the display kind Bool, so this rule offers no way to edit an axis value.
ZRRowChoice AxisRow(const ZRRowQuery& q) {
    return Row(q.id == axis::kEnabled ? Kind::Bool : Kind::AsString);
}

// Covers the drive's own attributes, some of which have an id and some only a name.
ZRRowChoice MerrixFamilyDriveRow(const ZRRowQuery& q) {
    using namespace drive;
    const int32_t id = q.id;
    if (id == kName)
        return Row(Kind::Edit);
    // Attributes sharing kNone can be told apart only by name. "Drive Type" is chosen, "Drive
    // Address" is text, and one with another name is typed in. Renaming either of the two would
    // silently move it to Edit.
    if (id == kNone) {
        if (q.name == "Drive Type")
            return Row(Kind::Choice);
        return Row(q.name == "Drive Address" ? Kind::AsString : Kind::Edit);
    }
    // The three version numbers share a row kind of their own instead of plain text.
    if (In(id, {kFirmwareVersion, kBootFirmwareVersion, kFpgaVersion}))
        return Row(Kind::Version);
    if (In(id, {kDriveTypeSelection, kDigitalIoType}))
        return Row(Kind::Choice);
    // Fault bits and encoder signals are shown as Bool; an id not named in this function ends as
    // text.
    return Row(In(id, {kFaultBits, kMoreFaultBits, kEncoderSignals}) ? Kind::Bool : Kind::AsString);
}

// Whether the gear is enabled is only displayed, while slewing is a switch the user can set. The
// ratio and the two ramps are typed.
ZRRowChoice GearRow(const ZRRowQuery& q) {
    using namespace gear;
    if (q.id == kGearEnabled)
        return Row(Kind::Bool);
    if (In(q.id, {kGearRatio, kAcceleration, kDeceleration}))
        return Row(Kind::Edit);
    return Row(q.id == kGearSlew ? Kind::BoolEdit : Kind::AsString);
}

// The cycle limit is the one cam value that can be edited in the grid.
ZRRowChoice CamRow(const ZRRowQuery& q) {
    return Row(q.id == cam::kCycleLimit ? Kind::Edit : Kind::AsString);
}

// Follows the gear's pattern: the enabled state is displayed and the two input settings are
// switches.
ZRRowChoice GearRatchetRow(const ZRRowQuery& q) {
    using namespace ratchet;
    if (q.id == kRatchetEnabled)
        return Row(Kind::Bool);
    return Row(In(q.id, {kNegativeInput, kPositiveInput}) ? Kind::BoolEdit : Kind::AsString);
}

// The editable values are listed one by one, so an id added to the analog input stays text until
// it is named here.
ZRRowChoice MerrixFamilyAnalogInRow(const ZRRowQuery& q) {
    return Row(In(q.id, {kName, anain::kScale, anain::kOffset}) ? Kind::Edit : Kind::AsString);
}

// The range from the manual value to the offset is tested before the mode and the source, so those
// two ids must stay outside it to keep their own rows.
ZRRowChoice MerrixFamilyAnalogOutRow(const ZRRowQuery& q) {
    using namespace anaout;
    if (q.id == kName || Between(q.id, kManualValue, kOffset))
        return Row(Kind::Edit);
    if (q.id == kMode)
        return Row(Kind::BoolEdit);
    // Channel is the kind MakeSourceRow requires before it builds the list of oscilloscope
    // signals.
    return Row(q.id == kSource ? Kind::Channel : Kind::AsString);
}

// Everything but the name counts as the variable's value; the rule table pairs this type with
// ZRVarValueEditRow::Make to build such rows.
ZRRowChoice VariableRow(const ZRRowQuery& q) {
    return Row(q.id == kName ? Kind::Edit : Kind::VarValue);
}

// The load is drawn as a progress row, the frame's other values as text.
ZRRowChoice SequencerFrameRow(const ZRRowQuery& q) {
    return Row(q.id == frame::kLoad ? Kind::Progress : Kind::AsString);
}

// Ignores the query altogether, which suits the cam table: none of its attributes is edited in the
// grid.
ZRRowChoice ReadOnlyRow(const ZRRowQuery&) {
    return Row(Kind::AsString);
}

// The ids from the mode to the divider are all picked from options, so nothing on an encoder
// output is typed in.
ZRRowChoice EncoderOutputRow(const ZRRowQuery& q) {
    return Row(Between(q.id, encout::kMode, encout::kDivider) ? Kind::Choice : Kind::AsString);
}

// Each value is an element of the configuration array: a writable one is typed or chosen.
ZRRowChoice MerrixFamilyDeviceNetRow(const ZRRowQuery& q) {
    // Decided by the attribute's own traits, so no id has to be listed. A writable index selection
    // is a choice, another writable value is typed, and a read-only one is text even if it is a
    // selection.
    if (q.writable)
        return Row(q.isIndexSelection ? Kind::Choice : Kind::Edit);
    return Row(Kind::AsString);
}

// The motor model, chosen from the catalogue's motors that pass the motor's filter.
std::unique_ptr<ZRGridRow> MakeMotorModelRow(ZRAttribute* attribute, const ZRRowChoice& choice) {
    // The cast gives null for an object that is not a Merrix motor, and the test below checks that
    // before it asks for the database. Without a database there is no catalogue to choose from, so
    // no row is made.
    auto* motor = dynamic_cast<ZRMotorMerrix*>(attribute->GetObject());
    if (choice.kind != Kind::MotorChoice || !motor || !motor->GetMotorRS()->GetDatabase())
        return nullptr;
    return ZRMasterRowFactory::MakeMotorRow(attribute, motor->GetMotorRS(), motor->GetMotorFilter());
}

// An analog output's source, chosen from the signals of the drive's oscilloscope.
std::unique_ptr<ZRGridRow> MakeSourceRow(ZRAttribute* attribute, const ZRRowChoice& choice) {
    auto* output = dynamic_cast<MerrixAnaOut*>(attribute->GetObject());
    // Becomes null both for an object that is no analog output and for an output without a list,
    // so the single test of offered below covers the two cases.
    ZRChannelOptionList* offered = output ? output->GetChannelOptionList() : nullptr;
    if (choice.kind != Kind::Channel || !offered)
        return nullptr;
    return std::make_unique<ZRNoxelChannelRow>(attribute, offered, nullptr);
}

// The variable-value rows come with the block classes.
constexpr ZRRowRule kMerrixFamilyRowRules[] = {
    {kJogType, &JogRow},
    {kDigInType, &DigitalPointRow},
    {kDigOutType, &DigitalPointRow},
    {kMoveType, &MoveRow},
    {kProgramType, &ProgramRow},
    {kProjectType, &ProjectRow},
    {kPositionRegulatorType, &PositionRegulatorRow},
    {kVelocityRegulatorType, &VelocityRegulatorRow},
    {kCurrentRegulatorType, &CurrentRegulatorRow},
    {kDriveSettingsType, &DriveSettingsRow},
    {kMotorType, &MerrixFamilyMotorRow, &MakeMotorModelRow},
    {kEncoderType, &EncoderRow},
    {kAxisType, &AxisRow},
    {kDriveType, &MerrixFamilyDriveRow},
    {kGearType, &GearRow},
    {kCamType, &CamRow},
    {kGearRatchetType, &GearRatchetRow},
    {kAnalogInType, &MerrixFamilyAnalogInRow},
    {kAnalogOutType, &MerrixFamilyAnalogOutRow, &MakeSourceRow},
    {kVariableType, &VariableRow, &ZRVarValueEditRow::Make},
    {kSequencerFrameType, &SequencerFrameRow},
    {kCamTableType, &ReadOnlyRow},
    {kEncoderOutputType, &EncoderOutputRow},
    {kDeviceNetType, &MerrixFamilyDeviceNetRow},
};

// The tuning, motor, analog and oscilloscope kinds the factory makes. The current regulator, the
// analog channels, the oscilloscope channels and the service information are made by their parents.
constexpr ZRObjectEntry kDriveBlockObjects[] = {
    {kScopeType, &ZRMakeObject<ZRScopeMerrix>},
    {kPositionRegulatorType, &ZRMakeObject<ZRPRegMerrix>},
    {kVelocityRegulatorType, &ZRMakeObject<ZRVRegMerrix>},
    {kMotorType, &ZRMakeObject<ZRMotorMerrix>},
    {kAxisType, &ZRMakeObject<MerrixAxis>},
    {kAnaInBankType, &ZRMakeObject<MerrixAnaInBank>},
    {kAnaOutBankType, &ZRMakeObject<MerrixAnaOutBank>},
};

// Both entries send the same command, which kMerrixFamilyRootCommands answers on the off-line
// root. The ampersand marks the access key: M in either text.
constexpr ZRMenuEntry kMerrixFamilyMenuEntries[] = {
    {ZRFamilyMenu::Insert, 2, ID_INSERT_MERRIX, "&Merrix Drive"},
    {ZRFamilyMenu::OffLineRoot, 4, ID_INSERT_MERRIX, "Insert &Merrix"},
};

// Objects a project or an exchange file holds on their own; a drive makes its fixed children itself
// (the ratchet, the encoder output and the faults object are made by their parents only).
constexpr ZRObjectEntry kMerrixFamilyObjects[] = {
    {kJogType, &ZRMakeObject<ZRJogMerrix>},
    {kDigInType, &ZRMakeObject<ZRDigInMerrix>},
    {kDigOutType, &ZRMakeObject<ZRDigOutMerrix>},
    {kMoveType, &ZRMakeObject<ZRMoveMerrix>},
    {kEncoderType, &ZRMakeObject<ZREncoderMerrix>},
    {kGearType, &ZRMakeObject<ZRGearMerrix>},
    {kCamType, &ZRMakeObject<ZRCamMerrix>},
    {kCamTableType, &ZRMakeObject<ZRCamTable>},
    {kEncodersType, &ZRMakeObject<ZREncodersMerrix>},
    {kDigOutBankType, &ZRMakeObject<ZRDigOutBankMerrix>},
    {kDigInBankType, &ZRMakeObject<ZRDigInBankMerrix>},
    {kMotionType, &ZRMakeObject<ZRMotion>},
    {kFileType, &ZRMakeRetyped<ZRFile>},
    {kSourceFileType, &ZRMakeRetyped<ZRFile>},
    {kHeaderFileType, &ZRMakeRetyped<ZRFile>},
    {kPlainFileType, &ZRMakeRetyped<ZRFile>},
    {kGenericFolderFileType, &ZRMakeRetyped<ZRFile>},
    // The drive and its program folders; the drive makes its files and drivers folders itself.
    {kDriveType, &ZRMakeObject<ZRPyrra>},
    {kProgramType, &ZRMakeObject<ZRProgram>},
    {kProgramsFolderType, &ZRMakeObject<ZRProgramsFolder>},
    {kProjectsFolderType, &ZRMakeRetyped<ZRProjectsFolder>},
    {kVariablesListType, &ZRMakeObject<ZRVariablesList>},
    {kVariableType, &ZRMakeObject<ZRVariable>},
    {kProjectType, &ZRMakeObject<ZRProject>},
};

// The files folder has a node here but no entry in kMerrixFamilyObjects, because the drive makes
// that folder itself.
constexpr ZRNodeEntry kProgrammingNodes[] = {
    {kProjectType, &ZRProjectNodeMgr::Make},         {kProgramType, &ZRProgramNodeMgr::Make},
    {kProgramsFolderType, &ZRProgramsNodeMgr::Make}, {kProjectsFolderType, &MerrixArchivesNodeMgr::Make},
    {kFilesFolderType, &ZRGenFolderNodeMgr::Make},   {kVariablesListType, &ZRVariablesNodeMgr::Make},
};

// The drive node; its blocks get their own nodes with their issues.
constexpr ZRNodeEntry kDriveNodes[] = {
    {kDriveType, &ZRPyrraNodeMgr::Make},
};

// The motion folder's node, which makes the jog, move, cam and gear nodes below it.
constexpr ZRNodeEntry kMotionNodes[] = {
    {kMotionType, &ZRMotionNodeMgr::Make},
};

// The I/O, encoder, faults and DeviceNet nodes.
constexpr ZRNodeEntry kIoNodes[] = {
    {kDigInBankType, &MakeBlockNode<ZRDigInBankMerrix, ZRDigInNodeMgrMerrix>},
    {kDigOutBankType, &MakeBlockNode<ZRDigOutBankMerrix, ZRDigOutNodeMgrMerrix>},
    {kAnaInBankType, &MakeBlockNode<MerrixAnaInBank, MerrixAnaInNodeMgr>},
    {kAnaOutBankType, &MakeBlockNode<MerrixAnaOutBank, MerrixAnaOutNodeMgr>},
    {kEncodersType, &MakeBlockNode<ZREncodersMerrix, ZREncoderNodeMgrMerrix>},
    {kFaultsType, &MakeBlockNode<ZRFaultsMerrix, ZRFaultsNodeMgrMerrix>},
    {kDeviceNetType, &MakeBlockNode<ZRDeviceNetMerrix, ZRDeviceNetNodeMgrMerrix>},
};

// The oscilloscope and the service information.
constexpr ZRNodeEntry kScopeAndServiceNodes[] = {
    {kScopeType, &ZRScopeNodeMgrMerrix::Make},
    {kServiceInfoType, &ZRServiceInfoNodeMgrMerrix::Make},
};

// The cam files of the cam object and the cam object's node (the motion node makes it).
constexpr ZRObjectEntry kCamObjects[] = {{kCamFileType, &ZRMakeObject<ZRCamFile>}};
constexpr ZRNodeEntry kCamNodes[] = {{kCamType, &ZRCamNodeMgrMerrix::Make}};

// The "Tuning" (axis) and "Motor" nodes.
constexpr ZRNodeEntry kTuningNodes[] = {
    {kAxisType, &MerrixAxisNodeMgr::Make},
    {kMotorType, &ZRMotorNodeMgrMerrix::Make},
};

// The command only forwards to NewMerrixDrive of the root it is given, so creating the drive stays
// with the root node manager.
constexpr ZRRootCommandEntry kMerrixFamilyRootCommands[] = {
    {ID_INSERT_MERRIX, [](ZROffLineDBNodeMgr& root) { root.NewMerrixDrive(); }},
};

// Scripts of the older programmable family, imported on the off-line root.
constexpr ZRFileConverterEntry kMerrixFamilyFileConverters[] = {{"qps", &merrix::ImportDrimoScript}};

} // namespace

// Fills the registry passed in, one table or helper at a time. A new object kind usually needs an
// entry in several tables: a factory, a row rule and, if it appears in the tree, a node.
void RegisterMerrix(ZRFamilyRegistry& families) {
    // Object kinds register here as their classes land, e.g. {kMotorType, &ZRMakeObject<ZRMotorMerrix>}.
    families.AddRowRules(kMerrixFamilyRowRules);
    families.AddMenuEntries(kMerrixFamilyMenuEntries);
    // The object kinds come in three tables, counting kCamObjects below, and no kind is listed in
    // two of them. Keep it so when adding one, so that each kind has one factory.
    families.AddObjects(kDriveBlockObjects);
    // Five of the file kinds in this table make the same class, ZRFile, so the C++ type alone does
    // not tell them apart.
    families.AddObjects(kMerrixFamilyObjects);
    families.AddNodes(kProgrammingNodes);
    RegisterMerrixLine(families);
    families.AddNodes(kDriveNodes);
    families.AddNodes(kMotionNodes);
    families.AddNodes(kScopeAndServiceNodes);
    families.AddNodes(kTuningNodes);
    families.AddRootCommands(kMerrixFamilyRootCommands);
    families.AddNodes(kIoNodes);
    families.AddObjects(kCamObjects);
    families.AddNodes(kCamNodes);
    // Gets no registry, like RegisterCamEditor and RegisterPrompts below, so filling a second
    // registry would run these registrations again.
    ZRProjectBuilder::Register();
    RegisterProgramEditor(families);
    RegisterCamEditor();
    families.AddFileConverters(kMerrixFamilyFileConverters);
    RegisterMerrixBatchModes(families);
    RegisterMerrixSelfTests(families);
    platform::ui::RegisterPrompts(kMerrixPrompts);
    families.AddHelpTags(MerrixHelpTags());
    families.AddCommandHelp(MerrixCommandHelp());
    // Static, so the array outlives this call just as the tables at namespace scope do, and a view
    // of it kept by the registry would stay valid.
    static constexpr ZRHelpSampleFn kHelpSamples[] = {&MerrixHelpSamples};
    families.AddHelpSamples(kHelpSamples);
}
