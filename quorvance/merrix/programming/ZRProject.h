#pragma once

#include "quorvance/merrix/programming/ZRFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZRFile;
class ZRIndexSelection;
class ZRLongOptions;

// A program project: a "prj" directory with C sources and headers, the settings file "Settings.prj"
// and, once built, the program "<name>.exe". Its three settings (power-up mode of the built program,
// targeted firmware, compiler version) are attributes stored like any other and written into the
// settings file whenever the project is created in a storage.
class ZRProject : public ZRFolder {
public:
    static constexpr const char* kSettingsFileName = "Settings.prj";
    static constexpr const char* kProgramNameFormat = "%s.exe";
    // Used when the install directory names no valid version.
    static constexpr const char* kFallbackFirmware = "1.2.x";

    ZRProject();
    // Stops observing the power-up selection; the children and the settings file go with it.
    ~ZRProject() override;

    void Init() override;
    // A project created in a drive's archive leaves its built program behind.
    void Create(ZRDevice* device) override;
    // The properties, the settings file's contents and every other child (built programs included).
    void Copy(ZRObject* source, bool withChildren) override;
    // The children listed by the project database; an unresolvable link is removed, and loading goes on.
    void AttachDBChildren() override;
    // The project directory of a drive: "c" and "h" files and "Settings.prj", then the settings.
    void AttachOnLineChildren() override;
    // The settings file for its type; any other type as the base.
    ZRObject* GetChild(int32_t cls) override;
    // Own size plus the children's, built programs left out.
    bool DoGetSize(int32_t& size) override;
    bool DoGetTransCount(int32_t& count) override;
    // The folder's handling, then every value change passed on as ContentChanged.
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // The valid versions of "Versions.dat" in the install directory, or the fallback.
    static void LoadTargetVersions(ZRLongOptions& options);
    // "1.2.x" -> "1_2_x": the suffix of the build's Lib_ and Include_ directories.
    static std::string VersionKey(const std::string& version);

    // The three settings as zero-terminated texts into the settings file, saved when it has a storage.
    void WriteSettings();
    // Applies "Settings.prj" from the storage to the three selections.
    void ReadSettings();
    // Has the project database make the project's working directory on disk.
    bool AddTempDir();

    // The built program's file name for this project: "<name>.exe".
    std::string GetProgramName();
    // The sources (-198) and headers (-197), in child order.
    std::vector<ZRFile*> GetSourceFiles();
    std::vector<ZRFile*> GetHeaderFiles();

    ZRIndexSelection* GetPowerupMode() const { return m_pPowerupMode.get(); }
    ZRIndexSelection* GetTargetFirmware() const { return m_pTargetFirmware.get(); }
    ZRIndexSelection* GetCompilerVersion() const { return m_pCompilerVersion.get(); }
    ZRFile* GetSettingsFile() const { return m_pSettingsFile; }

private:
    std::vector<ZRFile*> FilesOfType(int32_t type);

    std::unique_ptr<ZRIndexSelection> m_pPowerupMode;
    std::unique_ptr<ZRIndexSelection> m_pTargetFirmware;
    std::unique_ptr<ZRIndexSelection> m_pCompilerVersion;
    // Owned as a child of the project.
    ZRFile* m_pSettingsFile = nullptr;
};
