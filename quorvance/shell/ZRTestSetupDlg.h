#pragma once

#include "platform/ui/Dialog.h"

// "Test Scripts and Suites": the registered tests by name; Run selects the chosen one.
class ZRTestSetupDlg : public platform::ui::Dialog {
public:
    enum : int { IDD = 319, IDC_TESTS = 1114 };

    explicit ZRTestSetupDlg(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
