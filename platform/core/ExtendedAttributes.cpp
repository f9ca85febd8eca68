#include "platform/core/ExtendedAttributes.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <sys/xattr.h>
#include <vector>

namespace platform::core {

namespace {

// What a list or get call gives (asked first for its size, again when it grew meanwhile); false
// on failure with errno set.
bool Fetch(const std::function<ssize_t(char*, size_t)>& call, std::string& out) {
    for (;;) {
        ssize_t size = call(nullptr, 0);
        if (size < 0)
            return false;
        out.assign(static_cast<size_t>(size), '\0');
        size = call(out.data(), out.size());
        if (size >= 0) {
            out.resize(static_cast<size_t>(size));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// The names of a file's attributes; a file system without them has none.
bool Names(const std::function<ssize_t(char*, size_t)>& list, std::vector<std::string>& names) {
    std::string buffer;
    if (!Fetch(list, buffer))
        return errno == ENOTSUP;
    for (size_t at = 0; at < buffer.size();) {
        const size_t end = buffer.find('\0', at);
        names.push_back(buffer.substr(at, end - at));
        at = end == std::string::npos ? buffer.size() : end + 1;
    }
    return true;
}

} // namespace

bool CopyExtendedAttributes(const std::string& from, int to) {
    std::vector<std::string> wanted, present;
    if (!Names([&](char* data, size_t size) { return ::listxattr(from.c_str(), data, size); }, wanted) ||
        !Names([&](char* data, size_t size) { return ::flistxattr(to, data, size); }, present))
        return false;
    for (const std::string& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
            return false;
    for (const std::string& name : wanted) {
        std::string value, current;
        if (!Fetch(
                [&](char* data, size_t size) { return ::getxattr(from.c_str(), name.c_str(), data, size); },
                value))
            return false;
        // One the new file already has as it is (a security label) is left alone, not set again.
        if (Fetch([&](char* data, size_t size) { return ::fgetxattr(to, name.c_str(), data, size); },
                  current) &&
            current == value)
            continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

} // namespace platform::core
