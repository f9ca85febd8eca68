#pragma once

#include <string>

// One scan event of a converted script, as its definition line gave it; the scan-event program is
// assembled from these records once the whole script is read.
struct ZRScanEventDef {
    static constexpr int kTimer = 0;
    static constexpr int kCondition = 1;

    int kind = kCondition;
    // A timer event with two conditions starts on the first and stops on the second.
    std::string condition;
    std::string stopCondition;
    std::string action;
    bool single = true;
    std::string timer;
    // "// " and the definition line, ending in its line feed.
    std::string comment;
};
