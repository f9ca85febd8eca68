#pragma once

#include "kitbase/model/ZRObject.h"
#include "platform/core/Observer.h"

#include <cstdint>
#include <memory>
#include <string>

// A directory of its device's storage as a workspace object: creating, renaming, moving and
// removing the object does the same to the directory (the drive's file system on line; off line
// the project database, where a directory is the common prefix of its files' paths).
class ZRFolder : public platform::core::Observer, public ZRObject {
public:
    ZRFolder();
    // Stops observing its name.
    ~ZRFolder() override;

    // Lists the directory and adds one generic file per file in it.
    void AttachOnLineChildren() override;
    // The directory first; when the storage makes none (false), no object either.
    void Create(ZRDevice* device) override;
    // The parent's path, "/", the name and the extension.
    std::string GetPath() override;
    void Init() override;
    // Re-parents the child and moves its directory or file with it.
    void MoveChild(ZRObject* child) override;
    // Renames the directory when the name changes.
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    // The object and its children, then the directory.
    void RemoveStored() override;

    void SetExtension(const std::string& extension) { m_Extension = extension; }
    std::string GetExtension() const { return m_Extension; }
    // The name under which the directory exists in the storage.
    const std::string& GetPrevName() const { return m_PrevName; }

protected:
    // AttachOnLineChildren with the file kind its subclass keeps (cam files in a cam object).
    void AttachFiles(int32_t fileType);

private:
    void StopObservingName();
    // The path of a directory of this name in the current parent.
    std::string PathOf(const std::string& name);

    std::string m_PrevName;
    std::string m_Extension = "dir";
    bool m_bObservingName = false;
};
