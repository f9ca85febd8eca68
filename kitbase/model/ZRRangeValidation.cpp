/*
 * Checks typed text against a numeric range: Test parses the candidate, Check names the bound it
 * breaks, and Test words the message. Both read the limits through the virtual getters, so an
 * override of GetMin or GetMax changes the test and the message together.
 */
#include "kitbase/model/ZRRangeValidation.h"

#include "platform/core/Text.h"

#include <cmath>
#include <cstdio>

using platform::core::Format;

double ZRRangeValidation::GetMax() const {
    return m_max;
}

double ZRRangeValidation::GetMin() const {
    return m_min;
}

void ZRRangeValidation::SetMax(double maximum) {
    m_max = maximum;
}

void ZRRangeValidation::SetMin(double minimum) {
    m_min = minimum;
}

ZRRangeValidation::Bound ZRRangeValidation::Check(double value) const {
    double minimum = GetMin();
    double maximum = GetMax();
    // An inclusive bound accepts the limit itself: with a minimum of 5, the value 5 passes when
    // inclusive and gives AtOrBelowMin when exclusive.
    if (m_bInclusiveMin ? value < minimum : value <= minimum)
        return m_bInclusiveMin ? Bound::BelowMin : Bound::AtOrBelowMin;
    if (m_bInclusiveMax ? value > maximum : value >= maximum)
        return m_bInclusiveMax ? Bound::AboveMax : Bound::AtOrAboveMax;
    return Bound::None;
}

bool ZRRangeValidation::Test(std::string& message) {
    double value = 0.0;
    // A NaN would pass every bound.
    if (std::sscanf(GetCandidate().c_str(), "%lf", &value) != 1 || !std::isfinite(value)) {
        message = "Invalid Entry";
        return false;
    }
    switch (Check(value)) {
    case Bound::None:
        // A passing value leaves the caller's message as it was.
        return true;
    case Bound::BelowMin:
        message = Format("Value cannot be less than %g", GetMin());
        break;
    case Bound::AtOrBelowMin:
        message = Format("Value must be greater than %g", GetMin());
        break;
    case Bound::AboveMax:
        message = Format("Value cannot be more than %g", GetMax());
        break;
    case Bound::AtOrAboveMax:
        message = Format("Value must be less than %g", GetMax());
        break;
    }
    return false;
}
