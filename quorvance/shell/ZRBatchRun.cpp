#include "quorvance/shell/ZRBatchRun.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRObject.h"
#include "platform/core/SerialPorts.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "wirelink/ZRCommError.h"

#include <exception>

namespace {

constexpr const char* kLogFile = "log.txt";
constexpr const char* kBaudRate = "38400";
constexpr const char* kFormat = "8 Data Bits, No Parity";

} // namespace

ZRBatchRun::ZRBatchRun(std::string logName) : m_LogName(std::move(logName)) {
    m_pPreviousHook = platform::core::SetModalHook(this);
}

ZRBatchRun::~ZRBatchRun() {
    platform::core::SetModalHook(m_pPreviousHook);
    if (m_pLog)
        std::fclose(m_pLog);
}

void ZRBatchRun::Progress(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

std::string ZRBatchRun::LogLine(const std::tm* time, const std::string& logName, const std::string& message) {
    char stamp[128] = "";
    if (!time || std::strftime(stamp, sizeof stamp, "%c", time) == 0)
        stamp[0] = '\0';
    return std::string(stamp) + '\t' + logName + " error\t" + message + '\n';
}

void ZRBatchRun::Log(const std::string& message) {
    Log(m_LogName, message);
}

void ZRBatchRun::Log(const std::string& logName, const std::string& message) {
    FlushBoxes();
    OpenLog();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    const std::string line = LogLine(localtime_r(&now, &local) ? &local : nullptr, logName, message);
    // Without a log the failure still has to reach someone.
    std::FILE* out = m_pLog ? m_pLog : stderr;
    std::fputs(line.c_str(), out);
    std::fflush(out);
}

void ZRBatchRun::OpenLog() {
    if (!m_pLog)
        m_pLog = std::fopen(kLogFile, "a");
}

void ZRBatchRun::FlushBoxes() {
    std::vector<std::string> boxes;
    boxes.swap(m_Boxes);
    for (const std::string& text : boxes)
        Log(text);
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
    app->SetSerialSettings(app->IsPortGiven() ? app->GetCommandLinePort()
                                              : platform::core::SerialPorts::First(),
                           kBaudRate, kFormat);
    OpenLog();
    online->Init();
    if (!online->GetSerialComm()) {
        // The root's own box says the same: one line for the one failure.
        DropBoxes();
        Log("Unable to initialize serial communications. COM port unavailable.");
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
    auto other = [&](const std::string& text) {
        Log(describeOthers && !text.empty() ? text : "Unknown error.");
    };
    bool done = false;
    try {
        done = body();
    } catch (const ZRError& error) {
        Log(errorName, error.GetMessage());
        return false;
    } catch (const ZRCommError& error) {
        other(error.GetMessage());
        return false;
    } catch (const std::exception& error) {
        other(error.what());
        return false;
    } catch (...) {
        other({});
        return false;
    }
    FlushBoxes();
    return done && !m_bHadBox;
}

int ZRBatchRun::Run(platform::core::ModalRequest& request) {
    using namespace platform::core;
    m_bHadBox = true;
    m_Boxes.push_back(request.text.empty() ? request.caption : request.text);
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
