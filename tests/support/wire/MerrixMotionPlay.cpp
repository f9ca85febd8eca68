/*
 * Plays the motion services against two records that must agree: a Node per drive with what its
 * motor is doing, and the drive's own attributes, which clients read. Take filters the requests
 * and passes motion services to Service and attribute reads to Read, both under m_mutex. Service
 * updates both records; Read steps the position on and, except for a gear still seeking, leaves
 * the answer to the drive's objects. Time is counted in reads, so nothing moves unless someone
 * polls. A move must be applied before it can start.
 */
#include "tests/support/wire/MerrixMotionPlay.h"

#include "quorvance/merrix/MerrixIds.h"
#include "tests/support/wire/MerrixDriveSim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wiresim {

// Named, as the library's files compile in unity batches.
namespace motionplay {

using namespace merrix;

constexpr uint8_t kGet = 3;
constexpr uint8_t kFirstClassService = 128;
constexpr uint8_t kInstance = 1;
constexpr uint8_t kJog = kJogType;
constexpr uint8_t kMove = kMoveType;
constexpr uint8_t kGear = kGearType;

constexpr uint8_t A(int32_t attribute) {
    return static_cast<uint8_t>(attribute);
}

float Float(const MerrixSimValues& drive, uint8_t cls, int32_t attribute) {
    const uint32_t bits = drive.Long(cls, kInstance, A(attribute));
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void SetFloat(MerrixSimValues& drive, uint8_t cls, int32_t attribute, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    drive.SetLong(cls, kInstance, A(attribute), bits);
}

int32_t Long(const MerrixSimValues& drive, uint8_t cls, int32_t attribute) {
    return static_cast<int32_t>(drive.Long(cls, kInstance, A(attribute)));
}

void SetLong(MerrixSimValues& drive, uint8_t cls, int32_t attribute, int32_t value) {
    drive.SetLong(cls, kInstance, A(attribute), static_cast<uint32_t>(value));
}

// The counts a position moves by at one read, at least one; any velocity the user may enter (a huge
// one, not a number) moves it by a bounded step.
int32_t Step(float velocity) {
    // Both range tests come before the cast, as casting a NaN or a too large float to int32_t is
    // undefined. A velocity of -250 gives 25, 5 gives 0.5 and so 1, and a NaN fails both tests and
    // gives 1. The sign is dropped, so the caller supplies the direction.
    const float step = std::fabs(velocity) / 10;
    return step >= 1 && step <= 1e6f ? static_cast<int32_t>(step) : step > 1e6f ? 1'000'000 : 1;
}

} // namespace motionplay

std::optional<Bytes> MerrixMotionPlay::Take(uint8_t node, MerrixSimValues& drive, const Bytes& request) {
    using namespace motionplay;
    // The size test must come first: it covers request[2] here and the three bytes Service copies.
    if (request.size() < 3 || request[2] != kInstance)
        return std::nullopt;
    const uint8_t cls = request[0];
    if (cls != kJog && cls != kMove && cls != kGear)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    Node& n = m_nodes[node];
    if (request[1] >= kFirstClassService)
        return Service(n, drive, request);
    if (request[1] == kGet && request.size() == 4)
        return Read(n, drive, request);
    return std::nullopt;
}

std::optional<Bytes> MerrixMotionPlay::Service(Node& n, MerrixSimValues& drive, const Bytes& request) {
    using namespace motionplay;
    // Recorded before any check, so Requests also lists services that are then refused.
    n.requests.push_back(Bytes(request.begin(), request.begin() + 3));
    const uint8_t cls = request[0];
    const int32_t service = request[1];
    const bool profiling = n.moveReads > 0;
    const auto refuse = [](int32_t code) { return MerrixSimFailure(code); };
    if (cls == kJog) {
        switch (service) {
        case jog::svc::kForward:
        case jog::svc::kReverse: {
            // Only the other two motions block a jog: while jogging, the opposite service just
            // turns the direction round.
            if (profiling || n.geared)
                return refuse(MerrixDriveSim::kInvalidState);
            n.jog = service == jog::svc::kForward ? 1 : -1;
            SetLong(drive, kJog, jog::kMode, n.jog > 0 ? 1 : 2);
            // The velocity shown is signed, -50 for a program velocity of 50 in reverse. It is set
            // once here, while each position read steps by the program velocity of that moment.
            SetFloat(drive, kJog, jog::kCurrentVelocity,
                     float(n.jog) * Float(drive, kJog, jog::kProgramVelocity));
            return MerrixSimSuccess();
        }
        case jog::svc::kStop:
        case jog::svc::kAbort:
            n.jog = 0;
            SetLong(drive, kJog, jog::kMode, 0);
            SetFloat(drive, kJog, jog::kCurrentVelocity, 0);
            return MerrixSimSuccess();
        default:
            return refuse(MerrixDriveSim::kInvalidService);
        }
    }
    if (cls == kMove) {
        switch (service) {
        case move::svc::kApply:
            if (profiling)
                return refuse(MerrixDriveSim::kInvalidState);
            // An attribute never set reads as zero, so a profile with a missing value is refused.
            if (Float(drive, kMove, move::kVelocity) <= 0 || Float(drive, kMove, move::kAcceleration) <= 0 ||
                Float(drive, kMove, move::kDeceleration) <= 0)
                return refuse(MerrixDriveSim::kInvalidArgument);
            // Stays set through starts, stops and aborts until a reset, so one apply serves
            // several moves.
            n.applied = true;
            return MerrixSimSuccess();
        case move::svc::kStart:
            if (!n.applied || profiling || n.jog || n.geared)
                return refuse(MerrixDriveSim::kInvalidState);
            n.moveReads = kMoveReads;
            // The distance counts from the present position: at 1000 with distance 300 the target
            // is 1300. It is fixed here, so a later write of the distance leaves the running move
            // alone.
            n.target =
                Long(drive, kMove, move::kCurrentPosition) + Long(drive, kMove, move::kProfileDistance);
            SetLong(drive, kMove, move::kState, 1);
            SetFloat(drive, kMove, move::kCurrentVelocity, Float(drive, kMove, move::kVelocity));
            return MerrixSimSuccess();
        case move::svc::kStop:
        case move::svc::kAbort:
            n.moveReads = 0;
            SetLong(drive, kMove, move::kState, 0);
            SetFloat(drive, kMove, move::kCurrentVelocity, 0);
            return MerrixSimSuccess();
        case move::svc::kReset:
            n.moveReads = 0;
            n.applied = false;
            SetLong(drive, kMove, move::kState, 0);
            // The present position becomes the floating zero; the position itself is untouched,
            // but the next start needs a new apply.
            SetLong(drive, kMove, move::kFloatingZero, Long(drive, kMove, move::kCurrentPosition));
            return MerrixSimSuccess();
        default:
            return refuse(MerrixDriveSim::kInvalidService);
        }
    }
    switch (service) {
    case gear::svc::kEnable: {
        if (profiling || n.jog)
            return refuse(MerrixDriveSim::kInvalidState);
        n.geared = true;
        // With a slew set the state holds 1 until Read has reported it once; otherwise it is 0
        // from the start.
        n.seeking = drive.Long(kGear, kInstance, A(gear::kGearSlew)) != 0;
        drive.SetLong(kGear, kInstance, A(gear::kGearEnabled), 1);
        drive.SetLong(kGear, kInstance, A(gear::kState), n.seeking ? 1 : 0);
        drive.Set(kGear, kInstance, A(gear::kCurrentGearRatio),
                  drive.Get(kGear, kInstance, A(gear::kGearRatio)));
        return MerrixSimSuccess();
    }
    case gear::svc::kDisable: {
        n.geared = n.seeking = false;
        drive.SetLong(kGear, kInstance, A(gear::kGearEnabled), 0);
        drive.SetLong(kGear, kInstance, A(gear::kState), 0);
        const Bytes ratio = drive.Get(kGear, kInstance, A(gear::kGearRatio));
        drive.Set(kGear, kInstance, A(gear::kCurrentGearRatio), Bytes(ratio.size(), 0));
        return MerrixSimSuccess();
    }
    default:
        return refuse(MerrixDriveSim::kInvalidService);
    }
}

std::optional<Bytes> MerrixMotionPlay::Read(Node& n, MerrixSimValues& drive, const Bytes& request) {
    using namespace motionplay;
    const uint8_t cls = request[0];
    const int32_t attribute = request[3];
    // The new position goes into the store before the store answers, so the client sees the step.
    // In reverse at program velocity 50, 100 becomes 95.
    if (cls == kJog && attribute == jog::kCurrentPosition && n.jog)
        // The position counter wraps, as a drive's does.
        SetLong(drive, kJog, attribute,
                static_cast<int32_t>(static_cast<uint32_t>(Long(drive, kJog, attribute)) +
                                     static_cast<uint32_t>(n.jog * Step(Float(drive, kJog, jog::kProgramVelocity)))));
    // State and position reads draw on the same count, so a poll of both uses two of the three
    // reads.
    if (cls == kMove && (attribute == move::kState || attribute == move::kCurrentPosition) &&
        n.moveReads > 0) {
        const int32_t at = Long(drive, kMove, move::kCurrentPosition);
        if (--n.moveReads == 0) {
            SetLong(drive, kMove, move::kCurrentPosition, n.target);
            SetLong(drive, kMove, move::kState, 0);
            SetFloat(drive, kMove, move::kCurrentVelocity, 0);
        } else {
            // The count is already one lower, so one is added back to spread the rest over the
            // reads left, this one included. From 1000 to 1300: 1000 + 300/3 = 1100, then 1100 +
            // 200/2 = 1200, and the third read sets the target itself, free of rounding.
            SetLong(drive, kMove, move::kCurrentPosition, at + (n.target - at) / (n.moveReads + 1));
        }
    }
    if (cls == kGear && attribute == gear::kState && n.seeking) {
        // Locked after the one read that saw it seeking.
        n.seeking = false;
        // The old value is taken before the state is cleared and answered from here, as the store
        // would already report 0.
        const Bytes seen = drive.Get(kGear, kInstance, A(attribute));
        drive.SetLong(kGear, kInstance, A(attribute), 0);
        return MerrixSimSuccess(seen);
    }
    // The store answers with what it holds now.
    return std::nullopt;
}

// Hands out a copy, so the caller can go through it after the lock is released.
std::vector<Bytes> MerrixMotionPlay::Requests(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_nodes.find(node);
    return it == m_nodes.end() ? std::vector<Bytes>{} : it->second.requests;
}

bool MerrixMotionPlay::Jogging(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_nodes.find(node);
    return it != m_nodes.end() && it->second.jog != 0;
}

bool MerrixMotionPlay::Profiling(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_nodes.find(node);
    return it != m_nodes.end() && it->second.moveReads > 0;
}

bool MerrixMotionPlay::Geared(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_nodes.find(node);
    return it != m_nodes.end() && it->second.geared;
}

} // namespace wiresim
