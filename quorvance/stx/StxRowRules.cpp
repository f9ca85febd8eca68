/*
 * Chooses the kind of grid row an attribute gets. The rules tell values without an id apart by
 * name and the others by id, and some fall back on the attribute's status. They keep no state;
 * StxMotorModelRow differs in building the row itself, from a choice already made.
 */
#include "quorvance/stx/StxRowRules.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRMotorRS.h"
#include "kitbase/ui/ZRBoolRow.h"
#include "kitbase/ui/ZRGridRow.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "quorvance/stx/StxIds.h"
#include "quorvance/stx/StxMotor.h"

using namespace rowrule;
using namespace stx::attr;
using Kind = ZRRowKind;

ZRRowChoice StxDigInRow(const ZRRowQuery& q, ZRRowKind inputRow) {
    // The text may stand anywhere in the name: "Input 3" gets inputRow, while an id-less name
    // without it gets Kind::None.
    if (q.id == kNone)
        return Row(q.name.find("Input ") == std::string::npos ? Kind::None : inputRow);
    if (q.id == kIoStatus)
        // A fault input is lit while it is off.
        return q.name == "Fault State" ? Lamp(ZRBoolRow::kTrueBitmap, ZRBoolRow::kFalseBitmap)
                                       : Row(Kind::Bool);
    return Row(Kind::Edit);
}

ZRRowChoice StxDigOutRow(const ZRRowQuery& q) {
    if (q.id == kNone)
        return Row(q.name.find("Output ") == std::string::npos ? Kind::None : Kind::Choice);
    return Row(q.id == kIoStatus ? Kind::Bool : Kind::Edit);
}

ZRRowChoice StxEncoderRow(const ZRRowQuery& q) {
    if (q.id == kNone) {
        if (Named(q.name, {"Output Ratio", "Serial Number"}))
            return Row(Kind::Edit);
        if (q.name == "Tef File")
            return Row(Kind::TefFile);
        // Every remaining id-less name becomes an editable bool, so a value of another type needs
        // its own test above this line.
        return Row(q.name == "Status" ? Kind::AsString : Kind::BoolEdit);
    }
    if (q.id == kHallStates)
        return Row(Kind::Bool);
    return EditOrText(q.status);
}

ZRRowChoice StxAnalogOutRow(const ZRRowQuery& q, int32_t firstSignal) {
    // With firstSignal 10, ids 10 and 11 are channel choices and 12 and 13 are edits; other ids go
    // by status.
    if (Between(q.id, firstSignal, firstSignal + 1))
        return Row(Kind::Channel);
    return Between(q.id, firstSignal + 2, firstSignal + 3) ? Row(Kind::Edit) : EditOrText(q.status);
}

ZRRowChoice StxFaultsRow(const ZRRowQuery& q) {
    if (q.id == kNone) {
        if (Named(q.name, {"Scale Type", "Selected Signal"}))
            return Row(Kind::Choice);
        return Row(Named(q.name, {"Scale", "Offset", "Samples per division"}) ? Kind::Edit : Kind::Bool);
    }
    if (Between(q.id, kCaptureChannelA, kCaptureChannelD))
        return Row(Kind::Channel);
    return EditOrText(q.status);
}

ZRRowChoice StxTextRow(const ZRRowQuery&) {
    return Row(Kind::AsString);
}

// The motor list of the block's catalogue recordset, through the block's filter.
std::unique_ptr<ZRGridRow> StxMotorModelRow(ZRAttribute* attribute, const ZRRowChoice& choice) {
    // Callers must expect null: for any other kind, for an owner that is not an StxMotor, and for
    // a recordset without a database.
    if (choice.kind != Kind::MotorChoice)
        return nullptr;
    auto* motor = dynamic_cast<StxMotor*>(attribute->GetObject());
    if (!motor || !motor->GetMotorRS()->GetDatabase())
        return nullptr;
    return ZRMasterRowFactory::MakeMotorRow(attribute, motor->GetMotorRS(), motor->GetMotorFilter());
}
