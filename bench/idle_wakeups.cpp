// How often the program wakes while it idles: the real application and main frame with no drive, no
// project window and no line, left alone for a while. A wake-up is a voluntary context switch of the
// user-interface thread (each return from waiting for events). Run by hand (make bench); it is no
// test.
#include "quorvance/shell/ProjectFixture.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The calling thread's voluntary context switches so far.
long VoluntarySwitches() {
    std::ifstream status("/proc/thread-self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

// Runs the event loop for the time with nothing of its own waking it.
void Idle(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

class IdleWakeUps : public ProjectFixture {};

TEST_F(IdleWakeUps, AnIdleProgramWithNothingToShow) {
    WriteSettings("[Tip Of Day]\nShowAtStartup=0\n");
    StartFrame(false, true);
    Idle(std::chrono::seconds(1)); // start-up's own work settles
    constexpr int kSeconds = 10;
    const long before = VoluntarySwitches();
    Idle(std::chrono::seconds(kSeconds));
    const long after = VoluntarySwitches();
    std::printf("\n| road | wake-ups | per second |\n|---|---|---|\n| idle, no drive and no window, %d s | "
                "%ld | %.1f |\n",
                kSeconds, after - before, double(after - before) / kSeconds);
    std::fflush(stdout);
}

} // namespace
