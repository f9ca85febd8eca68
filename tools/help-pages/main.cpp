// help-pages <help folder> <alias file> <work folder>: writes the program's help pages, and beside the
// alias file the help test's project and node list. The program runs once without a screen to read its
// own tables, with its settings kept in the work folder.
#include "HelpPageWriter.h"
#include "ProgramTables.h"
#include "tools/common/HeadlessProgram.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: help-pages <help folder> <alias file> <work folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path help = fs::absolute(argv[1]), aliases = fs::absolute(argv[2]),
                   work = fs::absolute(argv[3]);
    headless::PrepareWorkFolder(work);

    HelpPageWriter writer;
    std::string error;
    int qtArgc = 1;
    if (!ProgramTables::Collect(qtArgc, argv, aliases.parent_path(), writer.m_Sections, error)) {
        std::fprintf(stderr, "help-pages: %s\n", error.c_str());
        return 1;
    }
    if (!writer.Write(help, aliases, error)) {
        std::fprintf(stderr, "help-pages: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
