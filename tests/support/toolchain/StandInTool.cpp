// A stand-in for one tool of the drive maker's cross toolchain, for tests only. It accepts exactly
// the argument list the build gives that tool, and makes the file the tool makes from its input.
// Each run appends its arguments to "tools.log" in the current directory (one per line, the run
// ended by a line "--"). A source line holding "STANDIN_ERROR" makes the preprocessor print
// "<source>:<line>: error: <the line>" and exit 1; a line "STANDIN_WAIT <file>" makes it wait until
// that file exists in the current directory (giving up after a long while) and print
// "waited for <file>". Braces that do not pair up (outside comments and literals) make the compiler
// print "<source>:<line>: error: ..." and exit 1, as a C compiler does.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Args = std::vector<std::string>;

const Args kDefines = {"-D__GNUC__=2", "-D__GNUC_MINOR__=93", "-Wall",  "-D_TMS320C3x",
                       "-D_C3x",       "-D_TMS320C32",        "-D_C32", "-U_REGPARM",
                       "-D_BIGMODEL"};

int Usage(const char* why) {
    std::cout << "stand-in tool: unexpected arguments: " << why << "\n";
    return 2;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string Base(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void Log(const Args& args) {
    std::ofstream log("tools.log", std::ios::app);
    log << TOOL_NAME << "\n";
    for (const std::string& a : args)
        log << a << "\n";
    log << "--\n";
}

// -I <include dir> <options...> <defines> <source> <B.i>
int Preprocess(const Args& a) {
    if (a.size() < 2 + kDefines.size() + 2 || a[0] != "-I" || !std::filesystem::is_directory(a[1]))
        return Usage("-I and an include directory first");
    const size_t tail = a.size() - 2 - kDefines.size();
    if (!std::equal(kDefines.begin(), kDefines.end(), a.begin() + tail))
        return Usage("the fixed defines before the source");
    const std::string& source = a[a.size() - 2];
    const std::string& out = a.back();
    if (out != Base(source) + ".i" || !std::filesystem::is_regular_file(source))
        return Usage("a source and its .i");
    std::istringstream lines(Read(source));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.find("STANDIN_ERROR") != std::string::npos) {
            std::cout << source << ":" << number << ": error: " << line << std::endl;
            return 1;
        }
        if (line.rfind("STANDIN_WAIT ", 0) == 0) {
            const std::string file = line.substr(13);
            std::cout << "waiting for " << file << std::endl;
            for (int i = 0; i < 3000 && !std::filesystem::exists(file); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!std::filesystem::exists(file))
                return 1;
            std::cout << "waited for " << file << std::endl;
        }
    }
    return Write(out, Read(source)) ? 0 : 1;
}

// The line of the first '}' without its '{', or of the end of the text when a '{' is left open;
// 0 when the braces pair up. Comments, strings and character literals do not count.
int UnpairedBraceLine(const std::string& text, bool& leftOpen) {
    int depth = 0;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '\n') {
            ++line;
        } else if (c == '/' && next == '/') {
            while (i + 1 < text.size() && text[i + 1] != '\n')
                ++i;
        } else if (c == '/' && next == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                line += text[i] == '\n';
            ++i;
        } else if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
                if (text[i] == '\\')
                    ++i;
            if (i < text.size() && text[i] == '\n')
                ++line;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth < 0) {
            leftOpen = false;
            return line;
        }
    }
    leftOpen = depth > 0;
    if (!leftOpen)
        return 0;
    // The compiler reaches the end of the input on the last line that holds text.
    return !text.empty() && text.back() == '\n' ? line - 1 : line;
}

// <B.i> -quiet -dumpbase <source> -m32 -mmemparm -Wall -Werror -o <B.s>
int Compile(const Args& a) {
    if (a.size() != 10 || a[1] != "-quiet" || a[2] != "-dumpbase" || a[4] != "-m32" || a[5] != "-mmemparm" ||
        a[6] != "-Wall" || a[7] != "-Werror" || a[8] != "-o")
        return Usage("the compiler's fixed options");
    if (a[0] != Base(a[3]) + ".i" || a[9] != Base(a[3]) + ".s" || !std::filesystem::is_regular_file(a[0]))
        return Usage("B.i, the source and B.s");
    const std::string text = Read(a[0]);
    bool leftOpen = false;
    if (const int line = UnpairedBraceLine(text, leftOpen)) {
        std::cout << a[3] << ":" << line << ": error: "
                  << (leftOpen ? "expected declaration or statement at end of input"
                               : "expected identifier or '(' before '}' token")
                  << std::endl;
        return 1;
    }
    return Write(a[9], "; assembled from " + a[3] + "\n" + text) ? 0 : 1;
}

// -m40 -m32 -p -b -o <B.o> <B.s>
int Assemble(const Args& a) {
    if (a.size() != 7 || a[0] != "-m40" || a[1] != "-m32" || a[2] != "-p" || a[3] != "-b" || a[4] != "-o")
        return Usage("the assembler's fixed options");
    if (Base(a[5]) != Base(a[6]) || !EndsWith(a[5], ".o") || !std::filesystem::is_regular_file(a[6]))
        return Usage("B.o and B.s");
    return Write(a[5], "OBJ " + a[6] + "\n" + Read(a[6])) ? 0 : 1;
}

// -r -o <program> <objects...> <library dir>/Motion.a <libraries...>, or ... <library dir>/motion.o
int Link(const Args& a) {
    if (a.size() < 4 || a[0] != "-r" || a[1] != "-o" || !EndsWith(a[2], ".exe"))
        return Usage("-r -o and the program");
    std::string program = "STANDIN PROGRAM\n";
    size_t i = 3;
    for (; i < a.size() && EndsWith(a[i], ".o") && a[i].find('/') == std::string::npos; ++i) {
        if (!std::filesystem::is_regular_file(a[i]))
            return Usage("an object that does not exist");
        program += Read(a[i]);
    }
    if (i >= a.size() || !(EndsWith(a[i], "/Motion.a") || (EndsWith(a[i], "/motion.o") && i + 1 == a.size())))
        return Usage("the motion library after the objects");
    for (++i; i < a.size(); ++i) {
        if (!std::filesystem::is_regular_file(a[i]))
            return Usage("a library that does not exist");
        program += "LIB " + std::filesystem::path(a[i]).filename().string() + "\n";
    }
    std::cout << "linked " << a[2] << "\n";
    return Write(a[2], program) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Args args(argv + 1, argv + argc);
    Log(args);
    const std::string tool = TOOL_NAME;
    if (tool == "zrcpp")
        return Preprocess(args);
    if (tool == "zrcc1")
        return Compile(args);
    if (tool == "zras")
        return Assemble(args);
    return Link(args);
}
