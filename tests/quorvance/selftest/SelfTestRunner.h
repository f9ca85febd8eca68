// What the tests of the program's self tests share: running one numbered self test in the program as
// the "Test" command's runner does, and the operator who answers the scan of the line.
#pragma once

#include "kitbase/model/ZRBaseTest.h"
#include "kitbase/model/ZRTestEx.h"
#include "platform/core/Modal.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRTestQuorvance.h"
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

} // namespace selftests
