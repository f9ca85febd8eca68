// The program run as a production line's script runs it: a batch switch, a file and a port on a
// pseudo-terminal with simulated drives, no display. What it prints, the lines it appends to
// "log.txt" in its current directory and its exit code.
#include "quorvance/shell/FrameFixture.h"

#include "kitbase/model/ZRUlongAttribute.h"
#include "platform/core/Directories.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/firmware/MerrixFirmwareFile.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRNewDriveTypeDlg.h"
#include "quorvance/tarvik/ZRTuning.h"
#include "support/model/SRecordWriter.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixDriveSim.h"
#include "tests/support/wire/SharedLineTime.h"
#include "tests/support/wire/TarvikBootPlay.h"
#include "tests/support/wire/TarvikDriveSim.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace unit_BatchModeTest {

namespace {

namespace fs = std::filesystem;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;
using testfiles::SRecordWriter;
using wiresim::MerrixDriveSim;
using wiresim::Started;
using wiresim::TarvikBootPlay;
using wiresim::TarvikDriveSim;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kMerrixNode = 1;
constexpr uint8_t kTarvikNode = 0;
constexpr const char* kNoPort = "-COM=/nonexistent/tty";

struct Outcome {
    int code = -1;
    std::string out;
    std::string log;
};

// The one log line of a failure: a time stamp, the mode's log name and the message.
::testing::AssertionResult OneLogLine(const std::string& log, const std::string& name,
                                      const std::string& message) {
    const std::string tail = "\t" + name + " error\t" + message + "\n";
    const size_t tab = log.find('\t');
    if (tab == 0 || tab == std::string::npos || log.substr(tab) != tail)
        return ::testing::AssertionFailure() << "log.txt holds:\n"
                                             << log << "expected one line ending in\n"
                                             << tail;
    return ::testing::AssertionSuccess();
}

Bytes Pattern(size_t size, uint8_t seed) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

class BatchModes : public FrameFixture {
protected:
    // Runs the program in the work directory as a script would, with no display to be had.
    Outcome Run(const std::vector<std::string>& args) {
        fs::remove(Work() / "log.txt");
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        for (const auto& [name, value] : m_LineTime.Environment())
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(QString::fromStdString(Work().string()));
        QStringList list;
        for (const std::string& arg : args)
            list << QString::fromStdString(arg);
        program.start(QStringLiteral(QV_QUORVANCE_BINARY), list);
        Outcome outcome;
        if (!program.waitForFinished(180000)) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "the program did not end";
            return outcome;
        }
        if (program.exitStatus() == QProcess::NormalExit)
            outcome.code = program.exitCode();
        outcome.out = program.readAllStandardOutput().toStdString();
        const std::string err = program.readAllStandardError().toStdString();
        EXPECT_EQ(err.find("Quorvance:"), std::string::npos) << err;
        std::ifstream log(Work() / "log.txt");
        outcome.log.assign(std::istreambuf_iterator<char>(log), {});
        return outcome;
    }
    std::string Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(Work() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return WorkFile(name);
    }
    std::string Write(const std::string& name, const std::string& text) {
        return Write(name, Bytes(text.begin(), text.end()));
    }
    static std::string Port(const wiresim::PtySimulator& sim) { return "-COM=" + sim.Path(); }

    // The program counts the simulators' line time, as the tests in this process do.
    wiresim::SharedLineTime m_LineTime{QV_LINE_CLOCK_LIBRARY};
};

// The class services of the drive that asked it to keep its power-up values.
size_t PowerUpSaves(const MerrixDriveSim& sim) {
    const std::vector<Bytes> services = sim.Services(kMerrixNode);
    return static_cast<size_t>(std::count_if(services.begin(), services.end(), [](const Bytes& s) {
        return s.size() >= 2 && s[0] == merrix::kDriveType && s[1] == merrix::drive::svc::kSavePowerUpValues;
    }));
}

TEST_F(BatchModes, DriverAndFileGoIntoTheMerrixDriveAndAgainOverTheirNamesakes) {
    Started<MerrixDriveSim> sim{std::set<uint8_t>{kMerrixNode}};
    // The largest driver there may be.
    const Bytes driver = Pattern(400000, 1);
    const std::string driverPath = Write("DRIVER.EXE", driver);
    Outcome run = Run({"/Driver", Port(sim), "DRIVER.EXE"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "Preparing to load driver " + driverPath +
                           "...\nSuccessfully attached to device\nLoading new driver...\n"
                           "Loading of the driver completed successfully...\n");
    EXPECT_EQ(run.log, "");
    EXPECT_EQ(sim.File(kMerrixNode, "Programs.dir/DRIVER.EXE"), driver);
    const std::set<uint8_t> programs = sim.Instances(kMerrixNode, merrix::kProgramType);
    ASSERT_EQ(programs.size(), 1u);
    const uint8_t program = *programs.begin();
    EXPECT_EQ(sim.Long(kMerrixNode, merrix::kProgramType, program, merrix::program::kPowerUpMode), 1u);
    EXPECT_EQ(PowerUpSaves(sim), 1u);

    // A driver of that name is replaced; what runs at power-up stays the user's choice.
    sim.SetLong(kMerrixNode, merrix::kProgramType, program, merrix::program::kPowerUpMode, 0);
    const Bytes newer = Pattern(1000, 9);
    Write("DRIVER.EXE", newer);
    run = Run({"-Driver", "DRIVER.EXE", Port(sim)});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("Overwriting existing driver...\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.log, "");
    EXPECT_EQ(sim.File(kMerrixNode, "Programs.dir/DRIVER.EXE"), newer);
    EXPECT_EQ(sim.Instances(kMerrixNode, merrix::kProgramType), programs);
    EXPECT_EQ(sim.Long(kMerrixNode, merrix::kProgramType, program, merrix::program::kPowerUpMode), 0u);
    EXPECT_EQ(PowerUpSaves(sim), 1u);

    // A file of the file system, new and then over its namesake.
    const std::string filePath = Write("RECIPE.TXT", std::string("speed=12\n"));
    const std::map<std::string, long> before = sim.Entries(kMerrixNode);
    for (const std::string text : {"speed=12\n", "speed=15 ramp=3\n"}) {
        Write("RECIPE.TXT", text);
        run = Run({"/File", Port(sim), "RECIPE.TXT"});
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, "Preparing to load driver " + filePath +
                               "...\nSuccessfully attached to device\n"
                               "Loading of the driver completed successfully...\n");
        EXPECT_EQ(run.log, "");
        std::map<std::string, long> added = sim.Entries(kMerrixNode);
        for (const auto& entry : before)
            added.erase(entry.first);
        ASSERT_EQ(added.size(), 1u) << "one new file";
        EXPECT_EQ(sim.File(kMerrixNode, added.begin()->first), Bytes(text.begin(), text.end()));
        EXPECT_NE(added.begin()->first.find("RECIPE.TXT"), std::string::npos);
    }
}

// The program counts the line time of the test's simulators, as the tests in this process do: a drive
// that the machine runs late, here held on the simulator's thread far past the link's wait for a
// reply, answers it all the same.
TEST_F(BatchModes, ADriveTheMachineRunsLateIsNotSilentToTheProgram) {
    Started<MerrixDriveSim> sim{std::set<uint8_t>{kMerrixNode}};
    std::atomic<bool> late{true};
    sim.SetService(merrix::kDriveType, merrix::drive::svc::kSavePowerUpValues,
                   [&late](uint8_t, uint8_t, const Bytes&) {
                       if (late.exchange(false))
                           std::this_thread::sleep_for(std::chrono::seconds(1));
                       return MerrixDriveSim::ServiceResult{};
                   });
    Write("DRIVER.EXE", Pattern(700, 1));
    const Outcome run = Run({"/Driver", Port(sim), "DRIVER.EXE"});
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(PowerUpSaves(sim), 1u);
}

TEST_F(BatchModes, ALoadCutMidWayLeavesNothingUnderTheNameAndTheNextRunLoadsItWhole) {
    Started<MerrixDriveSim> sim{std::set<uint8_t>{kMerrixNode}};
    const Bytes older = Pattern(1500, 3);
    const Bytes driver = Pattern(2000, 1);
    const Bytes file = Pattern(1200, 7);
    const struct Case {
        const char* mode;
        const char* name;
        const char* path;    // in the drive
        const Bytes* before; // a namesake the drive holds already, or null
        const Bytes& bytes;
    } cases[] = {
        {"/Driver", "DRIVER.EXE", "Programs.dir/DRIVER.EXE", nullptr, driver},
        {"/Driver", "DRIVER.EXE", "Programs.dir/DRIVER.EXE", &driver, older},
        {"/File", "RECIPE.TXT", "Files.dir/RECIPE.TXT", nullptr, file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.before ? " over its namesake" : " new"));
        Write(c.name, c.bytes);
        const std::set<uint8_t> programs = sim.Instances(kMerrixNode, merrix::kProgramType);
        sim.PullCableAfterChunks(3);
        Outcome run = Run({c.mode, Port(sim), c.name});
        EXPECT_EQ(run.code, 1);
        // The side file left behind is the next run's to remove, not the user's.
        EXPECT_NE(
            run.log.find("~LOADING.TMP was left part-written in the drive. The next load into its folder "
                         "removes it."),
            std::string::npos)
            << run.log;
        sim.PlugCable();
        // The old file stands whole, or nothing at all.
        EXPECT_EQ(sim.File(kMerrixNode, c.path), c.before ? std::optional<Bytes>(*c.before) : std::nullopt);
        EXPECT_EQ(sim.Instances(kMerrixNode, merrix::kProgramType), programs);

        run = Run({c.mode, Port(sim), c.name});
        EXPECT_EQ(run.code, 0) << run.log;
        EXPECT_EQ(sim.File(kMerrixNode, c.path), c.bytes);
        for (const auto& entry : sim.Entries(kMerrixNode))
            EXPECT_EQ(entry.first.find('~'), std::string::npos) << entry.first << " left behind";
    }
    // Exactly one driver of that name, which runs at power-up.
    const std::set<uint8_t> drivers = sim.Instances(kMerrixNode, merrix::kProgramType);
    ASSERT_EQ(drivers.size(), 1u);
    EXPECT_EQ(sim.Long(kMerrixNode, merrix::kProgramType, *drivers.begin(), merrix::program::kPowerUpMode),
              1u);
}

TEST_F(BatchModes, ADriverLoadedOverTwoProgramsOfItsNameLeavesOne) {
    Started<MerrixDriveSim> sim{std::set<uint8_t>{kMerrixNode}};
    // What an interrupted load of an older version could leave: two programs running one file.
    sim.AddDirectory(kMerrixNode, "Programs.dir");
    sim.PutFile(kMerrixNode, "Programs.dir/DRIVER.EXE", Pattern(300, 4));
    for (int i = 0; i < 2; ++i) {
        const uint8_t program = sim.AddInstance(kMerrixNode, merrix::kProgramType);
        sim.SetText(kMerrixNode, merrix::kProgramType, program, merrix::attr::kName, "DRIVER.EXE");
        sim.SetText(kMerrixNode, merrix::kProgramType, program, merrix::program::kPath,
                    "Programs.dir/DRIVER.EXE");
    }
    const Bytes driver = Pattern(700, 1);
    Write("DRIVER.EXE", driver);
    const Outcome run = Run({"/Driver", Port(sim), "DRIVER.EXE"});
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(sim.File(kMerrixNode, "Programs.dir/DRIVER.EXE"), driver);
    EXPECT_EQ(sim.Instances(kMerrixNode, merrix::kProgramType).size(), 1u);
}

TEST_F(BatchModes, EachRefusalIsOneLogLineAndExitCodeOne) {
    Started<MerrixDriveSim> sim{std::set<uint8_t>{kMerrixNode}};
    // A Merrix drive at node 2 only: nothing at the nodes the modes look at.
    Started<MerrixDriveSim> elsewhere{std::set<uint8_t>{2}};
    const struct Case {
        const char* mode;
        const char* file;
        long size; // -1: no such file
        const wiresim::PtySimulator* line;
        const char* logName;
        const char* message; // %s: the file's full path
        const char* failure;
    } cases[] = {
        {"/Driver", "MOTIONCMD.EXE", 10, &sim, "LoadDrive", "Invalid file name:%s",
         "Loading of the driver failed.\n"},
        {"/Driver", "DRIVER.OUTX", 10, &sim, "LoadDrive", "Invalid file name:%s",
         "Loading of the driver failed.\n"},
        {"/Driver", "BIG.EXE", 400001, &sim, "LoadDrive", "Drivers must be less than 400Kb.",
         "Loading of the driver failed.\n"},
        {"/Driver", "GONE.EXE", -1, &sim, "LoadDrive", "Cannot open the file %s.",
         "Loading of the driver failed.\n"},
        {"/Driver", "DRIVER.EXE", 10, &elsewhere, "LoadDrive", "No drive connected.",
         "Loading of the driver failed.\n"},
        {"/File", "RECIPES01.TXT", 10, &sim, "LoadFile", "Invalid file name.",
         "Loading of the file failed.\n"},
        {"/File", "BIG.DAT", 400001, &sim, "LoadFile", "Files must be less than 400Kb..",
         "Loading of the file failed.\n"},
        {"/File", "GONE.DAT", -1, &sim, "LoadFile", "Cannot open the file %s.",
         "Loading of the file failed.\n"},
        {"/MerrixFW", "GONE.HEX", -1, &sim, "MerrixFW", "Failed to open hex file: %s",
         "Merrix firmware load failed.\n"},
        {"/MerrixFW", "FW.HEX", 10, nullptr, "MerrixFW",
         "Unable to initialize serial communications. COM port unavailable. /nonexistent/tty does not exist.",
         "Merrix firmware load failed.\n"},
        // The Tarvik modes look at node 0, where no Tarvik drive answers.
        {"/TarvikFW", "FW.HEX", 10, &sim, "TarvikFW", "No drive connected.", "Firmware load failed.\n"},
        {"/TarvikDrive", "PLANT.QDB", 10, &sim, "TarvikDrive", "No drive connected.",
         "Parameter load failed.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.file);
        fs::remove(Work() / c.file);
        if (c.size >= 0)
            Write(c.file, Pattern(static_cast<size_t>(c.size), 5));
        const std::string path = WorkFile(c.file);
        const Outcome run = Run({c.mode, c.file, c.line ? Port(*c.line) : std::string(kNoPort)});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.ends_with(c.failure)) << run.out;
        std::string message = c.message;
        if (const size_t at = message.find("%s"); at != std::string::npos)
            message.replace(at, 2, path);
        EXPECT_TRUE(OneLogLine(run.log, c.logName, message));
    }
    EXPECT_EQ(sim.Instances(kMerrixNode, merrix::kProgramType).size(), 0u);
    EXPECT_EQ(sim.Restarts(kMerrixNode), 0);
}

// A drive whose file system refuses the file, at the first question or at the file's first chunk:
// the line names the refusal, and what the drive said follows as its details; the drive keeps no
// part of the file.
TEST_F(BatchModes, AFileTheDrivesFileSystemRefusesIsNamedAsSuch) {
    Started<MerrixDriveSim> sim{std::set<uint8_t>{kMerrixNode}};
    const struct Case {
        const char* mode;
        const char* name;
        const char* logName;
        bool atFirstChunk; // else at the drive's first answer
        const char* details;
    } cases[] = {
        {"/File", "RECIPE.TXT", "LoadFile", false, "Execute Service:  File system error"},
        {"/File", "RECIPE.TXT", "LoadFile", true, "Write File:  File system error"},
        {"/Driver", "DRIVER.EXE", "LoadDrive", false, "Execute Service:  File system error"},
        {"/Driver", "DRIVER.EXE", "LoadDriver", true, "Write File:  File system error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.atFirstChunk ? " at the first chunk" : " at once"));
        Write(c.name, Pattern(700, 2));
        if (c.atFirstChunk)
            sim.RefuseChunkAfter(0, MerrixDriveSim::kFileSystemError);
        else
            sim.Fail(MerrixDriveSim::kFileSystemError);
        const Outcome run = Run({c.mode, Port(sim), c.name});
        sim.RefuseChunkAfter(-1, MerrixDriveSim::kFileSystemError);
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(OneLogLine(run.log, c.logName,
                               std::string("The drive's file system refused the file ") + c.name +
                                   ".\tDetails: " + c.details));
        for (const auto& entry : sim.Entries(kMerrixNode))
            EXPECT_TRUE(entry.first.find(c.name) == std::string::npos &&
                        entry.first.find('~') == std::string::npos)
                << entry.first << " left behind";
    }
    EXPECT_EQ(sim.Instances(kMerrixNode, merrix::kProgramType).size(), 0u);
}

TEST_F(BatchModes, MerrixFirmwareThatWouldOverwriteTheBootCodeIsRefusedBeforeTheDriveIsTouched) {
    Started<MerrixDriveSim> sim{std::set<uint8_t>{kMerrixNode}};
    Write("BOOT.HEX", merrixfile::File({merrixfile::Data(0x2000, {0x00010A01, 1}),
                                        merrixfile::Data(0x0100, {0xDEAD}), merrixfile::End()}));
    const Outcome run = Run({"/MerrixFW", Port(sim), "BOOT.HEX"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(OneLogLine(run.log, "MerrixFW", "Programming of the Boot firmware is not available!"));
    EXPECT_EQ(sim.Restarts(kMerrixNode), 0);
    EXPECT_TRUE(sim.Erases(kMerrixNode).empty());
    EXPECT_EQ(sim.Writes(kMerrixNode), 0);
}

TEST_F(BatchModes, MerrixFirmwareLoadRestartsTheDriveIntoTheNewImage) {
    Started<MerrixDriveSim> sim{std::set<uint8_t>{kMerrixNode}};
    constexpr uint32_t kVersion = 0x00010A01;
    std::vector<std::string> lines{merrixfile::Data(0x2000, {kVersion, 1, 2, 3})};
    lines.push_back(merrixfile::Data(0x12345, {0xCAFE, 0xF00D}));
    lines.push_back(merrixfile::End());
    Write("MAIN.HEX", merrixfile::File(lines));
    const Outcome run = Run({"/MerrixFW", "/Quiet", Port(sim), "MAIN.HEX"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "Preparing to load Merrix firmware...\nSuccessfully attached to device\n"
                       "Successfully opened firmware file...\nSuccessfully enabled firmware upgrade...\n"
                       "Beginning firmware load...\nSuccessfully restarted drive...\n"
                       "Firmware load completed successfully...\n");
    EXPECT_EQ(run.log, "");
    EXPECT_EQ(sim.Restarts(kMerrixNode), 1);
    EXPECT_FALSE(sim.IsBootMode(kMerrixNode));
    const std::map<uint32_t, uint32_t> words = sim.FlashWords(kMerrixNode);
    ASSERT_EQ(words.count(0x2000), 1u);
    EXPECT_EQ(words.at(0x2000), kVersion);
    EXPECT_EQ(words.at(0x12346), 0xF00Du);
}

TEST_F(BatchModes, TarvikFirmwareLoadLeavesTheDriveRunningIt) {
    Started<TarvikDriveSim> sim{std::set<uint8_t>{kTarvikNode}};
    TarvikBootPlay* boot = sim.FindPlay<TarvikBootPlay>();
    ASSERT_NE(boot, nullptr);
    boot->SetBootMode(kTarvikNode, true);
    SRecordWriter file;
    file.Header({1, 52, 3})
        .Data(0x0000, {0x12, 0x34, 0x56, 0x78})
        .Data(TarvikBootPlay::kVersionAddress, {1, 52, 3, 0})
        .Data(0x123456, {0xAB, 0xCD, 0xEF, 0x01}, '2')
        .End();
    Write("MAIN.HEX", file.Text());
    const Outcome run = Run({"/TarvikFW", Port(sim), "MAIN.HEX"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "Preparing to load Tarvik firmware...\nSuccessfully attached to device\n"
                       "Successfully opened firmware file...\nSuccessfully enabled firmware upgrade...\n"
                       "Beginning firmware load...\nSuccessfully restarted drive...\n"
                       "Firmware load completed successfully...\n");
    EXPECT_EQ(run.log, "");
    EXPECT_EQ(boot->Programs(kTarvikNode), 3);
    EXPECT_EQ(boot->Flash(kTarvikNode).count(0x23456), 1u);
    EXPECT_FALSE(boot->IsBootMode(kTarvikNode));

    // A damaged file never reaches the drive.
    Write("BAD.HEX",
          SRecordWriter().Header().Line(SRecordWriter::Record('1', 0, {1, 2, 3, 4}, 1)).End().Text());
    const Outcome bad = Run({"/TarvikFW", Port(sim), "BAD.HEX"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(OneLogLine(bad.log, "TarvikFW", "Invalid File"));
    EXPECT_EQ(boot->Programs(kTarvikNode), 3);
    EXPECT_EQ(boot->Erases(kTarvikNode), 1);
}

// The cable pulled half way through a firmware load: the line names the lost link first, as a
// parameter load's does, then says that the drive was written in part.
TEST_F(BatchModes, TarvikFirmwareCutHalfWayNamesTheLostLinkFirst) {
    Started<TarvikDriveSim> sim{std::set<uint8_t>{kTarvikNode}};
    TarvikBootPlay* boot = sim.FindPlay<TarvikBootPlay>();
    ASSERT_NE(boot, nullptr);
    boot->SetBootMode(kTarvikNode, true);
    SRecordWriter file;
    file.Header({1, 52, 3}).Data(TarvikBootPlay::kVersionAddress, {1, 52, 3, 0});
    for (uint32_t record = 0; record < 40; ++record)
        file.Data(0x100 + 4 * record, {0x12, 0x34, 0x56, static_cast<uint8_t>(record)});
    Write("MAIN.HEX", file.End().Text());
    // How many requests a whole load takes.
    const size_t before = sim.RequestCount();
    ASSERT_EQ(Run({"/TarvikFW", Port(sim), "MAIN.HEX"}).code, 0);
    const size_t whole = sim.RequestCount() - before;
    ASSERT_GT(whole, 40u);

    boot->SetBootMode(kTarvikNode, true);
    sim.PullCable(static_cast<int>(whole / 2));
    const Outcome run = Run({"/TarvikFW", Port(sim), "MAIN.HEX"});
    sim.PlugCable();
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.ends_with("Firmware load failed.\n")) << run.out;
    // The box the lost link raised is the cause, no detail after it.
    EXPECT_TRUE(OneLogLine(run.log, "TarvikFW",
                           "Communications have been lost with node 0. The drive had already been written in "
                           "part."));
}

// A file the Firmware Upgrade dialog would refuse is refused before the drive goes into upgrade
// mode: the drive keeps what it had and the run says why in one line.
TEST_F(BatchModes, TarvikFirmwareTheDialogWouldRefuseNeverReachesTheDrive) {
    Started<TarvikDriveSim> sim{std::set<uint8_t>{kTarvikNode}};
    TarvikBootPlay* boot = sim.FindPlay<TarvikBootPlay>();
    ASSERT_NE(boot, nullptr);
    boot->SetBootMode(kTarvikNode, true);
    // This drive needs firmware 1.43.1 or later.
    sim.SetValue(kTarvikNode, tarvik::param::kUpaRevision, 0, 1);
    const auto good = [] {
        return SRecordWriter().Header({1, 52, 3}).Data(0x0000, {0x12, 0x34}).Data(0x0010, {0x56, 0x78});
    };
    const std::string whole = SRecordWriter(good()).End().Text();
    const std::string notFirmware = "File %s is not a valid firmware file";
    const struct Case {
        const char* what;
        std::string text;
        std::string message; // %s: the file's full path
    } cases[] = {
        {"empty", "", notFirmware},
        {"a header and an end record only", SRecordWriter().Header({1, 52, 3}).End().Text(), notFirmware},
        {"cut before its end record", good().Text(), notFirmware},
        {"cut in the middle of a line", whole.substr(0, whole.rfind("S1") + 9), "Invalid File"},
        {"another product's header",
         SRecordWriter().Header({1, 52, 3}, "ZR-7700 ").Data(0x0000, {0x12, 0x34}).End().Text(),
         "File %s is not compatible with this product."},
        {"another family's file", merrixfile::File({merrixfile::Data(0x2000, {1}), merrixfile::End()}),
         notFirmware},
        {"older than the drive takes", SRecordWriter().Header({1, 42, 0}).Data(0, {1, 2}).End().Text(),
         "Selected firmware file is not supported by the drive. Firmware version must be at least 1.43 for "
         "this drive."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("FW.HEX", c.text);
        const Outcome run = Run({"/TarvikFW", Port(sim), "FW.HEX"});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.ends_with("Firmware load failed.\n")) << run.out;
        EXPECT_EQ(run.out.find("completed successfully"), std::string::npos) << run.out;
        std::string message = c.message;
        if (const size_t at = message.find("%s"); at != std::string::npos)
            message.replace(at, 2, path);
        EXPECT_TRUE(OneLogLine(run.log, "TarvikFW", message));
        EXPECT_EQ(sim.Value(kTarvikNode, tarvik::param::kUpgradeModeNew), 0u);
        EXPECT_EQ(boot->Erases(kTarvikNode), 0);
        EXPECT_EQ(boot->Programs(kTarvikNode), 0);
        EXPECT_TRUE(boot->IsBootMode(kTarvikNode));
    }
}

// A drive that disturbs the line while it restarts into its new image: the message meanwhile is no
// failure, and the run looks again until the drive answers running the image.
TEST_F(BatchModes, MerrixFirmwareSucceedsWhenTheDriveRunsTheImageWhateverWasAskedOnTheWay) {
    Started<MerrixDriveSim> sim{std::set<uint8_t>{kMerrixNode}};
    sim.SetBootMode(kMerrixNode, true);
    sim.SetRestartNoise(kMerrixNode, 4);
    constexpr uint32_t kVersion = 0x00010A01;
    Write("MAIN.HEX", merrixfile::File({merrixfile::Data(0x2000, {kVersion, 1, 2, 3}), merrixfile::End()}));
    Outcome run = Run({"/MerrixFW", "/Quiet", Port(sim), "MAIN.HEX"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.ends_with("Firmware load completed successfully...\n")) << run.out;
    EXPECT_EQ(run.log, "");
    EXPECT_FALSE(sim.IsBootMode(kMerrixNode));
    EXPECT_EQ(sim.Long(kMerrixNode, 16, 1, merrix::drive::kFirmwareVersion), kVersion);

    // An image the drive takes but cannot run (no version word): it restarts in its boot code.
    sim.SetRestartNoise(kMerrixNode, 0);
    Write("BAD.HEX", merrixfile::File({merrixfile::Data(0x2001, {1, 2, 3}), merrixfile::End()}));
    run = Run({"/MerrixFW", "/Quiet", Port(sim), "BAD.HEX"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(OneLogLine(run.log, "MerrixFW",
                           "Failed to restart the drive. The drive had already been written in part."));
    EXPECT_TRUE(sim.IsBootMode(kMerrixNode));
}

// The project's drive of the connected drive's own kind is copied, wherever it stands in the
// project; a project without one, or no project, changes nothing.
TEST_F(BatchModes, TarvikParametersComeFromTheProjectsDriveOfThatKind) {
    Started<TarvikDriveSim> sim{std::set<uint8_t>{kTarvikNode}};
    int parameter = 0;
    uint32_t stored = 0;
    {
        FakeClock lineTime{20};
        ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
        ZROnLine* online = OnLineAt(sim.Path());
        ZRScanSettings& scan = online->GetScanSettings();
        scan.scanFenwa = scan.scanZelna = scan.scanMerrix = 0;
        scan.tarvikFrom = scan.tarvikTo = kTarvikNode;
        auto added = [](ModalScript& script) {
            script.Expect(ModalKind::Dialog, "Information", PressDialogButton(IDOK));
        };
        {
            ModalScript script;
            added(script);
            RunScan(*online);
        }
        auto* onLine = dynamic_cast<ZRDrive*>(online->FindDrive(kTarvikNode));
        ASSERT_NE(onLine, nullptr);
        // First in the project: a Tarvik drive of the other kind.
        const bool indexing = onLine->GetClass() == tarvik::kIndexingDriveType;
        const auto& models = ZRNewDriveTypeDlg::GetModels();
        const auto other = std::find_if(models.begin(), models.end(), [indexing](const auto& m) {
            return ((m.productType & 0x01) != 0) != indexing && (m.productType & 0x10) == 0;
        });
        ASSERT_NE(other, models.end());
        {
            ModalScript script;
            script.Expect(ModalKind::Dialog, "Select New Drive", PressDialogButton(IDOK, [&](Dialog& d) {
                              d.SetSelection(ZRNewDriveTypeDlg::IDC_DRIVE_MODEL,
                                             static_cast<int>(other - models.begin()));
                          }));
            added(script);
            MenuAction(ID_INSERT_TARVIK)->trigger();
        }
        ASSERT_EQ(App().GetOffLineRoot()->GetChildren().size(), 1u);
        ASSERT_NE(App().GetOffLineRoot()->GetChildren()[0]->GetClass(), onLine->GetClass());
        {
            ModalScript script;
            script.ExpectFile(ModalKind::SaveFile, WorkFile("OTHER"), IDOK);
            ASSERT_TRUE(App().SaveAsDatabase());
        }
        {
            ModalScript script;
            added(script);
            ASSERT_TRUE(App().CopyOnLineToOffLine(onLine));
        }
        auto* copy = dynamic_cast<ZRDrive*>(App().GetOffLineRoot()->GetChildren().back());
        ASSERT_NE(copy, nullptr);
        ZRUlongAttribute* gain = copy->GetTuning()->GetP();
        ASSERT_TRUE(gain->SetAsString("321"));
        parameter = tarvik::ParameterOf(gain->GetAttribute());
        stored = gain->GetInternalValue();
        ASSERT_NE(sim.Value(kTarvikNode, parameter), stored);
        {
            ModalScript script;
            script.ExpectFile(ModalKind::SaveFile, WorkFile("PLANT"), IDOK);
            ASSERT_TRUE(App().SaveAsDatabase());
        }
        // The program lets go of the line before the batch run takes it.
        m_pApp->ExitInstance();
        m_pApp.reset();
    }

    Outcome run = Run({"/TarvikDrive", Port(sim), "PLANT.qdb"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "Preparing to load Tarvik parameters...\nBeginning parameter transfer...\n"
                       "Parameter load completed successfully...\n");
    EXPECT_EQ(run.log, "");
    EXPECT_EQ(sim.Value(kTarvikNode, parameter), stored);

    sim.SetValue(kTarvikNode, parameter, 0, 7);
    for (const char* name : {"OTHER.qdb", "GONE.qdb"}) {
        run = Run({"/TarvikDrive", Port(sim), name});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.ends_with("Parameter load failed.\n")) << run.out;
        const std::string text = std::string(name) == "GONE.qdb" ? "Failed to open qdb file: "
                                                                 : "Failed to find a drive in qdb file: ";
        EXPECT_TRUE(OneLogLine(run.log, "TarvikDrive", text + WorkFile(name)));
        EXPECT_EQ(sim.Value(kTarvikNode, parameter), 7u);
    }
}

// The shipped projects hold a Merrix program project beside their drives: their Tarvik drive goes
// into the drive whole. A drive that lacks some parameters fails the run with one line, which says
// that the drive was already written.
TEST_F(BatchModes, TarvikParametersLoadFromTheShippedProjects) {
    Started<TarvikDriveSim> sim{std::set<uint8_t>{kTarvikNode}};
    std::string name;
    std::vector<std::pair<int, uint32_t>> gains;
    for (const char* shippedName : {"TestEdited.qdb", "Test_Help.qdb"}) {
        name = shippedName;
        gains.clear();
        SCOPED_TRACE(name);
        // As the build lays them out beside the program, in an install directory as the build makes it.
        const fs::path built =
            fs::path(QV_QUORVANCE_BINARY).parent_path().parent_path() / "share" / "quorvance";
        ASSERT_TRUE(fs::exists(built / "Databases" / name));
        fs::copy_file(built / "Databases" / name, Work() / name, fs::copy_options::overwrite_existing);
        fs::copy(built, platform::core::InstallDir(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // What the project's standard drive holds, read as the program reads it.
        {
            // Without the notices the program gives as each drive comes in.
            WriteSettings(
                "[Tip Of Day]\nShowAtStartup=0\n[Message1]\nShowMessage=0\n[Message4]\nShowMessage=0\n");
            ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
            {
                ModalScript none;
                ASSERT_TRUE(App().OpenProjectFile(WorkFile(name)));
            }
            ZRDrive* stored = nullptr;
            for (ZRObject* child : App().GetOffLineRoot()->GetChildren())
                if (!stored && child->GetClass() == tarvik::kStandardDriveType)
                    stored = dynamic_cast<ZRDrive*>(child);
            ASSERT_NE(stored, nullptr);
            for (ZRUlongAttribute* gain : {stored->GetTuning()->GetP(), stored->GetTuning()->GetI()})
                gains.emplace_back(tarvik::ParameterOf(gain->GetAttribute()), gain->GetInternalValue());
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        for (const auto& [parameter, value] : gains)
            sim.SetValue(kTarvikNode, parameter, 0, value + 1);
        Outcome run = Run({"/TarvikDrive", Port(sim), name});
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, "Preparing to load Tarvik parameters...\nBeginning parameter transfer...\n"
                           "Parameter load completed successfully...\n");
        EXPECT_EQ(run.log, "");
        for (const auto& [parameter, value] : gains)
            EXPECT_EQ(sim.Value(kTarvikNode, parameter), value) << parameter;
    }

    // The drive knows neither gain: the rest is written, and the one line says so.
    for (const auto& [parameter, value] : gains) {
        sim.SetValue(kTarvikNode, parameter, 0, value + 1);
        sim.Refuse(kTarvikNode, 9, 100, parameter);
    }
    const Outcome run = Run({"/TarvikDrive", Port(sim), name});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.ends_with("Parameter load failed.\n")) << run.out;
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), 1) << run.log;
    EXPECT_NE(run.log.find("\tTarvikDrive error\t"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("The drive had already been written in part."), std::string::npos) << run.log;
    EXPECT_EQ(sim.Value(kTarvikNode, gains[0].first), gains[0].second + 1);
}

} // namespace

} // namespace unit_BatchModeTest
