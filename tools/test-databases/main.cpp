// test-databases <databases folder> <work folder>: writes the self tests' databases that the program
// itself must make. "test_old_1.1.qdb" is a project saved by the program (a Tarvik and a Merrix drive)
// whose objects are then marked as stored by the older release, one revision below each class's own,
// so that opening it brings the stored values up to date. The program runs once without a screen,
// with its settings kept in the work folder.
#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRObject.h"
#include "platform/ui/Application.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZROffLineDBNodeMgr.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "tools/common/HeadlessProgram.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every object of the drive, the drive first, stored one revision below its class's own.
void Age(ZRObject& object, DBStorage& storage) {
    if (object.GetVersion() > 0)
        storage.WriteUlong(object.GetClass(), object.GetInstance(), ZRObject::kVersionAttribute,
                           object.GetVersion() - 1, 4);
    for (ZRObject* child : object.GetChildren())
        Age(*child, storage);
}

bool MakeOldProject(const fs::path& databases, std::string& error) {
    return headless::RunOnNewProject(
        [&databases](headless::NewProjectApp& app, headless::AnswerAll& answers, std::string& why) {
            auto* root = dynamic_cast<ZROffLineDBNodeMgr*>(app.GetOffLineNodeMgr());
            if (!root) {
                why = "the program did not start with a new project";
                return false;
            }
            for (int family : {ZROnLine::TarvikFamily, ZROnLine::MerrixFamily})
                for (const ZRLineFamilyEntry& line : ZRFamilyRegistry::Instance().LineFamilies())
                    if (line.filter == family && line.insert)
                        line.insert(*root);
            const fs::path target = databases / "test_old_1.1.qdb";
            std::error_code failed;
            fs::create_directories(databases, failed);
            fs::remove(target, failed);
            answers.m_SaveAs = target.string();
            if (app.GetOffLineRoot()->GetChildren().size() != 2) {
                why = "the project did not take a Tarvik and a Merrix drive";
                return false;
            }
            if (!app.SaveAsDatabase()) {
                why = "cannot save " + answers.m_SaveAs;
                return false;
            }
            for (ZRObject* drive : app.GetOffLineRoot()->GetChildren())
                Age(*drive, *app.GetProjectStorage());
            if (!app.SaveDatabase()) {
                why = "cannot save the aged project";
                return false;
            }
            return true;
        },
        error);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: test-databases <databases folder> <work folder>\n");
        return 2;
    }
    const fs::path databases = fs::absolute(argv[1]), work = fs::absolute(argv[2]);
    headless::PrepareWorkFolder(work);

    int qtArgc = 1;
    platform::ui::Application qtApp(qtArgc, argv);
    std::setlocale(LC_NUMERIC, "C");
    std::string error;
    if (!MakeOldProject(databases, error)) {
        std::fprintf(stderr, "test-databases: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
