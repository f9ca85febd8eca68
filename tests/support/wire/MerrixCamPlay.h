// The cam of a simulated Merrix drive: the cam table loads a ".cam" file named by its "File Name"
// (refused while the axis is enabled, or when the file is missing or no cam file), reports its
// figures (count, order, length, "File Loaded") and unloads it; the cam enables and disables.
#pragma once

#include "tests/support/wire/MerrixSimPlay.h"

namespace wiresim {

class MerrixCamPlay : public MerrixSimPlay {
public:
    std::optional<Bytes> Take(uint8_t node, MerrixSimValues& drive, const Bytes& request) override;
};

} // namespace wiresim
