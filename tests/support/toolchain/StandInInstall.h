// An install directory of a test's own, with a blank in its name, holding the stand-in toolchain
// for both compiler versions and the directories of one firmware version ("1.2.x").
#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>

#ifndef QV_STANDIN_TOOLCHAIN
#error "QV_STANDIN_TOOLCHAIN names the directory of the stand-in tools"
#endif

class StandInInstall {
public:
    StandInInstall() : m_Dir(m_Temp.Path() / "install dir") {
        namespace fs = std::filesystem;
        AddTools(m_Dir);
        fs::create_directories(m_Dir / "Include_1_2_x");
        fs::create_directories(m_Dir / "Lib_1_2_x");
        Write("Lib_1_2_x/Motion.a", "motion library");
        Write("Lib_1_2_x/motion.o", "motion object");
    }

    // The stand-in tools of both compiler versions into an install directory.
    static void AddTools(const std::filesystem::path& dir) {
        namespace fs = std::filesystem;
        for (const char* compiler : {"gcc_1_x", "gcc_2_x"}) {
            fs::create_directories(dir / compiler);
            for (const char* tool : {"zrcpp", "zrcc1", "zras", "zrld"})
                fs::copy_file(fs::path(QV_STANDIN_TOOLCHAIN) / tool,
                              dir / compiler / (std::string(tool) + ".exe"),
                              fs::copy_options::overwrite_existing);
        }
    }

    std::string Dir() const { return m_Dir.string(); }
    std::string File(const std::string& name) const { return (m_Dir / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_Dir / name, std::ios::binary) << text;
    }

private:
    TempDir m_Temp;
    std::filesystem::path m_Dir;
};
