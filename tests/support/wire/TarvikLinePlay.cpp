/*
 * Seeds the simulated drive's address, baud rate and frame format from the line just before a
 * read, then leaves the answer to the parameter table. Take does so only while the number is
 * missing from the node's set of written numbers. After and SetByHand add to that set and Reset
 * drops it, so the values follow the line again.
 */
#include "tests/support/wire/TarvikLinePlay.h"

#include "tests/support/wire/PtySimulator.h"

#include <iterator>

namespace wiresim {

namespace {
constexpr int kReadFunction = 0;
} // namespace

TarvikLinePlay::TarvikLinePlay(const PtySimulator& line) : m_line(line) {}

int TarvikLinePlay::BaudIndex(int baud) {
    constexpr int kBauds[] = {1200, 2400, 4800, 9600, 19200, 38400};
    for (int i = 0; i < static_cast<int>(std::size(kBauds)); ++i)
        if (kBauds[i] == baud)
            return i;
    return -1;
}

int TarvikLinePlay::FrameIndex(int dataBits, char parity) {
    // "7 Data, Even Parity", "7 Data, Odd Parity", "8 Data, No Parity", "8 Data, Even Parity",
    // "8 Data, Odd Parity".
    if (dataBits == 7)
        return parity == 'E' ? 0 : parity == 'O' ? 1 : -1;
    if (dataBits == 8)
        return parity == 'N' ? 2 : parity == 'E' ? 3 : 4;
    return -1;
}

std::optional<NoxelAnswer> TarvikLinePlay::Take(uint8_t node, TarvikSimValues& drive, int parameter,
                                                int function, const std::string& rest) {
    if (function != kReadFunction || !rest.empty() ||
        (parameter != kBaudRate && parameter != kFrameFormat && parameter != kDriveAddress))
        return std::nullopt;
    {
        std::lock_guard lock(m_mutex);
        if (m_Written[node].count(parameter))
            return std::nullopt;
    }
    // Stored, so the table answers it and the simulator's `get` shows it.
    int value = -1;
    if (parameter == kDriveAddress) {
        // Nodes 254 and 255 lie above kMaxAddress, so for them the stored address stays as it was.
        value = node <= kMaxAddress ? node : -1;
    } else if (PtySimulator::LineSettings line; m_line.ReadLineSettings(line)) {
        // On a 19200 baud line with 7 data bits and odd parity, this gives 4 for the baud rate and
        // 1 for the frame format.
        value = parameter == kBaudRate ? BaudIndex(line.baud) : FrameIndex(line.dataBits, line.parity);
    }
    // -1 means that the setting has no index or the line could not be read; the table then answers
    // with what it already holds.
    if (value >= 0)
        drive.Set(parameter, 0, static_cast<uint32_t>(value));
    return std::nullopt;
}

void TarvikLinePlay::After(uint8_t node, TarvikSimValues&, int parameter, int function, const std::string&) {
    // Reads must not mark a number, or the first one would cut it off from later changes of the
    // line.
    if (function == kReadFunction ||
        (parameter != kBaudRate && parameter != kFrameFormat && parameter != kDriveAddress))
        return;
    std::lock_guard lock(m_mutex);
    m_Written[node].insert(parameter);
}

void TarvikLinePlay::SetByHand(uint8_t node, int parameter) {
    std::lock_guard lock(m_mutex);
    m_Written[node].insert(parameter);
}

void TarvikLinePlay::Reset(uint8_t node) {
    std::lock_guard lock(m_mutex);
    m_Written.erase(node);
}

} // namespace wiresim
