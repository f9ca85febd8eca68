// The application's "Test" command: the self tests a service engineer runs in test mode.
#include "quorvance/shell/ZRQuorvanceApp.h"

#include "platform/ui/Command.h"
#include "quorvance/shell/ZRFamilyRegistry.h"

void ZRQuorvanceApp::OnRunTests() {
    if (const auto run = ZRFamilyRegistry::Instance().SelfTestCommand().run)
        run(*this);
}

void ZRQuorvanceApp::OnUpdateRunTests(platform::ui::CommandState& state) const {
    state.visible = m_bTestMode;
}
