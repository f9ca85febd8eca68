#pragma once

#include "quorvance/merrix/programming/ZRFolder.h"

#include <memory>
#include <string>
#include <vector>

class ZRAttribute;
class ZRCamTable;
class ZRCommand;

// The drive's electronic cam: the motor follows the master input through a cam table loaded into
// drive memory. It is the folder of the cam files in its directory.
class ZRCamMerrix : public ZRFolder {
public:
    // Drives with older firmware have no cam object.
    static constexpr uint32_t kFirstFirmware = 0x10108;

    ZRCamMerrix();
    ~ZRCamMerrix() override;

    // The name read from the drive on the way is the name its directory has: no rename.
    void Attach(ZRDevice* device, int32_t instance) override;
    // One cam file per file of the directory.
    void AttachOnLineChildren() override;
    void Init() override;
    // Renames the directory for a new name only: not for an empty one, nor for its own.
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // The first attribute with the name, or null.
    ZRAttribute* Find(const std::string& name) const;
    ZRCommand* GetEnable() const;
    ZRCommand* GetDisable() const;
    // The cam table that loads the cam files: the motion folder's, beside this object; null without one.
    ZRCamTable* GetCamTable() const;

private:
    bool m_bAttaching = false;
    std::vector<std::unique_ptr<ZRCommand>> m_Commands;
    std::vector<std::unique_ptr<ZRAttribute>> m_Attributes;
};
