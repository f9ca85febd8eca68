#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

#include <string>

class ZRObject;

// A new off-line drive of the family reports as the drive on line does after a reset to its factory
// settings; the family says which first drive on line it takes and how that drive is reset.
class ZRTestVerifyDefaults : public ZRTestQuorvance {
public:
    ZRTestVerifyDefaults(const std::string& name, const std::string& family, unsigned insertCommand)
        : ZRTestQuorvance(name), m_Family(family), m_InsertCommand(insertCommand) {}
    bool Init(std::ostream& log) override;
    bool Run(std::ostream& log) override;

protected:
    virtual bool IsDriveNode(ZRNodeMgr& node) const = 0;
    // Resets the drive on line with its questions answered; the drive's node is taken again after.
    virtual void ResetOnLine(ZRNodeMgr& node, ZRObject& drive) = 0;
    // Why the drive would refuse its factory reset as it stands, or null when it takes it.
    virtual const char* ResetRefusal(ZRObject&) { return nullptr; }

private:
    // The first drive on line, when it is the family's; false (and a log line) when there is none.
    bool TakeOnLine(std::ostream& log);

    std::string m_Family;
    unsigned m_InsertCommand;
    ZRNodeMgr* m_pOnLine = nullptr;
    ZRObject* m_pDrive = nullptr;
};
