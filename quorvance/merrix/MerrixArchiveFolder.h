#pragma once

#include "quorvance/merrix/programming/ZRFolder.h"

// The drive's archive: the directory Archives.dir in which the drive keeps program projects and
// loose C sources and headers.
class MerrixArchiveFolder : public ZRFolder {
public:
    MerrixArchiveFolder();
    ~MerrixArchiveFolder() override;

    // The projects and sources of its directory, as a projects folder reads them.
    void AttachOnLineChildren() override;
};
