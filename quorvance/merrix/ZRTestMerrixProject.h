#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

class ZREditFrame;
class ZRNodeMgr;

// A program project builds when new, after a copy and paste and after an export and import, and a
// syntax error put into its source fails the build.
class ZRTestMerrixProject : public ZRTestQuorvance {
public:
    ZRTestMerrixProject() : ZRTestQuorvance("Merrix Verify Project") {}
    bool Run(std::ostream& log) override;

    // Opens the project node's "Source.c" in the program editor, as its Edit command does; null when
    // the node is no project or has no such source.
    static ZREditFrame* EditSource(ZRNodeMgr* project);
};
