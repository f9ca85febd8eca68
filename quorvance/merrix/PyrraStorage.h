#pragma once

#include "quorvance/online/ZROnLineStorage.h"
#include "wirelink/Querin.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>


// The storage of one Merrix drive on line: every value is one object-service request (class,
// service, instance, data) carried in a Querin command packet; the drive's file system is reached
// through its "File" and "Filesystem" objects.
//
// Requests are built whole before anything is sent and refused over kMaxRequest bytes; replies are
// never read past their length (a short one is "Drive returned bad data"). Drive refusals are
// thrown as ZRError with code 0. A lost link asks the user to retry; when it stays lost the storage
// is broken for good, tells its observers (reason 0) and answers false to everything from then on.
class PyrraStorage : public ZROnLineStorage {
public:
    // The Querin data length is one byte.
    static constexpr size_t kMaxRequest = 255;
    // Longest path a caller may give (before the leading "/"); reads take fewer.
    static constexpr size_t kMaxPath = 240;
    static constexpr size_t kMaxReadPath = 230;
    // Data bytes per file read or write request.
    static constexpr size_t kChunk = 230;
    // What the drive's file system keeps for itself out of the free space it reports.
    static constexpr int32_t kReservedSpace = 135000;
    // Sends of one request before it is given up.
    static constexpr int kSends = 3;

    // Generic service codes; the class services start at kFirstClassService.
    enum Service : uint8_t {
        kCreate = 1,
        kDelete = 2,
        kGetAttribute = 3,
        kSetAttribute = 4,
        kFirstInstance = 5,
        kNextInstance = 6,
        kExists = 8,
        kFirstClassService = 128,
    };
    // Reply status bytes.
    static constexpr uint8_t kSuccess = 0x00;
    static constexpr uint8_t kFailure = 0xFF;

    // The link is used, not owned.
    PyrraStorage(Querin* querin, uint8_t node);
    ~PyrraStorage() override;

    bool AddDir(const std::string& path) override;
    bool Create(int32_t cls, int32_t& instance) override;
    bool Delete(int32_t cls, int32_t instance) override;
    bool DirExists(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    bool GetDirList(const std::string& path, Strings& files, Strings& dirs) override;
    // The drive's free bytes less what it keeps for itself (may be zero or negative).
    bool GetFreeSpace(int32_t& bytes) override;
    // The list is emptied first; refusals and odd replies raise ZRError (create, delete and exists
    // show theirs and answer false).
    bool GetInstanceList(int32_t cls, Ids& instances) override;
    // Attribute 1 of the object; a refusal is shown and answers false.
    bool GetVersion(int32_t cls, int32_t instance, uint32_t& version) override;
    // Each object has its own version: kept per object for the read pass.
    bool GetKeptVersion(int32_t cls, int32_t instance, uint32_t& version) override;
    // reply gets the result bytes when there are any; otherwise it is left as given.
    bool InvokeService(int32_t cls, int32_t instance, int32_t service, const Bytes& data,
                       std::optional<Bytes>& reply) override;
    // InvokeService's request written at once (Querin::WriteAtOnce), its reply dropped by the next
    // exchange's polls: a stop that must not wait for the exchange in progress. Also to a drive
    // given up, which may still hear it. False when the port could not take it.
    bool InvokeAtOnce(int32_t cls, int32_t instance, int32_t service);
    // Whether a request made now would wait for the line (SerialComm::WouldWait): only then is a
    // stop written at once ahead of its exchange, so a calm line carries it once.
    bool StopWouldWait() const;
    SerialComm* LinePort() const override;
    bool ObjectExists(int32_t cls, int32_t instance) override;
    // Appends the result bytes; value is not emptied first.
    bool ReadBinary(int32_t cls, int32_t instance, int32_t attribute, Bytes& value) override;
    bool ReadBool(int32_t cls, int32_t instance, int32_t attribute, bool& value) override;
    // False after a cancel; contents then are not the file's.
    bool ReadFile(const std::string& path, Bytes& contents) override;
    bool ReadFloat(int32_t cls, int32_t instance, int32_t attribute, float& value) override;
    // Always four bytes; size is not used.
    bool ReadLong(int32_t cls, int32_t instance, int32_t attribute, int32_t& value, int size) override;
    bool ReadString(int32_t cls, int32_t instance, int32_t attribute, std::string& value) override;
    // The first size bytes become the value's low-order bytes; its other bytes stay.
    bool ReadUlong(int32_t cls, int32_t instance, int32_t attribute, uint32_t& value, int size) override;
    bool RemoveDir(const std::string& path) override;
    bool RemoveFile(const std::string& path) override;
    // The new name sent is the new path's last part.
    bool Rename(const std::string& oldPath, const std::string& newPath) override;
    bool WriteBinary(int32_t cls, int32_t instance, int32_t attribute, const Bytes& value) override;
    bool WriteBool(int32_t cls, int32_t instance, int32_t attribute, bool value) override;
    // False after a cancel; the partial file is removed from the drive.
    bool WriteFile(const std::string& path, const Bytes& contents) override;
    bool WriteFloat(int32_t cls, int32_t instance, int32_t attribute, float value) override;
    // Always four bytes; size is not used.
    bool WriteLong(int32_t cls, int32_t instance, int32_t attribute, int32_t value, int size) override;
    bool WriteString(int32_t cls, int32_t instance, int32_t attribute, const std::string& value) override;
    // The value's size low-order bytes.
    bool WriteUlong(int32_t cls, int32_t instance, int32_t attribute, uint32_t value, int size) override;

    // A swap of the file at path through kept (its old contents) and fresh (the new ones) that the
    // user gave up with the link: owes the node the renames and deletes that leave one of the two
    // under the path (the old one where it can) and neither temporary, sent once the drive answers
    // again (PayOwed), and tells the user meanwhile where both copies may be. No kept: a load's swap,
    // which deletes the old file before fresh takes its name, so fresh gets the name wherever it is free.
    void OweSwapUndone(const std::string& path, const std::string& kept, const std::string& fresh);
    // Writes a file of the program's own beside the one it replaces (its new contents, swapped in
    // once whole): one left part-written with the link is owed its delete once the drive answers
    // again (PayOwed), as the swap's temporaries are, and the user is told so, not asked to.
    bool WriteTemporaryFile(const std::string& path, const Bytes& contents);

    // The size of a file (or directory); false when it is not there.
    bool GetFileSize(const std::string& path, uint32_t& size) override;
    // Formats the drive's file system.
    bool Format();

    // The text of a drive error code (by its absolute value).
    static std::string GetErrorText(int32_t code);
    // The path as the drive takes it: one "/" in front.
    static std::string ToDrivePath(const std::string& path);

    // One request out, its valid reply (status byte first) back; false when the link is lost or the
    // storage is broken. Three invalid replies raise ZRError. After the user's Retry the request is
    // sent again as it is.
    bool Transact(const Bytes& request, Bytes& reply);
    // The user's chance when the drive stopped answering; true when the drive is back.
    bool AskRetry();
    // The link is lost for good (or the request was malformed: code 5 raises ZRError).
    void OnCommError(int code);

    Querin* GetQuerin() const { return m_pQuerin; }

    // The object's service that moves the motor goes out now: until the drive takes a stop, its
    // stop service is owed it (ZROnLineStorage::MayMove).
    void MotionStarts(int32_t cls, int32_t instance, int32_t stopService);
    // The drive took the object's stop service, or another service that ends its motion; moves is
    // GetMoves() from before that service went out.
    void MotionEnded(int32_t cls, int32_t instance, int32_t stopService, uint64_t moves);
    // Whether the object's stop service is owed: a start it stops went out and no stop was taken since.
    bool OwesMotionStop(int32_t cls, int32_t instance, int32_t stopService) const;

protected:
    void WriteFrameAtOnce(const std::string& frame, std::function<void(bool)> answered) override;

private:
    // What a request may do to the drive's answers: one that may change them (a write, a service, a
    // change of the file system) ends what the read pass kept; one that only reads (an attribute, a
    // lookup, a listing, a file read, the free space) leaves it.
    enum class Effect { Changes, Reads };
    // How one sending of a request fared: answered, lost for good, or unsure: the user chose Retry
    // and the drive is back, but it may have carried the request out before its answer was lost.
    enum class Fate { Answered, Lost, Unsure };
    // The sends of one request so far; a request sent again after a Retry goes on counting.
    struct Tries {
        int sends = 0;
        int invalid = 0;
        // What the reply of a request the drive carried out leaves it owed, when the link is given
        // up before the reply came (an open's handle to close).
        Querin::FromReply lost = nullptr;
    };
    // Transact up to the user's Retry: Unsure then, and the caller decides whether to send again,
    // unless the drive's reply to the request it carried out came with it (Querin::HeldReply).
    Fate Send(const Bytes& request, Bytes& reply, Tries& tries);
    // The valid reply the drive held for the request whose answer a Retry found lost.
    bool HeldReply(Bytes& reply);
    // One sending through the link; a read or lookup a stop crossed goes again after the stop
    // (SendPastStops), anything else is raised as not confirmed.
    void SendPast(const Bytes& request, unsigned char* buffer, unsigned short& length, unsigned short& status);
    // A request [class, service, instance, data...] whose reply status is success; the result
    // (reply less its status byte) goes to result. A failure reply raises prefix + the drive's text.
    bool Request(const Bytes& request, Bytes& result, const char* prefix, Effect effect = Effect::Changes);
    // The result of a valid reply; a failure reply raises prefix + the drive's text.
    static void TakeResult(const Bytes& reply, Bytes& result, const char* prefix);
    bool GetAttribute(int32_t cls, int32_t instance, int32_t attribute, Bytes& result);
    bool SetAttribute(int32_t cls, int32_t instance, int32_t attribute, const Bytes& value);
    // A find-first record; false when the link was lost.
    struct FindRecord;
    bool FindFirst(const std::string& pattern, FindRecord& record, const char* prefix);
    bool FindNext(uint32_t handle, FindRecord& record, const char* prefix);
    bool CloseFind(uint32_t handle);
    // One path looked up (found, then its handle closed); the read pass keeps what was found until
    // something that may change the drive's files is sent, so a road that reads a file (its size for
    // the progress, the read, the count for the clipboard) costs one lookup. False when the link was
    // lost.
    bool LookUp(const std::string& path, FindRecord& record, const char* prefix);
    // A request [class, service, 0, data...] sent through Send: Unsure hands it back to the caller,
    // who finds out what the drive did. A failure reply raises prefix + the drive's text.
    Fate RequestOnce(int32_t cls, uint8_t service, const Bytes& data, Bytes& result, const char* prefix,
                     Tries& tries, Effect effect = Effect::Changes);
    // Opens the file for reading ("r") or afresh for writing ("w"); false when the link is lost.
    // retried tells of a Retry on the way.
    bool OpenFile(const std::string& path, const char* mode, uint32_t& handle, bool& retried);
    // Closes a file handle; false when the link is lost. A close sent again after a Retry that the
    // drive refuses was carried out the first time: the handle is closed all the same.
    bool CloseFile(uint32_t handle, const char* prefix, Effect effect, bool& retried);
    // What the drive holds of a file: its size, none when there is no such file. Lost when the link
    // is lost.
    Fate HeldSize(const std::string& path, std::optional<uint32_t>& size);
    // A handle the drive holds open for the operation in progress (PyrraStorageFiles.cpp).
    class HeldHandle;
    // Closes and removes a file whose write failed; tells the user when the drive keeps it.
    void DropPartialFile(uint32_t handle, HeldHandle& held, const std::string& path);
    // Removes a closed file whose write was given up; tells the user when the drive keeps it.
    void RemovePartialFile(const std::string& path);
    // A partial file the drive still holds: the drive could not be reached, or it refused the step
    // named ("close", "delete") for the reason given. A load's side file is taken away by the next
    // load into its folder, which the notice says instead of asking the user to.
    void TellPartialFileLeft(const std::string& path, const char* refused = nullptr,
                             const std::string& reason = {});
    // A file whose open for writing lost its answer with the link: it may be there, empty.
    void TellEmptyFileLeft(const std::string& path);
    // The program's own temporary at path (WriteTemporaryFile) left on a drive it cannot reach:
    // its delete is owed, and the user told what the drive may keep (left) until it answers again.
    bool OweTemporaryRemoved(const std::string& path, const char* left);
    // The side file a load writes next to the file it replaces.
    static bool IsSideFile(const std::string& path);
    // What the node is owed from before (Querin::Owe), sent ahead of a request: what the drive
    // answers is settled, what it does not stays owed.
    void PayOwed();
    bool FileSystemRequest(uint8_t service, const Bytes& data, Bytes& result, const char* prefix,
                           Effect effect = Effect::Changes);
    // What the drive holds at a path; none when the link is lost.
    enum class Entry { None, File, Directory };
    std::optional<Entry> Holds(const std::string& path);
    // Whether nothing is at the path; none when the link is lost.
    std::optional<bool> Gone(const std::string& path);
    // A change of the file system. After the user's Retry, done tells whether the drive holds the
    // change already (none: the link is lost), and only when it does not is the request sent again.
    bool Change(uint8_t service, const Bytes& data, const char* prefix,
                const std::function<std::optional<bool>()>& done);
    bool CreateDirectory(const std::string& path);

    Querin* m_pQuerin;
    // The file WriteTemporaryFile writes now.
    std::string m_Temporary;
};
