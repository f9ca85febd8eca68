// Behaviour of a simulated Merrix drive beyond its plain object store: autotune, scope capture,
// motion, cams, I/O... Each play lives in its own file and sees every object-service request
// before the drive's own objects answer it.
#pragma once

#include "tests/support/wire/HalvoSlaveSim.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace wiresim {

// One node's objects as a play sees them; only used under the simulator's lock.
class MerrixSimValues {
public:
    virtual ~MerrixSimValues() = default;
    // An attribute's bytes as last set (four zero bytes when never set).
    virtual Bytes Get(uint8_t cls, uint8_t instance, uint8_t attribute) const = 0;
    virtual void Set(uint8_t cls, uint8_t instance, uint8_t attribute, Bytes value) = 0;
    // The instances of a class that exist now; a play may add or remove some.
    virtual std::set<uint8_t>& Instances(uint8_t cls) = 0;
    // The file system, paths without a leading "/".
    virtual std::optional<Bytes> File(const std::string& path) const = 0;
    virtual void PutFile(const std::string& path, Bytes contents) = 0;
    virtual bool HasDirectory(const std::string& path) const = 0;
    // The words the flash holds, by word address (the drive reads its service block from there).
    virtual std::map<uint32_t, uint32_t> FlashWords() const { return {}; }

    // Little-endian 32-bit values.
    uint32_t Long(uint8_t cls, uint8_t instance, uint8_t attribute) const {
        const Bytes bytes = Get(cls, instance, attribute);
        uint32_t value = 0;
        for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
            value |= uint32_t{bytes[i]} << (8 * i);
        return value;
    }
    void SetLong(uint8_t cls, uint8_t instance, uint8_t attribute, uint32_t value) {
        Set(cls, instance, attribute,
            Bytes{uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)});
    }
};

class MerrixSimPlay {
public:
    virtual ~MerrixSimPlay() = default;
    // request is [class, service, instance, data...]. An answer ([status, result...], see
    // MerrixSimSuccess and MerrixSimFailure) takes the request; nothing leaves it to the drive's own
    // objects. A test's own service handler comes before every play.
    virtual std::optional<Bytes> Take(uint8_t node, MerrixSimValues& drive, const Bytes& request) = 0;
};

// The replies a drive gives: success with its result, or a failure with a drive error code.
Bytes MerrixSimSuccess(const Bytes& result = {});
Bytes MerrixSimFailure(int32_t code);

class MerrixDriveSim;
// Adds the plays every simulated Merrix drive has (MerrixSimPlays.cpp: one line a play).
void InstallStandardMerrixPlays(MerrixDriveSim& sim);

} // namespace wiresim
