// Files and directories. Operations that change the disk throw SystemError with the system's text;
// the queries never throw. Names are model text (code page 1252); the system's names are UTF-8, and
// only this layer converts between them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

class FileSystem {
public:
    enum class ListKind { Files, Directories, All };

    // The system's form of a model name.
    static std::string SystemName(std::string_view name);
    // The model's form of a system name; false when the name cannot be held in code page 1252.
    static bool ModelName(std::string_view systemName, std::string& name);

    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    // False for a missing path or one that is not a regular file.
    static bool FileSize(const std::string& path, uint64_t& size);
    // An existing entry a save may not replace: a directory, or a file this user cannot write;
    // `reason` then gets the error number that says why.
    static bool IsReadOnly(const std::string& path, int* reason = nullptr);

    // Makes the directory and its parents; an existing directory is fine.
    static void MakeDirectories(const std::string& path);
    // A file or an empty directory.
    static void Remove(const std::string& path);
    // A directory with everything in it, or a file; nothing to remove is fine.
    static void RemoveTree(const std::string& path);
    // Copies a file's bytes; a partly written target is removed on failure.
    static void Copy(const std::string& from, const std::string& to, bool overwrite = true);
    // Replaces an existing target file.
    static void Rename(const std::string& from, const std::string& to);
    // For scratch files, whose failures change nothing the user keeps: false instead of a throw.
    static bool TryMakeDirectories(const std::string& path);
    static bool TryRemove(const std::string& path);
    static bool TryRemoveTree(const std::string& path);
    static bool TryRename(const std::string& from, const std::string& to);

    // Whole-file reads and writes of bytes. A write saves the file a symbolic link leads to as
    // FileSave does: it keeps the file's owner, group, mode, links and attributes, and a failed write
    // leaves the old bytes whole; a file this user may not write is refused.
    static std::vector<uint8_t> ReadAll(const std::string& path);
    static void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes);

    // A write failure that tests switch on and off, as a full disk or a failing one would give:
    // while set, every write of a file whose name starts with `prefix` (WriteAll, Copy and the
    // database files alike) fails with the error number; with reads, so does every read of the
    // database files (a disk that answers nothing). An error of 0 switches it off.
    static void SetWriteFault(const std::string& prefix, int error, bool reads = false);
    // The error a write, or a read, of the file (named in the system's form) meets now; 0 when none.
    static int WriteFault(const std::string& systemName);
    static int ReadFault(const std::string& systemName);

    // Names (not paths) of the entries of a directory whose names match the wildcard ('*' and '?',
    // case-insensitive; "*.*" matches every name), sorted. A missing directory lists nothing, and
    // names that code page 1252 cannot hold are left out, as nothing could open them.
    static std::vector<std::string> List(const std::string& dir, const std::string& pattern = "*",
                                         ListKind kind = ListKind::All);
    static bool MatchWildcard(const std::string& pattern, const std::string& name);

    // Absolute and normalised; the path need not exist.
    static std::string FullPath(const std::string& path);
    // The full path of the file a symbolic link leads to, following link after link; any other
    // path (a missing one included) comes back as FullPath gives it. A loop or a target whose name
    // the model cannot hold also leaves the path as it was.
    static std::string ResolvedPath(const std::string& path);
    // "/a/b/name.ext" -> "/a/b", "name.ext", "name", "ext".
    static std::string Directory(const std::string& path);
    static std::string FileName(const std::string& path);
    static std::string BaseName(const std::string& path);
    static std::string Extension(const std::string& path);
    static std::string CurrentDirectory();
    static bool SetCurrentDirectory(const std::string& path);
};

} // namespace platform::core
