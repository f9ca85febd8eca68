#pragma once

#include "kitbase/model/ZRBlockSetup.h"
#include "quorvance/stx/StxDrive.h"

#include <cstdint>
#include <string>

class ZelnaDrive;
class ZRObject;

// What every Zelna block shares when it defines itself.
namespace zelna {

// The object version of every Zelna object.
inline constexpr uint32_t kObjectVersion = 768;

// ZRObject::Init must have run: sets type id, version and name.
inline void InitBlock(ZRObject& object, int32_t type, const std::string& name) {
    block::Init(object, type, kObjectVersion, name);
}

using block::Bind;
using block::BindNumber;
using block::FindAttribute;
using block::PlainRange;
using block::ScaleUnits;
using block::StoredRange;
using block::UseScale;
using stx::Model;

// The Zelna drive that holds the block (found up its parents, the block itself included); null when
// there is none.
ZelnaDrive* DriveOf(ZRObject* block);

// The models of the drive that holds the block; none without a drive.
ScaleUnits ModelsOf(ZRObject* block, Model model);

} // namespace zelna
