#pragma once

#include "quorvance/merrix/programming/ZRFile.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class ZRCommand;
class ZRIndexSelection;
class ZRLongAttribute;
class ZRStringAttribute;

// A program of a Merrix drive: a file whose contents are the executable, and the drive's program
// object (class 8) that knows the file's path, whether it runs, its fault and its power-up mode.
class ZRProgram : public ZRFile {
public:
    ZRProgram();
    ~ZRProgram() override;

    // The base operation, then the run commands follow the device's on-line state.
    void Attach(ZRDevice* device, int32_t instance) override;
    // The properties and the executable of the source.
    void Copy(ZRObject* source, bool withChildren) override;
    // The program object, its values, the executable and then its path.
    void Create(ZRDevice* device) override;
    // The object's text, then the executable in hexadecimal between "BeginExe:" and "EndExe:".
    void Export(std::ostream& out) override;
    bool Import(std::istream& in) override;
    void Init() override;
    // State, fault and path, then the properties and the executable.
    void Refresh() override;
    void SaveAll() override;
    // The path follows the new parent.
    void SetParent(ZRObject* parent) override;
    // Renames the file when the name changes.
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    ZRIndexSelection* GetPowerupMode() const { return m_pPowerupMode.get(); }
    ZRLongAttribute* GetState() const { return m_pState.get(); }
    ZRLongAttribute* GetFault() const { return m_pFault.get(); }
    ZRStringAttribute* GetPathAttribute() const { return m_pPath.get(); }
    ZRCommand* GetRunCommand() const { return m_pRun.get(); }
    ZRCommand* GetStopCommand() const { return m_pStop.get(); }
    ZRCommand* GetKillCommand() const { return m_pKill.get(); }

private:
    void EnableCommands();
    // Writes the path attribute when it differs from the program's path.
    void UpdatePath();

    std::unique_ptr<ZRIndexSelection> m_pPowerupMode;
    std::unique_ptr<ZRLongAttribute> m_pState;
    std::unique_ptr<ZRLongAttribute> m_pFault;
    std::unique_ptr<ZRStringAttribute> m_pPath;
    std::unique_ptr<ZRCommand> m_pRun;
    std::unique_ptr<ZRCommand> m_pStop;
    std::unique_ptr<ZRCommand> m_pKill;
    std::string m_PrevName;
};
