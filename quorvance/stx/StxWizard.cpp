#include "quorvance/stx/StxWizard.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/HelpRequest.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/shell/ZRChoicesNoshow.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxMotor.h"

namespace {
constexpr const char* kStxWizardEnabled = "Enabled";
constexpr const char* kDefaultMotor = "Default Motor";
} // namespace

StxWizard::StxWizard(StxDrive* drive, const std::string& caption, unsigned long helpTopic, const Pages& pages,
                     QWidget* parent, int firstPage)
    : PropertySheet(caption, parent, firstPage), m_pDrive(drive), m_HelpTopic(helpTopic), m_Pages(pages) {}

StxWizard::~StxWizard() = default;

void StxWizard::PushPage(int id) {
    // Slot 0 stays empty; a path longer than the history (none is) keeps its first pages.
    if (m_Top + 1 >= kHistory)
        return;
    m_History[++m_Top] = id;
}

int StxWizard::PopPage() {
    if (m_Top <= 0)
        return -1;
    return m_History[m_Top--];
}

StxMotor* StxWizard::GetMotor() const {
    return m_pDrive ? dynamic_cast<StxMotor*>(m_pDrive->GetBlock(StxDrive::Motor)) : nullptr;
}

int StxWizard::MotorDecision() {
    StxMotor* motor = GetMotor();
    if (!motor)
        return m_Pages.motor;
    ZRBoolAttribute* identify = motor->GetAutoMotorIden();
    identify->Refresh(false);
    if (identify->GetAsString() != kStxWizardEnabled)
        return m_Pages.motor;
    // Read as the drive has it: a model read back is taken as it is, never looked up.
    motor->RefreshMotorAttributes();
    // A drive that found no motor of its own gets one chosen; the identification stays as the drive
    // has it until a motor is chosen, which sets it by the motor's encoder.
    if (motor->GetMotorModel()->GetAsString() == kDefaultMotor)
        return m_Pages.motor;
    return m_Pages.autoMotor;
}

int StxWizard::Run() {
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    // The wizard's help stands in for the node's while it runs, however it ends.
    struct HelpOverride {
        ZRGlobalDataMgr* data;
        HelpOverride(ZRGlobalDataMgr* d, unsigned long topic) : data(d) {
            if (data)
                data->m_HelpTopicOverride = topic;
        }
        ~HelpOverride() {
            if (data)
                data->m_HelpTopicOverride = 0;
        }
    } help(data, m_HelpTopic);
    return DoModal();
}

bool StxWizard::Offer(StxDrive& drive, const std::string& family, unsigned long helpTopic) {
    if (!ZRQuorvanceApp::Instance())
        return false;
    ZRDevice* device = drive.GetDevice();
    const auto* storage = device ? dynamic_cast<const ZROnLineStorage*>(device->GetStorage()) : nullptr;
    ZRChoicesNoshow ask(
        "Message4",
        platform::core::Format("Connected to %s Drive: \"%s\" on node %d.\nWould you like to run "
                               "a wizard to help you configure this drive?",
                               family.c_str(), drive.GetName().GetValue().c_str(),
                               storage ? storage->GetNode() : 0),
        helpTopic);
    ask.m_Note =
        platform::core::Format("(You can also access the wizard by selecting an %s drive in the\nworkspace "
                               "and selecting \"Setup Wizard...\" from the Commands menu.)",
                               family.c_str());
    return ask.DoModal() == platform::core::IDYES;
}

void StxWizard::OnHelp() {
    if (ZRQuorvanceApp* app = ZRQuorvanceApp::Instance())
        app->WinHelp(m_HelpTopic, platform::ui::HELP_CONTEXT);
}
