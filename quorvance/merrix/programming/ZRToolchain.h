#pragma once

#include <string>
#include <vector>

// The drive maker's cross toolchain as one build uses it: where its four tools and its include and
// library directories lie in the install directory, and the argument list of each step. Every file
// argument is a bare name, as the tools run in the project's working directory.
class ZRToolchain {
public:
    // A tool with its arguments, ready to start: a Windows program has wine in front of it.
    struct Command {
        std::string program;
        std::vector<std::string> arguments;
    };

    // The compiler version whose link takes the library list.
    static constexpr const char* kLibraryListKey = "2_x";

    // installDir: the install directory; compiler, firmware: the project's display texts ("2.x",
    // "1.2.x").
    ZRToolchain(const std::string& installDir, const std::string& compiler, const std::string& firmware);

    // "1.2.x" -> "1_2_x".
    static std::string Key(const std::string& displayText);
    // The "Compile Options" setting as arguments: blanks and tabs separate them; a double-quoted
    // stretch belongs to one argument with its blanks, the quotes themselves dropped. An unclosed
    // quote runs to the end.
    static std::vector<std::string> SplitOptions(const std::string& options);
    // The file names of one source's steps: "B.i", "B.s", "B.o" for a source "B.c".
    static std::string Intermediate(const std::string& source, const char* extension);

    const std::string& GetCompilerKey() const { return m_CompilerKey; }
    const std::string& GetFirmwareKey() const { return m_FirmwareKey; }
    std::string ToolDir() const;
    std::string Preprocessor() const;
    std::string Compiler() const;
    std::string Assembler() const;
    std::string Linker() const;
    std::string IncludeDir() const;
    std::string LibraryDir() const;

    std::vector<std::string> PreprocessArguments(const std::string& source, const std::string& options) const;
    std::vector<std::string> CompileArguments(const std::string& source) const;
    std::vector<std::string> AssembleArguments(const std::string& source) const;
    // objects: the object files in child order; libraries: full paths (compiler "2.x" only).
    std::vector<std::string> LinkArguments(const std::string& program,
                                           const std::vector<std::string>& objects,
                                           const std::vector<std::string>& libraries) const;
    bool TakesLibraryList() const { return m_CompilerKey == kLibraryListKey; }
    // "Libs.dat" of the library directory: the libraries it names that exist, as full paths, in
    // file order. Missing: none, without a message; unreadable, or a name without its file: the
    // message, and that entry (or the list) left out.
    std::vector<std::string> ReadLibraries() const;

    // Whether the file is a Windows program (its first bytes "MZ").
    static bool IsWindowsProgram(const std::string& path);
    // The tool as it is started: a Windows program through wine when wine is on the path. ZRError
    // when the tool is a Windows program and wine is not installed.
    static Command MakeCommand(const std::string& tool, std::vector<std::string> arguments);

private:
    std::string m_InstallDir;
    std::string m_CompilerKey;
    std::string m_FirmwareKey;
};
