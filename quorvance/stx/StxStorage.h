#pragma once

#include "quorvance/online/ZROnLineStorage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

class CommandLink;

// The storage of one drive that speaks an STX/ETX command protocol (Fenwa, Zelna): every value is
// one ASCII drive command. An attribute id is the command class in the high 16 bits and the
// parameter number in the low 16; class and instance of a call are ignored, the drive is addressed
// by its node alone. A family storage gives its command texts, number texts, reply parsing and the
// exchange with its protocol object (which maps the drive's refusals).
//
// Drive refusals are thrown as ZRError, and so is a reply the link could not read ("An improperly
// formatted message..."): that is no lost drive. A lost link is asked about once per call (Retry
// probes the node and repeats the exchange once); when it stays lost the storage is broken for
// good, tells its observers (reason 0) and answers false to everything from then on. A probe
// answered by something that is no answer to it leaves the storage as it was and raises the
// malformed reply. An exchange that waited while another call of the same thread asked about the
// drive (a pick in a drop-down list can get through while the line is busy) lost its answer to the
// same loss: it is not asked about again, but repeated once when the user's Retry brought the
// drive back, and ends quietly when the loss was reported.
//
// Two threads may use it: the user-interface thread and a jog thread. Each try of an exchange
// holds the line's lock (SerialComm::Lock), which every protocol on the port takes, so it also
// keeps the family's protocol object and its buffers to one thread. No question or message is
// ever shown while the line is held, so a thread waiting for the other never waits on a message
// box; a jog thread runs quiet (QuietThread) and shows none.
class StxStorage : public ZROnLineStorage {
public:
    // The ways one exchange is made; Raw (unframed text, no reply) only where the family has it.
    // Stop is an Ack exchange of a command that stops motion: it goes to the line at once, before
    // the answers still owed to earlier requests are read, and every family has it. Hold is an Ack
    // exchange of a command the drive may hear twice (a hold to a drive that holds, a stop it was
    // told at once): it waits its turn on the line, and is written again where a stop crossed it or
    // its answer was lost, never left unconfirmed; every family has it too.
    enum SendMode { Ack = 0, UntilTok = 1, Response = 2, Raw = 3, Stop = 4, Hold = 5 };

    // While one lives on a thread, that thread's calls ask nothing, show nothing and leave the
    // progress model alone: a lost link only answers false and leaves its code here, for the
    // user-interface thread to report with ReportLoss. A malformed reply is no lost link: it is
    // raised as the drive's refusals are.
    class QuietThread {
    public:
        QuietThread();
        ~QuietThread();
        QuietThread(const QuietThread&) = delete;
        QuietThread& operator=(const QuietThread&) = delete;
        // The link failure of the thread's last call, else 0.
        int GetLostCode() const;
    };

    // A start of motion: the command that stops it, marked owed (MayMove) with the line held as the
    // start goes out, so a box or a loss stops the drive. When the start gets no answer, its stop is
    // written at once, without waiting for an answer the line may not give, before anyone is asked
    // or told: a drive that took the start does not run on while the question waits. A start that
    // runs until its exchange ends (a test run, UntilTok) is over with it.
    // A hold-to-run start (a jog) also names the lost-link questions asked before its press
    // (GetQuestionCount): a question ends the hold (a box lets go of it), so the start goes out only
    // while none was asked since, and never again after one: a Retry does not repeat it. Without
    // them (a click that starts motion), Retry repeats the start as any exchange.
    struct HoldStart {
        std::string stop;
        std::optional<unsigned> asked;
        // The hold ended another way (a box stopped it at once): the start goes out no more. Asked
        // with the line held, so a start never follows the stop written then.
        std::function<bool()> over;
    };

    ~StxStorage() override;

    // One exchange with the drive; false when the link is lost (or was lost before).
    bool SendCommand(const std::string& command, const std::string& data, std::string& reply, int mode);
    // A drive command: with UntilTok command and data go out as they are and the suffix is dropped;
    // with the other modes the suffix goes after the command text and the data is not sent. A hold
    // start answers false, sending nothing, once a question was asked since its press.
    bool ExecuteCommand(const std::string& command, const std::string& data, const std::string& suffix,
                        std::string* reply, int mode, const HoldStart* hold = nullptr);
    // The user's one chance when the drive stopped answering; true when the drive is back.
    // code may change to the failure of the probe.
    bool AskRetry(int& code);
    void ReportCommError(int code);
    // The user-interface thread's report of a loss a quiet thread met: the Retry question, then the
    // loss as usual; nothing when the loss was reported already.
    void ReportLoss(int code);
    // How many lost-link questions were asked so far; any thread may read it.
    unsigned GetQuestionCount() const { return m_Questions.load(); }
    // Writes a hold's stop at once, from any thread, between the frames of the exchange in progress
    // (SerialComm::WriteAtOnce), and waits for no answer: no tries, no lost link, no question. Also
    // to a drive taken for lost, which may still hear it. False when the port could not take it.
    // taken: whether a stop the drive took since the last start goes again (a disable).
    bool WriteStop(const std::string& stop, Taken taken);
    // Whether this drive's stop exchange made now would wait for the line (SerialComm::WouldWait):
    // only then is its frame written at once ahead of it, so a calm line carries it once.
    bool StopWouldWait() const;
    SerialComm* LinePort() const override;

    bool Create(int32_t cls, int32_t& instance) override;
    bool Delete(int32_t cls, int32_t instance) override;
    bool GetFreeSpace(int32_t& bytes) override;
    bool GetInstanceList(int32_t cls, Ids& instances) override;
    // major * 256 + minor of the "VER" reply; never throws.
    bool GetVersion(int32_t cls, int32_t instance, uint32_t& version) override;
    bool InvokeService(int32_t cls, int32_t instance, int32_t service, const Bytes& data,
                       std::optional<Bytes>& reply) override;
    bool ReadBool(int32_t cls, int32_t instance, int32_t attribute, bool& value) override;
    bool ReadFloat(int32_t cls, int32_t instance, int32_t attribute, float& value) override;
    bool ReadLong(int32_t cls, int32_t instance, int32_t attribute, int32_t& value, int size) override;
    bool ReadString(int32_t cls, int32_t instance, int32_t attribute, std::string& value) override;
    bool ReadUlong(int32_t cls, int32_t instance, int32_t attribute, uint32_t& value, int size) override;
    bool WriteBool(int32_t cls, int32_t instance, int32_t attribute, bool value) override;
    bool WriteFloat(int32_t cls, int32_t instance, int32_t attribute, float value) override;
    bool WriteLong(int32_t cls, int32_t instance, int32_t attribute, int32_t value, int size) override;
    bool WriteString(int32_t cls, int32_t instance, int32_t attribute, const std::string& value) override;
    bool WriteUlong(int32_t cls, int32_t instance, int32_t attribute, uint32_t value, int size) override;

    static uint16_t ClassOf(int32_t attribute) {
        return static_cast<uint16_t>(static_cast<uint32_t>(attribute) >> 16);
    }
    static unsigned NumberOf(int32_t attribute) { return static_cast<uint32_t>(attribute) & 0xFFFF; }

protected:
    void WriteFrameAtOnce(const std::string& frame, std::function<void(bool)> answered) override;

    // What a read asks for: a number (long or unsigned), the bits of a float, or the reply text.
    enum class ReadKind { Number, Float, Text };
    // A write's exchange.
    struct WriteCommand {
        std::string command;
        std::string data;
        int mode = Ack;
    };

    StxStorage(CommandLink* link, uint8_t node);

    // One try of the exchange with the family's protocol object; drive refusals are thrown as
    // ZRError, link failures as ZRCommError.
    virtual void Exchange(const std::string& command, const std::string& data, std::string& reply,
                          int mode) = 0;
    // The exchange of the three modes both protocols have. The protocol's refusal comes back in
    // error, a drive that has no value yet (a poll's BSY) among them; a reply is the drive's value
    // whatever its letters.
    template <class Comm>
    static void SendWith(Comm& comm, short node, const std::string& command, const std::string& data,
                         std::string& reply, int mode, typename Comm::CommandError& error) {
        switch (mode) {
        case Ack:
            comm.SendAndGetAck(node, command, error);
            break;
        case Stop:
            comm.SendStopAndGetAck(node, command, error);
            break;
        case Hold:
            comm.SendHoldAndGetAck(node, command, error);
            break;
        case UntilTok:
            comm.SendUntilTOK(node, command, data, error);
            break;
        case Response:
            comm.SendAndGetResponse(node, command, reply, error);
            break;
        default:
            break;
        }
    }
    // The highest send mode the family has; a higher one makes no exchange.
    virtual int LastMode() const = 0;
    // The read command of the attribute for the kind asked; raises "Command not supported by drive"
    // where the class has none.
    virtual std::string ReadCommand(int32_t attribute, ReadKind kind) const = 0;
    // The write exchange of the attribute with the value text; raises where the class has none.
    virtual WriteCommand MakeWrite(int32_t attribute, const std::string& value) const = 0;
    virtual int32_t ParseLong(const std::string& reply) const = 0;
    virtual uint32_t ParseUlong(const std::string& reply) const = 0;
    // The value texts of a write; range and size refusals raise before anything is sent.
    virtual std::string LongText(int32_t value, int size) const = 0;
    virtual std::string UlongText(uint32_t value, int size) const = 0;
    virtual std::string FloatText(float value) const = 0;

    // Hexadecimal digits and nothing else, at most 32 bits; "Drive returned bad data" otherwise.
    static uint32_t ParseHex(const std::string& reply);
    // A decimal number (optional sign) and nothing else, within [low, high]; "Drive returned bad
    // data" otherwise.
    static int64_t ParseDecimal(const std::string& reply, int64_t low, int64_t high);
    [[noreturn]] static void NoCommand();
    [[noreturn]] static void Fail(int32_t code, const char* message);

private:
    // The line's lock, or none without a port (the exchange then fails before any byte).
    std::unique_lock<std::recursive_mutex> HoldLine() const;
    bool Read(int32_t attribute, ReadKind kind, std::string& reply);
    bool Write(int32_t attribute, const std::string& value);
    // The exchange with one Retry, the line held for each try only.
    bool Send(const std::string& command, const std::string& data, std::string& reply, int mode,
              const HoldStart* hold = nullptr);

    CommandLink* m_pLink;
    // Lost-link questions asked so far: an exchange sees whether one was asked while it waited.
    std::atomic<unsigned> m_Questions{0};
};
