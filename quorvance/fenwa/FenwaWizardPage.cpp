/*
 * Gives the pages their route to the wizard and its drive, and keeps the trail for Back. Leave
 * marks the move as forward and pushes the page; OnWizardBack marks it as backward and pops.
 * EnteredForward lets a page tell the two apart.
 */
#include "quorvance/fenwa/FenwaWizardPage.h"

#include "quorvance/fenwa/FenwaWizard.h"

FenwaWizard* FenwaWizardPage::Wizard() const {
    return dynamic_cast<FenwaWizard*>(GetSheet());
}

FenwaDrive* FenwaWizardPage::Drive() const {
    FenwaWizard* wizard = Wizard();
    return wizard ? wizard->GetDrive() : nullptr;
}

int FenwaWizardPage::OnWizardBack() {
    FenwaWizard* wizard = Wizard();
    if (!wizard)
        return -1;
    wizard->SetForward(false);
    return wizard->PopPage();
}

// A next of -1 means stay, so it is passed through before anything is pushed; otherwise Back would
// lead to this same page.
int FenwaWizardPage::Leave(int next) {
    FenwaWizard* wizard = Wizard();
    if (next == -1 || !wizard)
        return next;
    wizard->SetForward(true);
    wizard->PushPage(TemplateId());
    return next;
}

bool FenwaWizardPage::EnteredForward() const {
    FenwaWizard* wizard = Wizard();
    return wizard && wizard->IsForward();
}

void FenwaWizardPage::SetButtons(unsigned flags) {
    if (platform::ui::PropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(flags);
}
