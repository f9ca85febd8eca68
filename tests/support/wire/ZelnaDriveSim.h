// Simulated Zelna drives on one line: each node holds the parameters, extended parameters and
// monitor values of ZelnaParameterTable (numbers and values in decimal, floats as hexadecimal bit
// patterns; parameter 702 is the product code, 100 at first) and answers the common drive commands
// of StxDriveSim ("Enabled" is character 4 of "STS"), and these as a Zelna drive does:
//   XETnnnn                             an extended parameter's text
//   XHPnnnn<value>                      ACK, or RS (out of range), US (unknown), GS (enabled)
//   XTR with data nnnn<value>           as XHP, then the polls "XTR" get "BSY" and then "TOK"
//   ETC with data 13 / 16               test run / drive reset, polled like STR
//   XCE<index>&2 / XCE0&0 / XCE0&1      start an index / start homing / stop homing: ACK; a start
//                                       sets "In Motion" (bit 0 of monitor 30) for the next
//                                       kMotionReads reads of it, a stop clears it
//   ETC with data 09 or 15, TAT 07/02   fault history cleared / service write / service tests,
//                                       polled like STR
// CAN and the other refusals come from CommandDriveSim's MisbehaveStatus.
// A drive in boot mode answers "VER" with "0.0" and takes nothing but "LIV", "TYP", the product
// code "SET702" and its boot loader's commands:
//   EFU                                 readies the loader, the lines received so far dropped
//   ETC with data 14                    after EFU: the loader takes raw lines from now on
//   :...  CR LF (unframed)              one line of the image, recorded as it came; the end record
//                                       ":00000001FF" completes the image and the drive restarts
//                                       into it (its version SetImageVersion's)
//   FU1 with data 00                    the loader stops taking lines
//   ETC with data 16                    restarts: into a completed image, else into boot mode
#pragma once

#include "tests/support/wire/StxDriveSim.h"

#include <map>
#include <string>
#include <vector>

namespace wiresim {

class ZelnaDriveSim : public StxDriveSim {
public:
    explicit ZelnaDriveSim(std::set<uint8_t> nodes = {1});
    ~ZelnaDriveSim() override;

    std::string ExtendedParameter(uint8_t node, int number) const;
    void SetExtendedParameter(uint8_t node, int number, const std::string& text);
    // Parameter 702, as the drive answers it ("100" for a drive this program serves).
    void SetProductCode(uint8_t node, const std::string& text);
    // The test runs ("ETC" 13) and resets ("ETC" 16) the node took.
    int TestRuns(uint8_t node) const;
    int Resets(uint8_t node) const;
    // The boot loader: a drive in boot mode has no usable firmware until a complete image is in.
    void SetBootMode(uint8_t node, bool boot);
    bool BootMode(uint8_t node) const;
    // The version a completed image runs as ("2.12" at first).
    void SetImageVersion(uint8_t node, const std::string& text);
    // The raw lines the loader took since it was last readied, CR LF included.
    std::vector<std::string> RawLines(uint8_t node) const;
    // The node refuses the boot command that starts with this text ("SET702", "EFU", "ETC14").
    void RefuseBootCommand(uint8_t node, const std::string& command);
    // The node takes this many more raw lines, then says nothing at all any more.
    void FallSilentAfterLines(uint8_t node, int lines);
    // The data of the "XCE" commands the node took, in order.
    std::vector<std::string> Motions(uint8_t node) const;
    static constexpr int kMotionReads = 5;

protected:
    struct Drive : StxDrive {
        Drive() {
            type = "ZN-400";
            version = "2.10";
        }
        std::map<int, std::string> extended;
        int testRuns = 0;
        int resets = 0;
        // The boot loader's state.
        bool boot = false;
        bool readied = false;
        bool receiving = false;
        bool imageComplete = false;
        int silentAfter = -1;
        std::string imageVersion = "2.12";
        std::vector<std::string> lines;
        std::vector<std::string> refused;
        std::vector<std::string> motions;
        // Reads of monitor 30 left before the motion is over.
        int motionReads = 0;
    };

    Drive& DriveOf(uint8_t node) override;
    const Drive& DriveOf(uint8_t node) const override;
    void Reset(StxDrive& drive) override;
    void ReportLine(StxDrive& drive, uint8_t node, int number) override;
    uint8_t Take(StxDrive& drive, const std::string& numberAndValue) override;
    std::optional<CommandAnswer> FamilyAnswer(StxDrive& drive, const std::string& command) override;
    const char* FamilyControlMode(long operationMode) const override;
    void Completed(StxDrive& drive, const std::string& command) override;
    void OnRawLine(const std::string& line) override;

private:
    // The boot loader's answer to a framed command.
    CommandAnswer Boot(Drive& drive, const std::string& command);
    // A write of XHP or XTR ("nnnn" and the value), as Take.
    uint8_t TakeExtended(Drive& drive, const std::string& numberAndValue) const;

    std::map<uint8_t, Drive> m_drives;
};

} // namespace wiresim
