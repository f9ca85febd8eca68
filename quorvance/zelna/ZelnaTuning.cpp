#include "quorvance/zelna/ZelnaTuning.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {
constexpr uint32_t kVersion = 768;
}

ZelnaTuning::ZelnaTuning() {
    SetClass(zelna::kTuningType);
    SetVersion(kVersion);
}

ZelnaTuning::~ZelnaTuning() = default;

void ZelnaTuning::Init() {
    ZRObject::Init();
    block::Init(*this, zelna::kTuningType, kVersion, "Tuning");
}
