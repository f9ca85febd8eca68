#pragma once

#include "platform/core/Modal.h"

#include <string>
#include <vector>

class ZRQuorvanceApp;

// The "Test" command run without an operator, for the program's own regression runs: in test mode
// only, QUORVANCE_SELF_TESTS names the tests to pick in the selection dialog (';' between names,
// blanks kept). The program starts without a project; once the drive scan has ended the command runs, each
// name is picked in turn, the dialog is closed after the last, and the program quits: exit code 0 when every
// test passed. No box waits: the result boxes are taken, and any other box or dialog is logged, answered with
// Cancel (No for a yes/no question) and fails the test that provoked it.
class ZRTestAutoRun : public platform::core::ModalHook {
public:
    static constexpr const char* kVariable = "QUORVANCE_SELF_TESTS";

    explicit ZRTestAutoRun(std::vector<std::string> names) : m_Names(std::move(names)) {}

    // Starts the run when the variable is set; nothing otherwise.
    static void StartFromEnvironment(ZRQuorvanceApp& app);
    // The names of the variable's text.
    static std::vector<std::string> SplitNames(const std::string& text);

    // Runs the "Test" command with this hook answering; true when every named test passed.
    bool Run(ZRQuorvanceApp& app);

    int Run(platform::core::ModalRequest& request) override;

private:
    int PickNext(platform::core::ModalRequest& request);
    static int Dismiss(platform::core::ModalRequest& request);

    std::vector<std::string> m_Names;
    size_t m_Next = 0;
    int m_Failures = 0;
};
