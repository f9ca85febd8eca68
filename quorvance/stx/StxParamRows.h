#pragma once

#include "quorvance/stx/StxDriveParam.h"

#include <memory>
#include <span>
#include <vector>

class ZRAttribute;
class ZRObject;

namespace stx {

// The attributes of the rows, in order, bound to the owner and its device, with the models of the
// drive that holds it. A composite's fields must follow it. "Fault/Warning" without options of its
// own takes the fault options given.
std::vector<std::unique_ptr<ZRAttribute>> DefineRows(ZRObject* owner, std::span<const DriveParam> rows,
                                                     std::span<const ParamTextOption> faultOptions = {});

} // namespace stx
