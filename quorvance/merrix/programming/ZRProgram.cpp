#include "quorvance/merrix/programming/ZRProgram.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixIds.h"

#include <algorithm>
#include <istream>
#include <ostream>

using namespace merrix;
using platform::core::Format;
using platform::core::ReadLine;

namespace {

constexpr uint32_t kProgramRevision = 1;
const char* const kProgramCorruptedImport = "Import file is corrupted. Unable to complete import.";

void ProgramShow(const std::string& text) {
    ZRMsgBox().Show(text);
}

ZRStorage* ProgramStorageOf(ZRObject* object) {
    ZRDevice* device = object->GetDevice();
    return device ? device->GetStorage() : nullptr;
}

std::string ProgramParentPrefix(ZRObject* object) {
    ZRObject* parent = object->GetParent();
    std::string path = parent ? parent->GetPath() : std::string();
    if (!path.empty())
        path += '/';
    return path;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One byte of one or two characters, blanks in front skipped; false when no digit is there.
bool ParseByte(const std::string& text, uint8_t& byte) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    int value = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            return false;
        value = value * 16 + digit;
    }
    byte = static_cast<uint8_t>(value);
    return true;
}

std::unique_ptr<ZRCommand> ProgramMakeCommand(ZRObject& owner, int32_t service) {
    auto command = std::make_unique<ZRCommand>(owner.GetDevice());
    command->SetObject(&owner);
    command->Define(service);
    command->SetEnabled(false);
    return command;
}

} // namespace

ZRProgram::ZRProgram()
    : m_pPowerupMode(std::make_unique<ZRIndexSelection>(GetDevice())),
      m_pState(std::make_unique<ZRLongAttribute>(GetDevice(), 4)),
      m_pFault(std::make_unique<ZRLongAttribute>(GetDevice(), 4)),
      m_pPath(std::make_unique<ZRStringAttribute>(GetDevice(), 0, NoPadding, ' ')),
      m_pRun(ProgramMakeCommand(*this, program::svc::kRun)),
      m_pStop(ProgramMakeCommand(*this, program::svc::kStop)),
      m_pKill(ProgramMakeCommand(*this, program::svc::kKill)) {
    SetClass(kProgramType);
    SetVersion(kProgramRevision);
}

ZRProgram::~ZRProgram() = default;

void ZRProgram::Init() {
    // The name rules of a plain file: the type is the program's only afterwards.
    SetClass(kFileType);
    ZRFile::Init();
    SetClass(kProgramType);
    SetVersion(kProgramRevision);
    GetName().Define(attr::kName);
    m_PrevName = GetName().GetValue();

    block::Bind(*m_pPowerupMode, this, program::kPowerUpMode, "Powerup Mode");
    m_pPowerupMode->SetUnits("");
    auto options = std::make_unique<ZRLongOptions>(this, 4);
    options->Add(0, "Idle");
    options->Add(1, "Run");
    m_pPowerupMode->SetOptions(std::move(options));
    m_pPowerupMode->SetValue(0);
    AddProperty(m_pPowerupMode.get());

    block::Bind(*m_pPath, this, program::kPath, "Path");
    block::Bind(*m_pState, this, program::kState, "State");
    m_pState->SetWritable(false);
    block::Bind(*m_pFault, this, program::kFault, "Fault");
    m_pFault->SetWritable(false);
    for (ZRCommand* command : {m_pRun.get(), m_pStop.get(), m_pKill.get()})
        command->SetEnabled(false);
}

void ZRProgram::EnableCommands() {
    ZRDevice* device = GetDevice();
    const bool onLine = device && !device->IsOffLine();
    for (ZRCommand* command : {m_pRun.get(), m_pStop.get(), m_pKill.get()})
        command->SetEnabled(onLine);
}

void ZRProgram::SetParent(ZRObject* parent) {
    ZRFile::SetParent(parent);
    // A program listed from a drive has no name until it is attached: a path without one would
    // overwrite the path the drive runs.
    if (parent && !GetName().GetValue().empty())
        UpdatePath();
}

void ZRProgram::UpdatePath() {
    const std::string path = GetPath();
    if (m_pPath->GetValue() != path)
        m_pPath->SetValue(path);
}

void ZRProgram::Attach(ZRDevice* device, int32_t instance) {
    ZRFile::Attach(device, instance);
    EnableCommands();
}

void ZRProgram::Create(ZRDevice* device) {
    // A project kept in a drive's archive carries its sources only.
    if (ZRObject* project = GetParent(); project && project->GetClass() == kProjectType) {
        if (ZRObject* holder = project->GetParent(); holder && holder->GetClass() == kProjectsFolderType)
            GetContents().clear();
    }
    // The program object first; its SaveAll writes the executable and then the path.
    ZRObject::Create(device);
    EnableCommands();
}

void ZRProgram::SaveAll() {
    ZRObject::SaveAll();
    ZRStorage* storage = ProgramStorageOf(this);
    if (!storage)
        return;
    if (TakeContentsStored()) {
        m_pPath->Save();
        return;
    }
    // The path makes the drive run the file: it is written only after the whole executable, and a
    // failed write fails the store so that no program is kept as if it were stored.
    const std::string path = GetPath();
    bool written = false;
    try {
        written = storage->WriteFile(path, GetContents());
    } catch (const ZRError& error) {
        throw ZRError(error.GetError(), Format("Error trying to write the file %s.\n%s", path.c_str(),
                                               error.GetMessage().c_str()));
    }
    if (!written) {
        // A cancel is the caller's to handle; anything else is an error.
        if (ZRProgress::Instance()->IsCancelled())
            return;
        throw ZRError(0, Format("Error trying to write the file %s.", path.c_str()));
    }
    m_pPath->Save();
}

void ZRProgram::Refresh() {
    m_pState->Refresh(false);
    m_pFault->Refresh(false);
    m_pPath->Refresh(false);
    ZRFile::Refresh();
}

void ZRProgram::Copy(ZRObject* source, bool) {
    ZRFile::Copy(source, true);
}

void ZRProgram::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (subject != &GetName()) {
        ZRFile::OnUpdate(subject, message);
        return;
    }
    if (ReasonOf(message) != ZRUpdate::ValueChanged) {
        ZRFile::OnUpdate(subject, message);
        return;
    }
    ZRStorage* storage = ProgramStorageOf(this);
    // A first name (the one an attach reads) renames nothing, so the path stands as read.
    const bool renamed = storage && !m_PrevName.empty();
    if (renamed) {
        const std::string oldPath = ProgramParentPrefix(this) + m_PrevName;
        const std::string newPath = GetPath();
        if (oldPath != newPath) {
            try {
                storage->Rename(oldPath, newPath);
            } catch (const ZRError& error) {
                ProgramShow(Format("Error renaming the program %s to %s.\n%s", oldPath.c_str(),
                                   newPath.c_str(), error.GetMessage().c_str()));
            }
        }
    }
    m_PrevName = GetName().GetValue();
    if (renamed) {
        m_pPath->Refresh(false);
        UpdatePath();
    }
}

void ZRProgram::Export(std::ostream& out) {
    ZRObject::Export(out);
    out << "BeginExe:\n";
    // What is stored goes out, read whole or not at all: an export in progress fails without it.
    Bytes stored;
    if (ReadInto(stored, "program") != ReadOutcome::Read)
        stored.clear();
    Bytes& contents = GetContents();
    contents = std::move(stored);
    for (size_t at = 0; at < contents.size(); at += kExportLineBytes) {
        const size_t end = std::min(contents.size(), at + kExportLineBytes);
        for (size_t i = at; i < end; ++i)
            out << Format("%2x", contents[i]);
        out << '\n';
    }
    out << "EndExe:\n";
}

bool ZRProgram::Import(std::istream& in) {
    // A refused object text has said so already; the block after it is not this program's.
    if (!ZRObject::Import(in))
        return false;
    std::string line;
    if (!ReadLine(in, line) || line != "BeginExe:") {
        ProgramShow(kProgramCorruptedImport);
        return false;
    }
    Bytes& contents = GetContents();
    contents.clear();
    while (ReadLine(in, line)) {
        if (line == "EndExe:")
            return true;
        for (size_t at = 0; at < line.size(); at += 2) {
            uint8_t byte = 0;
            if (!ParseByte(line.substr(at, 2), byte)) {
                ProgramShow(kProgramCorruptedImport);
                return false;
            }
            contents.push_back(byte);
        }
    }
    ProgramShow(kProgramCorruptedImport);
    return false;
}
