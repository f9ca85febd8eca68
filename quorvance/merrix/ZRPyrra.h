#pragma once

#include "quorvance/merrix/programming/ZRFolder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MerrixAnaInBank;
class MerrixAnaOutBank;
class MerrixArchiveFolder;
class MerrixAxis;
class MerrixDrive;
class ZRAttribute;
class ZRCommand;
class ZRDeviceNetMerrix;
class ZRDigInBankMerrix;
class ZRDigOutBankMerrix;
class ZREncodersMerrix;
class ZRFaultsMerrix;
class ZRIndexSelection;
class ZRLongAttribute;
class ZRMonitor;
class ZRMotion;
class ZRMotorMerrix;
class ZRProgramsFolder;
class ZRResetPeaksMerrix;
class ZRScopeMerrix;
class ZRSequencerFrame;
class ZRServiceInfoMerrix;
class ZRVariablesList;

// One Merrix drive: the folder under which all of the drive's function objects hang, and the holder
// of the drive-level values (state, faults, versions, identification) and commands of drive class 16.
// On line its folders live at the root of the drive's file system.
class ZRPyrra : public ZRFolder {
public:
    static constexpr int kFrameCount = 4;

    ZRPyrra();
    ~ZRPyrra() override;

    // The base operation, then the drive commands follow the device's on-line state; on line an
    // empty name becomes "Drive" and "Drive Address" the node number.
    void Attach(ZRDevice* device, int32_t instance) override;
    void AttachDBChildren() override;
    // The children at their fixed instances, then the drive's directories where they are missing.
    void AttachOnLineChildren() override;
    // A whole drive child by child (a cancel of the progress stops between children); a source of
    // a child's kind goes to that child.
    void Copy(ZRObject* source, bool withChildren) override;
    void Create(ZRDevice* device) override;
    // The member child of that type (a sequencer frame type hands out the next frame, once each).
    ZRObject* GetChild(int32_t cls) override;
    // Empty on line and without a parent.
    std::string GetPath() override;
    void Init() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // Appends the drive's fault log, one line per logged fault.
    void GetFaultLog(std::string& log);
    // Makes the "Device Net" child when there is none; the new child or the one there.
    ZRDeviceNetMerrix* CreateDeviceNet();
    // Removes the "Device Net" child (the drive's node drops its node as the child leaves).
    void RemoveDeviceNet();
    // Whether the global variables hold the DeviceNet configuration array ("DNetConfigData" of 10).
    bool HasDeviceNetConfig();

    ZRMotion* GetMotion() const { return m_pMotion; }
    MerrixAxis* GetAxis() const { return m_pAxis; }
    ZRProgramsFolder* GetPrograms() const { return m_pPrograms; }
    ZREncodersMerrix* GetEncoders() const { return m_pEncoders; }
    ZRDigInBankMerrix* GetDigIns() const { return m_pDigIns; }
    ZRDigOutBankMerrix* GetDigOuts() const { return m_pDigOuts; }
    MerrixAnaInBank* GetAnaIns() const { return m_pAnaIns; }
    MerrixAnaOutBank* GetAnaOuts() const { return m_pAnaOuts; }
    MerrixArchiveFolder* GetArchive() const { return m_pArchive; }
    ZRFolder* GetFiles() const { return m_pFiles; }
    ZRProgramsFolder* GetDrivers() const { return m_pDrivers; }
    ZRVariablesList* GetGlobalVariables() const { return m_pVariables; }
    ZRMotorMerrix* GetMotor() const { return m_pMotor; }
    MerrixDrive* GetDriveSettings() const { return m_pDriveSettings; }
    ZRMonitor* GetMonitor() const { return m_pMonitor; }
    ZRScopeMerrix* GetScope() const { return m_pScope; }
    ZRFaultsMerrix* GetFaults() const { return m_pFaults; }
    ZRServiceInfoMerrix* GetServiceInfo() const { return m_pServiceInfo; }
    ZRSequencerFrame* GetFrame(int index) const;
    ZRResetPeaksMerrix* GetResetPeaks() const { return m_pResetPeaks.get(); }
    // Null until made.
    ZRDeviceNetMerrix* GetDeviceNet() const { return m_pDeviceNet; }

    ZRCommand* GetSavePowerUpValuesCommand() const;
    ZRCommand* GetClearFaultsCommand() const;
    ZRCommand* GetResetCommand() const;
    ZRCommand* GetFactoryResetCommand() const;
    ZRCommand* GetFaultLogCommand() const;
    // Any drive-level command by its service code, or null.
    ZRCommand* FindCommand(int32_t service) const;

    // The drive-level value of that name, or null.
    ZRAttribute* Find(const std::string& name) const;
    ZRIndexSelection* GetDriveType() const { return m_pDriveType; }
    ZRLongAttribute* GetDriveAddress() const { return m_pDriveAddress; }
    ZRLongAttribute* GetServiceInfoVersion() const { return m_pServiceInfoVersion; }

private:
    // The member child of that type, or null.
    ZRObject* MemberOf(int32_t type) const;
    void NameChildren();
    void NameFrame(ZRSequencerFrame* frame, int position);
    void EnableCommands();
    void ShowDriveType();
    void MakeDirectories();

    // Made by the constructor; the children list owns them once Init added them.
    std::vector<std::unique_ptr<ZRObject>> m_Made;
    ZRMotion* m_pMotion = nullptr;
    MerrixAxis* m_pAxis = nullptr;
    ZRProgramsFolder* m_pPrograms = nullptr;
    ZREncodersMerrix* m_pEncoders = nullptr;
    ZRDigInBankMerrix* m_pDigIns = nullptr;
    ZRDigOutBankMerrix* m_pDigOuts = nullptr;
    MerrixAnaInBank* m_pAnaIns = nullptr;
    MerrixAnaOutBank* m_pAnaOuts = nullptr;
    MerrixArchiveFolder* m_pArchive = nullptr;
    ZRFolder* m_pFiles = nullptr;
    ZRProgramsFolder* m_pDrivers = nullptr;
    ZRVariablesList* m_pVariables = nullptr;
    ZRMotorMerrix* m_pMotor = nullptr;
    MerrixDrive* m_pDriveSettings = nullptr;
    ZRMonitor* m_pMonitor = nullptr;
    ZRScopeMerrix* m_pScope = nullptr;
    ZRFaultsMerrix* m_pFaults = nullptr;
    ZRServiceInfoMerrix* m_pServiceInfo = nullptr;
    std::array<ZRSequencerFrame*, kFrameCount> m_Frames{};
    ZRDeviceNetMerrix* m_pDeviceNet = nullptr;
    std::unique_ptr<ZRResetPeaksMerrix> m_pResetPeaks;
    // The next frame GetChild hands out.
    int m_NextFrame = 0;

    std::vector<std::unique_ptr<ZRAttribute>> m_Attributes;
    std::vector<std::unique_ptr<ZRCommand>> m_Commands;
    ZRIndexSelection* m_pDriveType = nullptr;
    ZRLongAttribute* m_pDriveAddress = nullptr;
    ZRLongAttribute* m_pServiceInfoVersion = nullptr;
    bool m_bObservingServiceInfo = false;
};
