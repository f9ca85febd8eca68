#pragma once

#include "platform/ui/Dialog.h"

class ZRQuorvanceApp;

// "Test Scripts and Suites": the registered tests by name; Run selects the chosen one.
class ZRTestSetupDlg : public platform::ui::Dialog {
public:
    enum : int { IDD = 319, IDC_TESTS = 1114 };

    explicit ZRTestSetupDlg(QWidget* parent = nullptr);

    // Help > Test: builds the catalogue afresh and runs what the operator picks until Close.
    static void RunCommand(ZRQuorvanceApp& app);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
