/*
 * Makes current scales follow the continuous-current input and no other.
 */
#include "quorvance/stx/StxCurrentScale.h"

StxCurrentScale::~StxCurrentScale() = default;

std::vector<ZRAttribute*> StxCurrentScale::Observed(const StxScaleInputs& in) const {
    return {in.continuousCurrent};
}
