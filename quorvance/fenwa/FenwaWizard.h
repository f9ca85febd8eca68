#pragma once

#include "platform/ui/PropertySheet.h"

#include <string>

class FenwaDrive;

// The setup wizard of an on-line Fenwa drive. Every page writes its choices to the drive at once;
// the sheet only keeps which way the user is going (pages fill in defaults only going forward, so
// Back keeps the user's entries) and the pages visited, for Back.
class FenwaWizard : public platform::ui::PropertySheet {
public:
    FenwaWizard(FenwaDrive* drive, const std::string& caption, QWidget* parent = nullptr, int firstPage = 0);
    ~FenwaWizard() override;

    FenwaDrive* GetDrive() const { return m_pDrive; }
    // The pages left by Next, most recent last; -1 when none is left.
    void PushPage(int id);
    int PopPage();
    void SetForward(bool forward) { m_bForward = forward; }
    bool IsForward() const { return m_bForward; }

    // Where the operating parameters lead: "Motor Identified" when the drive identified a motor,
    // else "Select Motor" (a drive that identifies nothing but its default motor stops trying).
    int MotorDecision();

protected:
    void OnHelp() override;

private:
    static constexpr int kHistory = 10;

    FenwaDrive* m_pDrive; // not owned
    bool m_bForward = true;
    int m_History[kHistory] = {};
    int m_Top = 0;
};
