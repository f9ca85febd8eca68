// The simulated Merrix drive's axis at work: velocity and position tuning run until stopped, an
// autotune run reads "Running" for a number of state reads and then ends "Complete" (new gains in
// both regulators, the load's inertia and mass in the velocity regulator and the motor) or
// "Failed"; the stop service (145) ends a run at once. The motor's identification service (128)
// loads the motor data of the drive's intelligent encoder into the motor's attributes.
// Services are left to the drive's objects afterwards, so every one is acknowledged and recorded.
#pragma once

#include "tests/support/wire/MerrixSimPlay.h"

#include <mutex>
#include <string>

namespace wiresim {

class MerrixAxisPlay : public MerrixSimPlay {
public:
    // Autotuning states as the velocity regulator reports them.
    enum State : uint32_t { kIdle = 0, kRunning = 1, kComplete = 2, kFailed = 3 };
    static constexpr int kDefaultRunReads = 3;

    // What a completed run leaves in the drive.
    struct Gains {
        float p = 812.5f, i = 41.25f, ff = 1.0f, bandwidth = 350.0f, upper = 12.0f, lower = -12.0f;
        float kp = 64.0f, kpz = 8.0f;
        int32_t kpzZone = 200;
        float ki = 2.5f;
        int32_t kiZone = 400;
        float kff = 1.0f;
        float totalInertia = 1.85f, totalMass = 0.0f;
    };
    // The intelligent encoder's motor data.
    struct EncoderMotor {
        std::string model = "QV-R 80-3 C";
        float resistance = 0.7f, inductance = 3.1f, torqueConstant = 0.55f, inertia = 2.4f;
        int32_t lines = 1024;
    };

    // State reads that answer "Running" after a start; -1: running until stopped.
    void SetRunReads(int reads);
    // How a run that is not stopped ends.
    void SetOutcome(State outcome);
    void SetGains(const Gains& gains);
    // Refuses the identification service, as a drive without an intelligent encoder does.
    void SetNoEncoder(bool none);

    // The autotuning state reads since the last start.
    int StateReads() const;
    bool IsRunning() const;

    std::optional<Bytes> Take(uint8_t node, MerrixSimValues& drive, const Bytes& request) override;

private:
    void Finish(MerrixSimValues& drive, uint8_t instance);

    mutable std::mutex m_mutex;
    int m_RunReads = kDefaultRunReads;
    int m_ReadsLeft = 0;
    int m_StateReads = 0;
    bool m_bRunning = false;
    State m_Outcome = kComplete;
    Gains m_Gains;
    EncoderMotor m_Motor;
    bool m_bNoEncoder = false;
};

} // namespace wiresim
