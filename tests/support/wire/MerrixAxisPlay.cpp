/*
 * Plays the tuning runs and the motor identification of a simulated drive by changing the drive's
 * attributes as requests pass through. Take writes the new values first and then returns nullopt,
 * so the drive's own objects answer the request from what was just stored; only a refused
 * identification is answered here. An autotune run has no clock: it moves on with each read of its
 * state until Finish stores the outcome. The settings, the counters and the run itself share one
 * mutex.
 */
#include "tests/support/wire/MerrixAxisPlay.h"

#include "quorvance/merrix/MerrixIds.h"
#include "tests/support/wire/MerrixDriveSim.h"

#include <cstring>

namespace wiresim {

namespace {

using namespace merrix;

constexpr uint8_t kAxisPlayGet = 3;
constexpr uint8_t kAxisPlayPReg = static_cast<uint8_t>(kPositionRegulatorType);
constexpr uint8_t kAxisPlayVReg = static_cast<uint8_t>(kVelocityRegulatorType);
constexpr uint8_t kAxisPlayMotor = static_cast<uint8_t>(kMotorType);
constexpr int32_t kAxisPlayTuningRunning = 1;

// Ids are wider constants, while a request carries each in one byte. Only the low eight bits are
// kept.
uint8_t AxisPlayByte(int32_t v) {
    return static_cast<uint8_t>(v);
}

// Attributes are stored as 32-bit numbers, so a float goes in as its bit pattern: 1.0f becomes
// 0x3F800000. A plain conversion would turn a resistance of 0.7 into 0.
uint32_t AxisPlayBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

void MerrixAxisPlay::SetRunReads(int reads) {
    std::lock_guard lock(m_mutex);
    // Copied into the countdown when a run starts, so a change during a run applies to the next
    // one.
    m_RunReads = reads;
}

void MerrixAxisPlay::SetOutcome(State outcome) {
    std::lock_guard lock(m_mutex);
    // Read only when a run finishes, so it can still be changed while one is going on; the same
    // holds for the gains.
    m_Outcome = outcome;
}

void MerrixAxisPlay::SetGains(const Gains& gains) {
    std::lock_guard lock(m_mutex);
    m_Gains = gains;
}

void MerrixAxisPlay::SetNoEncoder(bool none) {
    std::lock_guard lock(m_mutex);
    m_bNoEncoder = none;
}

int MerrixAxisPlay::StateReads() const {
    std::lock_guard lock(m_mutex);
    // Set back to 0 by a start and not by the end of a run, so it can be read after the run is
    // over.
    return m_StateReads;
}

bool MerrixAxisPlay::IsRunning() const {
    std::lock_guard lock(m_mutex);
    return m_bRunning;
}

std::optional<Bytes> MerrixAxisPlay::Take(uint8_t, MerrixSimValues& drive, const Bytes& request) {
    // Class, service and instance are read below without further checks, so a shorter request is
    // left to the drive's objects.
    if (request.size() < 3)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    const uint8_t cls = request[0];
    const uint8_t service = request[1];
    const uint8_t instance = request[2];

    // Velocity and position tuning: running from start to stop.
    if ((cls == kAxisPlayPReg || cls == kAxisPlayVReg) &&
        (service == preg::kStartTuning || service == preg::kStopTuning)) {
        // One branch serves both regulators, with the position regulator's service and attribute
        // numbers. It comes before the autotune branch, so these two services never reach the
        // switch there.
        drive.SetLong(cls, instance, AxisPlayByte(preg::kTuningState),
                      service == preg::kStartTuning ? kAxisPlayTuningRunning : 0);
        return std::nullopt;
    }
    if (cls == kAxisPlayVReg) {
        switch (service) {
        case vreg::kAutotuneStart:
            m_bRunning = true;
            // A start during a run begins the countdown again.
            m_ReadsLeft = m_RunReads;
            m_StateReads = 0;
            drive.SetLong(cls, instance, AxisPlayByte(vreg::kAutotuningState), kRunning);
            break;
        case vreg::kAutotuneAbort:
            // A stopped run does not go through Finish, so the gains in the drive stay as they
            // were.
            m_bRunning = false;
            drive.SetLong(cls, instance, AxisPlayByte(vreg::kAutotuningState), kIdle);
            break;
        case kAxisPlayGet:
            // The attribute asked for is the fourth byte, so the length is checked first. Reads of
            // other attributes, or with no run going on, do not move the run.
            if (request.size() >= 4 && request[3] == AxisPlayByte(vreg::kAutotuningState) && m_bRunning) {
                ++m_StateReads;
                // With 3 run reads, the first three count down to 0 and still find "Running"; the
                // fourth finishes the run and already finds the outcome, which leaves StateReads
                // at 4. With 0 the first read finishes it. A negative number matches neither
                // branch, so the run lasts until it is stopped.
                if (m_ReadsLeft == 0)
                    Finish(drive, instance);
                else if (m_ReadsLeft > 0)
                    --m_ReadsLeft;
            }
            break;
        default:
            break;
        }
        return std::nullopt;
    }
    if (cls == kAxisPlayMotor && service == motor::kReadEncoderData) {
        // Refused before anything is stored, so the motor's attributes keep their values.
        if (m_bNoEncoder)
            return MerrixSimFailure(MerrixDriveSim::kInvalidState);
        Bytes model(m_Motor.model.begin(), m_Motor.model.end());
        // The model is stored as text with a closing zero byte.
        model.push_back(0);
        drive.Set(cls, instance, AxisPlayByte(motor::kMotorModel), model);
        drive.SetLong(cls, instance, AxisPlayByte(motor::kResistance), AxisPlayBits(m_Motor.resistance));
        drive.SetLong(cls, instance, AxisPlayByte(motor::kInductance), AxisPlayBits(m_Motor.inductance));
        drive.SetLong(cls, instance, AxisPlayByte(motor::kTorqueConstant),
                      AxisPlayBits(m_Motor.torqueConstant));
        drive.SetLong(cls, instance, AxisPlayByte(motor::kInertia), AxisPlayBits(m_Motor.inertia));
        // The line count is a whole number and is stored as it is, not as float bits.
        drive.SetLong(cls, instance, AxisPlayByte(motor::kLinesPerRevolution),
                      static_cast<uint32_t>(m_Motor.lines));
        return std::nullopt;
    }
    return std::nullopt;
}

// The caller holds the mutex. Everything is stored before Take returns, so the read that first
// finds "Complete" comes after the new gains are in place.
void MerrixAxisPlay::Finish(MerrixSimValues& drive, uint8_t instance) {
    m_bRunning = false;
    drive.SetLong(kAxisPlayVReg, instance, AxisPlayByte(vreg::kAutotuningState), m_Outcome);
    // Any other outcome changes the state alone and leaves the old gains.
    if (m_Outcome != kComplete)
        return;
    const Gains& g = m_Gains;
    const std::pair<int32_t, float> velocity[] = {
        {vreg::kP, g.p},
        {vreg::kI, g.i},
        {vreg::kFF, g.ff},
        {vreg::kBandwidth, g.bandwidth},
        {vreg::kUpperLimit, g.upper},
        {vreg::kLowerLimit, g.lower},
        {vreg::kTotalInertia, g.totalInertia},
        {vreg::kTotalMotionMass, g.totalMass},
    };
    for (const auto& [id, value] : velocity)
        drive.SetLong(kAxisPlayVReg, instance, AxisPlayByte(id), AxisPlayBits(value));
    // These values are converted in the table because it mixes kinds: the zones are integers, so
    // 200 has to be stored as 200 and not as the bits of 200.0f, 0x43480000.
    const std::pair<int32_t, uint32_t> position[] = {
        {preg::kKp, AxisPlayBits(g.kp)},
        {preg::kKpz, AxisPlayBits(g.kpz)},
        {preg::kKpzZone, static_cast<uint32_t>(g.kpzZone)},
        {preg::kKi, AxisPlayBits(g.ki)},
        {preg::kKiZone, static_cast<uint32_t>(g.kiZone)},
        {preg::kKff, AxisPlayBits(g.kff)},
    };
    // The velocity gains went to the instance that was tuned, while the position regulator and the
    // motor are written at instance 1, whatever instance the request named.
    for (const auto& [id, value] : position)
        drive.SetLong(kAxisPlayPReg, 1, AxisPlayByte(id), value);
    drive.SetLong(kAxisPlayMotor, 1, AxisPlayByte(motor::kTotalInertia), AxisPlayBits(g.totalInertia));
    drive.SetLong(kAxisPlayMotor, 1, AxisPlayByte(motor::kTotalMovingMass), AxisPlayBits(g.totalMass));
}

} // namespace wiresim
