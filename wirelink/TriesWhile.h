// A request's tries on one thread, bounded by what happened since it was asked.
#pragma once

#include <functional>

// While one lives on a thread, that thread's exchanges write their request no more once over says
// so (asked with the line held, after the waits before the write, which pump the user's input): a
// start whose hold ended, or whose drive was given a stop since the start was asked, does not go
// after that stop. The exchange then raises NoResponse; the answers its tries are owed are waited
// out by the next exchange. The innermost one counts.
class TriesWhile {
public:
    explicit TriesWhile(std::function<bool()> over);
    ~TriesWhile();
    TriesWhile(const TriesWhile&) = delete;
    TriesWhile& operator=(const TriesWhile&) = delete;

    // Whether one lives on this thread, and whether its request is over.
    static bool Active();
    static bool Over();

private:
    std::function<bool()> m_over;
    TriesWhile* m_outer;
};
