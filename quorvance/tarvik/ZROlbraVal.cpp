/*
 * Turns a table code into a new, default-filled value object of the matching class, through an
 * array of maker functions ordered by code.
 */
#include "quorvance/tarvik/ZROlbraVal.h"

namespace {

template <class V> std::unique_ptr<ZROlbraVal> OlbraValMake() {
    return std::make_unique<V>();
}

// By table code, from 1.
std::unique_ptr<ZROlbraVal> (*const kMakers[])() = {
    OlbraValMake<ZROlbraSignedByte>, OlbraValMake<ZROlbraByte>,        OlbraValMake<ZROlbraShort>,
    OlbraValMake<ZROlbraWord>,       OlbraValMake<ZROlbraLong>,        OlbraValMake<ZROlbraDword>,
    OlbraValMake<ZROlbraByteSelect>, OlbraValMake<ZROlbraShortSelect>, OlbraValMake<ZROlbraWordSelect>,
    OlbraValMake<ZROlbraLongSelect>, OlbraValMake<ZROlbraDwordSelect>,
};

} // namespace

std::unique_ptr<ZROlbraVal> MakeOlbraVal(ZROlbraType type) {
    // Codes start at 1 and the array at 0: code 3 takes entry 2, a ZROlbraShort, while 0 and 12
    // lie outside the eleven entries.
    const size_t code = static_cast<size_t>(type);
    // Any other code is the signed byte, the default class.
    return code >= 1 && code <= std::size(kMakers) ? kMakers[code - 1]() : OlbraValMake<ZROlbraSignedByte>();
}
