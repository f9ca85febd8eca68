// What the tests of the program's self tests share: the program with quiet settings, running one
// numbered self test in it as the "Test" command's runner does, and the operator who answers the scan
// of the line.
#pragma once

#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRBaseTest.h"
#include "kitbase/model/ZRTestEx.h"
#include "platform/core/Directories.h"
#include "platform/core/Modal.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "support/ModalScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace selftests {

struct Outcome {
    bool passed;
    std::string log;
};

// Answers OK to whatever the scan of the line shows, as an operator setting up would.
class Operator : public platform::core::ModalHook {
public:
    Operator() : m_previous(platform::core::SetModalHook(this)) {}
    ~Operator() override { platform::core::SetModalHook(m_previous); }
    Operator(const Operator&) = delete;
    Operator& operator=(const Operator&) = delete;
    int Run(platform::core::ModalRequest&) override { return platform::core::IDOK; }

private:
    platform::core::ModalHook* m_previous;
};

// Runs the self test of the number as the runner does, in an emptied "Work", with the tree the
// searches walk; the boxes its queue does not answer go to the script `expect` fills (none: each such
// box fails). `work` is the current directory again afterwards.
inline Outcome RunNumbered(ZRWorkspaceView* tree, int number, const std::filesystem::path& work,
                           const std::function<void(ModalScript&)>& expect = {}) {
    ZRSelfTestMaker make = ZRFamilyRegistry::Instance().FindSelfTest(number);
    EXPECT_NE(make, nullptr) << number;
    if (!make)
        return {false, {}};
    ZRTestQuorvance::SetWorkspaceTree(tree);
    ZRTestEx::Instance();
    std::unique_ptr<ZRBaseTest> test = make();
    test->CleanWorkDir();
    std::ostringstream log;
    bool passed = false;
    {
        ModalScript operatorBoxes;
        if (expect)
            expect(operatorBoxes);
        passed = test->Init(log) && test->Run(log);
        passed = test->Cleanup(log) && passed;
    }
    ZRTestEx::DestroyInstance();
    std::filesystem::current_path(work);
    return {passed, log.str()};
}

// The program without its start-up tip and drive notices, and the install directory the build made.
class Fixture : public ProjectFixture {
protected:
    void SetUp() override {
        // The build's, before the fixture points the program at its own.
        m_Built = platform::core::InstallDir();
        ProjectFixture::SetUp();
        WriteSettings(kQuietStart + MoreSettings());
    }
    void TearDown() override {
        ZRTestEx::DestroyInstance();
        ZRTestQuorvance::SetWorkspaceTree(nullptr);
        // No window a test opened reads a drive once the line is gone.
        App().OnCloseAll();
        ProjectFixture::TearDown();
    }
    // Settings a fixture adds to the quiet ones.
    virtual std::string MoreSettings() const { return {}; }

    Outcome RunSelfTest(int number, const std::function<void(ModalScript&)>& expect = {}) {
        return RunNumbered(App().GetWorkspaceView(), number, Work(), expect);
    }

    std::filesystem::path m_Built;
};

} // namespace selftests
