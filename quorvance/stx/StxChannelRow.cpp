/*
 * Turns a click on a signal row's value column into a modal choice from the channel list and a
 * guarded write of the chosen option's index.
 */
#include "quorvance/stx/StxChannelRow.h"

#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRValAttribute.h"
#include "kitbase/ui/ZRChannelSetup.h"
#include "kitbase/ui/ZRRowHeader.h"
#include "platform/core/Modal.h"

namespace {
constexpr unsigned long kStxChannelRowValueColumn = 2;
}

StxChannelRow::StxChannelRow(ZRAttribute* attribute, ZRChannelOptionList* list,
                             std::unique_ptr<ZRRowHeader> header)
    : ZRNoxelChannelRow(attribute, list, std::move(header)), m_pList(list) {}

void StxChannelRow::OnClickedButton(unsigned long column) {
    auto* value = dynamic_cast<ZRValAttribute*>(GetAttribute());
    // A null attribute or one of another type also fails the cast, so the click ends before a
    // chooser opens.
    if (column != kStxChannelRowValueColumn || !value)
        return;
    ZRChannelSetup setup(m_pList);
    if (setup.DoModal() != platform::core::IDOK)
        return;
    m_pOption = setup.GetOption();
    const double signal = m_pOption ? m_pOption->GetIndex() : value->GetValue();
    GuardWrite([&] { value->SetValue(signal); });
}
