#pragma once

#include "platform/core/Modal.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

class ZRObject;
class ZROnLine;

// One run of a command-line batch mode, which works without any window: its progress texts go to
// standard output and a failed run appends one line to "log.txt" in the current directory. While
// it lives, a message box that the program would show is answered with the button that changes
// nothing, and fails the run unless the mode judges its outcome by the drive itself: nobody is
// there to answer it. The boxes' texts go into the run's one line as its details.
class ZRBatchRun : public platform::core::ModalHook {
public:
    // logName: the mode's name in its log line.
    explicit ZRBatchRun(std::string logName);
    // Writes the run's line when it failed and the line is not written yet.
    ~ZRBatchRun() override;
    ZRBatchRun(const ZRBatchRun&) = delete;
    ZRBatchRun& operator=(const ZRBatchRun&) = delete;

    // A progress text, written as it stands.
    void Progress(const std::string& text);
    // The run's failure, under the run's log name or the one given. The first one is the run's
    // line; a later one is a detail of it.
    void Log(const std::string& message);
    void Log(const std::string& logName, const std::string& message);

    // The opening every mode shares: the serial settings of the run (the command-line port, else
    // the default one; never stored), "log.txt", the serial link and the drive on the node. The
    // drive the root made for it, or null after the failure's line.
    ZRObject* Open(int node, int filter);
    ZROnLine* GetOnLine() const;

    // What the mode's body throws ends the run as a failure: a ZRError's message (under
    // errorLogName when one is given); anything else its own text when describeOthers, else what
    // the first box shown meanwhile said (the cause, as a lost link's box tells it), else
    // "Unknown error.". A message box shown meanwhile fails the run too, unless JudgedByDrive.
    // The run's line is written before it returns.
    bool Guard(const std::function<bool()>& body, const std::string& errorLogName = {},
               bool describeOthers = false);
    // Whether a message box was shown that fails the run.
    bool HadBox() const { return m_bBoxesFail && !m_Boxes.empty(); }
    // Whether a box shown so far ends with the text (a drive's refusal, say).
    bool BoxEndsWith(const std::string& text) const;
    // Forgets the boxes shown so far: the mode's own line tells the same failure.
    void DropBoxes() { m_Boxes.clear(); }
    // From here on the drive has been changed: a failure's line says so.
    void DriveWritten() { m_bDriveWritten = true; }
    // The mode decides its outcome by what the drive holds afterwards; a box is only a detail.
    void JudgedByDrive() { m_bBoxesFail = false; }

    // A log line: the local time as "%c" (empty when it cannot be formatted), a tab, the log name,
    // " error", a tab, the message and a newline. Line breaks and tabs in the message become
    // blanks, so a line is always one record; details, when there are any, follow in one more
    // tab-separated field that a script may ignore.
    static std::string LogLine(const std::tm* time, const std::string& logName, const std::string& message,
                               const std::string& details = {});

    int Run(platform::core::ModalRequest& request) override;

private:
    struct Box {
        std::string text;
        bool question = false;
    };
    void OpenLog();
    // The failure line of the run, once.
    void WriteLine();

    std::string m_LogName;
    std::FILE* m_pLog = nullptr;
    platform::core::ModalHook* m_pPreviousHook = nullptr;
    std::vector<Box> m_Boxes;
    bool m_bBoxesFail = true;
    bool m_bDriveWritten = false;
    bool m_bFailed = false;
    bool m_bWritten = false;
    std::string m_FailureName;
    std::string m_Failure;
    std::vector<std::string> m_Details;
};
