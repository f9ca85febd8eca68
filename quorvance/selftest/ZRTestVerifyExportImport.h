#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

#include <string>

// A drive of the edited project exported, deleted and imported again keeps its report, under the
// name the family gives the imported drive.
class ZRTestVerifyExportImport : public ZRTestQuorvance {
public:
    ZRTestVerifyExportImport(const std::string& name, const std::string& importedName)
        : ZRTestQuorvance(name), m_ImportedName(importedName) {}
    bool Run(std::ostream& log) override;

protected:
    virtual ZRNodeMgr* FindDrive() = 0;

private:
    std::string m_ImportedName;
};
