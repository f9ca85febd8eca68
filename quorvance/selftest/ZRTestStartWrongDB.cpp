#include "quorvance/selftest/ZRTestStartWrongDB.h"

#include "kitbase/model/ZRTestEx.h"
#include "platform/core/Modal.h"

#include <ostream>

bool ZRTestStartWrongDB::Run(std::ostream& log) {
    const std::string name = "WrongQuorvance.qdb";
    if (!CopyToWorkDir(name, log))
        return false;
    // OK for the box that reports the refusal; left unused when the file is taken.
    ZRTestEx::Instance()->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDOK);
    if (OpenWorkDatabase(name)) {
        log << "Error: Non quorvance database opened successfully.\n";
        return false;
    }
    return true;
}
