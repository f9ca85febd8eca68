#pragma once

class StxCommand;

// What a StxDevice asks of the drive object it serves: the drive object implements it and hands
// itself to its device when it is attached on line.
class StxDeviceDrive {
public:
    virtual ~StxDeviceDrive() = default;

    // The drive's "SVRON" and "SVROF" commands.
    virtual StxCommand& GetServoOnCommand() = 0;
    virtual StxCommand& GetServoOffCommand() = 0;
    // Makes the drive keep its parameters over power-up (on line only).
    virtual void SaveParameters() = 0;
    // Refreshes the drive's "Statuses" text and answers the flag by which the family tells an
    // enabled drive ("Soft Enabled" on Fenwa, "Enabled" on Zelna).
    virtual bool RefreshEnabled() = 0;

protected:
    StxDeviceDrive() = default;
    StxDeviceDrive(const StxDeviceDrive&) = default;
    StxDeviceDrive& operator=(const StxDeviceDrive&) = default;
};
