/*
 * Page with an editable grid row for each preset velocity. The grid is built once, when the dialog
 * is set up, from the wizard's StxPreset, and Next only moves on to the inputs page, writing
 * nothing itself.
 */
#include "quorvance/stx/StxWizardPresets.h"

#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxPreset.h"
#include "quorvance/stx/StxWizard.h"

using platform::ui::ControlSpec;

StxWizardPresets::StxWizardPresets(int dialog, const std::string& caption)
    : StxWizardPage(dialog, caption,
                    {ControlSpec::Static(-1, "Enter the preset velocities the digital inputs select:")}) {}

// Out of line because the header only forward-declares the grid type that unique_ptr deletes.
StxWizardPresets::~StxWizardPresets() = default;

bool StxWizardPresets::OnInitDialog() {
    StxWizardPage::OnInitDialog();
    if (m_pGrid)
        return true;
    m_pGrid = MakeGrid("Parameter", !nodekit::IsOnLine(Drive()));
    StxWizard* wizard = Wizard();
    StxPreset* presets = wizard ? wizard->GetPresets() : nullptr;
    // Without presets the loop ends at once and the grid stays empty; an index with no attribute
    // gets no row.
    for (int i = 0; presets && i < StxPreset::kPresetCount; ++i)
        if (ZRLongAttribute* preset = presets->GetPresetAttribute(i))
            m_pGrid->GetRows().push_back(std::make_unique<ZREditRow>(preset, nullptr));
    m_pGrid->UpdateRows();
    return true;
}

bool StxWizardPresets::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    return StxWizardPage::OnSetActive();
}

int StxWizardPresets::OnWizardNext() {
    StxWizard* wizard = Wizard();
    return wizard ? Leave(wizard->GetPages().inputs) : -1;
}
