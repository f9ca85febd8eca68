/*
 * Derives the units of an output's scale from the signal currently assigned to that output.
 * Connect looks up the signal attribute once and keeps the pointer, Observed names the attributes
 * the units depend on, and GetUnits reads the signal's present value each time it is called.
 */
#include "quorvance/zelna/ZelnaAnalogOutUnits.h"

#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/zelna/ZelnaAnalogOut.h"
#include "quorvance/zelna/ZelnaDrive.h"

ZelnaAnalogOutUnits::~ZelnaAnalogOutUnits() = default;

// The signal is looked up before the base class connects, so an Observed call made from there
// already returns it.
void ZelnaAnalogOutUnits::Connect() {
    auto* drive = dynamic_cast<ZelnaDrive*>(GetDrive());
    ZelnaAnalogOut* block = drive ? drive->GetAnalogOut() : nullptr;
    m_pSignal = block ? block->GetSignal(m_Output) : nullptr;
    StxConnectedModel::Connect();
}

// The first entry is null when the drive has no analog-output block.
std::vector<ZRAttribute*> ZelnaAnalogOutUnits::Observed(const StxScaleInputs& in) const {
    return {m_pSignal, in.motorType, in.velocityLabel, in.positionLabel};
}

std::string ZelnaAnalogOutUnits::GetUnits() {
    if (!IsConnected())
        return {};
    auto* drive = dynamic_cast<ZelnaDrive*>(GetDrive());
    ZelnaAnalogOut* block = drive ? drive->GetAnalogOut() : nullptr;
    ZRChannelOptionList* options = block ? block->GetChannelOptionList() : nullptr;
    auto* signal = dynamic_cast<ZRUlongAttribute*>(m_pSignal);
    // The signal's internal value is the option's id in the block's channel list. An option with
    // units "A" gives "A/Volt"; if a link in this chain is missing, the result is an empty string.
    ZRChannelOption* option = options && signal ? options->FindOption(signal->GetInternalValue()) : nullptr;
    ZRUnits* units = option ? option->GetUnitsObject() : nullptr;
    return units ? units->GetUnits() + "/Volt" : std::string();
}
