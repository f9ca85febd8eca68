// Extended attributes and access lists on test files, set through the raw attributes so that no
// acl tool is needed.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

// One entry of a POSIX access list: its tag (kAclUserObj...), its rwx bits and, for a named user or
// group, its id.
struct AclEntry {
    uint16_t tag;
    uint16_t perm;
    uint32_t id = 0xFFFFFFFF;
};
constexpr uint16_t kAclUserObj = 0x01, kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08,
                   kAclMask = 0x10, kAclOther = 0x20;

// The value of "system.posix_acl_access" for the entries, in the order given (the system's order:
// owner, named users, group, named groups, mask, others).
std::string AccessList(std::initializer_list<AclEntry> entries);

// Every extended attribute of the file by name (those this process may read).
std::map<std::string, std::string> AttributesOf(const std::string& path);

// Whether files in the folder take a user attribute and an access list.
bool FolderTakesAttributes(const std::string& folder);
