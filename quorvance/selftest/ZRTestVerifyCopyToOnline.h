#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

#include <string>

// A new off-line drive of the family, copied and pasted onto the drive on line; the family says
// which node is its drive and which command inserts one.
class ZRTestVerifyCopyToOnline : public ZRTestQuorvance {
public:
    ZRTestVerifyCopyToOnline(const std::string& name, const std::string& family, unsigned insertCommand)
        : ZRTestQuorvance(name), m_Family(family), m_InsertCommand(insertCommand) {}
    bool Init(std::ostream& log) override;
    bool Run(std::ostream& log) override;

protected:
    virtual bool IsDriveNode(ZRNodeMgr& node) const = 0;

private:
    std::string m_Family;
    unsigned m_InsertCommand;
    ZRNodeMgr* m_pOnLine = nullptr;
};
