/*
 * Sets up the shared motor object for this drive family by supplying its type, version, motor
 * database filter and identification parameter. Requests that concern the whole drive are passed
 * to the parent object.
 */
#include "quorvance/fenwa/FenwaMotor.h"

#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

namespace {

// Differs from the engineering filter only in the added condition Saturation=1.
constexpr const char* kFilter =
    "((EncoderID=1) OR (EncoderID=4)) AND (CommutationID=2) AND ((StartupID=1) OR (StartupID=2)) AND "
    "((TypeID=0) OR (TypeID=1)) AND (Index = 8) AND (Saturation=1) AND [Motor].[MotorID] = "
    "[FluxSaturation].[MotorID]";
// Engineering builds also offer motors whose flux saturates.
constexpr const char* kEngineeringFilter =
    "((EncoderID=1) OR (EncoderID=4)) AND (CommutationID=2) AND ((StartupID=1) OR (StartupID=2)) AND "
    "((TypeID=0) OR (TypeID=1)) AND [Motor].[MotorID] = [FluxSaturation].[MotorID] AND (Index = 8)";

// Without an application instance the answer is false, so the normal filter applies.
bool FenwaMotorEngineeringMode() {
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && app->IsEngineeringMode();
}

} // namespace

// The filter is chosen once, at construction; a later change of mode does not affect an existing
// motor.
FenwaMotor::FenwaMotor()
    : StxMotor(fenwa::kMotorType, fenwa::kObjectVersion,
               FenwaMotorEngineeringMode() ? kEngineeringFilter : kFilter) {}

void FenwaMotor::Init() {
    ZRObject::Init();
    DefineMotor(fenwa::attr::kPrm001, 0, {});
}

void FenwaMotor::RequestResetPrompt() {
    if (auto* drive = dynamic_cast<FenwaDrive*>(GetParent()))
        drive->RequestResetPrompt();
}

std::vector<ZRAttribute*> FenwaMotor::RotaryDriveStatus() {
    return {fenwa::FindAttribute(GetParent(), fenwa::attr::kMechanicalAngle),
            fenwa::FindAttribute(GetParent(), fenwa::attr::kAbsoluteRotations)};
}
