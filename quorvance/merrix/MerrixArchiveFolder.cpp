/*
 * Sets up the archive folder with version 1 and extension dir, and leaves reading its children to
 * ZRProjectsFolder.
 */
#include "quorvance/merrix/MerrixArchiveFolder.h"

#include "quorvance/merrix/programming/ZRProjectsFolder.h"

MerrixArchiveFolder::MerrixArchiveFolder() {
    SetVersion(1);
    SetExtension("dir");
}

MerrixArchiveFolder::~MerrixArchiveFolder() = default;

void MerrixArchiveFolder::AttachOnLineChildren() {
    ZRProjectsFolder::AttachProjectsAndSources(*this);
}
