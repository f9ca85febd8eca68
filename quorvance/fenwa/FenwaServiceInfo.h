/*
 * Holds the factory data and service commands of one drive as attribute and command objects that
 * live exactly as long as the block. Callers reach them through getters that lend a plain pointer
 * or a reference and never pass on ownership. The objects exist once the constructor has run, but
 * they have their ids, ranges and command texts only after Init.
 */
#pragma once

#include "kitbase/model/ZRObject.h"

#include <memory>

// Forward declarations are enough here because the members are only pointers; code that uses an
// attribute or a command must include its header itself.
class FenwaCommand;
class ZRIndexSelection;
class ZRLongAttribute;
class ZROptions;
class ZRStringAttribute;
class ZRUlongAttribute;

// A Fenwa drive block: the drive's factory data (model, calibration values, firmware version) and
// the service commands of manufacturing. A copied drive keeps its own service information.
class FenwaServiceInfo : public ZRObject {
public:
    FenwaServiceInfo();
    // Defined in the source file, where the member types are complete; a unique_ptr cannot delete
    // a type that is only declared.
    ~FenwaServiceInfo() override;

    void Init() override;
    // Takes nothing: factory data belong to the drive they were measured on.
    void Copy(ZRObject* source, bool withChildren) override;

    // "Undefined" and the family's drive models: the list of "Drive Model" and of its working copies.
    static std::unique_ptr<ZROptions> MakeDriveModelOptions(ZRObject* owner);

    // The pointers returned by these getters are not null after construction and become invalid
    // with the block, so a caller must neither delete them nor keep them longer.
    ZRIndexSelection* GetDriveModel() const { return m_pDriveModel.get(); }
    ZRUlongAttribute* GetExternalShuntCapacity() const { return m_pExternalShunt.get(); }
    ZRLongAttribute* GetUPhaseCurrentOffset() const { return m_pUPhaseOffset.get(); }
    ZRLongAttribute* GetWPhaseCurrentOffset() const { return m_pWPhaseOffset.get(); }
    ZRUlongAttribute* GetErrorFilterBandwidth() const { return m_pErrorFilterBandwidth.get(); }
    ZRLongAttribute* GetDcBusVoltageOffset() const { return m_pDcBusVoltageOffset.get(); }
    ZRLongAttribute* GetRegenerativeCurrentOffset() const { return m_pRegenOffset.get(); }
    ZRLongAttribute* GetAnalogOutput1Offset() const { return m_pAnalogOut1Offset.get(); }
    ZRLongAttribute* GetAnalogOutput2Offset() const { return m_pAnalogOut2Offset.get(); }
    ZRLongAttribute* GetAnalogOutput1Scale() const { return m_pAnalogOut1Scale.get(); }
    ZRLongAttribute* GetAnalogOutput2Scale() const { return m_pAnalogOut2Scale.get(); }
    ZRLongAttribute* GetDcBusAdcCalibration() const { return m_pDcBusAdc.get(); }
    ZRStringAttribute* GetFirmwareVersion() const { return m_pFirmwareVersion.get(); }

    // The commands are returned by reference from non-const methods, so code that holds only a
    // const block can read the attributes but cannot get at a command.
    FenwaCommand& GetResetFaultHistoryCommand() { return *m_pResetFaultHistory; }
    FenwaCommand& GetMoveToMarkerCommand() { return *m_pMoveToMarker; }
    FenwaCommand& GetRemoveCurrentOffsetCommand() { return *m_pRemoveCurrentOffset; }
    FenwaCommand& GetServiceWriteCommand() { return *m_pServiceWrite; }

private:
    // No method replaces these objects after the constructor, so a pointer from a getter stays the
    // same through Init and later changes of value.
    std::unique_ptr<ZRIndexSelection> m_pDriveModel;
    std::unique_ptr<ZRUlongAttribute> m_pExternalShunt;
    std::unique_ptr<ZRLongAttribute> m_pUPhaseOffset;
    std::unique_ptr<ZRLongAttribute> m_pWPhaseOffset;
    std::unique_ptr<ZRUlongAttribute> m_pErrorFilterBandwidth;
    std::unique_ptr<ZRLongAttribute> m_pDcBusVoltageOffset;
    std::unique_ptr<ZRLongAttribute> m_pRegenOffset;
    std::unique_ptr<ZRLongAttribute> m_pAnalogOut1Offset;
    std::unique_ptr<ZRLongAttribute> m_pAnalogOut2Offset;
    std::unique_ptr<ZRLongAttribute> m_pAnalogOut1Scale;
    std::unique_ptr<ZRLongAttribute> m_pAnalogOut2Scale;
    std::unique_ptr<ZRLongAttribute> m_pDcBusAdc;
    std::unique_ptr<ZRStringAttribute> m_pFirmwareVersion;
    std::unique_ptr<FenwaCommand> m_pResetFaultHistory;
    std::unique_ptr<FenwaCommand> m_pMoveToMarker;
    std::unique_ptr<FenwaCommand> m_pRemoveCurrentOffset;
    std::unique_ptr<FenwaCommand> m_pServiceWrite;
};
