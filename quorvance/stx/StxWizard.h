#pragma once

#include "platform/ui/PropertySheet.h"

#include <string>

class StxDrive;
class StxMotor;
class StxPreset;
class ZRAttribute;
class ZRCommand;
class ZRIndexSelection;

// The setup wizard of an on-line drive of the STX families. Every page writes its choices to the
// drive at once; the sheet only keeps which way the user is going (pages fill in defaults only going
// forward, so Back keeps the user's entries) and the pages visited, for Back. The family sheet
// reaches its drive's blocks and names its pages.
class StxWizard : public platform::ui::PropertySheet {
public:
    // The dialog ids of the pages the shared pages lead to.
    struct Pages {
        int value;
        int presets;
        int inputs;
        int autoMotor;
        int motor;
        int autotune;
    };

    ~StxWizard() override;

    StxDrive* GetStxDrive() const { return m_pDrive; }
    const Pages& GetPages() const { return m_Pages; }
    StxMotor* GetMotor() const;
    // The pages left by Next, most recent last; -1 when none is left.
    void PushPage(int id);
    int PopPage();
    void SetForward(bool forward) { m_bForward = forward; }
    bool IsForward() const { return m_bForward; }

    // Where the operating parameters lead: "Motor Identified" when the drive identified a motor,
    // else "Select Motor" (a drive that identifies nothing but its default motor stops trying).
    int MotorDecision();
    // Runs the sheet modally with its help standing in for the node's.
    int Run();
    // The question after the family's drive connected, which the user may switch off; true for Yes.
    // A root without the application (a tool, a test) connects silently.
    static bool Offer(StxDrive& drive, const std::string& family, unsigned long helpTopic);

    // The family's reach into its drive; null where the drive has none.
    virtual void FactoryReset() = 0;
    virtual ZRAttribute* GetCommandType() const = 0;
    virtual ZRAttribute* GetVelocityScale() const = 0;
    virtual ZRAttribute* GetCurrentScale() const = 0;
    virtual ZRAttribute* GetGearRatio() const { return nullptr; }
    // The units of the analog velocity scale the Value page offers.
    virtual std::string GetVelocityScaleUnits() const = 0;
    virtual StxPreset* GetPresets() const = 0;
    virtual ZRCommand* GetAutotuneCommand() const = 0;
    virtual ZRCommand* GetClearFaultsCommand() = 0;

protected:
    StxWizard(StxDrive* drive, const std::string& caption, unsigned long helpTopic, const Pages& pages,
              QWidget* parent, int firstPage);

    void OnHelp() override;

private:
    static constexpr int kHistory = 10;

    StxDrive* m_pDrive; // not owned
    unsigned long m_HelpTopic;
    Pages m_Pages;
    bool m_bForward = true;
    int m_History[kHistory] = {};
    int m_Top = 0;
};
