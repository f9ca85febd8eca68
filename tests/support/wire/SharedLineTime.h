// Line time for a program that a test starts as a process of its own on a simulated line. While the
// object lives, a thread of the test counts the program's waits on its line clock as line time where
// a test clock's waits would count (every simulator idle, nothing on its way), and keeps the line
// time in shared memory; the program loads the line clock library (LD_PRELOAD), whose clock reads it.
// So a simulator that the machine runs late never looks like a silent drive to the program either.
#pragma once

#include "tests/support/wire/LineTimeSegment.h"

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace wiresim {

class SharedLineTime {
public:
    // library: the line clock library the program loads.
    explicit SharedLineTime(std::string library);
    ~SharedLineTime();
    SharedLineTime(const SharedLineTime&) = delete;
    SharedLineTime& operator=(const SharedLineTime&) = delete;

    // What the program's environment gains: the library to load and the segment to read.
    std::vector<std::pair<std::string, std::string>> Environment() const;

private:
    void Run();

    std::string m_library;
    std::string m_name;
    LineTimeSegment* m_segment = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace wiresim
