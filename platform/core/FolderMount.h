// Where a folder lies: on which file system, and where in it. A save written in place keeps this of
// its file's folder, so that the next start can tell the disk, stick or share it wrote on from
// another one mounted at the same place, and knows it again under another device number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform::core {

struct FolderMount {
    // How the folder stands in the mount table; the numbers are kept in save records.
    static constexpr int kUnknown = 0, kPlain = 1, kMountRoot = 2;
    int kind = kUnknown;
    uint64_t device = 0;
    // What the mount table says, empty where it says nothing: the file system's type ("ext4",
    // "vfat", "nfs4", "fuse.sshfs")...
    std::string type;
    // ...what names the file system itself and survives a remount under another device number (its
    // UUID or serial: "uuid:1A2B-3C4D", "fsid:9b34072b81b17ab9"; a share's source:
    // "source:server:/export"), empty where only its device number does...
    std::string serial;
    // ...and the folder's path within it ("/" at the root of a stick, wherever it is mounted).
    std::string path;

    bool Named() const { return !type.empty(); }
};

// Reads where the folder the system names lies; the errno of a failure (ENOENT: it is not there), or
// 0. Where the mount table cannot be read, only the kind and the device are known.
int ReadFolderMount(const std::string& sysDir, FolderMount& mount);

// Tests only: called with what the system says of each folder read, which it may change, since a
// test cannot mount. Empty: none.
void SetFolderMountHook(std::function<void(const std::string& sysDir, FolderMount& mount)> hook);

} // namespace platform::core
