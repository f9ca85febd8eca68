// Programs in a simulated drive over a pseudo-terminal: the program object's state machine as the
// storage sees it, and a file system whose free space runs out.
#include "../PyrraStorageFixture.h"

#include "quorvance/merrix/MerrixIds.h"

#include <optional>
#include <string>
#include <vector>

namespace unit_DriveProgramsSimulatedTest {

namespace {

using namespace pyrratest;
using namespace merrix;

class DrivePrograms : public PyrraLine {
protected:
    int32_t NewProgram() {
        int32_t instance = 0;
        EXPECT_TRUE(storage->Create(kProgramType, instance));
        return instance;
    }
    int32_t Read(int32_t instance, int32_t attribute) {
        // A start value that none of these tests expects, so a read that leaves it untouched
        // cannot pass for a state or a fault.
        int32_t value = -99;
        EXPECT_TRUE(storage->ReadLong(kProgramType, instance, attribute, value, 4));
        return value;
    }
    std::string Invoke(int32_t instance, int32_t service) {
        // A refusal arrives as a thrown ZRError. Turning it into text lets a test compare accepted
        // and refused services in the same way.
        std::optional<Bytes> reply;
        try {
            storage->InvokeService(kProgramType, instance, service, {}, reply);
        } catch (const ZRError& e) {
            return e.GetMessage();
        }
        return "ok";
    }
    // The states the next reads give.
    std::vector<int32_t> States(int32_t instance, int reads) {
        // Reading moves the simulated program on, so the number of reads is part of each
        // expectation, and a read made elsewhere would shift the states.
        std::vector<int32_t> states;
        for (int i = 0; i < reads; ++i)
            states.push_back(Read(instance, program::kState));
        return states;
    }
};

} // namespace

TEST_F(DrivePrograms, RunStartsStopEndsKillEndsAtOnce) {
    // The program shows state 1 for two reads after Run, and only then state 2.
    sim.SetStartReads(kNode, 2);
    const int32_t instance = NewProgram();
    EXPECT_EQ(States(instance, 1), (std::vector<int32_t>{0}));
    ASSERT_EQ(Invoke(instance, program::svc::kRun), "ok");
    EXPECT_EQ(States(instance, 4), (std::vector<int32_t>{1, 1, 2, 2}));
    EXPECT_EQ(Invoke(instance, program::svc::kRun), "Execute Service:  Invalid state")
        << "a running program is not run twice";
    ASSERT_EQ(Invoke(instance, program::svc::kStop), "ok");
    // Stop takes its time: state 3 for two reads, then 0. A second Stop is refused, because the
    // program has ended by then.
    EXPECT_EQ(States(instance, 3), (std::vector<int32_t>{3, 3, 0}));
    EXPECT_EQ(Invoke(instance, program::svc::kStop), "Execute Service:  Invalid state");

    ASSERT_EQ(Invoke(instance, program::svc::kRun), "ok");
    // Killed before any read, so the program is still starting. The very next read gives 0, with
    // no state 3 in between, and no fault is left.
    ASSERT_EQ(Invoke(instance, program::svc::kKill), "ok");
    EXPECT_EQ(States(instance, 1), (std::vector<int32_t>{0}));
    EXPECT_EQ(Read(instance, program::kFault), 0);
}

TEST_F(DrivePrograms, StartFaultEndsTheProgramAndStartingMayLastForGood) {
    sim.SetStartReads(kNode, 0);
    sim.SetStartFault(kNode, -24);
    const int32_t faulted = NewProgram();
    ASSERT_EQ(Invoke(faulted, program::svc::kRun), "ok");
    // Run itself is accepted. The failure shows only afterwards, as state 0 together with the
    // fault.
    EXPECT_EQ(States(faulted, 2), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(Read(faulted, program::kFault), -24);

    // Cleared so that the second program does not fail as the first did.
    sim.SetStartFault(kNode, 0);
    // With -1 the start never completes, and every read below gives 1.
    sim.SetStartReads(kNode, -1);
    const int32_t stuck = NewProgram();
    ASSERT_EQ(Invoke(stuck, program::svc::kRun), "ok");
    // Round brackets make five elements of value 1; braces would make the two elements 5 and 1.
    EXPECT_EQ(States(stuck, 5), (std::vector<int32_t>(5, 1)));
}

TEST_F(DrivePrograms, StateAndFaultAreTheDrivesAndPathAndPowerUpModeAreKept) {
    const int32_t instance = NewProgram();
    // State and fault can be read but not written: both writes must end in an error with a text.
    EXPECT_FALSE(ErrorOf([&] { storage->WriteLong(kProgramType, instance, program::kState, 2, 4); })
                     .GetMessage()
                     .empty());
    EXPECT_FALSE(ErrorOf([&] { storage->WriteLong(kProgramType, instance, program::kFault, 1, 4); })
                     .GetMessage()
                     .empty());
    EXPECT_TRUE(storage->WriteString(kProgramType, instance, program::kPath, "Programs.dir/MAIN.exe"));
    EXPECT_TRUE(storage->WriteLong(kProgramType, instance, program::kPowerUpMode, 1, 4));
    std::string path;
    EXPECT_TRUE(storage->ReadString(kProgramType, instance, program::kPath, path));
    EXPECT_EQ(path, "Programs.dir/MAIN.exe");
    EXPECT_EQ(Read(instance, program::kPowerUpMode), 1);
    // Only one program was created here, and 99 is not its instance.
    EXPECT_EQ(Invoke(99, program::svc::kRun), "Execute Service:  Invalid instance") << "no such program";
}

TEST_F(DrivePrograms, FreeSpaceRunsOutAtTheCapacityATestSets) {
    sim.PutFile(kNode, "a.bin", Bytes(100, 1));
    int32_t before = 0;
    ASSERT_TRUE(storage->GetFreeSpace(before));
    sim.SetCapacity(kNode, 300);
    int32_t free = 0;
    ASSERT_TRUE(storage->GetFreeSpace(free));
    // The space in use is the same in both readings and cancels out, leaving just the difference
    // between the two capacities.
    EXPECT_EQ(before - free, int32_t(MerrixDriveSim::kCapacity) - 300);
    EXPECT_FALSE(ErrorOf([&] { storage->WriteFile("b.bin", Bytes(460, 2)); }).GetMessage().empty());
    EXPECT_EQ(sim.File(kNode, "b.bin"), std::nullopt) << "no part of a file that did not fit";
    // Fits after the larger file was refused, so that attempt has given back whatever space it
    // took.
    EXPECT_TRUE(storage->WriteFile("c.bin", Bytes(200, 3)));
    int32_t after = 0;
    ASSERT_TRUE(storage->GetFreeSpace(after));
    EXPECT_EQ(free - after, 200);
    // The first chunk fits, the second does not: the truncated file is not left behind either.
    sim.SetCapacity(kNode, 300 + 230 + 100);
    // The files a.bin and c.bin hold 300 bytes, which leaves 330 of the 630. Of the 460 bytes, the
    // first 230 fit and leave 100, too few for the other 230.
    EXPECT_FALSE(ErrorOf([&] { storage->WriteFile("d.exe", Bytes(460, 4)); }).GetMessage().empty());
    EXPECT_EQ(sim.File(kNode, "d.exe"), std::nullopt);
    // A write that fails halfway must still close its file on the drive.
    EXPECT_EQ(sim.OpenHandles(kNode), 0);
}

} // namespace unit_DriveProgramsSimulatedTest
