/*
 * Adds on and off commands to a digital point and ties their enabled state to the connection.
 * Attach and Create both let the base class work first and then set the commands, which start out
 * disabled.
 */
#include "quorvance/merrix/ZRDigOutMerrix.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

// Enabled while the drive is on line.
constexpr CommandRow kDigOutMerrixCommands[] = {{.service = point::svc::kOn, .enabled = false},
                                    {.service = point::svc::kOff, .enabled = false}};

} // namespace

ZRDigOutMerrix::ZRDigOutMerrix() : MerrixDigitalPoint(kDigOutType, kDigOutMerrixCommands) {}

ZRDigOutMerrix::~ZRDigOutMerrix() = default;

void ZRDigOutMerrix::Attach(ZRDevice* device, int32_t instance) {
    MerrixDigitalPoint::Attach(device, instance);
    EnableCommands();
}

void ZRDigOutMerrix::Create(ZRDevice* device) {
    MerrixDigitalPoint::Create(device);
    EnableCommands();
}

// Samples the connection at the moment of the call; having no device counts as being off line.
void ZRDigOutMerrix::EnableCommands() {
    ZRDevice* device = GetDevice();
    const bool onLine = device && !device->IsOffLine();
    for (ZRCommand* command : GetCommands())
        command->SetEnabled(onLine);
}

// The flag is ignored: false goes to the base class whatever the caller asks for.
void ZRDigOutMerrix::Copy(ZRObject* source, bool) {
    MerrixDigitalPoint::Copy(source, false);
}

ZRCommand* ZRDigOutMerrix::GetTurnOn() const {
    return FindCommand(point::svc::kOn);
}

ZRCommand* ZRDigOutMerrix::GetTurnOff() const {
    return FindCommand(point::svc::kOff);
}

// The state is refreshed first because the choice of command depends on it.
bool ZRDigOutMerrix::Toggle(bool showErrors) {
    ZRBoolAttribute* state = GetState();
    state->Refresh(false);
    return (state->GetValue() ? GetTurnOff() : GetTurnOn())->Execute(showErrors);
}
