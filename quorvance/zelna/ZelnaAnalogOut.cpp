/*
 * Links each analog output's scale to the signal that output carries. The table holds both signals
 * and then both scales, and the accessors turn an output number into a row. Init attaches the
 * units, observes the signals and applies each current signal once; after that a signal's value
 * change reaches OnUpdate, which calls TakeSignal for that output. The signals' scales come from a
 * channel option list that this block makes on first use and owns.
 */
#include "quorvance/zelna/ZelnaAnalogOut.h"

#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/stx/StxAnalogOutScale.h"
#include "quorvance/zelna/ZelnaAnalogOut1Units.h"
#include "quorvance/zelna/ZelnaAnalogOut2Units.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaChannelOptionList.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {

using namespace stx;
using namespace zelna::attr;
using K = ParamKind;
using R = ParamRange;
using L = ParamList;

// The initial signal is a parameter because the outputs start on different ones: 0 for output 1
// and 1 for output 2.
constexpr DriveParam ZelnaAnalogOutSignal(int32_t id, double initial) {
    return {.name = "Signal",
            .kind = K::Ulong,
            .id = id,
            .initial = initial,
            .list = L::Property,
            .flags = kStored};
}

// Both scales start at 500 and have a lower limit of 1, so the range leaves out 0.
constexpr DriveParam Scale(int32_t id) {
    return {.name = "Scale",
            .kind = K::Ulong,
            .id = id,
            .range = R::Scaled,
            .min = 1,
            .max = 99999,
            .initial = 500,
            .list = L::Property,
            .flags = kStored};
}

// Rows 0 and 1 are the signals of outputs 1 and 2, rows 2 and 3 their scales.
constexpr DriveParam kZelnaAnalogOutRows[] = {ZelnaAnalogOutSignal(zelna::attr::kAnalogOutSignal1, 0),
                                              ZelnaAnalogOutSignal(zelna::attr::kAnalogOutSignal2, 1),
                                              Scale(zelna::attr::kAnalogOutScale1),
                                              Scale(zelna::attr::kAnalogOutScale2)};

} // namespace

ZelnaAnalogOut::ZelnaAnalogOut()
    : ZelnaTableBlock(zelna::kAnalogOutType, "Analog Output", kZelnaAnalogOutRows) {}

// Undoes what Init attached. The accessors' results are checked for null here, unlike in Init.
ZelnaAnalogOut::~ZelnaAnalogOut() {
    for (int n = 1; n <= kOutputs; ++n) {
        if (ZRUlongAttribute* signal = GetSignal(n))
            signal->RemoveObserver(this);
        // The scales may be the list's own.
        if (ZRUlongAttribute* scale = GetScale(n))
            scale->SetScaleObject(nullptr);
    }
    // The list goes last: the loop above has detached both scales by now, so neither is left
    // pointing at a scale object freed with the list.
    m_pChannelOptions.reset();
}

void ZelnaAnalogOut::Init() {
    ZelnaTableBlock::Init();
    // Without a drive the scales get no units object, but the signals are still observed and
    // applied.
    if (ZelnaDrive* drive = zelna::DriveOf(this)) {
        GetScale(1)->SetUnitsObject(drive->GetAnalogOut1Units());
        GetScale(2)->SetUnitsObject(drive->GetAnalogOut2Units());
    }
    for (int n = 1; n <= kOutputs; ++n) {
        GetSignal(n)->AddObserver(this);
        // Applied once by hand, because observing only reports later changes and the scale must
        // already fit the present signal.
        TakeSignal(n);
    }
}

ZRChannelOptionList* ZelnaAnalogOut::GetChannelOptionList() {
    // The first call usually comes from TakeSignal during Init, so the block should already be
    // placed under its drive by then: the drive found at that moment is the one the list keeps
    // being built on.
    if (!m_pChannelOptions) {
        m_pChannelOptions = std::make_unique<ZelnaChannelOptionList>(
            zelna::DriveOf(this), ZelnaChannelOptionList::kAnalogOutputMask);
        m_pChannelOptions->Init();
    }
    return m_pChannelOptions.get();
}

void ZelnaAnalogOut::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // Other kinds of update leave the signal's value alone, so the scale needs no new look.
    if (ReasonOf(message) != ZRUpdate::ValueChanged)
        return;
    // The sender is recognised by address, compared as Subject pointers, so only the output whose
    // signal changed is refreshed.
    for (int n = 1; n <= kOutputs; ++n)
        if (subject == static_cast<platform::core::Subject*>(GetSignal(n)))
            TakeSignal(n);
}

void ZelnaAnalogOut::TakeSignal(int output) {
    stx::FollowSignal(GetChannelOptionList(), GetSignal(output)->GetInternalValue(), *GetScale(output),
                      false);
}

// Output 1 is row 0 and output 2 is row 1. The cast relies on these rows being of kind Ulong.
ZRUlongAttribute* ZelnaAnalogOut::GetSignal(int output) const {
    return output == 1 || output == 2 ? static_cast<ZRUlongAttribute*>(At(static_cast<size_t>(output - 1)))
                                      : nullptr;
}

// The scales follow the two signals, so output 1 is row 2 and output 2 is row 3; reordering the
// table breaks both accessors.
ZRUlongAttribute* ZelnaAnalogOut::GetScale(int output) const {
    return output == 1 || output == 2 ? static_cast<ZRUlongAttribute*>(At(static_cast<size_t>(output + 1)))
                                      : nullptr;
}
