/*
 * Holds what the family scopes share: the flags, the arming command and the scale-type selections,
 * together with the collection step and the axis arithmetic for plotting. CollectScopeCapture
 * works through the scope's virtual operations. ZRScopeAxes remembers the axes of the current
 * pass, so channels have to be fitted in ascending order for a reference to find its source.
 */
#include "kitbase/model/ZRScope.h"

#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRIndexSelection.h"

#include "platform/core/Text.h"

#include <cmath>

namespace {
constexpr int kDataPoints = 128;
// Spans below a float's resolution are drawn as a flat line in a fixed window.
constexpr double kFlatSpan = 1.1920928955078125e-07;
} // namespace

ZRScope::ZRScope() : m_pArmTrigger(std::make_unique<ZRCommand>(GetDevice())) {
    m_pArmTrigger->SetObject(this);
    for (auto& selection : m_ScaleTypes) {
        selection = std::make_unique<ZRIndexSelection>(GetDevice());
        selection->SetObject(this);
    }
}

ZRScope::~ZRScope() = default;

void ZRScope::Init() {
    ZRObject::Init();
    m_bRunContinuous = false;
    m_bArmed = false;
}

void ZRScope::ArmTrigger() {
    m_bArmed = true;
    m_pArmTrigger->Execute(true);
}

std::string ZRScope::GetChannelLegend(int channel) {
    return platform::core::Format("Channel %c", 'A' + channel);
}

double ZRScope::GetChannelOffset(int) {
    return 0.0;
}

double ZRScope::GetChannelScale(int) {
    return 0.0;
}

int ZRScope::GetNumDataPoints() {
    return kDataPoints;
}

void ZRScope::Idle() {}

double ZRScope::GetTriggerPercent() {
    return 0.0;
}

std::string ZRScope::GetScaleType(int channel) {
    ZRIndexSelection* selection = GetChnScaleType(channel);
    return selection ? selection->GetAsString() : std::string();
}

ZRIndexSelection* ZRScope::GetChnScaleType(int channel) const {
    if (channel < 0 || channel >= kMaxChannels)
        return nullptr;
    return m_ScaleTypes[static_cast<size_t>(channel)].get();
}

void ZRScope::SetChannelsNum(int count) {
    m_ChannelCount = count < 0 ? 0 : (count > kMaxChannels ? kMaxChannels : count);
}

void CollectScopeCapture(ZRScope& scope) {
    for (int channel = 0; channel < scope.GetChannelsNum(); ++channel) {
        if (scope.ChannelEnabled(channel))
            scope.ReadChannel(channel);
    }
    if (scope.GetRunContinuous())
        scope.ArmTrigger();
    else
        scope.Idle();
}

ZRScopeAxis ZRScopeAxes::FitToValues(double lowest, double highest) {
    double span = highest - lowest;
    if (!std::isfinite(span))
        return {-1.0, 1.0, 0.5};
    // A span below zero, with the highest value under the lowest, also lands here and never
    // reaches the logarithm.
    if (span < kFlatSpan)
        return {lowest - 1.0, lowest + 1.0, 0.5};
    // The unit is a tenth of the span's power of ten, and the steps tried are its whole multiples.
    // For 0 to 100 the unit is 10; steps 10, 20 and 30 give minimums of 60, 20 and 0, none below
    // the lowest value, so step 40 wins with an axis from -40 to 120.
    double unit = std::pow(10.0, std::floor(std::log10(span)) - 1.0);
    // The test holds once four steps exceed the span, well within a few dozen rounds; the bound
    // only guards against arithmetic that never gets there.
    ZRScopeAxis axis;
    for (int n = 4; n <= 4000; n += 4) {
        axis.step = n * unit / 4.0;
        // A quotient a rounding error above a whole number would lift the axis a full step.
        axis.maximum = std::ceil(highest / axis.step - 1e-9) * axis.step;
        axis.minimum = axis.maximum - 4.0 * axis.step;
        if (axis.minimum < lowest)
            return axis;
    }
    return axis;
}

ZRScopeAxis ZRScopeAxes::Manual(double offset, double scale) {
    return {offset - 2.0 * scale, offset + 2.0 * scale, scale};
}

ZRScopeAxis ZRScopeAxes::Fit(int channel, const std::string& scaleType, int scaleValue, double scale,
                             double offset, double lowest, double highest) {
    ZRScopeAxis axis;
    bool fitted = false;
    if (scaleType == "Manual" && scale != 0.0) {
        axis = Manual(offset, scale);
        fitted = true;
    } else if (scaleType != "Auto" && scaleType != "Manual" && scaleValue >= ZRScope::kSameAsChA) {
        // A scale value of 3 means source 1, the second channel. Only a lower channel qualifies,
        // which rules out a channel referring to itself or to one not fitted yet.
        int source = scaleValue - ZRScope::kSameAsChA;
        if (source < channel && source < ZRScope::kMaxChannels && m_Axes[static_cast<size_t>(source)]) {
            axis = *m_Axes[static_cast<size_t>(source)];
            fitted = true;
        }
    }
    // "Auto", and every reference with no axis behind it yet.
    if (!fitted)
        axis = FitToValues(lowest, highest);
    // A borrowed axis is stored too, so references can chain: C can follow B while B follows A.
    if (channel >= 0 && channel < ZRScope::kMaxChannels)
        m_Axes[static_cast<size_t>(channel)] = axis;
    return axis;
}

double ScopeFirstSampleTime(double percent, int count, double dt) {
    // Written as a negated range so that a NaN percentage also gives 0.
    if (!(percent > 0.0 && percent <= 100.0) || count <= 0)
        return 0.0;
    // Rounding puts time zero exactly on a sample: 25 percent of 128 samples 0.5 ms apart is 32
    // samples, so the first lies at -16 ms.
    return -std::round(percent / 100.0 * count) * dt;
}

std::string FormatScopeLabel(const std::string& legend, double step, const std::string& units) {
    return platform::core::Format("%s: %g %s/grid", legend.c_str(), step, units.c_str());
}
