/*
 * Common ground of the wizard's pages, which keeps the way back as a stack of page ids in the
 * StxWizard sheet. Leave pushes the page being left and marks the direction forward; OnWizardBack
 * marks it backward and pops the page to return to, so a page can tell through EnteredForward how
 * it was reached.
 */
#include "quorvance/stx/StxWizardPage.h"

#include "kitbase/ui/ZRPropertiesGrid.h"
#include "quorvance/stx/StxWizard.h"

#include <QBoxLayout>

StxWizard* StxWizardPage::Wizard() const {
    return dynamic_cast<StxWizard*>(GetSheet());
}

StxDrive* StxWizardPage::Drive() const {
    StxWizard* wizard = Wizard();
    return wizard ? wizard->GetStxDrive() : nullptr;
}

int StxWizardPage::OnWizardBack() {
    StxWizard* wizard = Wizard();
    if (!wizard)
        return -1;
    wizard->SetForward(false);
    return wizard->PopPage();
}

int StxWizardPage::Leave(int next) {
    StxWizard* wizard = Wizard();
    // With -1 the page isn't left, so neither the direction nor the stack may change.
    if (next == -1 || !wizard)
        return next;
    wizard->SetForward(true);
    wizard->PushPage(TemplateId());
    return next;
}

int StxWizardPage::LeaveForMotor() {
    StxWizard* wizard = Wizard();
    return wizard ? Leave(wizard->MotorDecision()) : -1;
}

bool StxWizardPage::EnteredForward() const {
    StxWizard* wizard = Wizard();
    return wizard && wizard->IsForward();
}

void StxWizardPage::SetButtons(unsigned flags) {
    if (platform::ui::PropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(flags);
}

std::unique_ptr<ZRPropertiesGrid> StxWizardPage::MakeGrid(const std::string& title, bool offLine) {
    // The page is the parent, yet the caller owns the grid: held as a member, it goes before the
    // page's base class.
    auto grid = std::make_unique<ZRPropertiesGrid>(this);
    if (auto* outer = qobject_cast<QBoxLayout*>(layout()))
        outer->insertWidget(1, grid.get(), 1);
    grid->SetOffLine(offLine);
    grid->SetTitle(title);
    grid->OnInitialUpdate();
    return grid;
}
