/*
 * Turns the program's arguments into mode flags, a serial port name and a project file, all kept
 * as public members. ArgumentsFromSystem first converts the raw arguments, ParseCommandLine then
 * tells switches from plain text, and ParseParam records each one. Flags are only ever set here,
 * so switches add up in any order, and an unknown switch changes nothing.
 */
#include "quorvance/shell/ZRCommandLineInfo.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Text.h"

#include <string>
#include <string_view>

// Conversion stops at the first argument that fails, so after false `args` holds just the ones
// before it. `refused` is written only in that case.
bool ZRCommandLineInfo::ArgumentsFromSystem(int argc, const char* const* argv, std::vector<std::string>& args,
                                            std::string& refused) {
    args.clear();
    for (int i = 1; i < argc; ++i) {
        std::string arg;
        if (!platform::core::FileSystem::ModelName(argv[i], arg)) {
            refused = argv[i];
            return false;
        }
        args.push_back(std::move(arg));
    }
    return true;
}

std::string ZRCommandLineInfo::RefusedArgumentText(const std::string& refused) {
    // The box shows what the code page can of the name; the rest appears as '?'.
    return platform::core::Format("%s\nThis name has characters that the program cannot use. "
                                  "Rename the file or give another name.",
                                  platform::core::Utf8ToCp1252(refused).c_str());
}

// "COM3" gives "/dev/ttyS2", because the ttyS devices count from 0, and "COM=/dev/ttyUSB0" gives
// "/dev/ttyUSB0". A bare "COM=" or a padded "COM03" matches neither form and gives an empty
// string.
std::string ZRCommandLineInfo::PortOfSwitch(const std::string& text) {
    // A port is a device path here, and not every device is a ttyS.
    if (text.starts_with(kPortPrefix) && text.size() > std::string_view(kPortPrefix).size())
        return text.substr(std::string_view(kPortPrefix).size());
    for (int n = 1; n <= 128; ++n)
        if (text == "COM" + std::to_string(n))
            return "/dev/ttyS" + std::to_string(n - 1);
    return {};
}

void ZRCommandLineInfo::ParseParam(const std::string& param, bool flag, bool last) {
    if (flag) {
        if (param == "Test")
            m_bTestMode = true;
        if (param == "eng")
            m_bEngineeringMode = true;
        if (param == "mfg")
            m_bManufacturingMode = true;
        if (param == "TarvikDrive")
            m_bTarvikDrive = true;
        if (param == "TarvikFW")
            m_bTarvikFW = true;
        if (param == "MerrixFW")
            m_bMerrixFW = true;
        if (param == "Sercos")
            m_bSercos = true;
        if (param == "Quiet")
            m_bQuiet = true;
        if (param == "Driver")
            m_bDriver = true;
        if (param == "File")
            m_bFile = true;
        if (param == "Blob")
            m_bBlob = true;
        if (param == "KVL" || param == "kvl")
            m_bKvlMode = true;
        std::string port = PortOfSwitch(param);
        if (!port.empty()) {
            // With several port switches the last one wins, unlike the file name, where the first
            // one stays.
            m_PortName = port;
            m_bPortGiven = true;
        }
    } else if (m_strFileName.empty()) {
        m_strFileName = param;
    }
    // This runs on the last argument whatever its kind, so "a.prj -Quiet" opens the file too.
    if (last && m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
}

bool ZRCommandLineInfo::NamesBatchMode(const std::vector<std::string>& args) {
    // A separate object takes the parse, so the question can be asked before the real command line
    // is read.
    ZRCommandLineInfo info;
    info.ParseCommandLine(args);
    return info.m_bTarvikFW || info.m_bTarvikDrive || info.m_bMerrixFW || info.m_bDriver || info.m_bFile;
}

void ZRCommandLineInfo::ParseCommandLine(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An absolute path also begins with "/": no switch has a second "/", a path has; only the
        // port switch carries one.
        bool flag =
            !arg.empty() && (arg[0] == '-' || (arg[0] == '/' && (arg.find('/', 1) == std::string::npos ||
                                                                 arg.compare(1, 4, kPortPrefix) == 0)));
        // "/Test" arrives as the flag "Test", while "/home/a.prj" arrives whole as a file.
        ParseParam(flag ? arg.substr(1) : arg, flag, i + 1 == args.size());
    }
}
