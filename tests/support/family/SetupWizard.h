// A drive's setup wizard as a test drives it: opened by the drive node's command and played to its
// end, page by page.
#pragma once

#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "support/ModalScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace wizard {

// The page shown (its template id); 0 without one.
inline int Page(platform::ui::PropertySheet& sheet) {
    return sheet.GetActivePage() ? sheet.GetActivePage()->TemplateId() : 0;
}
// Next, and the page it leads to.
inline int Next(platform::ui::PropertySheet& sheet) {
    EXPECT_TRUE(sheet.ClickButton(platform::ui::PropertySheet::ID_WIZNEXT));
    return Page(sheet);
}
inline int Back(platform::ui::PropertySheet& sheet) {
    EXPECT_TRUE(sheet.ClickButton(platform::ui::PropertySheet::ID_WIZBACK));
    return Page(sheet);
}

// Runs the node's wizard command with the wizard (titled title) played by play, which may script
// the modals that come up meanwhile; the wizard must have ended when play returns. Help points at
// the wizard's topic while it runs and nowhere after.
template <class Wizard>
void Run(ModalScript& script, ZRNodeMgr& node, unsigned command, const std::string& title, unsigned long help,
         const std::function<void(Wizard&)>& play) {
    using platform::core::IDCANCEL;
    script.Expect(platform::core::ModalKind::Dialog, title,
                  [&](platform::core::ModalRequest& request) -> int {
                      auto* sheet = dynamic_cast<Wizard*>(static_cast<platform::ui::Dialog*>(request.dialog));
                      EXPECT_NE(sheet, nullptr);
                      if (!sheet)
                          return IDCANCEL;
                      EXPECT_EQ(ZRGlobalDataMgr::Instance()->m_HelpTopicOverride, help);
                      sheet->show();
                      play(*sheet);
                      EXPECT_TRUE(sheet->IsEnded()) << "the wizard stayed open";
                      if (!sheet->IsEnded())
                          sheet->ClickButton(IDCANCEL);
                      return sheet->Result();
                  });
    EXPECT_TRUE(node.OnCommand(command));
    EXPECT_EQ(ZRGlobalDataMgr::Instance()->m_HelpTopicOverride, 0u);
}

} // namespace wizard
