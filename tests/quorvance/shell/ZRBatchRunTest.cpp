#include "quorvance/shell/ZRBatchRun.h"

#include "kitbase/model/ZRError.h"
#include "platform/core/Modal.h"
#include "support/TempDir.h"
#include "wirelink/ZRCommError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace unit_ZRBatchRunTest {

namespace {

namespace fs = std::filesystem;

// Whatever a mode's body throws or shows ends the run as one failure line; nothing escapes and no
// box waits for an answer.
TEST(ZRBatchRun, EveryFailureOfTheBodyBecomesOneLogLine) {
    TempDir dir;
    const fs::path previous = fs::current_path();
    fs::current_path(dir.Path());
    const struct Case {
        const char* what;
        std::function<bool()> body;
        bool describeOthers;
        const char* line; // after the time stamp; empty: no line
        bool done;
        std::function<void(ZRBatchRun&)> prepare = {};
    } cases[] = {
        {"success", [] { return true; }, false, "", true},
        {"refusal", [] { return false; }, false, "", false},
        {"model error", []() -> bool { throw ZRError(7, "Object doesn't exist"); }, false,
         "\tLoadDriver error\tObject doesn't exist\n", false},
        {"system error", []() -> bool { throw std::runtime_error("Cannot read /x/DRIVER.EXE"); }, true,
         "\tLoadDrive error\tCannot read /x/DRIVER.EXE\n", false},
        {"system error, undescribed", []() -> bool { throw std::runtime_error("Comm Loss"); }, false,
         "\tLoadDrive error\tUnknown error.\n", false},
        {"link error", []() -> bool { throw ZRCommError(ZRCommError::NoResponse, "No response"); }, false,
         "\tLoadDrive error\tUnknown error.\n", false},
        {"anything", []() -> bool { throw 42; }, true, "\tLoadDrive error\tUnknown error.\n", false},
        {"a box",
         [] {
             return platform::core::MessageBox("Retry?", {}, platform::core::MB_RETRYCANCEL) ==
                    platform::core::IDCANCEL;
         },
         false, "\tLoadDrive error\tStopped at a question nobody could answer: Retry?\n", false},
        // Many boxes make one line: the first error is the message, the others its details, a
        // repeated one counted, questions left out, line breaks folded.
        {"many boxes",
         [] {
             for (const char* text : {"Parameter 12\nis not supported.", "Parameter 13 is not supported.",
                                      "Parameter 13 is not supported."})
                 platform::core::MessageBox(text);
             platform::core::MessageBox("Retry?", {}, platform::core::MB_RETRYCANCEL);
             return true;
         },
         false,
         "\tLoadDrive error\tParameter 12 is not supported.\tDetails: Parameter 13 is not supported. (2 "
         "times)\n",
         false},
        {"a failure after the drive was written", []() -> bool { throw ZRError(0, "File x\nis not valid"); },
         false, "\tLoadDriver error\tFile x is not valid. The drive had already been written in part.\n",
         false, [](ZRBatchRun& run) { run.DriveWritten(); }},
        // The box a lost link raised before the throw is the cause, named before the note.
        {"a lost link's box, then the throw",
         []() -> bool {
             platform::core::MessageBox("Communications have been lost with node 0.");
             throw std::runtime_error("Comm Loss");
         },
         false,
         "\tLoadDrive error\tCommunications have been lost with node 0. The drive had already been "
         "written in part.\n",
         false, [](ZRBatchRun& run) { run.DriveWritten(); }},
        // A mode that reads the drive afterwards decides; a box on the way is no failure.
        {"a box in a run the drive decides",
         [] {
             platform::core::MessageBox("Communications have been lost", {}, platform::core::MB_OK);
             return true;
         },
         false, "", true, [](ZRBatchRun& run) { run.JudgedByDrive(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("log.txt");
        {
            ZRBatchRun run("LoadDrive");
            if (c.prepare)
                c.prepare(run);
            EXPECT_EQ(run.Guard(c.body, "LoadDriver", c.describeOthers), c.done);
        }
        std::ifstream log("log.txt");
        const std::string text(std::istreambuf_iterator<char>(log), {});
        if (*c.line == '\0') {
            EXPECT_EQ(text, "");
            continue;
        }
        const size_t tab = text.find('\t');
        EXPECT_NE(tab, 0u) << "a time stamp leads the line";
        EXPECT_EQ(tab == std::string::npos ? text : text.substr(tab), c.line);
    }
    // The hook the run put in place is gone with it.
    EXPECT_THROW(platform::core::MessageBox("After"), platform::core::UnexpectedModal);
    platform::core::UnexpectedModal::Acknowledge(1);
    EXPECT_EQ(ZRBatchRun::LogLine(nullptr, "LoadFile", "Invalid file name."),
              "\tLoadFile error\tInvalid file name.\n");
    fs::current_path(previous);
}

} // namespace

} // namespace unit_ZRBatchRunTest
