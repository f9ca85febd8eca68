/*
 * Works out the tool paths and argument lists that take C sources to a linked program. A source
 * "B.c" is preprocessed to "B.i", compiled to "B.s" and assembled to "B.o"; the link then joins
 * the objects, so the steps must run in that order. All paths come from the install directory and
 * two keys set at construction. No tool is started here: MakeCommand pairs a tool with its
 * arguments for the caller to run.
 */
#include "quorvance/merrix/programming/ZRToolchain.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRMsgBox.h"
#include "platform/core/Directories.h"
#include "platform/core/FileStream.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Process.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <fstream>

using platform::core::FileSystem;
using platform::core::Format;
using platform::core::JoinPath;

namespace {
// Lines of "Libs.dat" are read up to this length.
constexpr size_t kLibsLineMax = 299;
const char* const kLibraryList = "Libs.dat";
const char* const kWine = "wine";

const char* const kPreprocessorDefines[] = {"-D__GNUC__=2", "-D__GNUC_MINOR__=93", "-Wall",  "-D_TMS320C3x",
                                            "-D_C3x",       "-D_TMS320C32",        "-D_C32", "-U_REGPARM",
                                            "-D_BIGMODEL"};
} // namespace

ZRToolchain::ZRToolchain(const std::string& installDir, const std::string& compiler,
                         const std::string& firmware)
    : m_InstallDir(installDir), m_CompilerKey(Key(compiler)), m_FirmwareKey(Key(firmware)) {}

std::string ZRToolchain::Key(const std::string& displayText) {
    std::string key = displayText;
    // The key is part of directory names and is compared with kLibraryListKey, so both must be
    // written with underscores.
    std::replace(key.begin(), key.end(), '.', '_');
    return key;
}

// Walks the text once with two states: quoted keeps blanks inside an argument, and inArgument
// tells an empty argument from none at all. For example, -DA="x y" "" gives two arguments, -DA=x y
// and an empty one.
std::vector<std::string> ZRToolchain::SplitOptions(const std::string& options) {
    std::vector<std::string> result;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (char c : options) {
        if (c == '"') {
            quoted = !quoted;
            // A quote opens an argument even when no character follows, which is how "" survives
            // as an empty argument.
            inArgument = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (inArgument)
                result.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it to close it, so it is added here.
    if (inArgument)
        result.push_back(current);
    return result;
}

std::string ZRToolchain::Intermediate(const std::string& source, const char* extension) {
    const size_t dot = source.rfind('.');
    // Just the last extension is replaced: "a.b.c" with "o" gives "a.b.o", and "Main" with "i"
    // gives "Main.i". The source must be a bare name, as a dot in a directory name would be taken
    // for the extension's.
    return (dot == std::string::npos ? source : source.substr(0, dot)) + "." + extension;
}

std::string ZRToolchain::ToolDir() const {
    return JoinPath(m_InstallDir, "gcc_" + m_CompilerKey);
}

std::string ZRToolchain::Preprocessor() const {
    return JoinPath(ToolDir(), "zrcpp.exe");
}

std::string ZRToolchain::Compiler() const {
    return JoinPath(ToolDir(), "zrcc1.exe");
}

std::string ZRToolchain::Assembler() const {
    return JoinPath(ToolDir(), "zras.exe");
}

std::string ZRToolchain::Linker() const {
    return JoinPath(ToolDir(), "zrld.exe");
}

std::string ZRToolchain::IncludeDir() const {
    // The firmware picks the headers and libraries, while the compiler version picks the tools:
    // firmware "1.2.x" gives "Include_1_2_x".
    return JoinPath(m_InstallDir, "Include_" + m_FirmwareKey);
}

std::string ZRToolchain::LibraryDir() const {
    return JoinPath(m_InstallDir, "Lib_" + m_FirmwareKey);
}

std::vector<std::string> ZRToolchain::PreprocessArguments(const std::string& source,
                                                          const std::string& options) const {
    // Options "-O2 -DX=1" give -I, the include directory, -O2, -DX=1, the nine fixed flags, the
    // source and its ".i" file.
    std::vector<std::string> args{"-I", IncludeDir()};
    for (std::string& o : SplitOptions(options))
        args.push_back(std::move(o));
    args.insert(args.end(), std::begin(kPreprocessorDefines), std::end(kPreprocessorDefines));
    args.push_back(source);
    args.push_back(Intermediate(source, "i"));
    return args;
}

std::vector<std::string> ZRToolchain::CompileArguments(const std::string& source) const {
    // The input is the preprocessed file, but -dumpbase passes the name of the source itself. With
    // -Werror beside -Wall, a warning fails this step.
    return {Intermediate(source, "i"),
            "-quiet",
            "-dumpbase",
            source,
            "-m32",
            "-mmemparm",
            "-Wall",
            "-Werror",
            "-o",
            Intermediate(source, "s")};
}

std::vector<std::string> ZRToolchain::AssembleArguments(const std::string& source) const {
    return {"-m40", "-m32", "-p", "-b", "-o", Intermediate(source, "o"), Intermediate(source, "s")};
}

std::vector<std::string> ZRToolchain::LinkArguments(const std::string& program,
                                                    const std::vector<std::string>& objects,
                                                    const std::vector<std::string>& libraries) const {
    // With -r a GNU linker leaves its output relocatable.
    std::vector<std::string> args{"-r", "-o", program};
    args.insert(args.end(), objects.begin(), objects.end());
    // An archive is searched where it stands on the command line, so Motion.a and the libraries
    // must follow the objects that refer to them. Other compiler versions link the single object
    // motion.o, and libraries is ignored. The two names differ in case, which matters on a
    // case-sensitive file system.
    if (TakesLibraryList()) {
        args.push_back(JoinPath(LibraryDir(), "Motion.a"));
        args.insert(args.end(), libraries.begin(), libraries.end());
    } else {
        args.push_back(JoinPath(LibraryDir(), "motion.o"));
    }
    return args;
}

std::vector<std::string> ZRToolchain::ReadLibraries() const {
    std::vector<std::string> libraries;
    const std::string dir = LibraryDir();
    const std::string list = JoinPath(dir, kLibraryList);
    if (!FileSystem::Exists(list))
        return libraries;
    std::ifstream in;
    // For a directory of that name the stream stays closed, so this case ends in the message below
    // too.
    if (!FileSystem::IsDirectory(list))
        in = platform::core::OpenInputFile(list);
    if (!in.is_open()) {
        ZRMsgBox().Show("Failed to open Libs.dat.");
        return libraries;
    }
    std::string line;
    while (std::getline(in, line)) {
        // The cut comes before the line end is trimmed, so a carriage return counts towards the
        // limit.
        if (line.size() > kLibsLineMax)
            line.resize(kLibsLineMax);
        // Written on Windows as often as not.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (line.empty())
            continue;
        const std::string path = JoinPath(dir, line);
        if (FileSystem::Exists(path))
            libraries.push_back(path);
        else
            ZRMsgBox().Show(Format("Library %s specified in Libs.dat is not valid.", path.c_str()));
    }
    return libraries;
}

bool ZRToolchain::IsWindowsProgram(const std::string& path) {
    std::ifstream in = platform::core::OpenInputFile(path);
    char magic[2] = {};
    // A file that cannot be opened or is shorter than two bytes counts as no Windows program, so
    // MakeCommand passes it on unchanged.
    return in && in.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

ZRToolchain::Command ZRToolchain::MakeCommand(const std::string& tool, std::vector<std::string> arguments) {
    if (!IsWindowsProgram(tool))
        return {tool, std::move(arguments)};
    std::string wine = platform::core::Process::FindInPath(kWine);
    if (wine.empty())
        throw ZRError(
            0, Format("%s is a Windows program, and wine, which runs it, is not installed.", tool.c_str()));
    // The tool becomes wine's first argument, ahead of its own: zrld.exe -r becomes wine zrld.exe
    // -r, with full paths.
    arguments.insert(arguments.begin(), tool);
    return {wine, std::move(arguments)};
}
