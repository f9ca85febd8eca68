#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

class ZelnaCommand;

// A Zelna drive block: the drive's factory data (model, product code, calibration), the firmware
// and CPLD versions, and the service commands of manufacturing.
class ZelnaServiceInfo : public ZelnaTableBlock {
public:
    ZelnaServiceInfo();
    ~ZelnaServiceInfo() override;

    // Takes nothing: factory data belong to the drive they were measured on.
    void Copy(ZRObject* source, bool withChildren) override;
    ZRAttribute* GetFirmwareVersion() const;
    ZRAttribute* GetDriveModel() const;
    ZRAttribute* GetProductCode() const;

    ZelnaCommand& GetResetFaultHistoryCommand() { return *m_pResetFaultHistory; }
    ZelnaCommand& GetRemoveCurrentOffsetCommand() { return *m_pRemoveCurrentOffset; }
    // Opens the drive's factory data to writes; "Apply Changes" runs it first.
    ZelnaCommand& GetServiceWriteCommand() { return *m_pServiceWrite; }
    ZelnaCommand& GetServiceTestCommand() { return *m_pServiceTest; }

private:
    std::unique_ptr<ZelnaCommand> m_pResetFaultHistory;
    std::unique_ptr<ZelnaCommand> m_pRemoveCurrentOffset;
    std::unique_ptr<ZelnaCommand> m_pServiceWrite;
    std::unique_ptr<ZelnaCommand> m_pServiceTest;
};
