#pragma once

#include "kitbase/model/ZRTestSuite.h"

#include <memory>
#include <span>

class ZRBaseTest;
class ZRFamilyRegistry;
struct ZRSelfTestEntry;

// The numbered self tests of the "Test" command: each family registers its own numbers from its own
// folder, the self test its own tests and the three suites; the catalogue asks for them in a fixed order.
class ZRTestCatalogue {
public:
    // The factory behind ZRTestSuite::CreateTest: the maker the families registered for the number.
    static std::unique_ptr<ZRBaseTest> Make(unsigned number);
    // The self test's own numbers and its ways into the program ("Test" command, unattended run).
    static void Register(ZRFamilyRegistry& registry);
    // Installs the factory, then registers the suites with their members and the single tests, in
    // the catalogue's order.
    static void Build(ZRTestSuite::Factory factory = &Make);
};
