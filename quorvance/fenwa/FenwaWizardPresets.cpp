/*
 * Shows the drive's preset velocities as rows of a grid added to the page's layout. The grid is
 * built once, in OnInitDialog, and each row is given the drive's own preset attribute. Next writes
 * nothing itself and goes on to the page that assigns the inputs.
 */
#include "quorvance/fenwa/FenwaWizardPresets.h"

#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaOperMode.h"
#include "quorvance/fenwa/FenwaPreset.h"
#include "quorvance/tarvik/TarvikNodeSupport.h"

#include <QBoxLayout>

using platform::ui::ControlSpec;

FenwaWizardPresets::FenwaWizardPresets()
    : FenwaWizardPage(IDD_FENWA_WIZARD_PRESETS, "Fenwa Setup Wizard - Operating Parameters",
                      {ControlSpec::Static(-1, "Enter the preset velocities the digital inputs select:")}) {}

FenwaWizardPresets::~FenwaWizardPresets() = default;

bool FenwaWizardPresets::OnInitDialog() {
    FenwaWizardPage::OnInitDialog();
    // A repeated call keeps the grid that is already there, with its rows.
    if (m_pGrid)
        return true;
    m_pGrid = std::make_unique<ZRPropertiesGrid>(this);
    // Index 1 puts the grid after the layout's first item, and stretch 1 lets it take the spare
    // height.
    if (auto* outer = qobject_cast<QBoxLayout*>(layout()))
        outer->insertWidget(1, m_pGrid.get(), 1);
    FenwaDrive* drive = Drive();
    m_pGrid->SetOffLine(!tarvik::IsOnLine(drive));
    m_pGrid->SetTitle("Parameter");
    m_pGrid->OnInitialUpdate();
    FenwaOperMode* modes = drive ? drive->GetOperMode() : nullptr;
    FenwaPreset* presets = modes ? modes->GetPreset() : nullptr;
    // Testing the block in the loop condition turns a missing drive or block into an empty grid.
    // Presets without an attribute are skipped, so a row's position need not equal its preset
    // index.
    for (int i = 0; presets && i < FenwaPreset::kPresetCount; ++i)
        if (ZRLongAttribute* preset = presets->GetPresetAttribute(i))
            m_pGrid->GetRows().push_back(std::make_unique<ZREditRow>(preset, nullptr));
    // The rows were appended straight to the grid's list, so it is updated once they are all in.
    m_pGrid->UpdateRows();
    return true;
}

bool FenwaWizardPresets::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    return FenwaWizardPage::OnSetActive();
}

int FenwaWizardPresets::OnWizardNext() {
    return Leave(IDD_FENWA_WIZARD_INPUTS);
}
