/*
 * Checks the dialog that picks a new drive's model, from its fixed model list to the product type,
 * model code and text it leaves behind. Each dialog test prepares a ModalScript before calling
 * DoModal, because the script has to act while the dialog is open. The results are then read from
 * the dialog's members after it closes. With a self-test scope alive, the answer comes from the
 * test settings instead of from a user.
 */
#include "quorvance/shell/SelfTestScope.h"

#include "support/ModalScript.h"
#include "support/ui/UiTestApp.h"

#include "quorvance/tarvik/ZRNewDriveTypeDlg.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace unit_ZRNewDriveTypeDlgTest {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;

TEST(ZRNewDriveTypeDlg, FourGroupsOfElevenDistinctModels) {
    const auto& models = ZRNewDriveTypeDlg::GetModels();
    ASSERT_EQ(models.size(), 44u);
    // The position in the list encodes both values: i / 11 picks the group and i % 11 is the model
    // code. Entry 13 is therefore group 1, type 0x0D, code 2.
    const int groups[] = {0x0E, 0x0D, 0x1E, 0x1D};
    std::set<std::string> texts;
    for (size_t i = 0; i < models.size(); ++i) {
        EXPECT_EQ(models[i].productType, groups[i / 11]) << i;
        EXPECT_EQ(models[i].modelCode, static_cast<int>(i % 11)) << i;
        texts.insert(models[i].text);
    }
    // The set drops duplicates, so a full count means no two models share a text. The self-test
    // setting names a model by that text.
    EXPECT_EQ(texts.size(), 44u);
}

TEST(ZRNewDriveTypeDlg, OkTakesTheSelectedModel) {
    TestApp();
    const auto& models = ZRNewDriveTypeDlg::GetModels();
    ZRNewDriveTypeDlg dlg;
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Select New Drive", PressDialogButton(IDOK, [&](Dialog& d) {
                      EXPECT_EQ(d.GetItems(ZRNewDriveTypeDlg::IDC_DRIVE_MODEL).size(), 44u);
                      // The list opens with its first model selected.
                      EXPECT_EQ(d.GetSelection(ZRNewDriveTypeDlg::IDC_DRIVE_MODEL), 0);
                      d.SetSelection(ZRNewDriveTypeDlg::IDC_DRIVE_MODEL, 13);
                  }));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_ProductType, 0x0D); // an indexing drive
    EXPECT_EQ(dlg.m_ModelCode, 2);
    EXPECT_EQ(dlg.m_ModelText, models[13].text);
}

TEST(ZRNewDriveTypeDlg, DoubleClickActsAsOkAndNoSelectionAsCancel) {
    TestApp();
    {
        ZRNewDriveTypeDlg dlg;
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Select New Drive", PressDialogButton(0, [](Dialog& d) {
                          auto* list = qobject_cast<QListWidget*>(d.Item(ZRNewDriveTypeDlg::IDC_DRIVE_MODEL));
                          ASSERT_NE(list, nullptr);
                          // Emitting the signal by hand does not move the selection as a real
                          // click would, so the row is set first. Row 40 is in group 3 (0x1D) with
                          // code 7.
                          list->setCurrentRow(40);
                          emit list->itemDoubleClicked(list->item(40));
                      }));
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_ProductType, 0x1D);
        EXPECT_EQ(dlg.m_ModelCode, 7);
    }
    {
        ZRNewDriveTypeDlg dlg;
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Select New Drive", PressDialogButton(IDOK, [](Dialog& d) {
                          // Clears the selection, so pressing OK has no model to take: the result
                          // is IDCANCEL and the product type stays 0.
                          d.SetSelection(ZRNewDriveTypeDlg::IDC_DRIVE_MODEL, -1);
                      }));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_ProductType, 0);
    }
}

TEST(ZRNewDriveTypeDlg, SelfTestAnswersWithTheModelOfTheTestSettings) {
    TestApp();
    const auto& models = ZRNewDriveTypeDlg::GetModels();
    {
        SelfTestScope tests("[Test]\nModelTarvik=\"" + models[30].text + "\"\n");
        ZRNewDriveTypeDlg dlg;
        // An empty script: the setting answers without a dialog. Entry 30 is in group 2 (0x1E)
        // with code 8.
        ModalScript none;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_ProductType, 0x1E);
        EXPECT_EQ(dlg.m_ModelCode, 8);
        EXPECT_EQ(dlg.m_ModelText, models[30].text);
    }
    {
        SelfTestScope tests("[Test]\nModelTarvik=\"No such drive\"\n");
        ZRNewDriveTypeDlg dlg;
        ModalScript script;
        // An unknown model is reported first, then the normal dialog opens and the choice is left
        // to the user.
        script.ExpectMessage("Test Error: Invalid Tarvik Model", IDOK);
        script.Expect(ModalKind::Dialog, "Select New Drive", PressDialogButton(IDCANCEL));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

} // namespace unit_ZRNewDriveTypeDlgTest
