/*
 * Answers cam and cam-table services for a simulated drive by reading and writing that drive's
 * attribute store. A load takes the file name that an earlier set left in the store, fetches that
 * file from the drive, checks its header and copies three header words into the table's
 * attributes. A request it does not handle gives std::nullopt, which hands it back to the drive's
 * remaining handlers.
 */
#include "tests/support/wire/MerrixCamPlay.h"

#include "quorvance/merrix/MerrixIds.h"
#include "tests/support/wire/MerrixDriveSim.h"

namespace wiresim {

namespace {

using namespace merrix;

constexpr uint8_t kTable = static_cast<uint8_t>(kCamTableType);
constexpr uint8_t kCam = static_cast<uint8_t>(kCamType);
constexpr uint8_t kAxis = static_cast<uint8_t>(kAxisType);
constexpr uint8_t kAxisInstance = 1;
constexpr size_t kCamHeader = 24;

uint8_t Id(int32_t id) {
    return static_cast<uint8_t>(id);
}

// Little-endian: the bytes 10 27 00 00 give 10000. There is no bounds check, so the caller must
// know that at + 4 lies within bytes.
int32_t WordAt(const Bytes& bytes, size_t at) {
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i)
        word |= uint32_t{bytes[at + i]} << (8 * i);
    return static_cast<int32_t>(word);
}

// The text of a string attribute: up to its terminating zero.
std::string TextOf(const Bytes& bytes) {
    std::string text;
    for (uint8_t byte : bytes) {
        if (byte == 0)
            break;
        text += static_cast<char>(byte);
    }
    return text;
}

void Report(MerrixSimValues& drive, uint8_t instance, int32_t count, int32_t order, int32_t length,
            bool loaded) {
    drive.SetLong(kTable, instance, Id(camtable::kCount), static_cast<uint32_t>(count));
    drive.SetLong(kTable, instance, Id(camtable::kOrder), static_cast<uint32_t>(order));
    drive.SetLong(kTable, instance, Id(camtable::kLength), static_cast<uint32_t>(length));
    drive.SetLong(kTable, instance, Id(camtable::kOffset), 0);
    drive.SetLong(kTable, instance, Id(camtable::kFileLoaded), loaded ? 1 : 0);
}

} // namespace

// The first three bytes are read unchecked because MerrixDriveSim::Serve refuses shorter requests
// before it asks a play.
std::optional<Bytes> MerrixCamPlay::Take(uint8_t, MerrixSimValues& drive, const Bytes& request) {
    const uint8_t cls = request[0];
    const uint8_t service = request[1];
    const uint8_t instance = request[2];
    if (cls == kCam && (service == Id(cam::svc::kEnable) || service == Id(cam::svc::kDisable))) {
        drive.SetLong(kCam, instance, Id(cam::kState), service == Id(cam::svc::kEnable) ? 1 : 0);
        return MerrixSimSuccess();
    }
    if (cls != kTable)
        return std::nullopt;
    if (service == Id(camtable::svc::kUnload)) {
        Report(drive, instance, 0, 0, 0, false);
        return MerrixSimSuccess();
    }
    if (service != Id(camtable::svc::kLoad))
        return std::nullopt;
    if (drive.Long(kAxis, kAxisInstance, Id(axis::kEnabled)) != 0)
        return MerrixSimFailure(MerrixDriveSim::kInvalidState);
    std::string path = TextOf(drive.Get(kTable, instance, Id(camtable::kFileName)));
    while (!path.empty() && path.front() == '/')
        path.erase(path.begin());
    const std::optional<Bytes> file = drive.File(path);
    if (!file)
        return MerrixSimFailure(MerrixDriveSim::kDoesNotExist);
    // The size test must come first, since WordAt does not check its range. The last word used
    // below ends at byte 19, inside the 24-byte header.
    if (file->size() < kCamHeader || WordAt(*file, 4) != 1)
        return MerrixSimFailure(MerrixDriveSim::kInvalidArgument);
    // Written after the checks, so a refused load leaves the previous figures in place.
    Report(drive, instance, WordAt(*file, 8), WordAt(*file, 12), WordAt(*file, 16), true);
    return MerrixSimSuccess();
}

} // namespace wiresim
