/*
 * Stands in for the operator during an unattended self-test run. StartFromEnvironment installs the
 * object as the modal hook and queues the start; RunWhenScanned polls until the scan is over, runs
 * the test command and turns the verdict into the exit code. During the command, modal requests
 * reach the hook, which picks the next test, takes a result or dismisses the request. m_Next and
 * m_Failures carry the state from one request to the next.
 */
#include "quorvance/selftest/ZRTestAutoRun.h"

#include "kitbase/model/ZRTestEx.h"
#include "platform/ui/Dialog.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/selftest/ZRTestSetupDlg.h"
#include "quorvance/shell/ZRInitFileDlg.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::core::ModalRequest;

namespace {

constexpr int kPollMs = 50;

bool TestAutoRunStartsWith(const std::string& text, const char* head) {
    return text.rfind(head, 0) == 0;
}

// Waits for the scan to end (the suites need their drives on line), then runs and quits.
void RunWhenScanned(ZRQuorvanceApp& app, std::shared_ptr<ZRTestAutoRun> run) {
    // A missing on-line root counts as a finished scan. Waiting by timer rather than in a loop
    // leaves the event loop free between polls.
    if (app.GetOnLine() && app.GetOnLine()->IsScanning()) {
        QTimer::singleShot(kPollMs, [&app, run] { RunWhenScanned(app, run); });
        return;
    }
    const bool passed = run->Run(app);
    app.SetExitCode(passed ? 0 : 1);
    QCoreApplication::quit();
}

} // namespace

std::vector<std::string> ZRTestAutoRun::SplitNames(const std::string& text) {
    std::vector<std::string> names;
    size_t from = 0;
    // Empty pieces are dropped: "A;;B" gives A and B. After the last piece, from becomes size + 1,
    // which ends the loop.
    while (from <= text.size()) {
        size_t end = text.find(';', from);
        if (end == std::string::npos)
            end = text.size();
        if (end > from)
            names.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return names;
}

void ZRTestAutoRun::StartFromEnvironment(ZRQuorvanceApp& app) {
    const char* text = std::getenv(kVariable);
    if (!app.IsTestMode() || !text)
        return;
    auto run = std::make_shared<ZRTestAutoRun>(SplitNames(text));
    // The hook stays for the rest of the program's life: nothing may wait for an operator.
    platform::core::SetModalHook(run.get());
    // The zero delay defers the run until the event loop turns; quit() has no effect before that
    // loop is running.
    QTimer::singleShot(0, [&app, run] { RunWhenScanned(app, run); });
    // The program's own end holds the last reference.
    static std::shared_ptr<ZRTestAutoRun> keep;
    // The hook was installed as a bare pointer and the timer's copies of run go away, so this
    // reference keeps the object alive.
    keep = run;
}

bool ZRTestAutoRun::Run(ZRQuorvanceApp& app) {
    m_Next = 0;
    m_Failures = 0;
    app.OnRunTests();
    return m_Failures == 0;
}

// Known requests are handled first; whatever falls through counts as a failure, so a newly
// expected box needs its own case above that point.
int ZRTestAutoRun::Run(ModalRequest& request) {
    if (request.kind == ModalKind::Dialog && request.dialogId == ZRTestSetupDlg::IDD)
        return PickNext(request);
    // The tests open their own projects.
    if (request.kind == ModalKind::Dialog && request.dialogId == ZRInitFileDlg::IDD)
        return Dismiss(request);
    if (request.kind == ModalKind::MessageBox) {
        // The whole text must match, spelling included. The failure texts are matched by their
        // beginning only, so details may follow.
        if (request.text == "Test(s) completed successfuly.")
            return IDOK;
        if (TestAutoRunStartsWith(request.text, "Test failed.") ||
            TestAutoRunStartsWith(request.text, "Suite completed with errors")) {
            ++m_Failures;
            return IDOK;
        }
    }
    ++m_Failures;
    if (ZRTestEx::s_bRunningTests) {
        std::string what = request.text;
        if (request.kind == ModalKind::Dialog)
            what += " (dialog " + std::to_string(request.dialogId) + ")";
        ZRTestEx::Instance()->WriteToLog("Error: Nobody answered: " + what);
        ZRTestQuorvance::NoteUnansweredBox();
    } else {
        std::fprintf(stderr, "quorvance: nobody answered: %s\n", request.text.c_str());
    }
    return Dismiss(request);
}

int ZRTestAutoRun::PickNext(ModalRequest& request) {
    auto* dialog = static_cast<platform::ui::Dialog*>(request.dialog);
    while (m_Next < m_Names.size()) {
        // The index moves on before the lookup, so an unknown name is used up. With A, X and B,
        // where X is not listed, the second request logs X as a failure and picks B.
        const std::string& name = m_Names[m_Next++];
        const std::vector<std::string> items = dialog->GetItems(ZRTestSetupDlg::IDC_TESTS);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == name) {
                dialog->SetSelection(ZRTestSetupDlg::IDC_TESTS, static_cast<int>(i));
                dialog->ClickButton(IDOK);
                return dialog->Result();
            }
        ZRTestEx::Instance()->WriteToLog("Error: No test named \"" + name + "\" in the catalogue.");
        ++m_Failures;
    }
    // The names are used up: Cancel closes the selection.
    return IDCANCEL;
}

int ZRTestAutoRun::Dismiss(ModalRequest& request) {
    if (request.kind == ModalKind::Dialog && request.dialog) {
        auto* dialog = static_cast<platform::ui::Dialog*>(request.dialog);
        // Clicking lets the dialog run its own Cancel handling; if it does not end, IDCANCEL is
        // still the answer.
        dialog->ClickButton(IDCANCEL);
        return dialog->IsEnded() ? dialog->Result() : IDCANCEL;
    }
    // The mask leaves the button set and drops the other flags. A yes/no box has no Cancel button,
    // hence No.
    if (request.kind == ModalKind::MessageBox &&
        (request.flags & platform::core::MB_TYPEMASK) == platform::core::MB_YESNO)
        return IDNO;
    return IDCANCEL;
}
