#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class ZRObject;

namespace merrix {

// Shown when a stored child link of a block cannot be read.
inline constexpr const char* kCorruptedProject = "Corrupted project database. Data may have been lost.";

// Attaches the fixed children of a Merrix object from the project database: for each stored child
// link in order, attach(type, instance, position of the link) binds the matching member child, if
// any. A link that cannot be resolved is shown and removed; one whose object another object holds
// already is skipped as damage. Does nothing unless the object's device is off line on a project
// database.
void AttachStoredChildren(ZRObject& object,
                          const std::function<void(int32_t type, int32_t instance, size_t position)>& attach);

} // namespace merrix
