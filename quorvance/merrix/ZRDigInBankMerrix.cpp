/*
 * Supplies the shared digital bank with sixteen new inputs, made before the base constructor runs,
 * and gives them back by index.
 */
#include "quorvance/merrix/ZRDigInBankMerrix.h"

#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRDigInMerrix.h"

namespace {

std::vector<std::unique_ptr<MerrixDigitalPoint>> MakeInputs() {
    std::vector<std::unique_ptr<MerrixDigitalPoint>> points;
    for (int i = 0; i < ZRDigInBankMerrix::kInputs; ++i)
        points.push_back(std::make_unique<ZRDigInMerrix>());
    return points;
}

} // namespace

ZRDigInBankMerrix::ZRDigInBankMerrix()
    : MerrixDigitalBank(merrix::kDigInBankType, "Digital Inputs", merrix::kDigInType, "Input", MakeInputs()) {
}

ZRDigInBankMerrix::~ZRDigInBankMerrix() = default;

// The static cast holds because MakeInputs creates nothing but ZRDigInMerrix objects.
ZRDigInMerrix* ZRDigInBankMerrix::GetInput(int i) const {
    return static_cast<ZRDigInMerrix*>(GetPoint(i));
}
