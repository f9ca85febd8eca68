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
// standard output and each failure becomes one line appended to "log.txt" in the current
// directory. While it lives, a message box that the program would show becomes such a line and
// fails the run: nobody is there to answer it.
class ZRBatchRun : public platform::core::ModalHook {
public:
    // logName: the mode's name in its log lines.
    explicit ZRBatchRun(std::string logName);
    ~ZRBatchRun() override;
    ZRBatchRun(const ZRBatchRun&) = delete;
    ZRBatchRun& operator=(const ZRBatchRun&) = delete;

    // A progress text, written as it stands.
    void Progress(const std::string& text);
    // One failure line under the run's log name, or under the one given.
    void Log(const std::string& message);
    void Log(const std::string& logName, const std::string& message);

    // The opening every mode shares: the serial settings of the run (the command-line port, else
    // the default one; never stored), "log.txt", the serial link and the drive on the node. The
    // drive the root made for it, or null after the failure's line.
    ZRObject* Open(int node, int filter);
    ZROnLine* GetOnLine() const;

    // What the mode's body throws ends the run as a failure with one line: a ZRError's message
    // (under errorLogName when one is given); anything else "Unknown error.", or its own text when
    // describeOthers. A message box shown meanwhile fails the run too.
    bool Guard(const std::function<bool()>& body, const std::string& errorLogName = {},
               bool describeOthers = false);
    // Whether a message box was turned into a failure.
    bool HadBox() const { return m_bHadBox; }
    // Forgets the boxes not yet logged: the mode's own line tells the same failure.
    void DropBoxes() { m_Boxes.clear(); }

    // A log line: the local time as "%c" (empty when it cannot be formatted), a tab, the log name,
    // " error", a tab, the message and a newline.
    static std::string LogLine(const std::tm* time, const std::string& logName, const std::string& message);

    int Run(platform::core::ModalRequest& request) override;

private:
    void OpenLog();
    // The boxes shown since the last call, each as its line.
    void FlushBoxes();

    std::string m_LogName;
    std::FILE* m_pLog = nullptr;
    platform::core::ModalHook* m_pPreviousHook = nullptr;
    std::vector<std::string> m_Boxes;
    bool m_bHadBox = false;
};
