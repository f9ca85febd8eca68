#pragma once

#include "platform/core/Process.h"

#include <functional>
#include <string>
#include <vector>

class ZRObject;

// One build of a program project: its sources and headers written to the project's working
// directory, each source preprocessed, compiled and assembled, the objects linked with the motion
// library, and the program stored back as the project's built program. The tools run one after
// another; what they print is handed on as it arrives.
class ZRProjectBuild {
public:
    using Output = std::function<void(const std::string& text)>;

    struct Settings {
        std::string installDir;
        // The "Compile Options" setting.
        std::string compileOptions;
        // Display texts of the project's settings ("2.x", "1.2.x").
        std::string compiler;
        std::string firmware;
        // "<project>.exe".
        std::string programName;
    };

    // wait: called while a tool runs and prints nothing, so windows stay alive.
    ZRProjectBuild(ZRObject& project, Settings settings, Output output,
                   platform::core::Process::WaitHandler wait = {});

    // True when the project holds a newly built program. The output ends with the outcome.
    bool Run();
    // The project's directory on disk, where the tools run.
    std::string GetWorkingDir() const;
    // Runs one tool in the working directory; true when it exits with 0. ZRError when it cannot
    // be started.
    bool RunTool(const std::string& tool, const std::vector<std::string>& arguments);

private:
    // Writes the project's sources and headers to the working directory; false ends the build.
    bool WriteFiles();
    // Compiles every source; objects gets each assembled object. False when one failed.
    bool CompileSources(std::vector<std::string>& objects);
    bool Link(const std::vector<std::string>& objects);
    bool RunStep(const std::string& tool, const std::vector<std::string>& arguments,
                 const std::string& output);

    ZRObject& m_Project;
    Settings m_Settings;
    Output m_Output;
    platform::core::Process::WaitHandler m_Wait;
};
