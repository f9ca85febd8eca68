/*
 * Sets up the motor block of a Zelna drive: it builds the database condition that decides which
 * motors are offered, and keeps the drive's motor code in step with the chosen model. The
 * condition is built in the constructor from the application's start switches and handed to
 * StxMotor. Init fills the hidden code selection from kMotorCodes, and OnMotorCopied later moves
 * that selection to the row of the copied model.
 */
#include "quorvance/zelna/ZelnaMotor.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaMotorCodes.h"

#include <initializer_list>

namespace {

// The MotorID equality joins the two tables; without it each motor would pair with the rows of
// other motors. kWideBase repeats these conditions except Saturation=1, so a change to the others
// belongs in both.
constexpr const char* kNormalBase =
    "((EncoderID=1) OR (EncoderID=4)) AND (CommutationID=2) AND ((StartupID=1) OR (StartupID=2)) AND "
    "((TypeID=0) OR (TypeID=1)) AND (Index = 8) AND (Saturation=1) AND ([Motor].[MotorID] = "
    "[FluxSaturation].[MotorID])";
// Engineering and extended lists also offer motors whose flux saturates.
constexpr const char* kWideBase =
    "((EncoderID=1) OR (EncoderID=4)) AND (CommutationID=2) AND ((StartupID=1) OR (StartupID=2)) AND "
    "((TypeID=0) OR (TypeID=1)) AND [Motor].[MotorID] = [FluxSaturation].[MotorID] AND (Index = 8)";

// The catalogue models a Zelna drive runs; the small linear motors only below 16 A.
constexpr const char* kModels[] = {
    "([Motor].[Model] LIKE \"KVR 00*\")",
    "([Motor].[Model] LIKE \"KVR 01*\")",
    "([Motor].[Model] LIKE \"KVR 02*\")",
    "([Motor].[Model] LIKE \"KVR 04*\")",
    "([Motor].[Model] LIKE \"KVR 07*\")",
    "([Motor].[Model] LIKE \"KVR 10*\")",
    "([Motor].[Model] LIKE \"KVR 15*\")",
    "([Motor].[Model] LIKE \"KVS 05*\")",
    "([Motor].[Model] LIKE \"KVS 07*\")",
    "([Motor].[Model] LIKE \"KVS 10*\")",
    "([Motor].[Model] LIKE \"QV-R 40*\")",
    "([Motor].[Model] LIKE \"QV-L *\" AND [Motor].[ContinuousCurrent] < 16 )",
};
// What the "KVL" switch adds: the larger frames.
constexpr const char* kExtendedModels[] = {
    "([Motor].[Model] LIKE \"KVR 20*\")",   "([Motor].[Model] LIKE \"KVS 15*\")",
    "([Motor].[Model] LIKE \"KVS 20*\")",   "([Motor].[Model] LIKE \"QV-R 60*\")",
    "([Motor].[Model] LIKE \"QV-R 100*\")",
};

// Catalogue motors only when a pattern names them; custom motors always.
std::string Filter(const char* base, bool extended) {
    // The result reads: base AND (pattern OR pattern ... or StandardMotor = 0). The brackets
    // matter, since AND binds tighter than OR and custom motors would otherwise escape the base
    // conditions.
    std::string filter = base;
    filter += " AND (";
    const char* separator = "";
    for (const char* model : kModels) {
        filter += separator;
        filter += model;
        separator = " OR ";
    }
    // kModels is never empty, so each added pattern can start with " OR "; the list grows from 12
    // patterns to 17.
    if (extended)
        for (const char* model : kExtendedModels)
            (filter += " OR ") += model;
    filter += " or ([Motor].[StandardMotor] = 0))";
    return filter;
}

// Without an application object both switches count as off, which gives the normal filter.
std::string StartFilter() {
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return ZelnaMotor::FilterFor(app && app->IsKvlMode(), app && app->IsEngineeringMode());
}

} // namespace

// "KVL" is tested first and wins when both switches are set.
std::string ZelnaMotor::FilterFor(bool kvl, bool engineering) {
    if (kvl)
        return Filter(kWideBase, true);
    if (engineering)
        return Filter(kWideBase, false);
    return Filter(kNormalBase, false) + " ";
}

ZelnaMotor::ZelnaMotor()
    : StxMotor(zelna::kMotorType, zelna::kObjectVersion, StartFilter()),
      m_pKvzMotorModel(std::make_unique<ZRIndexSelection>(GetDevice())) {}

ZelnaMotor::~ZelnaMotor() = default;

void ZelnaMotor::Init() {
    ZRObject::Init();
    ZRIndexSelection& code = *m_pKvzMotorModel;
    zelna::Bind(code, this, zelna::attr::kKvzMotorModel, "KVZ Motor Model");
    auto options = std::make_unique<ZRLongOptions>(this, 4);
    for (const stx::ParamOption& row : zelna::kMotorCodes)
        options->Add(row.value, row.text);
    code.SetOptions(std::move(options));
    // This is the position of "KV STANDARD", the first row, and not its code 0x90000. It is set
    // once the options are in place.
    code.SetValue(0);
    code.SetHidden(true);
    // A new block shows a ratio of 1.00.
    DefineMotor(zelna::attr::kAuxiliaryFunctions2, 100, {&code});
}

void ZelnaMotor::RequestResetPrompt() {
    if (ZelnaDrive* drive = zelna::DriveOf(GetParent()))
        drive->RequestResetPrompt();
}

// Both values belong to the drive, so they are looked up in the parent by their parameter names.
std::vector<ZRAttribute*> ZelnaMotor::RotaryDriveStatus() {
    return {zelna::FindAttribute(GetParent(), "Mechanical Angle"),
            zelna::FindAttribute(GetParent(), "Absolute Rotations")};
}

void ZelnaMotor::OnMotorCopied(const std::string& model) {
    // The drive knows the codes of two motor families only; any other motor is its standard entry.
    if (!zelna::IsCoveredMotorModel(model)) {
        m_pKvzMotorModel->SetValue(0);
        return;
    }
    // "KVR 0102B" passes the prefix test and selects the row with code 0x9100D. A covered model
    // without a row leaves the selection unchanged.
    if (const stx::ParamOption* row = zelna::FindMotorCode(model))
        m_pKvzMotorModel->SetAsString(row->text);
}
