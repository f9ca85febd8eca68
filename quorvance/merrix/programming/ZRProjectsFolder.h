#pragma once

#include "quorvance/merrix/programming/ZRFolder.h"

// A folder of program projects and loose C sources and headers: what a copy of a drive's archive
// becomes. On line it reads its drive directory.
class ZRProjectsFolder : public ZRFolder {
public:
    ZRProjectsFolder();
    ~ZRProjectsFolder() override;

    void AttachOnLineChildren() override;
    void Init() override;

    // Lists the folder's directory: a project per "prj" directory, then a file per "c" or "h" file,
    // each in listing order; every other entry is passed over.
    static void AttachProjectsAndSources(ZRFolder& folder);
};
