/*
 * Makes tests through the installed factory and runs a suite's members in the order they were
 * added. The registry owns the tests; the suite keeps plain pointers to them.
 */
#include "kitbase/model/ZRTestSuite.h"

#include "kitbase/model/ZRTestEx.h"

#include <ostream>

ZRTestSuite::Factory ZRTestSuite::s_Factory = nullptr;

ZRBaseTest* ZRTestSuite::CreateTest(unsigned number) {
    std::unique_ptr<ZRBaseTest> test = s_Factory ? s_Factory(number) : nullptr;
    if (!test)
        return nullptr;
    // Ownership passes to the registry inside AddTest, so the raw pointer returned is only
    // borrowed.
    ZRBaseTest* made = test.release();
    ZRTestEx::Instance()->AddTest(made);
    return made;
}

void ZRTestSuite::AddScript(ZRBaseTest* test) {
    if (test)
        m_Tests.push_back(test);
}

bool ZRTestSuite::Run(std::ostream& log) {
    // Counted per run: a suite run again from the selection dialog reports only its own failures.
    m_FailCount = 0;
    for (ZRBaseTest* test : m_Tests) {
        if (!test->CleanWorkDir())
            return false;
        log << "Starting " << test->GetName() << "\n";
        bool passed = test->Init(log) && test->Run(log);
        if (!passed)
            ++m_FailCount;
        // Cleanup also follows a failed Init or Run; its own result does not change the failure
        // count.
        test->Cleanup(log);
        log << (passed ? "Successful Completion " : "***Failed ") << test->GetName() << "\n\n";
    }
    return m_FailCount == 0;
}

bool ZRTestSuite::Init(std::ostream&) {
    return true;
}

bool ZRTestSuite::Cleanup(std::ostream&) {
    return true;
}
