#include "quorvance/zelna/ZelnaFaults.h"

#include "kitbase/model/ZRAttributeField.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaFaultTable.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {

using namespace stx;
using K = ParamKind;
using S = ParamScale;
using R = ParamRange;
using L = ParamList;

constexpr DriveParam kRows[] = {
    {.name = "Following Error Limit",
     .kind = K::Ulong,
     .id = 510,
     .scale = S::Position,
     .range = R::Scaled,
     .min = 0,
     .max = 2147483647.0,
     .initial = 99999,
     .list = L::Property,
     .flags = kStored},
    {.name = "AC Line Loss Fault Delay",
     .kind = K::Ulong,
     .id = 512,
     .units = "ms",
     .range = R::Scaled,
     .min = 20,
     .max = 1000,
     .initial = 20,
     .list = L::Property},
};

} // namespace

ZelnaFaults::ZelnaFaults() : ZelnaTableBlock(zelna::kFaultsType, "Faults", kRows) {}

ZelnaFaults::~ZelnaFaults() = default;

void ZelnaFaults::Init() {
    ZelnaTableBlock::Init();
    ZelnaDrive* drive = zelna::DriveOf(this);
    ZRCompositeAttribute* statuses = drive ? drive->GetStatuses() : nullptr;
    m_Flags.clear();
    for (const StxFault& fault : kZelnaFaults) {
        auto flag = std::make_unique<ZRBoolAttribute>(GetDevice(), 4, -1);
        zelna::Bind(*flag, this, zelna::attr::kNone,
                    platform::core::Format("%s: %s", fault.number, fault.text));
        if (statuses) {
            auto field = std::make_unique<ZRAttributeField>(flag.get(), statuses, 7, 3);
            field->SetTrueString(fault.code);
            field->SetFalseString("RDY");
            flag->SetField(std::move(field));
            flag->AddRefreshAttribute(statuses);
        }
        AddMiscAttribute(flag.get());
        m_Flags.push_back(std::move(flag));
    }
}

std::vector<ZRAttribute*> ZelnaFaults::GetFaultList() const {
    std::vector<ZRAttribute*> list;
    for (const auto& flag : m_Flags)
        list.push_back(flag.get());
    return list;
}
