#pragma once

#include "quorvance/merrix/programming/ZRFolder.h"

#include <string>

// The drive's global variables: on line one variable per array object of the drive. Their
// description files lie in the directory "Arrays".
class ZRVariablesList : public ZRFolder {
public:
    ZRVariablesList();
    ~ZRVariablesList() override;

    void AttachOnLineChildren() override;
    // The parent's path and "Arrays", whatever the list's name.
    std::string GetPath() override;
    void Init() override;
};
