#pragma once

#include <cstdint>

class ZRCompositeAttribute;
class ZRObject;

// How a block finds what it shares with its drive: the drive's other blocks and its composite
// parameters. Everything found is looked up, so a block also works without its drive.
namespace stx::svc {

// The drive's block of that type id (a child of the block's parent), or null.
ZRObject* SiblingBlock(ZRObject* block, int32_t type);
// The drive's composite parameter of that id, or null.
ZRCompositeAttribute* DriveComposite(ZRObject* block, int32_t id);

} // namespace stx::svc
