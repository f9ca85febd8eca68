// An older-family program script imported from the off-line root's menu: its programs become
// projects of the open project, each with its node, the conversion log in its window, and they
// build with the cross toolchain; a script with errors shows them and adds nothing.
#include "tests/quorvance/shell/FrameFixture.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/programming/ZRProjectNodeMgr.h"
#include "quorvance/shell/ZROutputView.h"
#include "quorvance/shell/ZRReportView.h"
#include "support/ModalScript.h"
#include "support/toolchain/StandInInstall.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace unit_ScriptImportInTheProgramTest {

namespace {

using namespace platform::ui::ids;
using platform::core::IDOK;
using platform::core::ModalKind;

const std::filesystem::path kData = std::filesystem::path(QV_TEST_DATA) / "converter";

class ScriptImportInTheProgram : public FrameFixture {
protected:
    // Copies a sample script into the work directory under a name of its own.
    std::string Sample(const std::string& sample, const std::string& name) {
        const std::string path = WorkFile(name);
        std::filesystem::copy_file(kData / sample, path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    // Chooses Import on the root's context menu and picks the file in the open dialog.
    void ImportFromMenu(const std::string& path) {
        ModalScript script;
        script.ExpectMenu(ID_IMPORT);
        script.ExpectFile(ModalKind::OpenFile, path, IDOK);
        OpenContextMenu(Shell().Root()->GetNode());
    }
    // The text of the results window of the file, or "(none)".
    std::string Results(const std::string& fileName) {
        return ReportText(fileName + " - Conversion Results");
    }
    std::vector<std::string> ProjectNames() {
        std::vector<std::string> names;
        for (ZRObject* child : App().GetOffLineRoot()->GetChildren())
            names.push_back(child->GetName().GetValue());
        return names;
    }
};

} // namespace

TEST_F(ScriptImportInTheProgram, AScriptBecomesProjectsThatBuildAndAFailedOneAddsNothing) {
    std::ofstream(Install() / "Versions.dat") << "Targeted Firmware:1.2.x";
    for (const char* dir : {"Lib_1_2_x", "Include_1_2_x"})
        std::filesystem::create_directories(Install() / dir);
    StandInInstall::AddTools(Install());
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));

    ImportFromMenu(Sample("events.qps", "events.qps"));
    EXPECT_EQ(ProjectNames(), (std::vector<std::string>{"Main", "XKeys", "ScanEvts"}));
    EXPECT_EQ(Results("events.qps"), "\nConversion completed successfully.\n");
    for (ZRObject* project : App().GetOffLineRoot()->GetChildren())
        EXPECT_NE(dynamic_cast<ZRProjectNodeMgr*>(NodeUnder(App().GetOffLineItem(), project)), nullptr);

    // The same script again: projects of their own beside the first ones.
    ImportFromMenu(Sample("events.qps", "again.QPS"));
    EXPECT_EQ(ProjectNames(),
              (std::vector<std::string>{"Main", "XKeys", "ScanEvts", "Main1", "XKeys1", "ScanEvt1"}));

    // Every generated program builds.
    auto& output = *dynamic_cast<ZROutputView*>(App().GetOutputView());
    for (ZRObject* project : App().GetOffLineRoot()->GetChildren()) {
        auto* node = dynamic_cast<ZRProjectNodeMgr*>(NodeUnder(App().GetOffLineItem(), project));
        ASSERT_NE(node, nullptr);
        node->OnCommand(ID_BUILD);
        EXPECT_NE(output.GetText().find("Build completed successfully!"), std::string::npos)
            << output.GetText();
    }

    // A script with errors lists them and leaves the project as it was.
    ImportFromMenu(Sample("camprof.qps", "camprof.qps"));
    EXPECT_EQ(ProjectNames().size(), 6u);
    EXPECT_EQ(Results("camprof.qps"), "Error: Cam profile is not supported.\n\nConversion failed.\n");

    ModalScript script;
    script.ExpectMessage("Save changes", platform::core::IDNO);
    EXPECT_TRUE(App().CloseDatabase());
}

} // namespace unit_ScriptImportInTheProgramTest
