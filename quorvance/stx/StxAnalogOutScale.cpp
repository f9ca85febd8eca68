/*
 * Carries a changed output signal over to its Scale attribute. The scale object and the units text
 * are both set before either notification goes out, so observers that redraw find them in place.
 */
#include "quorvance/stx/StxAnalogOutScale.h"

#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRChannelScale.h"
#include "kitbase/model/ZRUnits.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/model/ZRValAttribute.h"

namespace stx {

bool FollowSignal(ZRChannelOptionList* list, uint32_t signal, ZRValAttribute& scale, bool unitsText) {
    ZRChannelOption* option = list ? list->FindOption(signal) : nullptr;
    if (!option)
        return false;
    scale.SetScaleObject(option->GetScaleObject());
    if (unitsText) {
        // A signal without a units object gives just "/Volt".
        ZRUnits* units = option->GetUnitsObject();
        scale.SetUnits((units ? units->GetUnits() : std::string()) + "/Volt");
    }
    scale.Notify(ZRUpdate::UnitsChanged);
    scale.Notify(ZRUpdate::ValueChanged);
    return true;
}

} // namespace stx
