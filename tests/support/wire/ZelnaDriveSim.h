// Simulated Zelna drives on one line: each node holds the parameters, extended parameters and
// monitor values of ZelnaParameterTable (numbers and values in decimal, floats as hexadecimal bit
// patterns; parameter 702 is the product code, 100 at first) and answers the common drive commands
// of StxDriveSim ("Enabled" is character 4 of "STS"), and these as a Zelna drive does:
//   XETnnnn                             an extended parameter's text
//   XHPnnnn<value>                      ACK, or RS (out of range), US (unknown), GS (enabled)
//   XTR with data nnnn<value>           as XHP, then the polls "XTR" get "BSY" and then "TOK"
//   ETC with data 13 / 16               test run / drive reset, polled like STR
//   ETC with data 09 or 15, TAT 07/02   fault history cleared / service write / service tests,
//                                       polled like STR
// CAN and the other refusals come from CommandDriveSim's MisbehaveStatus.
#pragma once

#include "tests/support/wire/StxDriveSim.h"

#include <map>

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

protected:
    struct Drive : StxDrive {
        Drive() {
            type = "ZN-400";
            version = "2.10";
        }
        std::map<int, std::string> extended;
        int testRuns = 0;
        int resets = 0;
    };

    Drive& DriveOf(uint8_t node) override;
    const Drive& DriveOf(uint8_t node) const override;
    void Reset(StxDrive& drive) override;
    uint8_t Take(StxDrive& drive, const std::string& numberAndValue) override;
    std::optional<CommandAnswer> FamilyAnswer(StxDrive& drive, const std::string& command) override;
    const char* FamilyControlMode(long operationMode) const override;
    void Completed(StxDrive& drive, const std::string& command) override;

private:
    // A write of XHP or XTR ("nnnn" and the value), as Take.
    uint8_t TakeExtended(Drive& drive, const std::string& numberAndValue) const;

    std::map<uint8_t, Drive> m_drives;
};

} // namespace wiresim
