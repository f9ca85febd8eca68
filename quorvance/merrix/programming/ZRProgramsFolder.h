#pragma once

#include "quorvance/merrix/programming/ZRFolder.h"

// The drive's programs (or, retyped by the drive, its drivers): on line one program per program
// object of the drive whose path lies in this folder's directory.
class ZRProgramsFolder : public ZRFolder {
public:
    ZRProgramsFolder();
    ~ZRProgramsFolder() override;

    void AttachOnLineChildren() override;
    // Named "Programs", without the folder's name rules.
    void Init() override;
};
