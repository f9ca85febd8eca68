// The cam editor in the running program: opened through the program's registration on a cam file
// of the open project. Also the picture for docs/screenshots (tools/screenshots).
#include "tests/quorvance/shell/FrameFixture.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRCamEditorHook.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamPositionView.h"
#include "quorvance/merrix/programming/ZRCamTableView.h"
#include "quorvance/merrix/programming/ZRCamView.h"
#include "quorvance/merrix/programming/ZRFolder.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace unit_CamEditorInTheProgramTest {

namespace {

class CamEditorInTheProgram : public FrameFixture {
protected:
    // A polynomial cam table in a cam folder of the program's project, its editor opened.
    ZRCamView* OpenProfile() {
        m_pFolder = std::make_unique<ZRFolder>();
        m_pFolder->SetClass(merrix::kCamType);
        m_pFolder->SetExtension("dir");
        m_pFolder->Init();
        m_pFolder->GetName().SetValue("Cam");
        m_pFolder->Create(App().GetOffLineDevice());
        auto file = std::make_unique<ZRCamFile>();
        file->Init();
        file->GetName().SetValue("LIFT.cam");
        m_pFile = file.get();
        m_pFolder->AddChild(std::move(file), false);
        m_pFile->Create(App().GetOffLineDevice());
        // Rise, dwell at the top, fall: a dwell segment between two polynomial ones.
        m_pFile->SetPositionScale(6000.0);
        m_pFile->AddPoint(350, 5000);
        m_pFile->AddPoint(650, 5000);
        m_pFile->SetDwell(500);
        m_pFile->SetVelocity(1, 0.0);
        m_pFile->CalcCurves();
        ZRCamEditorWindow window = OpenCamEditor(*m_pFile);
        m_pEditor = window.frame;
        if (m_pEditor)
            m_pEditor->setWindowTitle(QStringLiteral("Press 1 - LIFT.cam"));
        return dynamic_cast<ZRCamView*>(static_cast<ZRMvcModel*>(window.view));
    }
    void TearDown() override {
        if (m_pEditor)
            m_pEditor->Destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pFile = nullptr;
        m_pFolder.reset();
        FrameFixture::TearDown();
    }

    std::unique_ptr<ZRFolder> m_pFolder;
    ZRCamFile* m_pFile = nullptr;
    QPointer<CSizableChildFrame> m_pEditor;
};

} // namespace

// The program registers the editor with the cam file node's hook: it opens in the main window.
TEST_F(CamEditorInTheProgram, TheProgramOpensTheEditorOfACamFile) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true));
    ZRCamView* view = OpenProfile();
    ASSERT_NE(view, nullptr);
    m_pEditor->ActivateFrame();
    EXPECT_EQ(Frame()->ActiveChildFrame(), m_pEditor.data());
    EXPECT_EQ(view->GetTableView()->RowCount(), 4);
    m_pEditor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_pEditor.isNull());
}

TEST_F(CamEditorInTheProgram, ScreenshotOfTheCamEditor) {
    const char* target = std::getenv("QUORVANCE_SCREENSHOT");
    if (!target || QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    ASSERT_NO_FATAL_FAILURE(StartFrame(true));
    QScreen* screen = QGuiApplication::primaryScreen();
    Frame()->setGeometry(screen->geometry());
    Frame()->show();
    ZRCamView* view = OpenProfile();
    ASSERT_NE(view, nullptr);
    m_pEditor->showMaximized();
    m_pEditor->ActivateFrame();
    view->GetTableView()->SetCurrentCell(3, ZRCamTableView::kTypeCol);
    QTest::qWait(1500);
    EXPECT_TRUE(screen->grabWindow(0).save(QString::fromUtf8(target)));
}

} // namespace unit_CamEditorInTheProgramTest
