// Simulated Merrix drives on the Halvo link: each node answers Querin command packets (command
// 0x0F, function 0x95) whose data is one object-service request [class, service, instance, data...]
// with [status, result...]: status 0x00 and the result, or 0xFF and a 32-bit drive error code.
//
// Objects: every class has its fixed instances (16 digital inputs, 8 outputs, two encoders, analog
// inputs 6 and 7, four sequencer frames and scope channels, one of each other block; programs and
// arrays only when created). Attributes are kept per (class, instance, attribute) as the bytes last
// set; one never set reads as four zero bytes; attribute 1 (the object's version) reads kVersion
// and refuses writes. Generic services: create (the proposed instance when free, else the lowest
// free one), delete, get, set, first/next instance, exists.
// Class services: "Control" (16) acknowledges every command; 136 reads fault-log entry data[0] (8
// bytes: time, fault number) or refuses "Invalid Index" past the log. "Axis" (15) 128 / 129 enable /
// disable (attribute 128 follows). Any other class service is acknowledged with no data unless a
// test gave it a handler. Every class service is recorded.
// File system ("Filesystem" 6, "File" 5, instance 0): directories, files, find handles and file
// handles; reads give at most 230 bytes; free space is the capacity less the files' bytes.
// Programs (class 8): run (128) starts an idle program, which reads "starting" for the drive's start
// reads, then runs, or ends at once (idle) with the drive's start fault; stop (129) has a starting or
// running program read "stopping" for kStopReads reads before it is idle; kill (130) ends it at once.
// A service the state does not allow is refused "Invalid State"; state and fault refuse writes.
// Free space and file writes count against the drive's capacity (kCapacity unless set).
// Firmware: the drive class (16) instance 1 is also the flash. A drive runs its main firmware
// (attribute 128 reads 1, attribute 129 the firmware version, kFirmware unless set) or, in boot mode,
// only its boot code, which answers the drive class alone: 128 reads the flash status (0 ready, 2
// busy for a few reads after an erase, 4 after a failed erase), attribute 1 the boot code's version
// and 130 the sum of the words held (the checksum word at 0x1FFFF left out). Commands [16, 131, 1]
// (upgrade mode: the main firmware's flash answers as the boot code's) and [16, 130, 1] (restart)
// get no reply. Erase (132, or 144 from boot version 8 on) clears a block; write (133 / 145)
// programs words into erased blocks only (a test's handler of either service answers instead). A restart
// after a download runs the new image when its checksum word is the complement of the sum and it holds its
// version in its word at 0x2000; otherwise the drive restarts in boot mode.
#pragma once

#include "tests/support/wire/HalvoSlaveSim.h"
#include "tests/support/wire/MerrixSimPlay.h"
#include "tests/support/wire/SimPlays.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace wiresim {

class MerrixDriveSim : public HalvoSlaveSim {
public:
    // High enough for every object of the program.
    static constexpr uint32_t kVersion = 100;
    static constexpr uint32_t kCapacity = 1048576;
    static constexpr size_t kChunk = 230;
    // Drive error codes the simulator answers with.
    enum Error : int32_t {
        kInvalidClass = 1,
        kInvalidInstance = 2,
        kInvalidService = 3,
        kInvalidAttribute = 4,
        kInvalidState = 5,
        kInvalidAccess = 9,
        kInvalidArgument = 10,
        kAlreadyExists = 12,
        kDoesNotExist = 13,
        kFileSystemError = 20,
        kInvalidHandle = 21,
        kFlashFailure = 40,
        kInvalidIndex = 47,
    };
    // The main firmware's version as the drive reports it: minor in byte 1, major in byte 2.
    static constexpr uint32_t kFirmware = 0x00010A00;
    static constexpr uint8_t kBootVersion = 8;
    // Where an image carries its firmware version, and its checksum word.
    static constexpr uint32_t kVersionWord = 0x2000;
    static constexpr uint32_t kChecksumWord = 0x1FFFF;
    static constexpr int kBusyReads = 2;

    // A class service of a test's own: answers the result bytes, or an error code to refuse.
    struct ServiceResult {
        Bytes result;
        int32_t error = 0; // nonzero: a failure reply with this code
    };
    using ServiceHandler = std::function<ServiceResult(uint8_t node, uint8_t instance, const Bytes& data)>;

    explicit MerrixDriveSim(std::set<uint8_t> nodes = {1});
    ~MerrixDriveSim() override;

    // The object store.
    Bytes Attribute(uint8_t node, uint8_t cls, uint8_t instance, uint8_t attribute) const;
    void SetAttribute(uint8_t node, uint8_t cls, uint8_t instance, uint8_t attribute, Bytes value);
    uint32_t Long(uint8_t node, uint8_t cls, uint8_t instance, uint8_t attribute) const;
    void SetLong(uint8_t node, uint8_t cls, uint8_t instance, uint8_t attribute, uint32_t value);
    void SetText(uint8_t node, uint8_t cls, uint8_t instance, uint8_t attribute, const std::string& text);
    std::set<uint8_t> Instances(uint8_t node, uint8_t cls) const;
    // Makes an object as the create service does; its instance.
    uint8_t AddInstance(uint8_t node, uint8_t cls);

    void SetService(uint8_t cls, uint8_t service, ServiceHandler handler);
    // Class services taken, as [class, service, instance, data...], in order.
    std::vector<Bytes> Services(uint8_t node) const;
    // Fault-log entries: (time in seconds, fault number), entry 0 first; the rest of the drive's 32
    // entries hold fault 0.
    void SetFaultLog(uint8_t node, std::vector<std::pair<int32_t, uint32_t>> entries);

    // The file system, paths without a leading "/".
    bool HasDirectory(uint8_t node, const std::string& path) const;
    std::optional<Bytes> File(uint8_t node, const std::string& path) const;
    void PutFile(uint8_t node, const std::string& path, Bytes contents);
    void AddDirectory(uint8_t node, const std::string& path);
    // Every directory (size -1) and file, by path.
    std::map<std::string, long> Entries(uint8_t node) const;
    // File and find handles open now.
    int OpenHandles(uint8_t node) const;

    // Firmware. A drive in boot mode answers only its boot code. The drive as it powers up.
    void SetBootMode(uint8_t node, bool boot);
    bool IsBootMode(uint8_t node) const;
    bool InUpgradeMode(uint8_t node) const;
    void SetBootVersion(uint8_t node, uint8_t version);
    // What the main firmware reports as its version (attribute 129).
    void SetFirmware(uint8_t node, uint32_t version);
    // The words the flash holds, by address.
    std::map<uint32_t, uint32_t> FlashWords(uint8_t node) const;
    // Erase and write requests taken; restarts.
    std::vector<uint8_t> Erases(uint8_t node) const;
    int Writes(uint8_t node) const;
    int Restarts(uint8_t node) const;
    // The next erase leaves the flash failed (status 4).
    void FailNextErase(uint8_t node);
    // Status reads that answer busy after each erase; -1: busy for good.
    void SetEraseBusy(uint8_t node, int reads);
    // After each restart this many answers on the line come garbled, as a drive that boots may
    // disturb it.
    void SetRestartNoise(uint8_t node, int answers);
    // Pulls the cable when a flash write comes after this many more.
    void PullCableAfterWrites(int writes);

    // Programs.
    enum ProgramState : int32_t { kIdle = 0, kStarting = 1, kRunning = 2, kStopping = 3 };
    static constexpr int kStopReads = 2;
    // State reads that answer "starting" after a run; -1: starting for good.
    void SetStartReads(uint8_t node, int reads);
    // The fault a started program ends with at once; 0: it runs.
    void SetStartFault(uint8_t node, int32_t fault);
    int32_t ProgramStateOf(uint8_t node, uint8_t instance) const;
    int32_t ProgramFault(uint8_t node, uint8_t instance) const;
    // A program's state as if it had got there (stopping reads kStopReads times).
    void SetProgramState(uint8_t node, uint8_t instance, int32_t state);
    // The file system's capacity in bytes: a test makes free space run out.
    void SetCapacity(uint8_t node, uint32_t bytes);

    // Object-service requests taken by any node, in order (the Querin header stripped).
    std::vector<Bytes> Requests() const;
    void ClearRequests();

    // Fault injection, each for the next `times` requests (a request so answered has no effect).
    void Fail(int32_t code, int times = 1);           // a failure reply with this drive error code
    void BadStatus(uint8_t status, int times = 1);    // a reply whose status is neither 0x00 nor 0xFF
    void ShortReply(int times = 1);                   // a success reply with its status byte alone
    void RawReply(const Bytes& reply, int times = 1); // this object-service reply as it is
    // The next requests are served soundly: queued before a fault, it strikes a later request.
    void Pass(int requests);
    // The cable: pulled, nothing is heard or said until it is plugged again.
    void PullCable();
    void PlugCable();
    bool CablePulled() const { return m_pulled; }
    // Takes and answers the next request, then pulls the cable before its reply is polled: the
    // reply stays queued, as a drive's does when the cable goes in the middle of an exchange.
    void PullCableBeforeReply();
    // Pulls the cable when a file transfer asks for its chunk after this many more.
    void PullCableAfterChunks(int chunks);
    // Carries out the request of the class service after this many more of them, then pulls the
    // cable before its reply is polled: the drive acted, and its answer is lost with the cable.
    void PullCableBeforeReplyTo(uint8_t cls, uint8_t service, int skip = 0);
    // Refuses, with this code, the file transfer's chunk after this many more.
    void RefuseChunkAfter(int chunks, int32_t code);

    // Behaviour beyond the object store; the standard plays (MerrixSimPlays.cpp) come with every
    // simulator. The simulator owns the play; the reference stays valid while it lives.
    template <class Play, class... Args> Play& AddPlay(Args&&... args) {
        auto play = std::make_unique<Play>(std::forward<Args>(args)...);
        std::lock_guard lock(m_mutex);
        return m_plays.Add(std::move(play));
    }
    // The first play of that type, or null.
    template <class Play> Play* FindPlay() const {
        std::lock_guard lock(m_mutex);
        return m_plays.template Find<Play>();
    }

protected:
    std::vector<Bytes> Answer(uint8_t node, const Bytes& data) override;
    void OnInput(const uint8_t* data, size_t length) override;

private:
    using Key = std::tuple<uint8_t, uint8_t, uint8_t>; // class, instance, attribute
    struct Find {
        std::deque<std::string> names; // entries still to give, as full paths
    };
    struct OpenFile {
        std::string path;
        bool write = false;
        size_t at = 0;
    };
    struct Flash {
        bool boot = false;
        bool upgradeMode = false;
        uint8_t bootVersion = kBootVersion;
        std::map<uint32_t, uint32_t> words;
        std::set<int> erased; // blocks erased since the last restart
        std::vector<uint8_t> erases;
        int writes = 0;
        int restarts = 0;
        int busyReads = kBusyReads; // per erase; -1 for good
        int busyLeft = 0;
        bool failNextErase = false;
        bool failed = false;
        int restartNoise = 0;
    };
    struct Program {
        int32_t state = kIdle;
        int32_t fault = 0;
        int readsLeft = 0; // state reads before a starting or stopping program moves on
    };
    struct Drive {
        Flash flash;
        std::map<uint8_t, Program> programs;
        int startReads = 1;
        int32_t startFault = 0;
        uint32_t capacity = kCapacity;
        std::map<Key, Bytes> values;
        std::map<uint8_t, std::set<uint8_t>> instances;
        std::vector<Bytes> services;
        std::vector<std::pair<int32_t, uint32_t>> faultLog;
        std::set<std::string> dirs{""};
        std::map<std::string, Bytes> files;
        std::map<uint32_t, Find> finds;
        std::map<uint32_t, OpenFile> open;
        uint32_t nextHandle = 0x1001;
    };
    struct Injected {
        enum Kind { Fail, Status, Short, Raw, Pass } kind;
        int32_t code = 0;
        Bytes raw;
    };

    Drive& DriveAt(uint8_t node);
    const Drive* FindDrive(uint8_t node) const;
    // The reply [status, result...] to one request, state changed as the drive would.
    Bytes Serve(Drive& drive, uint8_t node, const Bytes& request);
    Bytes Generic(Drive& drive, const Bytes& request);
    Bytes ClassService(Drive& drive, uint8_t node, const Bytes& request);
    Bytes FileSystem(Drive& drive, const Bytes& request);
    Bytes FileService(Drive& drive, const Bytes& request);
    // Run, stop and kill, and the state and fault reads; nothing for any other request.
    std::optional<Bytes> ProgramService(Drive& drive, const Bytes& request);
    size_t Used(const Drive& drive) const;
    // The flash's attributes (status, checksum, boot version), nothing for any other.
    std::optional<Bytes> FlashAttribute(Drive& drive, uint8_t attribute);
    Bytes FlashService(Drive& drive, const Bytes& request);
    void Restart(Drive& drive);
    // Pulls the cable; the receiver starts afresh once it is back.
    void Pull();
    // A find record of the entry at path.
    Bytes Entry(Drive& drive, const std::string& path, uint32_t handle);

    class Values;
    std::map<uint8_t, Drive> m_drives;
    SimPlays<MerrixSimPlay> m_plays;
    std::map<std::pair<uint8_t, uint8_t>, ServiceHandler> m_handlers;
    std::vector<Bytes> m_requests;
    std::deque<Injected> m_injected;
    std::atomic<bool> m_pulled{false};
    // Pulled since the receiver last started afresh.
    std::atomic<bool> m_replugged{false};
    bool m_pullBeforeReply = false;
    int m_chunksLeft = -1;
    int m_refuseChunksLeft = -1;
    int32_t m_refuseCode = kFileSystemError;
    int m_writesLeft = -1;
    // The request whose reply the cable takes: its class service, and how many more go before it.
    struct LostReply {
        uint8_t cls = 0;
        uint8_t service = 0;
        int left = -1;
    } m_lostReply;
};

} // namespace wiresim
