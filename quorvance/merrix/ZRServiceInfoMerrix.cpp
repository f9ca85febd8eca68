#include "quorvance/merrix/ZRServiceInfoMerrix.h"

#include "quorvance/merrix/MerrixIds.h"

namespace {
constexpr uint32_t kObjectVersion = 1;
} // namespace

ZRServiceInfoMerrix::ZRServiceInfoMerrix()
    : MerrixBlock(merrix::kServiceInfoType, kObjectVersion, "Service Info", {}) {}

ZRServiceInfoMerrix::~ZRServiceInfoMerrix() = default;
