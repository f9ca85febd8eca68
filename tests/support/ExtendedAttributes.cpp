/*
 * Packs POSIX access lists into raw bytes and reads or sets extended attributes through the Linux
 * xattr calls. FolderTakesAttributes tries both kinds on a probe file, using AccessList for the
 * second.
 */
#include "support/ExtendedAttributes.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

std::string AccessList(std::initializer_list<AclEntry> entries) {
    // Low byte first: 2 in four bytes becomes 02 00 00 00. With eight bytes an entry, a list of
    // three takes 28.
    auto put = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::string bytes;
    put(bytes, 2, 4); // the version of the format
    for (const AclEntry& e : entries) {
        put(bytes, e.tag, 2);
        put(bytes, e.perm, 2);
        put(bytes, e.id, 4);
    }
    return bytes;
}

std::map<std::string, std::string> AttributesOf(const std::string& path) {
    std::map<std::string, std::string> attributes;
    std::string names(65536, '\0');
    const ssize_t size = ::listxattr(path.c_str(), names.data(), names.size());
    // Names stand one after another, each ended by a null that the + 1 steps over. On failure size
    // is -1 and the map stays empty.
    for (ssize_t at = 0; at < size;) {
        const std::string name(names.data() + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        std::string value(65536, '\0');
        const ssize_t n = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (n >= 0)
            attributes[name] = value.substr(0, static_cast<size_t>(n));
    }
    return attributes;
}

bool FolderTakesAttributes(const std::string& folder) {
    const std::string probe = folder + "/.attributes-probe";
    // O_EXCL refuses a file that already exists, so none is overwritten or deleted.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    const std::string list = AccessList({{kAclUserObj, 6}, {kAclGroupObj, 4}, {kAclOther, 4}});
    const bool takes = ::fsetxattr(fd, "user.probe", "1", 1, 0) == 0 &&
                       ::fsetxattr(fd, "system.posix_acl_access", list.data(), list.size(), 0) == 0;
    ::close(fd);
    ::unlink(probe.c_str());
    return takes;
}
