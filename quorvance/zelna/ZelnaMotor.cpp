#include "quorvance/zelna/ZelnaMotor.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {
constexpr uint32_t kVersion = 768;
}

ZelnaMotor::ZelnaMotor() {
    SetClass(zelna::kMotorType);
    SetVersion(kVersion);
}

ZelnaMotor::~ZelnaMotor() = default;

void ZelnaMotor::Init() {
    ZRObject::Init();
    block::Init(*this, zelna::kMotorType, kVersion, "Motor");
}
