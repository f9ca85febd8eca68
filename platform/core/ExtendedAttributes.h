// A file's extended attributes, its POSIX access list ("system.posix_acl_access") among them.
#pragma once

#include <string>

namespace platform::core {

// Makes the open file `to` carry exactly the extended attributes of the file at the system path
// `from`: each of them is given to it and any other it has (one inherited from its folder's default
// access list) is taken away. False when one cannot be read, given or taken away, such as one this
// user may not set; the caller then keeps the old file rather than replacing it.
bool CopyExtendedAttributes(const std::string& from, int to);

} // namespace platform::core
