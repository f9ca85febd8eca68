#pragma once

#include "kitbase/model/ZRObject.h"
#include "platform/core/Observer.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A file of its device's storage as a workspace object: its value is the file's bytes. On line
// the storage is the drive's file system, off line the project database's Files table, which also
// keeps a working copy on disk for the editor and the build.
class ZRStorage;

class ZRFile : public ZRObject, public platform::core::Observer {
public:
    using Bytes = std::vector<uint8_t>;

    // Bytes per line of the exchange-file block.
    static constexpr size_t kExportLineBytes = 50;
    // Bytes per progress step of a transfer, and the steps every file takes besides.
    static constexpr int32_t kTransferChunk = 230;
    static constexpr int32_t kTransferOverhead = 7;

    ZRFile();
    // Stops observing its name.
    ~ZRFile() override;

    // The source's properties, then its file's bytes read afresh.
    void Copy(ZRObject* source, bool withChildren) override;
    void Create(ZRDevice* device) override;
    // The object's text, then the bytes in hexadecimal between "BeginFile:" and "EndFile:".
    void Export(std::ostream& out) override;
    // The parent's path, "/" and the name, which carries its own extension.
    std::string GetPath() override;
    bool GetSize(int32_t& size) override;
    bool GetTransCount(int32_t& count) override;
    bool Import(std::istream& in) override;
    void Init() override;
    // The properties, then the file's bytes when the storage has the file.
    void Refresh() override;
    void SaveAll() override;
    // Renames the file when the name changes.
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    // The object's rows, then the stored file.
    void RemoveStored() override;

    // The working copy on disk (project database only): written out, and stored back.
    virtual bool CreateTempFile();
    // The bytes from and to a disk file; disk errors are thrown as platform::core::SystemError.
    virtual bool ReadFromDisk(const std::string& path);
    virtual bool SaveTempFile();
    // As SaveTempFile, without a box: false with what failed in `problem` (left empty when there is
    // no project to store into).
    bool StoreTempFile(std::string& problem);
    // Makes the name fit 8.3, asking the user for another while it does not; false on Cancel.
    virtual bool ValidateName(std::string& name);
    virtual bool WriteToDisk(const std::string& path);

    Bytes& GetContents() { return m_Contents; }
    // The stored file's bytes, read aside: the object, and what the user edits in it, stay as they
    // are. False when there is no stored file or it could not be read whole (a refusal is shown, or
    // fails the run in progress).
    bool ReadStored(Bytes& bytes);
    // The caller has put the contents whole into the storage under the file's path: the next store
    // writes them no more (a large file takes minutes on the line).
    void SetContentsStored() { m_bContentsStored = true; }
    // Whether the store under way may leave the file's bytes out; from then on it may not.
    bool TakeContentsStored() { return std::exchange(m_bContentsStored, false); }
    const std::string& GetPrevName() const { return m_PrevName; }

protected:
    // Writes the contents as the stored file; false when the storage did not (a refusal is shown; a
    // write that never reached the storage, which has told its lost link, fails quietly).
    bool WriteContents();
    // As WriteContents, without a box: false with what kept the contents out in `problem`, naming the
    // file (a refusal, a lost link, no storage left).
    bool StoreContents(std::string& problem);

protected:
    // Where the storage holds the file of `path` (its own by default): that path, else the path an
    // older project kept it under. Raises ZRError as the storage's lookups do.
    std::string StoredPath(ZRStorage& storage) { return StoredPath(storage, GetPath()); }
    std::string StoredPath(ZRStorage& storage, const std::string& path);
    // The path an older project kept the file of `path` under; none by default.
    virtual std::string FormerPath(const std::string& path);
    // Read: the bytes are the stored file's. Kept: there is no stored file (or no storage), so the
    // bytes stand. Failed: a refusal or a read that stopped part way; bytes untouched.
    enum class ReadOutcome { Read, Kept, Failed };
    // As ReadIntoOrThrow, showing a refusal (naming the file as a `kind`); under a copy or export run
    // a refusal or a read stopped part way fails the run instead, and a failed run reads nothing.
    ReadOutcome ReadInto(Bytes& bytes, const char* kind = "file");
    // Hands a refusal on as ZRError.
    ReadOutcome ReadIntoOrThrow(Bytes& bytes);

private:
    void StopObservingName();
    // Whether another file of the storage still reads its bytes from `stored`, a former path that
    // an older project's drives shared.
    bool ReadByAnother(ZRStorage& storage, const std::string& stored);
    // Moves the stored file to `newPath`; from a former path another file still reads, it copies.
    void RenameStored(ZRStorage& storage, const std::string& oldPath, const std::string& newPath);
    // Written: the storage has the contents. Refused: it threw. Unreached: there is no storage, or it
    // took nothing (a lost link, a write stopped part way). Unless written, `problem` says so.
    enum class WriteOutcome { Written, Refused, Unreached };
    WriteOutcome WriteInto(std::string& problem);
    ReadOutcome ReadContents() { return ReadInto(m_Contents); }
    // How the exchange-file lines of an older version hold the bytes: as text.
    bool ImportText(std::istream& in);
    bool ImportHex(std::istream& in);

    std::string m_PrevName;
    Bytes m_Contents;
    bool m_bObservingName = false;
    bool m_bContentsStored = false;
};
