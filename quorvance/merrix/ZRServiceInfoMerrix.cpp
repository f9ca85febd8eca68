/*
 * Passes a class, a version, a name and an empty list to the base block, which does the rest.
 */
#include "quorvance/merrix/ZRServiceInfoMerrix.h"

#include "quorvance/merrix/MerrixIds.h"

namespace {
constexpr uint32_t kServiceInfoMerrixObjectVersion = 1;
} // namespace

ZRServiceInfoMerrix::ZRServiceInfoMerrix()
    : MerrixBlock(merrix::kServiceInfoType, kServiceInfoMerrixObjectVersion, "Service Info", {}) {}

ZRServiceInfoMerrix::~ZRServiceInfoMerrix() = default;
