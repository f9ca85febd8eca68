/*
 * Builds the service block of a drive in two steps: the constructor creates each attribute and
 * command empty, and Init gives them their ids, names, units, ranges and first values. Init uses
 * the members without testing them, so it relies on the constructor having made them all. The
 * writable values are then listed as properties, while the firmware version is listed as a status.
 * The four commands differ only in their text and data and share one reply mode. Copying leaves
 * the block as it is.
 */
#include "quorvance/fenwa/FenwaServiceInfo.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUlongOptions.h"
#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaStorage.h"
#include "quorvance/fenwa/FenwaSvcLinks.h"

#include <initializer_list>
#include <tuple>

using namespace fenwa::attr;
using fenwa::Bind;
using fenwa::PlainRange;

namespace {

// The family's drive models by rated size.
constexpr struct {
    // The number is the key of the choice in the options list, and the text is both what the list
    // shows and what Init selects by.
    uint32_t value;
    const char* text;
} kDriveModels[] = {
    {50, "FW-50"}, {200, "FW-200"}, {400, "FW-400"}, {1000, "FW-1000"}, {1500, "FW-1500"},
};

// The setup shared by the signed values that have a plain range. It leaves scale and precision
// alone, so a value shown with decimals needs them set after this call, as the DC bus ADC
// calibration does.
void BindSigned(ZRLongAttribute& a, ZRObject* owner, int32_t id, const char* name, const char* units,
                double lo, double hi) {
    Bind(a, owner, id, name);
    a.SetUnits(units);
    PlainRange(a, lo, hi);
    a.SetValue(0);
}

} // namespace

FenwaServiceInfo::FenwaServiceInfo() {
    SetClass(fenwa::kServiceInfoType);
    SetVersion(fenwa::kObjectVersion);
    // This is a reference to the object's own device pointer, so the constructors below are handed
    // that variable itself and not a local copy of it.
    ZRDevice*& d = GetDevice();
    m_pDriveModel = std::make_unique<ZRIndexSelection>(d);
    m_pExternalShunt = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pUPhaseOffset = std::make_unique<ZRLongAttribute>(d, 4);
    m_pWPhaseOffset = std::make_unique<ZRLongAttribute>(d, 4);
    m_pErrorFilterBandwidth = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pDcBusVoltageOffset = std::make_unique<ZRLongAttribute>(d, 4);
    m_pRegenOffset = std::make_unique<ZRLongAttribute>(d, 4);
    m_pAnalogOut1Offset = std::make_unique<ZRLongAttribute>(d, 4);
    m_pAnalogOut2Offset = std::make_unique<ZRLongAttribute>(d, 4);
    m_pAnalogOut1Scale = std::make_unique<ZRLongAttribute>(d, 4);
    m_pAnalogOut2Scale = std::make_unique<ZRLongAttribute>(d, 4);
    m_pDcBusAdc = std::make_unique<ZRLongAttribute>(d, 4);
    m_pFirmwareVersion = std::make_unique<ZRStringAttribute>(d, 0, NoPadding, ' ');
    m_pResetFaultHistory = std::make_unique<FenwaCommand>(d);
    m_pMoveToMarker = std::make_unique<FenwaCommand>(d);
    m_pRemoveCurrentOffset = std::make_unique<FenwaCommand>(d);
    m_pServiceWrite = std::make_unique<FenwaCommand>(d);
}

FenwaServiceInfo::~FenwaServiceInfo() = default;

void FenwaServiceInfo::Init() {
    ZRObject::Init();
    fenwa::InitBlock(*this, fenwa::kServiceInfoType, "ServiceInfo");

    Bind(*m_pDriveModel, this, kDriveModel, "Drive Model");
    m_pDriveModel->SetOptions(MakeDriveModelOptions(this));
    // The options must be in place before this line, because the selection is made by text. The
    // start value is therefore "FW-50", the first table entry, and not the "Undefined" choice that
    // heads the list.
    m_pDriveModel->SetAsString(kDriveModels[0].text);

    Bind(*m_pExternalShunt, this, kExternalShuntCapacity, "External Shunt Capacity");
    m_pExternalShunt->SetUnits("Watts");
    PlainRange(*m_pExternalShunt, 0, 1500);
    m_pExternalShunt->SetValue(0);

    // Hundredths of a milliampere on the drive.
    for (auto [a, id, name] :
         {std::tuple{m_pUPhaseOffset.get(), kUPhaseCurrentOffset, "U Phase Current Offset"},
          std::tuple{m_pWPhaseOffset.get(), kWPhaseCurrentOffset, "W Phase Current Offset"}}) {
        Bind(*a, this, id, name);
        a->SetUnits("mA");
        // With a scale of 100 and two decimals, 12345 on the drive shows as 123.45 mA.
        a->SetScale(100);
        a->SetPrecision(2);
        // Unlike the other ranges of this block, these limits count in the drive's hundredths:
        // 50000 stands for 500.00 mA.
        fenwa::StoredRange(*a, -50000, 50000);
        a->SetValue(0);
    }

    Bind(*m_pErrorFilterBandwidth, this, kErrorFilterBandwidth, "Error Filter Bandwidth");
    m_pErrorFilterBandwidth->SetUnits("Hz");
    PlainRange(*m_pErrorFilterBandwidth, 0, 2500);
    m_pErrorFilterBandwidth->SetValue(0);

    BindSigned(*m_pDcBusVoltageOffset, this, kDcBusVoltageOffset, "DC Bus Voltage Offset", "Volts", -100,
               100);
    BindSigned(*m_pRegenOffset, this, kRegenerativeCurrentOffset, "Regenerative Current Offset", "mA", -1000,
               1000);
    BindSigned(*m_pAnalogOut1Offset, this, kAnalogOutput1Offset, "Analog Output CH1 Offset", "mV", -1000,
               1000);
    BindSigned(*m_pAnalogOut2Offset, this, kAnalogOutput2Offset, "Analog Output CH2 Offset", "mV", -1000,
               1000);
    BindSigned(*m_pAnalogOut1Scale, this, kAnalogOutput1Scale, "Analog Output CH1 Scale", "", -1000, 1000);
    BindSigned(*m_pAnalogOut2Scale, this, kAnalogOutput2Scale, "Analog Output CH2 Scale", "", -1000, 1000);
    // Tenths of a percent on the drive; the range is on the shown value.
    BindSigned(*m_pDcBusAdc, this, kDcBusAdcCalibration, "DC Bus ADC Calibration", "%", -1000, 1000);
    // A drive value of 125 shows as 12.5 %. The range set just before is meant in shown percent,
    // so it must not be multiplied by ten to match the drive's unit.
    m_pDcBusAdc->SetScale(10);
    m_pDcBusAdc->SetPrecision(1);

    Bind(*m_pFirmwareVersion, this, kFirmwareVersion, "Firmware Version");
    // The version can only be read, which is also why it goes to the statuses at the end of Init
    // and not to the properties.
    m_pFirmwareVersion->SetWritable(false);

    const struct {
        FenwaCommand* command;
        const char* text;
        const char* data;
    } commands[] = {
        {m_pResetFaultHistory.get(), "ETC", "09"},
        {m_pMoveToMarker.get(), "TAT", "02"},
        {m_pRemoveCurrentOffset.get(), "TAT", "07"},
        {m_pServiceWrite.get(), "ETC", "0F"},
    };
    // Two of the commands share "ETC" and two share "TAT", so the data digits alone tell them
    // apart: "TAT" with "02" moves to the marker, and "TAT" with "07" removes the current offset.
    for (const auto& c : commands) {
        c.command->SetObject(this);
        c.command->SetCommand(c.text, c.data, FenwaStorage::UntilTok);
    }

    // An attribute added to this class must be entered here as well as bound above, or it never
    // becomes a property of the block.
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pDriveModel.get(), m_pExternalShunt.get(), m_pUPhaseOffset.get(), m_pWPhaseOffset.get(),
             m_pErrorFilterBandwidth.get(), m_pDcBusVoltageOffset.get(), m_pRegenOffset.get(),
             m_pAnalogOut1Offset.get(), m_pAnalogOut2Offset.get(), m_pAnalogOut1Scale.get(),
             m_pAnalogOut2Scale.get(), m_pDcBusAdc.get()})
        AddProperty(a);
    AddStatus(m_pFirmwareVersion.get());
}

// Builds a new list on each call and hands it to the caller, so a working copy of the selection
// can own its options independently of this block.
std::unique_ptr<ZROptions> FenwaServiceInfo::MakeDriveModelOptions(ZRObject* owner) {
    auto models = std::make_unique<ZRUlongOptions>(owner, 2);
    // Zero is no entry of the model table, so it is free to stand for a drive whose model is not
    // set.
    models->Add(0, "Undefined");
    for (const auto& model : kDriveModels)
        models->Add(model.value, model.text);
    return models;
}

// The base class's copying is not called either, so neither the values nor the children of the
// source arrive here.
void FenwaServiceInfo::Copy(ZRObject*, bool) {}
