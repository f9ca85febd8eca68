// Simulated Fenwa drives on one line: each node holds the parameters and monitor values of
// FenwaParameterTable (numbers and values in hexadecimal) and answers the common drive commands of
// StxDriveSim, and these as a Fenwa drive does:
//   TAT / TMN with two digits           the analog input's offset services, polled like STR
//   ETC with data 09 or 0F              fault history cleared / service write, polled like STR
//   TAT with data 01                    autotuning, polled like STR; the run ends with new gains
//   HWR                                 restart
// The firmware download of the boot loader (a drive in boot mode answers "VER" with "0.0" and
// takes nothing but these, "LIV", "TYP" and "HWR"):
//   TMN with data 09                    upgrade mode on, the image received so far dropped; polled
//   FU3aaaaaLLdd..                       one record: five address digits, count, data; ACK or RS
//   FU201                               verify what was received: ACK, or RS when refused
//   TMN with data 0B                    the verified image goes into the flash; polled
//   FU100                               upgrade mode off
//   HWR                                 restarts: with a new image flashed, out of boot mode and
//                                       running it (its version SetImageVersion's)
#pragma once

#include "tests/support/wire/StxDriveSim.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace wiresim {

class FenwaDriveSim : public StxDriveSim {
public:
    explicit FenwaDriveSim(std::set<uint8_t> nodes = {1});
    ~FenwaDriveSim() override;

    // How many polls of an autotune run answer "BSY" before "TOK" (3 at first).
    void SetAutotunePolls(int count);
    // Autotune runs the node completed.
    int Autotunes(uint8_t node) const;
    // The gains an autotune run leaves: "P", "Integrator Time", "Kp".
    static constexpr int kTunedP = 80, kTunedIntegratorTime = 20, kTunedKp = 30;
    // The boot loader: a drive in boot mode has no usable firmware until a download restarts it.
    void SetBootMode(uint8_t node, bool boot);
    bool BootMode(uint8_t node) const;
    bool UpgradeMode(uint8_t node) const;
    // The version a flashed image runs as after the restart ("1.12" at first).
    void SetImageVersion(uint8_t node, const std::string& text);
    // The bytes in the drive's flash by address (empty until a download completes).
    std::map<uint32_t, uint8_t> Flash(uint8_t node) const;
    // Records the node took since upgrade mode was last entered.
    int Records(uint8_t node) const;
    // The node refuses every download command that starts with this text ("FU2", "FU3", "TMN09").
    void RefuseBootCommand(uint8_t node, const std::string& command);
    // The node answers this many more records, then says nothing at all any more.
    void FallSilentAfterRecords(uint8_t node, int records);

protected:
    struct Drive : StxDrive {
        Drive() {
            type = "FW-400";
            version = "1.12";
        }
        int autotunes = 0;
        // The pending "TAT" is an autotune run, not an offset service.
        bool autotuning = false;
        // The boot loader's state.
        bool boot = false;
        bool upgrading = false;
        bool verified = false;
        bool flashed = false;
        int silentAfter = -1;
        int records = 0;
        std::string imageVersion = "1.12";
        std::map<uint32_t, uint8_t> received;
        std::map<uint32_t, uint8_t> flash;
        std::vector<std::string> refused;
    };

    Drive& DriveOf(uint8_t node) override;
    const Drive& DriveOf(uint8_t node) const override;
    void Reset(StxDrive& drive) override;
    void FactoryValues(StxDrive& drive) override;
    void ReportLine(StxDrive& drive, uint8_t node, int number) override;
    uint8_t Take(StxDrive& drive, const std::string& numberAndValue) override;
    std::optional<CommandAnswer> FamilyAnswer(StxDrive& drive, const std::string& command) override;
    const char* FamilyControlMode(long operationMode) const override;
    void Completed(StxDrive& drive, const std::string& command) override;

private:
    Drive& DriveAt(uint8_t node) { return DriveOf(node); }
    const Drive& DriveAt(uint8_t node) const { return DriveOf(node); }
    // The download commands; nothing when the command is none of them.
    std::optional<CommandAnswer> Boot(Drive& drive, const std::string& command);

    std::map<uint8_t, Drive> m_drives;
    int m_autotunePolls = 3;
};

} // namespace wiresim
