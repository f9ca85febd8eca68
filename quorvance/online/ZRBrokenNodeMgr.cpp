#include "quorvance/online/ZRBrokenNodeMgr.h"

#include "platform/ui/Events.h"

void ZRBrokenNodeMgr::PumpMessages() {
    platform::ui::PumpEvents();
}

bool ZRBrokenNodeMgr::ReadLine(std::istream& file, std::string& line) {
    while (std::getline(file, line)) {
        // Files written on Windows end their lines with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            return true;
    }
    return false;
}
