/*
 * Builds the drive's tuning block and fills it from older parameter files. The constructor creates
 * the attributes, and Init then binds them to parameter numbers with their names, defaults, ranges
 * and scales and lists those offered as properties or statuses. ImportParValues writes converted
 * file values into the same attributes, so it expects Init to have run. The import also looks
 * outside the block, at the drive and its motor, because an old step current and an old velocity
 * can only be converted with the peak currents and the encoder lines.
 */
#include "quorvance/tarvik/ZRTuning.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikParChoice.h"
#include "quorvance/tarvik/TarvikParImport.h"
#include "quorvance/tarvik/TarvikSelection.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRMotorTarvik.h"
#include "quorvance/tarvik/ZROlbraConverter.h"

#include <cmath>
#include <string>

using namespace tarvik;

namespace {
// Init gives this version to Kaff alone; no other attribute of the block has a first version set
// here.
constexpr uint32_t kKaffFirstVersion = 0x11D00;
constexpr int32_t kAutotuneService = 72;
// The largest signed 32-bit number, used as the upper limit of unsigned attributes. A double holds
// it exactly, so the comparison in ImportParValues and the cast back to uint32_t lose nothing.
constexpr double kTuningMax = 2147483647;
// Serves both as the bound default in Init and as the fallback of the import, so the two cannot
// drift apart.
constexpr uint32_t kDefaultStepCurrent = 10;

// A gain shown as stored / divisor with two decimals.
void Divided(ZRValAttribute& a, double divisor) {
    // With a divisor of 128 a stored 512 shows as 4.00 and a stored 4095 as 31.99.
    a.SetScale(divisor);
    a.SetPrecision(2);
}
} // namespace

// Only creates the attributes. They have no parameter number, name or limits until Init binds
// them, but the getters already return valid pointers once the constructor is done.
ZRTuning::ZRTuning() {
    SetClass(kTuningType);
    SetVersion(kBlockVersion);
    // GetDevice returns a reference to the object's own device pointer, and every attribute below
    // is constructed from that reference.
    ZRDevice*& d = GetDevice();
    m_pOperatingMode = std::make_unique<TarvikSelection>(d);
    m_pMotorDirection = std::make_unique<TarvikSelection>(d);
    m_pP = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pI = std::make_unique<ZRUlongAttribute>(d, 2);
    // D is signed, unlike the other gains, because its range in Init goes from -1000 to 1000.
    m_pD = std::make_unique<ZRLongAttribute>(d, 2);
    m_pKp = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pKd = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pKvff = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pKi = std::make_unique<ZRUlongAttribute>(d, 2);
    // The second argument is 4 for the three settings whose range runs up to kTuningMax (Ki Zone,
    // Maximum Distance and Velocity) and 1 or 2 for those with smaller limits. Keep it in step
    // with the ranges in Init.
    m_pKiZone = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pKpd = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pKpq = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pKiq = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pKid = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pKe = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pMaximumDistance = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pStepCurrent = std::make_unique<ZRUlongAttribute>(d, 1);
    m_pDistance = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pPositionTime = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pVelocity = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pVelocityTime = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pEnable = std::make_unique<ZRBoolAttribute>(d, 1, -1);
    m_pBandwidth = std::make_unique<ZRUlongAttribute>(d, 2);
    // The live velocities and positions are made with 4 and the live currents in the next loop
    // with 2. All are signed, since a feedback or an error can go either way.
    for (auto* p :
         {&m_pVelocityFeedback, &m_pVelocityError, &m_pVelocityCommand, &m_pPositionFeedback,
          &m_pPositionErrorPeakPlus, &m_pPositionErrorPeakMinus, &m_pPositionError, &m_pPositionCommand})
        *p = std::make_unique<ZRLongAttribute>(d, 4);
    for (auto* p : {&m_pCurrentUPhase, &m_pCurrentFeedback, &m_pQAxisFeedback, &m_pDAxisFeedback,
                    &m_pQAxisError, &m_pDAxisError, &m_pCurrentWPhase, &m_pCurrentPeakPlus,
                    &m_pCurrentPeakMinus, &m_pCurrentAnalogLimit, &m_pCurrentCommand, &m_pCurrentAverage})
        *p = std::make_unique<ZRLongAttribute>(d, 2);
    m_pLoopGain = std::make_unique<ZRUlongAttribute>(d, 2);
    m_pIntegratorInhibit = std::make_unique<ZRBoolAttribute>(d, 4, 17);
    // Both autotune flags are bound to parameter 98 in Init; the last argument, 0 here and 6
    // below, is what tells them apart.
    m_pAutotuneComplete = std::make_unique<ZRBoolAttribute>(d, 1, 0);
    m_pAutotuneFailed = std::make_unique<ZRBoolAttribute>(d, 1, 6);
    m_pAutotune = std::make_unique<ZRCommand>(d);
    m_pKaff = std::make_unique<ZRUlongAttribute>(d, 2);
}

// Defined here and not in the header because the unique_ptr members need the complete attribute
// types to delete them, and the header only forward-declares those types.
ZRTuning::~ZRTuning() = default;

// The base class and the block are initialised before any attribute is bound. Within an attribute,
// binding comes first and scale, units and write access follow.
void ZRTuning::Init() {
    ZRObject::Init();
    InitBlock(*this, kTuningType, "Tuning");

    // Four sets of scale and units, shared by the attributes below. Note that Ki Zone, Distance
    // and the position errors use the feedback position set, while Maximum Distance and the motor
    // feedback position use the position set.
    const ScaleUnits velocity = ModelsOf(this, Model::Velocity);
    const ScaleUnits position = ModelsOf(this, Model::Position);
    const ScaleUnits fbPosition = ModelsOf(this, Model::FBPosition);
    const ScaleUnits current = ModelsOf(this, Model::Current);

    // The first number of each pair is the stored value and not its place in the list: "Disabled"
    // comes first but is stored as 32. Reordering the entries is harmless to stored values,
    // changing a number is not.
    BindChoice(*m_pOperatingMode, this, AttributeId(36), "Operating Mode", 1,
               {{32, "Disabled"},
                {1, "Analog Current Input"},
                {8, "Analog Position Input"},
                {0, "Analog Velocity Input"},
                {4, "Follower: Auxiliary Encoder"},
                {6, "Follower: Step Up/Step Down"},
                {5, "Follower: Step/Direction"},
                {3, "Preset Current"},
                {9, "Preset Position"},
                {2, "Preset Velocity"},
                {7, "Indexing"},
                {34, "Homing"},
                {18, "Indexing Control Panel"},
                {17, "Current Control Panel"},
                {16, "Velocity Control Panel"},
                {19, "Autotuning"},
                {21, "Manual Position Tuning"},
                {20, "Manual Velocity Tuning"},
                {35, "SERCOS"},
                {37, "Starting/Stopping"},
                {22, "Encoder Alignment"},
                {33, "Fault Deceleration"},
                {36, "Commutation Startup"},
                {23, "Commutation Diagnostics"},
                {24, "Motor Feedback Diagnostics"},
                {25, "Motor Marker Diagnostics"},
                {26, "Auxiliary Feedback Diagnostics"},
                {27, "Auxiliary Marker Diagnostics"}});
    m_pOperatingMode->SetWritable(false);
    // The initial mode is 2, "Preset Velocity". SetWritable(false) comes first, yet the value is
    // still set from code here.
    m_pOperatingMode->SetValue(2);
    BindChoice(*m_pMotorDirection, this, AttributeId(167), "Motor Direction", 1,
               {{0, "Bi-Directional"}, {1, "Forward Only"}, {2, "Reverse Only"}});

    BindNumber(*m_pP, this, AttributeId(param::kP), "P", 200, 0, 4000);
    BindNumber(*m_pI, this, AttributeId(32), "I", 66, 0, 4000);
    BindNumber(*m_pD, this, AttributeId(param::kD), "D", 0, -1000, 1000);
    BindNumber(*m_pKp, this, AttributeId(param::kKp), "Kp", 512, 0, 4095);
    // The import writes Kp, Ki, Kd and the five current gains in stored form because of these
    // divisors; a gain that gains or loses its divisor must be changed there too.
    Divided(*m_pKp, 128);
    m_pKp->SetIncrement(0.05);
    BindNumber(*m_pKd, this, AttributeId(19), "Kd", 0, 0, 4095);
    Divided(*m_pKd, 128);
    BindNumber(*m_pKvff, this, AttributeId(20), "Kvff", 100, 0, 200);
    BindNumber(*m_pKi, this, AttributeId(18), "Ki", 0, 0, 4095);
    Divided(*m_pKi, 128);
    BindNumber(*m_pKiZone, this, AttributeId(param::kKiZone), "Ki Zone", 1000, 0, kTuningMax);
    UseScale(*m_pKiZone, fbPosition);
    const std::pair<ZRUlongAttribute*, const char*> currentGains[] = {{m_pKpd.get(), "Kpd"},
                                                                      {m_pKpq.get(), "Kpq"},
                                                                      {m_pKiq.get(), "Kiq"},
                                                                      {m_pKid.get(), "Kid"},
                                                                      {m_pKe.get(), "Ke"}};
    // The numbers are handed out by counting up from kKpd, so the order of the table above is part
    // of the parameter mapping. Kpd gets kKpd, Kpq the next number and Ke kKpd + 4; swapping two
    // rows would bind each gain to the other's parameter.
    int32_t parameter = param::kKpd;
    for (const auto& [gain, name] : currentGains) {
        BindNumber(*gain, this, AttributeId(parameter++), name, 256, 0, 32767);
        Divided(*gain, 256);
    }
    BindNumber(*m_pMaximumDistance, this, AttributeId(100), "Maximum Distance", 1000000, 1, kTuningMax);
    UseScale(*m_pMaximumDistance, position);
    BindNumber(*m_pStepCurrent, this, AttributeId(99), "Step Current", kDefaultStepCurrent, 1, 100);
    m_pStepCurrent->SetUnits("%");
    BindNumber(*m_pDistance, this, AttributeId(102), "Distance", 500, 1, 32767);
    UseScale(*m_pDistance, fbPosition);
    BindNumber(*m_pPositionTime, this, AttributeId(101), "Time", 500, 1, 32767);
    m_pPositionTime->SetUnits("milliseconds");
    BindNumber(*m_pVelocity, this, AttributeId(104), "Velocity", 10000, 1, kTuningMax);
    UseScale(*m_pVelocity, velocity, 1);
    BindNumber(*m_pVelocityTime, this, AttributeId(103), "Time", 500, 1, 32767);
    m_pVelocityTime->SetUnits("milliseconds");
    BindBool(*m_pEnable, this, AttributeId(param::kFilterEnable), "Enable", "Disabled", "Enabled", true);
    BindNumber(*m_pBandwidth, this, AttributeId(param::kFilterBandwidth), "Bandwidth", 150, 1, 992);
    m_pBandwidth->SetUnits("Hz");

    // A row of the table of live values. It holds the scale set by reference, and those sets are
    // locals of Init, so a row must not be kept after Init returns.
    struct Live {
        ZRLongAttribute* attribute;
        int32_t parameter;
        const char* name;
        const ScaleUnits& models;
        int precision;
    };
    const Live live[] = {
        {m_pVelocityFeedback.get(), 133, "Velocity - Motor Feedback", velocity, 1},
        {m_pVelocityError.get(), 134, "Velocity - Error", velocity, 1},
        {m_pVelocityCommand.get(), 132, "Velocity - Command", velocity, 1},
        {m_pPositionFeedback.get(), param::kMotorFeedbackPosition, "Position - Motor Feedback", position, 0},
        {m_pPositionErrorPeakPlus.get(), 130, "Position - Error Peak +", fbPosition, 0},
        {m_pPositionErrorPeakMinus.get(), 131, "Position - Error Peak -", fbPosition, 0},
        {m_pPositionError.get(), 129, "Position - Error", fbPosition, 0},
        {m_pPositionCommand.get(), 128, "Position - Command", fbPosition, 0},
        {m_pCurrentUPhase.get(), 142, "Current - U-Phase", current, 2},
        {m_pCurrentFeedback.get(), 141, "Current - Feedback", current, 2},
        {m_pQAxisFeedback.get(), 141, "Q-Axis Feedback", current, 2},
        {m_pDAxisFeedback.get(), 140, "D-Axis Feedback", current, 2},
        {m_pQAxisError.get(), 189, "Q-Axis Error", current, 2},
        {m_pDAxisError.get(), 190, "D-Axis Error", current, 2},
        {m_pCurrentWPhase.get(), 143, "Current - W-Phase", current, 2},
        {m_pCurrentPeakPlus.get(), 137, "Current - Peak +", current, 2},
        {m_pCurrentPeakMinus.get(), 138, "Current - Peak -", current, 2},
        {m_pCurrentAnalogLimit.get(), 124, "Current - Analog Limit Input", current, 2},
        {m_pCurrentCommand.get(), 135, "Current - Command", current, 2},
        {m_pCurrentAverage.get(), 136, "Current - Average", current, 2},
    };
    // Every live value is bound with 0 as its default and made read-only, as it reports what the
    // drive measures. Parameter 141 appears twice in the table, as "Current - Feedback" and as
    // "Q-Axis Feedback", so both attributes follow the same drive value.
    for (const Live& v : live) {
        BindNumber(*v.attribute, this, AttributeId(v.parameter), v.name, 0);
        UseScale(*v.attribute, v.models, v.precision);
        v.attribute->SetWritable(false);
    }
    BindNumber(*m_pLoopGain, this, AttributeId(263), "Loop Gain", 0);
    m_pLoopGain->SetWritable(false);
    BindFlag(*m_pIntegratorInhibit, this, AttributeId(param::kInputFunctionStates), "Integrator Inhibit");
    BindFlag(*m_pAutotuneComplete, this, AttributeId(98), "Autotune Complete");
    BindFlag(*m_pAutotuneFailed, this, AttributeId(98), "Autotune Failed");

    // A command is bound to a service number, where the attributes are bound to parameter numbers.
    BindCommand(*m_pAutotune, this, kAutotuneService);

    BindNumber(*m_pKaff, this, AttributeId(param::kKaff), "Kaff", 0, 0, 200);
    m_pKaff->SetUnits("%");
    m_pKaff->SetFirstVersion(kKaffFirstVersion);

    // The operating mode is bound above but is not among the properties. A new setting has to be
    // added here as well as bound.
    AddProperties(*this, {m_pMotorDirection.get(),
                          m_pP.get(),
                          m_pI.get(),
                          m_pD.get(),
                          m_pKp.get(),
                          m_pKd.get(),
                          m_pKvff.get(),
                          m_pKi.get(),
                          m_pKiZone.get(),
                          m_pKaff.get(),
                          m_pKpd.get(),
                          m_pKpq.get(),
                          m_pKiq.get(),
                          m_pKid.get(),
                          m_pKe.get(),
                          m_pMaximumDistance.get(),
                          m_pStepCurrent.get(),
                          m_pDistance.get(),
                          m_pPositionTime.get(),
                          m_pVelocity.get(),
                          m_pVelocityTime.get(),
                          m_pEnable.get(),
                          m_pBandwidth.get()});
    // Q-Axis Feedback, the two axis errors, Loop Gain, Integrator Inhibit and the autotune flags
    // are bound but not listed; callers reach them through their getters.
    AddStatuses(*this, {m_pVelocityFeedback.get(), m_pVelocityError.get(), m_pVelocityCommand.get(),
                        m_pPositionFeedback.get(), m_pPositionErrorPeakPlus.get(),
                        m_pPositionErrorPeakMinus.get(), m_pPositionError.get(), m_pPositionCommand.get(),
                        m_pCurrentUPhase.get(), m_pCurrentFeedback.get(), m_pDAxisFeedback.get(),
                        m_pCurrentWPhase.get(), m_pCurrentPeakPlus.get(), m_pCurrentPeakMinus.get(),
                        m_pCurrentAnalogLimit.get(), m_pCurrentCommand.get(), m_pCurrentAverage.get()});
}

// Returns false without a file, and otherwise reports only whether the motor direction was taken.
// By then all other values have been written, so false does not mean that the block is unchanged.
// Out-of-range step currents and velocities are logged and replaced and do not fail the import.
// Kaff is not read from the file and is left as it was.
bool ZRTuning::ImportParValues(ZROlbraConverter* file) {
    if (!file)
        return false;
    ZROlbraConverter& f = *file;
    // Old values are addressed by their index in the file's value table.
    const auto old = [&f](int index) { return f.GetValue(index + ZROlbraConverter::kFirstTypedSlot); };
    // Writes the stored number directly. A file value of 512 for Kp is thus the stored 512, shown
    // as 4.00, and not a shown gain of 512.
    const auto raw = [](ZRUlongAttribute& a, int32_t v) { a.SetInternalValue(static_cast<uint32_t>(v)); };

    raw(*m_pKp, old(10));
    raw(*m_pKi, old(11));
    raw(*m_pKd, old(12));
    m_pKvff->SetValue(old(13));
    m_pKiZone->SetValue(old(14));
    m_pP->SetValue(old(22));
    m_pI->SetValue(old(23));
    m_pD->SetValue(old(24));
    m_pBandwidth->SetValue(old(30));
    m_pEnable->SetValue(old(33) != 0);
    raw(*m_pKpd, old(38));
    raw(*m_pKpq, old(39));
    raw(*m_pKiq, old(40));
    raw(*m_pKid, old(41));
    raw(*m_pKe, old(42));

    // The step current is a share of the smaller of the drive's and the motor's peak currents.
    auto* drive = dynamic_cast<ZRDrive*>(DriveOf(this));
    // Without a drive both peaks end up as 0, which leads to the default step current below.
    const double drivePeak = drive ? drive->GetDrivePeakCurrent() : 0.0;
    ZRMotorTarvik* motor = drive ? drive->GetMotor() : nullptr;
    // A missing motor borrows the drive's peak, so the smaller of the two is then simply the
    // drive's.
    const double motorPeak = motor ? motor->GetIntermittentCurrent()->GetValue() : drivePeak;
    const double smaller = motorPeak < drivePeak ? motorPeak : drivePeak;
    // The file holds the current in 1/128 units. An old value of 640 with a smaller peak of 10
    // gives 640 * 100 / (10 * 128) = 50 percent. A peak of 0 gives infinity or NaN here, which the
    // next test catches before the number is used.
    const double percent = old(115) * 100.0 / (smaller * 128.0);
    const std::string currentWarning = "Warning: Autotune Current value is out of range. Setting to ";
    // Written as !(smaller > 0) so that a NaN peak also ends in this branch; smaller <= 0 would
    // let it through. This test has to come before the one against 0.5.
    if (!(smaller > 0) || !std::isfinite(percent)) {
        // A motor without a current rating says nothing about the step: the block keeps its default.
        f.AppendLog(currentWarning + "default.");
        m_pStepCurrent->SetInternalValue(kDefaultStepCurrent);
    } else if (percent < 0.5) {
        // Anything under half a percent, an old value of 0 included, is raised to 1, the lower
        // limit bound in Init.
        f.AppendLog(currentWarning + "min allowed.");
        m_pStepCurrent->SetValue(1);
    } else {
        m_pStepCurrent->SetValue(percent);
    }

    m_pMaximumDistance->SetValue(old(116));
    m_pPositionTime->SetValue(old(117));
    m_pDistance->SetValue(old(118));
    m_pVelocityTime->SetValue(old(119));

    // Old velocities count encoder lines per minute in 1/65536.
    const double v = old(120) * MotorLinesRevolution(this) * 4 * 2.5431315104166666e-7 + 0.5;
    const std::string velocityWarning = "Warning: Manual Velocity Tuning Step Size value is out of range. Setting to ";
    // The factor in v is 1 / (65536 * 60), the 4 stands for four counts per encoder line, and the
    // 0.5 turns the truncating cast below into rounding. An old value of 65536000 with 2000 lines
    // gives 1000 * 8000 / 60 + 0.5 = 133333.8, stored as 133333. The starting value of 1 is what
    // the "min allowed" branch keeps.
    uint32_t velocity = 1;
    // The limits are tested on the double, before the cast, because converting a double that does
    // not fit into uint32_t is undefined.
    if (v > kTuningMax) {
        f.AppendLog(velocityWarning + "max allowed.");
        velocity = static_cast<uint32_t>(kTuningMax);
    } else if (!(v >= 1)) {
        // The negated test also catches NaN. An old velocity of 0 gives v = 0.5 and so ends here
        // with 1.
        f.AppendLog(velocityWarning + "min allowed.");
    } else {
        velocity = static_cast<uint32_t>(v);
    }
    // v is already in stored counts, so it bypasses the velocity scale set in Init.
    m_pVelocity->SetInternalValue(velocity);

    const int32_t direction = old(121);
    SelectStored(f, *m_pMotorDirection, direction);
    // Reads the selection back: if it did not take the file's number, the two differ and the
    // caller gets false.
    return m_pMotorDirection->GetValue() == direction;
}
