/*
 * Runs a command-line batch mode with nobody at the screen and gathers what goes wrong into one
 * log record. The object hooks itself into the modal boxes while it lives: Run answers each box
 * and keeps its text, and Log keeps the failures the mode reports itself. Guard calls the mode's
 * body, turns exceptions into failures and has WriteLine merge both sources into the record; the
 * destructor writes it if that has not happened yet. Open sets up the serial link and looks for
 * the drive.
 */
#include "quorvance/shell/ZRBatchRun.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRObject.h"
#include "platform/core/SerialPorts.h"
#include "platform/core/Text.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "wirelink/ZRCommError.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

constexpr const char* kLogFile = "log.txt";
// Open passes this speed and format for each run; only the port can come from the command line.
constexpr const char* kBaudRate = "38400";
constexpr const char* kFormat = "8 Data Bits, No Parity";
// A line stays readable however many boxes a run met: the rest are counted.
constexpr size_t kMostDetails = 20;

// One line of text: line breaks and tabs become one blank.
std::string Folded(const std::string& text) {
    // A break is only remembered and becomes a blank when the next ordinary character arrives, so
    // a run of breaks shrinks to one blank and breaks at either end vanish: "a\r\n\tb\n" gives "a
    // b".
    std::string line;
    bool blank = false;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !line.empty() && line.back() != ' ')
            line += ' ';
        blank = false;
        line += c;
    }
    return line;
}

bool IsQuestion(const platform::core::ModalRequest& request) {
    using namespace platform::core;
    // Only a message box with a lone OK button is a plain statement. Anything else wanted a
    // choice, and WriteLine uses its text only when no better cause is known.
    return request.kind != ModalKind::MessageBox || (request.flags & MB_TYPEMASK) != MB_OK;
}

// The texts in the order first met, a repeated one counted once with its number.
std::string JoinDetails(const std::vector<std::string>& texts) {
    // Repeats are matched on the raw text, before folding. "A", "B", "A" give "Details: A (2
    // times) | B".
    std::vector<std::pair<std::string, int>> counted;
    for (const std::string& text : texts) {
        auto found =
            std::find_if(counted.begin(), counted.end(), [&](const auto& c) { return c.first == text; });
        if (found != counted.end())
            ++found->second;
        else
            counted.emplace_back(text, 1);
    }
    std::string joined;
    for (size_t i = 0; i < counted.size() && i < kMostDetails; ++i) {
        if (!joined.empty())
            joined += " | ";
        joined += Folded(counted[i].first);
        if (counted[i].second > 1)
            joined += platform::core::Format(" (%d times)", counted[i].second);
    }
    // This counts different texts, not repeats: 23 different ones print the first 20 and then "and
    // 3 more".
    if (counted.size() > kMostDetails)
        joined += platform::core::Format(" | and %d more", static_cast<int>(counted.size() - kMostDetails));
    return joined.empty() ? joined : "Details: " + joined;
}

} // namespace

ZRBatchRun::ZRBatchRun(std::string logName) : m_LogName(std::move(logName)) {
    // The earlier hook is kept for the destructor to put back, so runs that nest must end in
    // reverse order.
    m_pPreviousHook = platform::core::SetModalHook(this);
}

ZRBatchRun::~ZRBatchRun() {
    // The hook goes back first, so that a later box no longer reaches an object that is being
    // destroyed.
    platform::core::SetModalHook(m_pPreviousHook);
    WriteLine();
    if (m_pLog)
        std::fclose(m_pLog);
}

void ZRBatchRun::Progress(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

std::string ZRBatchRun::LogLine(const std::tm* time, const std::string& logName, const std::string& message,
                                const std::string& details) {
    char stamp[128] = "";
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so the
    // stamp is emptied by hand.
    if (!time || std::strftime(stamp, sizeof stamp, "%c", time) == 0)
        stamp[0] = '\0';
    return std::string(stamp) + '\t' + logName + " error\t" + Folded(message) +
           (details.empty() ? std::string() : '\t' + Folded(details)) + '\n';
}

void ZRBatchRun::Log(const std::string& message) {
    Log(m_LogName, message);
}

void ZRBatchRun::Log(const std::string& logName, const std::string& message) {
    m_bFailed = true;
    // An empty name marks that no failure is held yet, so logName must not be empty or the next
    // call would overwrite this one. Of a later failure only the message is kept, not its name.
    if (m_FailureName.empty()) {
        m_FailureName = logName;
        m_Failure = message;
    } else {
        m_Details.push_back(message);
    }
}

bool ZRBatchRun::BoxEndsWith(const std::string& text) const {
    return std::any_of(m_Boxes.begin(), m_Boxes.end(),
                       [&](const Box& box) { return box.text.ends_with(text); });
}

void ZRBatchRun::OpenLog() {
    // Append mode keeps the records of earlier runs. A failed open leaves the pointer null, and
    // the next call tries again.
    if (!m_pLog)
        m_pLog = std::fopen(kLogFile, "a");
}

void ZRBatchRun::WriteLine() {
    // A run without a failure leaves no record, and the second flag keeps Guard and the destructor
    // from both writing one. Whatever is logged after that no longer reaches the file.
    if (!m_bFailed || m_bWritten)
        return;
    m_bWritten = true;
    std::string name = m_FailureName.empty() ? m_LogName : m_FailureName;
    std::string message = m_Failure;
    std::vector<std::string> details = m_Details;
    const Box* question = nullptr;
    // The message comes from the first source that has one: a logged failure, the first statement
    // box, the first question box, then a fixed text. With "Retry?" asked and "Link lost" stated
    // but nothing logged, the line says "Link lost". Statement boxes after that become details,
    // while question boxes are never listed there.
    for (const Box& box : m_Boxes) {
        if (box.question) {
            // Not an error of its own: the answer that changes nothing was given.
            if (!question)
                question = &box;
        } else if (message.empty()) {
            message = box.text;
        } else {
            details.push_back(box.text);
        }
    }
    if (message.empty() && question)
        message = "Stopped at a question nobody could answer: " + question->text;
    if (message.empty())
        message = "Unknown error.";
    // The full stop is added only where it is missing, so that the extra sentence starts cleanly
    // either way.
    if (m_bDriveWritten)
        message +=
            std::string(message.ends_with('.') ? "" : ".") + " The drive had already been written in part.";
    OpenLog();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    const std::string line =
        LogLine(localtime_r(&now, &local) ? &local : nullptr, name, message, JoinDetails(details));
    // Without a log the failure still has to reach someone.
    std::FILE* out = m_pLog ? m_pLog : stderr;
    std::fputs(line.c_str(), out);
    std::fflush(out);
}

ZROnLine* ZRBatchRun::GetOnLine() const {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app ? app->GetOnLine() : nullptr;
}

ZRObject* ZRBatchRun::Open(int node, int filter) {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    ZROnLine* online = GetOnLine();
    if (!app || !online)
        return nullptr;
    // The settings must be in place before Init; the check after it takes a missing serial object
    // as a failed link.
    app->SetSerialSettings(app->IsPortGiven() ? app->GetCommandLinePort()
                                              : platform::core::SerialPorts::First(),
                           kBaudRate, kFormat);
    OpenLog();
    online->Init();
    if (!online->GetSerialComm()) {
        // The root's own box says the same: one line for the one failure.
        DropBoxes();
        const std::string& reason = online->GetLinkFailure();
        Log("Unable to initialize serial communications. COM port unavailable." +
            (reason.empty() ? std::string() : " " + reason));
        return nullptr;
    }
    ZRObject* drive = nullptr;
    std::string message;
    online->IdentifyNode(node, drive, message, filter);
    // A drive made but not taken in (its firmware is too new for the program) cannot be served.
    if (!drive || drive->GetParent() != online) {
        Log("No drive connected.");
        return nullptr;
    }
    return drive;
}

bool ZRBatchRun::Guard(const std::function<bool()>& body, const std::string& errorLogName,
                       bool describeOthers) {
    const std::string& errorName = errorLogName.empty() ? m_LogName : errorLogName;
    // A failure of no known kind: what a box said meanwhile (a lost link, say) is its cause and
    // the line names it first; only without one is it unknown.
    auto other = [&](const std::string& text) {
        // With a statement box at hand only the flag is set. That leaves the message empty, unless
        // something was logged before, and WriteLine then fills it with the box's text.
        const bool told =
            std::any_of(m_Boxes.begin(), m_Boxes.end(), [](const Box& box) { return !box.question; });
        if (describeOthers && !text.empty())
            Log(text);
        else if (told)
            m_bFailed = true;
        else
            Log("Unknown error.");
    };
    bool done = false;
    try {
        done = body();
    } catch (const ZRError& error) {
        Log(errorName, error.GetMessage());
    } catch (const ZRCommError& error) {
        other(error.GetMessage());
    } catch (const std::exception& error) {
        other(error.what());
    } catch (...) {
        // An object of unknown type has no text to offer, so this ends in the box's text or
        // "Unknown error." even with describeOthers set.
        other({});
    }
    // Success needs a true result, no logged failure and no box that counts; after JudgedByDrive
    // boxes no longer count here. A body that returns false without any box must have called Log,
    // or no line is written.
    const bool succeeded = done && !m_bFailed && !HadBox();
    // A body that refused has written its own failure, unless a box told it.
    if (!succeeded && (done || !m_Boxes.empty()))
        m_bFailed = true;
    WriteLine();
    return succeeded;
}

int ZRBatchRun::Run(platform::core::ModalRequest& request) {
    using namespace platform::core;
    // The box is recorded before it is answered, by its caption if it has no text, so that Guard
    // and WriteLine can use it later.
    m_Boxes.push_back({request.text.empty() ? request.caption : request.text, IsQuestion(request)});
    if (request.kind != ModalKind::MessageBox)
        return IDCANCEL;
    // The answer that changes nothing.
    switch (request.flags & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDCANCEL;
    }
}
