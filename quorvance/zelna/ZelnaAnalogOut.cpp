#include "quorvance/zelna/ZelnaAnalogOut.h"

#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/zelna/ZelnaAnalogOut1Units.h"
#include "quorvance/zelna/ZelnaAnalogOut2Units.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {

using namespace stx;
using namespace zelna::attr;
using K = ParamKind;
using R = ParamRange;
using L = ParamList;

constexpr DriveParam Signal(int32_t id, double initial) {
    return {.name = "Signal",
            .kind = K::Ulong,
            .id = id,
            .initial = initial,
            .list = L::Property,
            .flags = kStored};
}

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
constexpr DriveParam kRows[] = {Signal(kAnalogOutSignal1, 0), Signal(kAnalogOutSignal2, 1),
                                Scale(kAnalogOutScale1), Scale(kAnalogOutScale2)};

} // namespace

ZelnaAnalogOut::ZelnaAnalogOut() : ZelnaTableBlock(zelna::kAnalogOutType, "Analog Output", kRows) {}

ZelnaAnalogOut::~ZelnaAnalogOut() = default;

void ZelnaAnalogOut::Init() {
    ZelnaTableBlock::Init();
    if (ZelnaDrive* drive = zelna::DriveOf(this)) {
        GetScale(1)->SetUnitsObject(drive->GetAnalogOut1Units());
        GetScale(2)->SetUnitsObject(drive->GetAnalogOut2Units());
    }
}

ZRUlongAttribute* ZelnaAnalogOut::GetSignal(int output) const {
    return output == 1 || output == 2 ? static_cast<ZRUlongAttribute*>(At(static_cast<size_t>(output - 1)))
                                      : nullptr;
}

ZRUlongAttribute* ZelnaAnalogOut::GetScale(int output) const {
    return output == 1 || output == 2 ? static_cast<ZRUlongAttribute*>(At(static_cast<size_t>(output + 1)))
                                      : nullptr;
}
