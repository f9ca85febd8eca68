// A drive given up leaves the workspace with its windows at the next idle tick. Reset Drive reached
// before that (a click kept while the line was busy) asks nothing about a drive no longer on the
// line, whether the loss was told before or by the reset's own read of the drive, and writes
// nothing: a question would stand in front of the drive's leaving.
#include "tests/support/family/EveryFamilyLine.h"

#include "support/ModalScript.h"
#include "tests/support/wire/FakeClock.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRStorage.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/stx/StxDrive.h"
#include "wirelink/SerialComm.h"

namespace unit_GivenUpDriveTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using Hostile = wiresim::PtySimulator::Hostile;

TEST_F(EveryFamilyLine, ResetDriveOnAZelnaDriveGivenUpAsksNothing) {
    FakeClock fast{20};
    auto* drive = dynamic_cast<StxDrive*>(online->FindDrive(kZelna));
    ASSERT_NE(drive, nullptr);
    line.SetHostile(Hostile::Silent);
    {
        // The reset's read of the drive's state finds it lost; the loss is told, and nothing more.
        ModalScript script;
        script.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL)
            .ExpectMessage("Communications have been lost with node 3", IDOK);
        drive->ResetDrive(true);
    }
    const unsigned long writes = SerialComm::Writes();
    {
        // Given up before: no box at all.
        ModalScript script;
        drive->ResetDrive(true);
    }
    EXPECT_EQ(SerialComm::Writes(), writes) << "something was written to a drive given up";
    line.Calm();
}

TEST_F(EveryFamilyLine, ResetDriveOnAMerrixDriveGivenUpAsksNothing) {
    FakeClock fast{20};
    ZRObject* drive = online->FindDrive(kMerrix);
    auto* node = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(App().GetOnLineItem(), drive));
    ASSERT_NE(node, nullptr);
    line.SetHostile(Hostile::Silent);
    {
        ModalScript script;
        script.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL)
            .ExpectMessage("Communications have been lost with node 4", IDOK);
        std::string model;
        EXPECT_FALSE(drive->GetDevice()->GetStorage()->ReadString(merrix::kDriveType, 1,
                                                                  merrix::drive::kDriveModel, model));
    }
    const unsigned long writes = SerialComm::Writes();
    {
        ModalScript script;
        node->OnResetDrive();
    }
    EXPECT_EQ(SerialComm::Writes(), writes) << "something was written to a drive given up";
    line.Calm();
}

} // namespace

} // namespace unit_GivenUpDriveTest
