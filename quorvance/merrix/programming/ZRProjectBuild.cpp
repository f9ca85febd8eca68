/*
 * Turns a project's C sources into a stored program in one synchronous pass. Run writes the
 * sources and headers to the working directory, takes each source through preprocessor, compiler
 * and assembler, removes the previous program and links the collected objects. The tools go
 * through RunTool, which hands the output and wait callbacks to the process: exit code 0 is
 * success, and a tool that cannot start raises ZRError, which the compile and link stages show in
 * a message box.
 */
#include "quorvance/merrix/programming/ZRProjectBuild.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Directories.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/merrix/programming/ZRToolchain.h"

#include <strings.h>

using platform::core::FileSystem;
using platform::core::Format;
using platform::core::JoinPath;

namespace {
const char* const kBuildFailed = "Build failed.\r\n";
const char* const kStartFailed = "Build Process creation failed with error code: ";

// Case is ignored, so "MAIN.C" is built just like "main.c". The extension is given without its
// dot.
bool ProjectBuildHasExtension(ZRObject* child, const char* extension) {
    const std::string ext = FileSystem::Extension(child->GetName().GetValue());
    return strcasecmp(ext.c_str(), extension) == 0;
}

void ShowError(const ZRError& error) {
    ZRMsgBox().Show(error.GetComboMessage());
}

// Deletes a file a step is about to make, so a failed step never leaves an older one in its place.
void RemoveStale(const std::string& path) {
    FileSystem::TryRemove(path);
}
} // namespace

ZRProjectBuild::ZRProjectBuild(ZRObject& project, Settings settings, Output output,
                               platform::core::Process::WaitHandler wait)
    : m_Project(project), m_Settings(std::move(settings)), m_Output(std::move(output)),
      m_Wait(std::move(wait)) {}

// With no device, no storage or an empty base directory, the project's path is taken below ".",
// the current directory. CompileSources and Link build their file paths from this same result, so
// the file they delete or look for lies where the tool runs.
std::string ZRProjectBuild::GetWorkingDir() const {
    ZRDevice* device = m_Project.GetDevice();
    ZRStorage* storage = device ? device->GetStorage() : nullptr;
    const std::string base = storage && !storage->GetBaseDir().empty() ? storage->GetBaseDir() : ".";
    return FileSystem::FullPath(JoinPath(base, m_Project.GetPath()));
}

bool ZRProjectBuild::RunTool(const std::string& tool, const std::vector<std::string>& arguments) {
    ZRToolchain::Command command = ZRToolchain::MakeCommand(tool, arguments);
    try {
        // A tool that ran and failed gives false; one that could not be run throws instead, as a
        // ZRError that CompileSources and Link catch.
        return platform::core::Process::Run(command.program, command.arguments, GetWorkingDir(), m_Output,
                                            m_Wait) == 0;
    } catch (const platform::core::SystemError& e) {
        // The code alone says little on this system: the tool and the reason go with it.
        throw ZRError(e.Code(), Format("%s\n%s: %s", kStartFailed, command.program.c_str(), e.what()));
    }
}

bool ZRProjectBuild::Run() {
    if (!WriteFiles())
        return false;
    // A project without files has written no directory, and the tools still run in it.
    FileSystem::TryMakeDirectories(GetWorkingDir());
    // Filled in child order with names relative to the working directory, where the linker runs as
    // well.
    std::vector<std::string> objects;
    const bool compiled = CompileSources(objects);

    ZRObject* previous = nullptr;
    // The program is only noted here and removed after the loop, so the list of children does not
    // change while it is walked.
    for (ZRObject* child : m_Project.GetChildren())
        if (ProjectBuildHasExtension(child, "exe"))
            previous = child;
    // A failed build leaves no program behind, not even the last good one.
    if (previous)
        std::unique_ptr<ZRObject> removed = previous->Remove();

    // One failed source is enough to skip linking, even when others produced objects.
    if (!compiled) {
        m_Output(kBuildFailed);
        return false;
    }
    return Link(objects);
}

bool ZRProjectBuild::WriteFiles() {
    for (ZRObject* child : m_Project.GetChildren()) {
        if (!ProjectBuildHasExtension(child, "c") && !ProjectBuildHasExtension(child, "h"))
            continue;
        // A matching child that is not a ZRFile, or whose file cannot be written, ends the build
        // before a tool has run and before the previous program is removed.
        auto* file = dynamic_cast<ZRFile*>(child);
        if (!file || !file->CreateTempFile())
            return false;
    }
    return true;
}

// Goes on after a source that fails, so one build shows the messages of the later sources too; ok
// remembers the failure. If a.c fails and b.c succeeds, objects holds only the object of b.c and
// the result is false.
bool ZRProjectBuild::CompileSources(std::vector<std::string>& objects) {
    ZRToolchain tools(m_Settings.installDir, m_Settings.compiler, m_Settings.firmware);
    const std::string dir = GetWorkingDir();
    bool ok = true;
    try {
        for (ZRObject* child : m_Project.GetChildren()) {
            if (!ProjectBuildHasExtension(child, "c"))
                continue;
            const std::string source = child->GetName().GetValue();
            m_Output(Format("Compiling %s...\r\n", source.c_str()));
            // The chain stops at the first step that fails: when preprocessing fails, neither the
            // compiler nor the assembler runs for this source.
            if (!RunStep(tools.Preprocessor(), tools.PreprocessArguments(source, m_Settings.compileOptions),
                         JoinPath(dir, ZRToolchain::Intermediate(source, "i"))) ||
                !RunStep(tools.Compiler(), tools.CompileArguments(source),
                         JoinPath(dir, ZRToolchain::Intermediate(source, "s"))) ||
                !RunStep(tools.Assembler(), tools.AssembleArguments(source),
                         JoinPath(dir, ZRToolchain::Intermediate(source, "o")))) {
                ok = false;
                continue;
            }
            objects.push_back(ZRToolchain::Intermediate(source, "o"));
        }
    } catch (const ZRError& error) {
        // A tool that cannot be started ends the whole loop, since the remaining sources need the
        // same tools; the user sees one box instead of one per source.
        ShowError(error);
        return false;
    }
    return ok;
}

bool ZRProjectBuild::RunStep(const std::string& tool, const std::vector<std::string>& arguments,
                             const std::string& output) {
    RemoveStale(output);
    return RunTool(tool, arguments);
}

bool ZRProjectBuild::Link(const std::vector<std::string>& objects) {
    // Ownership moves to the project at AddChild, while program keeps pointing to the same object
    // for the steps after it.
    auto owned = std::make_unique<ZRProgram>();
    ZRProgram* program = owned.get();
    try {
        program->Init();
        program->GetName().SetValue(m_Settings.programName);
        m_Project.AddChild(std::move(owned), true);

        ZRToolchain tools(m_Settings.installDir, m_Settings.compiler, m_Settings.firmware);
        std::vector<std::string> libraries;
        if (tools.TakesLibraryList())
            libraries = tools.ReadLibraries();
        m_Output(Format("Linking for target firmware version %s...\r\n", m_Settings.firmware.c_str()));
        const std::string file = JoinPath(GetWorkingDir(), m_Settings.programName);
        RemoveStale(file);
        // The linker's exit code says nothing the program file does not.
        RunTool(tools.Linker(), tools.LinkArguments(m_Settings.programName, objects, libraries));
        // The deletion above is what lets the file's existence stand for success: without it, a
        // program from an earlier build would pass as the new one.
        if (FileSystem::Exists(file)) {
            auto* db =
                dynamic_cast<DBStorage*>(program->GetDevice() ? program->GetDevice()->GetStorage() : nullptr);
            if (!db)
                throw ZRError(0, "The built program has no project database to go into.");
            db->SaveTempFile(program->GetPath());
            program->Refresh();
            m_Output("Build completed successfully!\r\n");
            return true;
        }
        m_Output(kBuildFailed);
    } catch (const ZRError& error) {
        ShowError(error);
        m_Output("Build failed");
    } catch (const platform::core::SystemError& error) {
        ZRMsgBox().Show(error.what());
        m_Output("Build failed");
    }
    // The failures above end here, and the unfinished program is taken out of the project again.
    // The parent test covers an error thrown before AddChild, when owned still holds the program
    // and frees it.
    if (program->GetParent() == &m_Project)
        std::unique_ptr<ZRObject> removed = program->Remove();
    return false;
}
