#pragma once

#include <cstdint>

class ZRChannelOptionList;
class ZRValAttribute;

namespace stx {

// An analog output's Scale after its Signal changed: the scale of the signal's option, the rows told
// to redisplay it. With unitsText the Scale's units text becomes the signal's units "/Volt" (a family
// whose Scale has a units object of its own leaves it). A signal the list does not know leaves the
// Scale as it is; false then.
bool FollowSignal(ZRChannelOptionList* list, uint32_t signal, ZRValAttribute& scale, bool unitsText);

} // namespace stx
