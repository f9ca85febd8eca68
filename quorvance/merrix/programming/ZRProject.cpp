/*
 * Holds a project: its source and header files, its built program and three settings, for power-up
 * mode, target firmware and compiler version. Init creates the selections' options and the
 * settings file, which WriteSettings and ReadSettings use as a row of zero-terminated texts in one
 * fixed order. Children come from the database by type and instance, or from the drive's directory
 * by file extension, and on line the settings are read once the files are attached. The built
 * program is left out of the size and transfer counts, and of a project created in the projects
 * folder.
 */
#include "quorvance/merrix/programming/ZRProject.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRFactory.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Directories.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixBlock.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"

#include <filesystem>
#include <fstream>

using namespace merrix;
using platform::core::Format;

namespace {

constexpr uint32_t kProjectRevision = 2;
// The longest part of the first line of Versions.dat that is used; what lies beyond is cut off,
// even in the middle of a version.
constexpr size_t kVersionsLineMax = 299;
const char* const kVersionsKey = "Targeted Firmware";

void ProjectShow(const std::string& text) {
    ZRMsgBox().Show(text);
}

// Takes what follows the last dot, in the case it is written: "main.c" gives "c" and "a.b.h" gives
// "h". A name with no dot, or with nothing after it, gives an empty text.
std::string ProjectExtensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string InstallDir() {
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    return data ? data->GetInstallDir() : std::string();
}

void DefineSelection(ZRIndexSelection& selection, ZRObject* owner, int32_t id, const char* label) {
    block::Bind(selection, owner, id, label);
    selection.SetUnits("");
}

// Selects the option of the text; false when no option has it.
bool SelectText(ZRIndexSelection& selection, const std::string& text) {
    int index = -1;
    ZROptions* options = selection.GetOptions();
    if (!options || !options->GetIndex(text, index))
        return false;
    selection.SetValue(index);
    return true;
}

} // namespace

ZRProject::ZRProject()
    : m_pPowerupMode(std::make_unique<ZRIndexSelection>(GetDevice())),
      m_pTargetFirmware(std::make_unique<ZRIndexSelection>(GetDevice())),
      m_pCompilerVersion(std::make_unique<ZRIndexSelection>(GetDevice())) {
    SetClass(kProjectType);
    SetVersion(kProjectRevision);
    SetExtension("prj");
}

// The observer is taken off while the selection still exists; it is destroyed with the members
// after this body.
ZRProject::~ZRProject() {
    m_pPowerupMode->RemoveObserver(this);
}

void ZRProject::Init() {
    ZRFolder::Init();
    SetClass(kProjectType);
    SetVersion(kProjectRevision);
    GetName().Define(attr::kName);

    // Init can run more than once. The compiler version is the last property added, so finding it
    // at the back shows that the block has been done; a property added after it would make the
    // next Init add all three again.
    if (GetProperties().empty() || GetProperties().back() != m_pCompilerVersion.get()) {
        DefineSelection(*m_pPowerupMode, this, project::kPowerUpMode, "Powerup Mode");
        auto powerup = std::make_unique<ZRLongOptions>(this, 4);
        powerup->Add(0, "Idle");
        powerup->Add(1, "Run");
        m_pPowerupMode->SetOptions(std::move(powerup));
        m_pPowerupMode->SetValue(0);
        AddProperty(m_pPowerupMode.get());

        DefineSelection(*m_pTargetFirmware, this, project::kTargetFirmware, "Targeted Firmware");
        auto targets = std::make_unique<ZRLongOptions>(this, 4);
        LoadTargetVersions(*targets);
        m_pTargetFirmware->SetOptions(std::move(targets));
        m_pTargetFirmware->SetValue(0);
        AddProperty(m_pTargetFirmware.get());

        DefineSelection(*m_pCompilerVersion, this, project::kCompilerVersion, "Compiler Version");
        auto compilers = std::make_unique<ZRLongOptions>(this, 4);
        compilers->Add(0, "1.x");
        compilers->Add(1, "2.x");
        m_pCompilerVersion->SetOptions(std::move(compilers));
        // Chosen by its text and not by a number, so the default stays right if the options are
        // put in another order.
        SelectText(*m_pCompilerVersion, "2.x");
        m_pCompilerVersion->SetFirstVersion(project::kCompilerFirstVersion);
        AddProperty(m_pCompilerVersion.get());
        // The built program follows the power-up mode through the project's ContentChanged.
        m_pPowerupMode->AddObserver(this);
    }
    GetName().SetName("Name");

    // The children own the file and m_pSettingsFile just points to it. A second Init finds the
    // pointer set and adds no second file.
    if (!m_pSettingsFile) {
        auto settings = std::make_unique<ZRFile>();
        settings->SetClass(kFileType);
        settings->Init();
        settings->GetName().SetValue(kSettingsFileName);
        m_pSettingsFile = settings.get();
        AddChild(std::move(settings), false);
    }
    WriteSettings();
}

// Expects a first line such as "Targeted Firmware:2.1,3.0" and offers those versions that have a
// library directory. With Lib_2_1 present and Lib_3_0 absent, "2.1" becomes option 0 and "3.0" is
// reported. When the file is missing, cannot be opened or has no usable list, the user is told and
// kFallbackFirmware is the single option.
void ZRProject::LoadTargetVersions(ZRLongOptions& options) {
    namespace fs = std::filesystem;
    const std::string dir = InstallDir();
    const std::string path = platform::core::JoinPath(dir, "Versions.dat");
    std::error_code error;
    // This form of exists reports trouble in the error code and does not throw, so a path that
    // cannot be examined is handled as a missing file.
    if (!fs::exists(path, error)) {
        ProjectShow(Format("%s does not exist.", path.c_str()));
        options.Add(0, kFallbackFirmware);
        return;
    }
    // Opened as binary, so a carriage return at the line's end is still there and has to be
    // stripped below.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ProjectShow("Failed to open Versions.dat.");
        options.Add(0, kFallbackFirmware);
        return;
    }
    std::string line;
    std::getline(in, line);
    if (line.size() > kVersionsLineMax)
        line.resize(kVersionsLineMax);
    // The line's end is not part of the last version; blanks are.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    const size_t colon = line.find(':');
    const std::string key = colon == std::string::npos ? line : line.substr(0, colon);
    const std::string list = colon == std::string::npos ? std::string() : line.substr(colon + 1);
    // The key has to match exactly, blanks and case included. A list that is empty or begins with
    // a comma has no first version and is refused as a whole.
    if (colon == std::string::npos || key != kVersionsKey || list.empty() || list.front() == ',') {
        ProjectShow("Can not find Targeted Firmware versions.");
        options.Add(0, kFallbackFirmware);
        return;
    }
    int32_t value = 0;
    size_t start = 0;
    // The bound includes the size, so a comma at the very end still yields one last, empty
    // version. After the final version start is size + 1 and the loop ends.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        const std::string version = list.substr(start, comma - start);
        const std::string lib = platform::core::JoinPath(dir, "Lib_" + VersionKey(version));
        // The value advances just for accepted versions, so the options are numbered from 0
        // without gaps when one in the middle is rejected.
        if (fs::is_directory(lib, error))
            options.Add(value++, version);
        else
            ProjectShow(Format("Target firmware version %s specified in Versions.dat is not valid.",
                        version.c_str()));
        start = comma + 1;
    }
}

// Makes a version fit for a directory name: "2.10.3" becomes "2_10_3".
std::string ZRProject::VersionKey(const std::string& version) {
    std::string key = version;
    for (char& c : key)
        if (c == '.')
            c = '_';
    return key;
}

// Stores the text of each selection followed by a zero byte. "Run", "2.1" and "2.x" take 4 bytes
// each, 12 in all. ReadSettings relies on the same order, so a new setting belongs at the end of
// both lists.
void ZRProject::WriteSettings() {
    if (!m_pSettingsFile)
        return;
    ZRFile::Bytes& bytes = m_pSettingsFile->GetContents();
    bytes.clear();
    for (ZRIndexSelection* selection :
         {m_pPowerupMode.get(), m_pTargetFirmware.get(), m_pCompilerVersion.get()}) {
        const std::string text = selection->GetAsString();
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    // Without a device the bytes are merely kept in the file object, as when Init runs on a
    // project that is not yet stored.
    if (m_pSettingsFile->GetDevice())
        m_pSettingsFile->SaveAll();
}

// Undoes WriteSettings, giving each selection the next text in turn. A text that no option has is
// reported and leaves its selection unchanged, and reading goes on with the next.
void ZRProject::ReadSettings() {
    if (!m_pSettingsFile)
        return;
    m_pSettingsFile->Refresh();
    const ZRFile::Bytes& bytes = m_pSettingsFile->GetContents();
    size_t at = 0;
    for (ZRIndexSelection* selection :
         {m_pPowerupMode.get(), m_pTargetFirmware.get(), m_pCompilerVersion.get()}) {
        // A file with fewer texts, such as one without a compiler version, leaves the remaining
        // selections at the values they have.
        if (at >= bytes.size())
            break;
        size_t end = at;
        // Also stops at the end of the data, so a last text without its zero byte is still taken
        // whole.
        while (end < bytes.size() && bytes[end] != 0)
            ++end;
        const std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                               bytes.begin() + static_cast<std::ptrdiff_t>(end));
        if (!SelectText(*selection, text))
            ProjectShow(Format("Unable to obtain project settings for %s", GetName().GetValue().c_str()));
        // Steps over the zero byte: "Run" at 0 ends at 3 and the next text starts at 4.
        at = end + 1;
    }
}

void ZRProject::Create(ZRDevice* device) {
    if (GetParent() && GetParent()->GetClass() == kProjectsFolderType) {
        // An archived project carries its sources, not the program built from them.
        for (ZRObject* child : GetChildren()) {
            if (child->GetClass() == kProgramType) {
                // Remove hands over ownership and the program is destroyed here. The loop has to
                // end at once, because the list it walks has just changed.
                std::unique_ptr<ZRObject> gone = child->Remove();
                break;
            }
        }
    }
    ZRFolder::Create(device);
    // Comes after the base Create, so that saving the settings does not precede the creation of
    // the project itself.
    WriteSettings();
}

// Replaces the base class's copying of children with its own, so the flag is ignored and children
// are always included. A source that is not a project, or is this project, changes nothing.
void ZRProject::Copy(ZRObject* source, bool /*withChildren*/) {
    auto* project = dynamic_cast<ZRProject*>(source);
    if (!project || project == this)
        return;
    ZRObject::Copy(source, false);
    // Init has already made a settings file here, so its contents are copied into that one; the
    // loop below skips the type so as not to add a second.
    if (m_pSettingsFile && project->m_pSettingsFile)
        m_pSettingsFile->Copy(project->m_pSettingsFile, false);
    ZRFactory* factory = GetFactory();
    // A copy of the list, so the walk does not depend on the source's children staying unchanged
    // while the copies are made.
    const ObjectList children(project->GetChildren().begin(), project->GetChildren().end());
    for (ZRObject* child : children) {
        if (child->GetClass() == kFileType)
            continue;
        std::unique_ptr<ZRObject> copy = factory ? factory->CreateObject(child->GetClass()) : nullptr;
        if (!copy)
            continue;
        try {
            copy->Init();
            copy->Copy(child, true);
        } catch (const ZRError& error) {
            ProjectShow(error.GetComboMessage());
            // One child that cannot be copied is reported and dropped, and the others are still
            // copied.
            continue;
        }
        AddChild(std::move(copy), true);
    }
}

void ZRProject::AttachDBChildren() {
    ZRDevice* device = GetDevice();
    // The stored settings file is attached to the object that Init made; other types are created
    // by the factory, and a type it does not know is passed over.
    AttachStoredChildren(*this, [&](int32_t type, int32_t instance, size_t) {
        if (type == kFileType) {
            if (m_pSettingsFile)
                m_pSettingsFile->Attach(device, instance);
            return;
        }
        ZRFactory* factory = GetFactory();
        std::unique_ptr<ZRObject> child = factory ? factory->CreateObject(type) : nullptr;
        if (!child)
            return;
        try {
            child->Init();
        } catch (const ZRError& error) {
            ProjectShow(error.GetComboMessage());
        }
        child->SetInstance(instance);
        AddChild(std::move(child), false);
    });
}

// Builds the children from the names in the project's directory. Files ending in "c" and "h"
// become source and header files, "prj" is bound to the existing settings file, and other
// extensions are ignored.
void ZRProject::AttachOnLineChildren() {
    ZRDevice* device = GetDevice();
    ZRStorage* storage = device ? device->GetStorage() : nullptr;
    if (!storage)
        return;
    const std::string path = GetPath();
    ZRStorage::Strings files;
    ZRStorage::Strings dirs;
    try {
        if (!storage->GetDirList(path, files, dirs))
            return;
    } catch (const ZRError& error) {
        ProjectShow(Format("Error reading the project directory %s in the drive.\n%s", path.c_str(),
                    error.GetMessage().c_str()));
        return;
    }
    ZRFactory* factory = GetFactory();
    for (const std::string& file : files) {
        const std::string extension = ProjectExtensionOf(file);
        try {
            if (extension == "prj") {
                if (!m_pSettingsFile)
                    continue;
                // The directory listing gives names and no instance numbers, so -1 is passed here
                // and for the files below, which are told apart by name.
                m_pSettingsFile->Attach(device, -1);
                if (m_pSettingsFile->GetName().GetValue() != file)
                    m_pSettingsFile->GetName().SetValue(file);
                continue;
            }
            const int32_t type = extension == "c" ? kSourceFileType : extension == "h" ? kHeaderFileType : 0;
            if (type == 0)
                continue;
            std::unique_ptr<ZRObject> child = factory ? factory->CreateObject(type) : nullptr;
            if (!child)
                continue;
            child->Init();
            child->SetInstance(-1);
            child->GetName().SetValue(file);
            AddChild(std::move(child), false);
        } catch (const ZRError& error) {
            // Caught inside the loop, so one bad file does not keep the rest from being attached.
            ProjectShow(error.GetComboMessage());
        }
    }
    // Has to follow the loop, which binds the settings file to the device and gives it the name
    // found there.
    ReadSettings();
}

ZRObject* ZRProject::GetChild(int32_t cls) {
    // Answered from the pointer, so a request for the file type gets the settings file without a
    // search of the children.
    if (cls == kFileType)
        return m_pSettingsFile;
    return ZRFolder::GetChild(cls);
}

// Adds up the project's own size and that of its children except the built program: 10 for itself,
// 200 for a source, 50 for a header and 900 for the program give 260. On failure size is left
// untouched.
bool ZRProject::DoGetSize(int32_t& size) {
    int32_t total = 0;
    if (!GetSize(total))
        return false;
    for (ZRObject* child : GetChildren()) {
        int32_t part = 0;
        if (child->GetClass() == kProgramType)
            continue;
        if (!child->DoGetSize(part))
            return false;
        total += part;
    }
    size = total;
    return true;
}

// Follows DoGetSize in what it counts and in leaving the result alone on failure. Both must skip
// the same children, or size and count would describe different sets.
bool ZRProject::DoGetTransCount(int32_t& count) {
    int32_t total = 0;
    if (!GetTransCount(total))
        return false;
    for (ZRObject* child : GetChildren()) {
        int32_t part = 0;
        if (child->GetClass() == kProgramType)
            continue;
        if (!child->DoGetTransCount(part))
            return false;
        total += part;
    }
    count = total;
    return true;
}

void ZRProject::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    ZRFolder::OnUpdate(subject, message);
    // A changed value, such as the power-up mode observed since Init, is passed on as a change of
    // the project's content, so observers need to watch just the project.
    if (ReasonOf(message) == ZRUpdate::ValueChanged)
        Notify(ZRUpdate::ContentChanged);
}

bool ZRProject::AddTempDir() {
    ZRDevice* device = GetDevice();
    // Temporary directories exist just for database storage; with another storage, or no device,
    // the answer is false.
    auto* db = device ? dynamic_cast<DBStorage*>(device->GetStorage()) : nullptr;
    return db && db->AddTempDir(GetPath());
}

std::string ZRProject::GetProgramName() {
    return Format(kProgramNameFormat, GetName().GetValue().c_str());
}

// Checks the class number and the C++ type, so a child that carries the number but is no ZRFile is
// left out. The children stay the owners, so the pointers hold no longer than the files remain in
// the project.
std::vector<ZRFile*> ZRProject::FilesOfType(int32_t type) {
    std::vector<ZRFile*> files;
    for (ZRObject* child : GetChildren())
        if (child->GetClass() == type)
            if (auto* file = dynamic_cast<ZRFile*>(child))
                files.push_back(file);
    return files;
}

std::vector<ZRFile*> ZRProject::GetSourceFiles() {
    return FilesOfType(kSourceFileType);
}

std::vector<ZRFile*> ZRProject::GetHeaderFiles() {
    return FilesOfType(kHeaderFileType);
}
