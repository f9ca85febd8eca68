// The simulated Zelna drive knows every value a Zelna drive and its blocks read, so that a test or a
// user walking the program against it meets no "not supported" the real drive would not give.
#include "kitbase/model/ZRAttribute.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "tests/support/wire/ZelnaParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace unit_ZelnaSimulatorTest {

namespace {

void Collect(ZRObject& object, std::set<std::string>& missing) {
    for (ZRObject::AttributeList* list :
         {&object.GetProperties(), &object.GetStatus(), &object.GetMiscAttributes()})
        for (ZRAttribute* attribute : *list) {
            if (!attribute || attribute->GetAttribute() < 0)
                continue;
            const int32_t id = attribute->GetAttribute();
            const int cls = id >> 16, number = id & 0xFFFF;
            bool known = true;
            if (cls == 0 || cls == 5)
                known = wiresim::FindZelnaParameter(number) != nullptr;
            else if (cls == 6 || cls == 7)
                known = wiresim::FindZelnaExtendedParameter(number) != nullptr;
            else if (cls == 4) {
                const auto& monitors = wiresim::ZelnaMonitors();
                known = std::any_of(monitors.begin(), monitors.end(),
                                    [&](const wiresim::ZelnaMonitor& m) { return m.number == number; });
            }
            if (!known)
                missing.insert(std::to_string(cls) + ":" + std::to_string(number) + " " +
                               attribute->GetName());
        }
    for (ZRObject* child : object.GetChildren())
        Collect(*child, missing);
}

TEST(ZelnaSimulatedDrive, KnowsEveryValueTheDriveAndItsBlocksRead) {
    ZelnaDrive drive;
    drive.Init();
    std::set<std::string> missing;
    Collect(drive, missing);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

} // namespace

} // namespace unit_ZelnaSimulatorTest
