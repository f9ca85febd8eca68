#pragma once

#include "kitbase/model/ZRTestSuite.h"

#include <memory>
#include <span>

class ZRBaseTest;
struct ZRSelfTestEntry;

// The numbered self tests of the "Test" command: each family registers its own numbers from its own
// folder, the shell its own tests and the three suites; the catalogue asks for them in a fixed order.
class ZRTestCatalogue {
public:
    // The factory behind ZRTestSuite::CreateTest: the maker the families registered for the number.
    static std::unique_ptr<ZRBaseTest> Make(unsigned number);
    // The shell's own numbers.
    static std::span<const ZRSelfTestEntry> ShellTests();
    // Installs the factory, then registers the suites with their members and the single tests, in
    // the catalogue's order.
    static void Build(ZRTestSuite::Factory factory = &Make);
};
