#include "platform/core/FolderMount.h"

#include "platform/core/Text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <vector>

namespace platform::core {

namespace {

std::function<void(const std::string&, FolderMount&)>& MountHook() {
    static std::function<void(const std::string&, FolderMount&)> hook;
    return hook;
}

// A field of the mount table, whose spaces, tabs, new lines and backslashes are octal escapes.
std::string MountField(const std::string& field) {
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) &&
            octal(field[i + 3])) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// A line of /proc/self/mountinfo.
struct MountLine {
    std::string root;  // what of its file system the mount shows
    std::string point; // where
    std::string type;
    std::string source;
};

// The line of the mount `id`; false where there is none.
bool FindMount(uint64_t id, MountLine& mount) {
    std::ifstream table("/proc/self/mountinfo");
    const std::string wanted = std::to_string(id);
    for (std::string line; std::getline(table, line);) {
        // The mount's id, its parent's, the device, the root, the mount point, the options, optional
        // fields up to a "-", the type, the source, the file system's options.
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        if (words.empty() || words[0] != wanted)
            continue;
        size_t dash = 6;
        while (dash < words.size() && words[dash] != "-")
            ++dash;
        if (dash + 2 >= words.size())
            return false;
        mount.root = MountField(words[3]);
        mount.point = MountField(words[4]);
        mount.type = MountField(words[dash + 1]);
        mount.source = MountField(words[dash + 2]);
        return true;
    }
    return false;
}

// The folder's path within its file system: the mount's root with the folder's path below the mount
// point; empty where the folder does not lie below it.
std::string PathWithin(const std::string& folder, const MountLine& mount) {
    std::string below;
    if (mount.point == "/")
        below = folder == "/" ? std::string() : folder;
    else if (folder.compare(0, mount.point.size(), mount.point) == 0 &&
             (folder.size() == mount.point.size() || folder[mount.point.size()] == '/'))
        below = folder.substr(mount.point.size());
    else
        return {};
    if (mount.root == "/")
        return below.empty() ? "/" : below;
    return mount.root + below;
}

// A file system id that is only its device number (vfat, exfat, xfs give one), in any of the ways
// the kernel writes it: it changes with the port a stick is in, and is the same for every stick in it.
bool FromDevice(uint64_t id, dev_t device) {
    const uint64_t ma = major(device), mi = minor(device);
    return id == static_cast<uint64_t>(device) || id == ((mi & 0xff) | (ma << 8) | ((mi & ~0xffull) << 12)) ||
           id == ((ma << 20) | mi);
}

// What names the file system itself, beyond its device number: the id the file system gives where
// it is not its device number (ext4, btrfs: from their UUID), else the UUID or serial the system
// lists for its block device (a stick's vfat serial), else the source of one without a block device
// (a share). Empty: only its device number names it.
std::string FileSystemSerial(const std::string& sysDir, dev_t device, const MountLine& mount) {
    // The block device it lies on: the folder's own device, or the one the table names where the
    // file system gives its folders device numbers of their own (btrfs).
    dev_t block = 0;
    struct stat source {};
    if (major(device) != 0)
        block = device;
    else if (::stat(mount.source.c_str(), &source) == 0 && S_ISBLK(source.st_mode))
        block = source.st_rdev;
    struct statfs fs {};
    if (::statfs(sysDir.c_str(), &fs) == 0) {
        const uint64_t id = static_cast<uint32_t>(fs.f_fsid.__val[0]) |
                            static_cast<uint64_t>(static_cast<uint32_t>(fs.f_fsid.__val[1])) << 32;
        if (id != 0 && !FromDevice(id, device) && (block == 0 || !FromDevice(id, block)))
            return Format("fsid:%016llx", static_cast<unsigned long long>(id));
    }
    if (block == 0)
        return mount.source.empty() ? std::string() : "source:" + mount.source;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/disk/by-uuid", ec), end; !ec && it != end;
         it.increment(ec)) {
        struct stat st {};
        if (::stat(it->path().c_str(), &st) == 0 && S_ISBLK(st.st_mode) && st.st_rdev == block)
            return "uuid:" + it->path().filename().string();
    }
    return {};
}

} // namespace

int ReadFolderMount(const std::string& sysDir, FolderMount& mount) {
    mount = FolderMount();
    struct statx st {};
    if (::statx(AT_FDCWD, sysDir.c_str(), 0, STATX_TYPE | STATX_MNT_ID, &st) != 0)
        return errno;
    const dev_t device = makedev(st.stx_dev_major, st.stx_dev_minor);
    bool root = (st.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    if (!(st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)) {
        // A kernel that does not say: the root of a mount lies on another device than its parent.
        struct stat parent {};
        if (::stat((sysDir + "/..").c_str(), &parent) != 0)
            return errno;
        root = parent.st_dev != device;
    }
    mount.kind = root ? FolderMount::kMountRoot : FolderMount::kPlain;
    mount.device = device;
    MountLine line;
    char real[PATH_MAX];
    if ((st.stx_mask & STATX_MNT_ID) && FindMount(st.stx_mnt_id, line) && ::realpath(sysDir.c_str(), real)) {
        mount.path = PathWithin(real, line);
        if (!mount.path.empty()) {
            mount.type = line.type;
            mount.serial = FileSystemSerial(sysDir, device, line);
        }
    }
    if (MountHook())
        MountHook()(sysDir, mount);
    return 0;
}

void SetFolderMountHook(std::function<void(const std::string&, FolderMount&)> hook) {
    MountHook() = std::move(hook);
}

} // namespace platform::core
