// What simulated Fenwa and Zelna drives share: each node holds parameters and monitor values, a
// status text, a version and a type, and answers the common drive commands as a drive does:
//   SETnnn / MDMnn / STS / TYP / VER     text replies (or "BSY" while the drive has no value yet)
//   CHPnnn<value>                       ACK, or RS (out of range), US (unknown), GS (enabled)
//   STR with data nnn<value>            as CHP, then the polls "STR" get "BSY" and then "TOK"
//   ETC with data 12 (in the family's   factory settings (GS while enabled), polled like STR
//   notation)
//   SVRON / SVROF / JOG0|+|- / LIV       ACK
//   ETC with data 10 (in the family's   absolute encoder reset, polled like STR
//   notation)
//   SEDaaaabbbb                         byte bbbb into the encoder's 80-byte memory at aaaa (both
//                                       hexadecimal); ACK, or RS for an address or byte out of range
//   RST / EHY* / DIEnnnn                 fault clear, fault history, fault capture
//   MOT<17 or 21 characters> / ESC     arm / stop the scope (ACK); the poll "MOT" answers "BSY"
//                                       until the capture is in, then "RDY"; "MOTnn" (hexadecimal)
//                                       answers block nn: 20 "&"-separated "%04X" samples, A and B
//                                       alternating (one series when both channels share a signal);
//                                       channel A is a sine of amplitude 1000, channel B a ramp, and
//                                       a channel on the family's input/output word a binary counter
//                                       that steps every 8 samples
// Numbers are in the family's notation (Fenwa hexadecimal, Zelna decimal). A family answers its own
// commands first (FamilyAnswer); any command nobody knows is refused with US, unless the test made
// it a long command.
#pragma once

#include "tests/support/wire/CommandDriveSim.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wiresim {

class StxDriveSim : public CommandDriveSim {
public:
    ~StxDriveSim() override;

    // The text a parameter (or monitor value) answers.
    std::string Parameter(uint8_t node, int number) const;
    void SetParameter(uint8_t node, int number, const std::string& text);
    std::string Monitor(uint8_t node, int number) const;
    void SetMonitor(uint8_t node, int number, const std::string& text);
    // The "STS" text: control mode of the operation mode, speed window, up to speed, enabled,
    // overtravels, fault code, soft enable.
    std::string Status(uint8_t node) const;
    bool Enabled(uint8_t node) const;
    void SetEnabled(uint8_t node, bool enabled);
    // The three-character code of characters 7 to 9 of the status ("RDY" for none).
    void SetFault(uint8_t node, const std::string& code);
    void SetVersion(uint8_t node, const std::string& text);
    void SetType(uint8_t node, const std::string& text);
    // The next reads of the node answer "BSY".
    void SetBusyReads(uint8_t node, int count);
    // How many polls of a stored write or reset answer "BSY" before "TOK" (1 at first).
    void SetBusyPolls(int count);
    // The last jog argument the node took ("0", "+", "-"; empty before the first).
    std::string Jog(uint8_t node) const;
    int JogCount(uint8_t node) const;
    // Stored writes ("STR") the node completed.
    int Stores(uint8_t node) const;
    // The motor encoder's memory as "SED" wrote it (zeros at first).
    using EncoderMemory = std::array<uint8_t, 80>;
    EncoderMemory Encoder(uint8_t node) const;
    // Absolute encoder resets the node took.
    int EncoderResets(uint8_t node) const;
    void FactoryReset(uint8_t node);
    // The "EHY*" reply: fault numbers, most recent first, joined by "&".
    void SetFaultHistory(uint8_t node, const std::string& text);
    // The "DIE000n" reply of capture channel 1 to 4: samples joined by "&".
    void SetCapture(uint8_t node, int channel, const std::string& text);
    // The capture every drive starts with: "&"-separated samples of channel 1 to 4 around a fault.
    static constexpr int kCaptureChannels = 4;
    static std::string FaultCapture(int channel);
    // The offset and service commands ("TAT03", "TMN02", "ETC0F" ...) the node took, in order.
    std::vector<std::string> Services(uint8_t node) const;
    // Fault clears ("RST") the node took; each one sets the status back to "RDY".
    int FaultClears(uint8_t node) const;
    // How many polls of an armed scope answer "BSY" before "RDY" (2 at first).
    void SetScopePolls(int count);
    // The scope arguments the node took, in order, and the "ESC" it took.
    std::vector<std::string> ScopeArms(uint8_t node) const;
    int ScopeStops(uint8_t node) const;
    static constexpr int kScopeSamplesPerBlock = 20;
    // The node says nothing at all while silent.
    void SetSilent(uint8_t node, bool silent);
    // Every node goes silent until the cable is back. Either takes effect after what was written
    // before it was taken, however late the simulator runs.
    void PullCable();
    void PlugCable();

protected:
    struct StxDrive {
        virtual ~StxDrive() = default;
        std::map<int, std::string> parameters;
        std::map<int, std::string> monitors;
        std::string fault = "RDY";
        std::string type;
        std::string version;
        std::string jog;
        int jogs = 0;
        int busyReads = 0;
        int stores = 0;
        EncoderMemory encoder{};
        int encoderResets = 0;
        bool enabled = false;
        bool silent = false;
        std::string faultHistory;
        std::map<int, std::string> captures;
        int faultClears = 0;
        std::vector<std::string> services;
        std::vector<std::string> scopeArms;
        int scopeStops = 0;
        bool scopeArmed = false;
        int scopeBusy = 0;
        // Parameters written or set by hand since the last reset: the drive reports them as stored.
        std::set<int> kept;
        // A stored write or reset the drive is working on; its polls count down.
        std::string pending;
        int pendingBusy = 0;
    };

    StxDriveSim(Family family, std::set<uint8_t> nodes, int numberBase);

    // The node's drive; callers hold m_mutex. The const form gives an empty drive for a node the
    // line does not have.
    virtual StxDrive& DriveOf(uint8_t node) = 0;
    virtual const StxDrive& DriveOf(uint8_t node) const = 0;
    // Power-up values.
    virtual void Reset(StxDrive& drive) = 0;
    // After Reset on a factory reset: where a new drive of the model differs from the power-up values.
    virtual void FactoryValues(StxDrive&) {}
    // A write of CHP or STR ("nnn" and the value): nothing when taken, else the refusal's status byte.
    virtual uint8_t Take(StxDrive& drive, const std::string& numberAndValue) = 0;
    // The family's own commands, asked before the common ones; nothing leaves the command to them.
    virtual std::optional<CommandAnswer> FamilyAnswer(StxDrive& drive, const std::string& command) = 0;
    // The status's control-mode code of an operation mode only the family has, else null.
    virtual const char* FamilyControlMode(long operationMode) const = 0;
    // A long command's last poll, before "TOK".
    virtual void Completed(StxDrive&, const std::string&) {}
    // Before a read of a parameter nobody wrote since the last reset: the family puts the line
    // settings the drive is talked to with (its address, baud rate, frame format) where its table
    // keeps them.
    virtual void ReportLine(StxDrive&, uint8_t /*node*/, int /*number*/) {}

    CommandAnswer Answer(const CommandRequest& request) override;
    // The value of digits in the family's notation, or -1 when there are none or one is no digit.
    long NumberValue(const std::string& text) const;
    std::string StatusOf(const StxDrive& drive) const;
    // The status's control-mode code of an operation mode ("??" for none).
    const char* ControlMode(long operationMode) const;
    // The command is taken; its polls answer "BSY" busy times, then "TOK".
    void StartLong(StxDrive& drive, const std::string& head, int busy) const;
    int BusyPolls() const { return m_busyPolls; }
    static CommandAnswer Reply(const std::string& command, const std::string& value);
    // Sets up the drives of the nodes; the family's constructor calls it once its tables are there.
    void ResetAll(const std::set<uint8_t>& nodes);
    // The scope signal that samples the input/output word; none (-1) at first.
    void SetDigitalIoSignal(int signal) { m_digitalIoSignal = signal; }

private:
    // Power-up values, nothing kept.
    void ResetDrive(StxDrive& drive);
    CommandAnswer Poll(StxDrive& drive, const std::string& command);
    CommandAnswer Scope(StxDrive& drive, const std::string& rest);

    int m_numberBase;
    int m_busyPolls = 1;
    int m_scopePolls = 2;
    int m_digitalIoSignal = -1;
    std::atomic<bool> m_pulled{false};
};

} // namespace wiresim
