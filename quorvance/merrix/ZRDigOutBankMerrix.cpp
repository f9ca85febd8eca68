/*
 * Holds the drive's outputs and switches them together. TurnAll prefers one read and one write of
 * the parent's output word, and falls back to each output's own command when that attribute is
 * missing or unsupported. A failed read or write of the word returns false and does not start the
 * fallback.
 */
#include "quorvance/merrix/ZRDigOutBankMerrix.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRValAttribute.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRDigOutMerrix.h"

namespace {

// One bit for each of the eight outputs, in the low byte of the word.
constexpr uint32_t kAllOutputs = 0xFF;

std::vector<std::unique_ptr<MerrixDigitalPoint>> MakeOutputs() {
    std::vector<std::unique_ptr<MerrixDigitalPoint>> points;
    for (int i = 0; i < ZRDigOutBankMerrix::kOutputs; ++i)
        points.push_back(std::make_unique<ZRDigOutMerrix>());
    return points;
}

} // namespace

ZRDigOutBankMerrix::ZRDigOutBankMerrix()
    : MerrixDigitalBank(merrix::kDigOutBankType, "Digital Outputs", merrix::kDigOutType, "Output",
                        MakeOutputs()) {}

ZRDigOutBankMerrix::~ZRDigOutBankMerrix() = default;

ZRDigOutMerrix* ZRDigOutBankMerrix::GetOutput(int i) const {
    return static_cast<ZRDigOutMerrix*>(GetPoint(i));
}

bool ZRDigOutBankMerrix::TurnAll(bool on) {
    auto* word =
        dynamic_cast<ZRValAttribute*>(block::FindAttribute(GetParent(), merrix::drive::kDigitalOutputState));
    if (word && word->IsSupported()) {
        // The other bits go back as the drive holds them; unread, nothing is written.
        if (!word->Refresh(false))
            return false;
        auto bits = static_cast<uint32_t>(static_cast<int32_t>(word->GetValue()));
        // If the word holds 0x0105, on gives 0x01FF and off gives 0x0100.
        bits = on ? bits | kAllOutputs : bits & ~kAllOutputs;
        return word->SetValue(static_cast<int32_t>(bits));
    }
    bool all = true;
    for (int i = 0; i < kOutputs; ++i) {
        ZRDigOutMerrix* output = GetOutput(i);
        // Execute stands before "&& all" so that it still runs after an earlier output has failed.
        all = (on ? output->GetTurnOn() : output->GetTurnOff())->Execute(true) && all;
    }
    return all;
}
