#pragma once

#include "kitbase/model/ZRBaseTest.h"

#include <cstdint>
#include <memory>
#include <vector>

// Tests run one after another; a failed member does not stop the ones after it.
class ZRTestSuite : public ZRBaseTest {
public:
    explicit ZRTestSuite(const std::string& name) : ZRBaseTest(name) {}

    // Makes the test or suite of a catalogue number; null for a number that names none.
    using Factory = std::unique_ptr<ZRBaseTest> (*)(unsigned number);
    // The program installs its factory once; this layer knows no test of the program.
    static void SetFactory(Factory factory) { s_Factory = factory; }
    // The new test or suite of the number, registered with the test registry (which owns it);
    // null, with nothing registered, for a number that names none.
    static ZRBaseTest* CreateTest(unsigned number);

    // Appends a member (not owned: the registry deletes registered tests).
    void AddScript(ZRBaseTest* test);
    // Members that failed in the last run.
    std::int32_t GetFailCount() const { return m_FailCount; }

    bool Run(std::ostream& log) override;
    bool Init(std::ostream& log) override;
    bool Cleanup(std::ostream& log) override;

private:
    std::vector<ZRBaseTest*> m_Tests;
    std::int32_t m_FailCount = 0;
    static Factory s_Factory;
};
