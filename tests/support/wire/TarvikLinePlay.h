// A drive reports the line settings it is talked to with: until they are written (or set by hand)
// its address is its node and its baud rate and frame format are those of the line (the selections' indexes,
// 38400 baud and "8 Data, No Parity" on a line set up as the program does by default).
#pragma once

#include "tests/support/wire/TarvikSimPlay.h"

#include <map>
#include <mutex>
#include <set>

namespace wiresim {

class PtySimulator;

class TarvikLinePlay : public TarvikSimPlay {
public:
    static constexpr int kBaudRate = 80, kFrameFormat = 81, kDriveAddress = 82;
    // The highest address a drive takes.
    static constexpr int kMaxAddress = 253;

    // line: whose settings the drive reports.
    explicit TarvikLinePlay(const PtySimulator& line);

    std::optional<NoxelAnswer> Take(uint8_t node, TarvikSimValues& drive, int parameter, int function,
                                    const std::string& rest) override;
    void After(uint8_t node, TarvikSimValues& drive, int parameter, int function,
               const std::string& rest) override;
    void SetByHand(uint8_t node, int parameter) override;
    void Reset(uint8_t node) override;

    // The selection indexes of the line's settings; -1 for settings the drive does not offer.
    static int BaudIndex(int baud);
    static int FrameIndex(int dataBits, char parity);

private:
    const PtySimulator& m_line;
    mutable std::mutex m_mutex;
    // Settings written or set by hand since the node's last reset: the drive keeps those.
    std::map<uint8_t, std::set<int>> m_Written;
};

} // namespace wiresim
