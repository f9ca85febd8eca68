#pragma once

#include "kitbase/model/ZRObject.h"

#include <array>
#include <cstdint>
#include <memory>

class StxCommand;
class ZRAttribute;
class ZRBoolAttribute;
class ZRHidingUpdateMgr;
class ZRStringAttribute;
class ZRUlongAttribute;
class ZRValidation;
namespace platform::core {
class Observer;
}

// The encoder block of the STX drive families: the encoder output ratio and direction, the backup
// battery and feedback-loss switches (fields of drive composites), the hall-sensor states, the
// absolute encoder reset and what the encoder programming shows ("Status", "Serial Number", "Tef
// File", kept in memory only), and the programming of the motor encoder's memory from a ".tef"
// file. A family gives its ids, ranges, fields and names.
class StxEncoder : public ZRObject {
public:
    static constexpr int kHallCount = 3;
    // A ".tef" file: the encoder's 80-byte memory, its last byte the low 8 bits of the sum of the
    // others; the serial number goes in from byte 22 on. At most 500 bytes are read.
    static constexpr size_t kTefBufferSize = 500;
    static constexpr size_t kTefImageSize = 80;
    static constexpr size_t kTefChecksumByte = 79;
    static constexpr size_t kTefSerialNumberByte = 22;
    static constexpr size_t kTefSerialNumberMax = kTefChecksumByte - kTefSerialNumberByte;
    using TefImage = std::array<uint8_t, kTefBufferSize>;

    // A character of a drive composite that a switch shows.
    struct Switch {
        int32_t composite;
        int position;
    };
    // What tells the families' encoder blocks apart.
    struct Shape {
        int32_t type;
        uint32_t version;
        int32_t motorType;
        unsigned long maxCounts; // the two counts: 1 to this
        unsigned long initialCounts;
        int32_t outputCounts, motorCounts; // their ids
        Switch forwardDirection;
        Switch backupBattery;
        bool batteryNotInstalled; // its initial value
        // Hidden while the motor's encoder selection (of this id) is one without a battery; 0: never.
        int32_t motorEncoderId;
        Switch feedbackLoss;
        int32_t hallStates; // the monitor value of the hall bits
        std::array<const char*, kHallCount> hallNames;
        const char* resetData; // of "ETC"
        // The family's command, ratio update manager and ratio validation.
        std::unique_ptr<StxCommand> (*makeCommand)(ZRDevice*& device);
        std::unique_ptr<platform::core::Observer> (*makeRatioUpdate)(ZRAttribute* output, ZRAttribute* motor,
                                                                     ZRStringAttribute* ratio);
        std::unique_ptr<ZRValidation> (*makeRatioValidation)(ZRAttribute* output, ZRAttribute* motor);
    };

    ~StxEncoder() override;

    void Init() override;

    ZRBoolAttribute* GetOutputForwardDirection() const { return m_pForwardDirection.get(); }
    ZRStringAttribute* GetOutputRatio() const { return m_pOutputRatio.get(); }
    ZRUlongAttribute* GetOutputCounts() const { return m_pOutputCounts.get(); }
    ZRUlongAttribute* GetMotorCounts() const { return m_pMotorCounts.get(); }
    ZRBoolAttribute* GetBackupBattery() const { return m_pBackupBattery.get(); }
    ZRBoolAttribute* GetFeedbackLoss() const { return m_pFeedbackLoss.get(); }
    ZRStringAttribute* GetStatus() const { return m_pStatus.get(); }
    ZRStringAttribute* GetSerialNumber() const { return m_pSerialNumber.get(); }
    ZRStringAttribute* GetTefFile() const { return m_pTefFile.get(); }
    // Hall sensor 1 to 3 (index 0 to 2).
    ZRBoolAttribute* GetHallState(int index) const {
        return m_HallStates.at(static_cast<size_t>(index)).get();
    }
    int32_t GetMotorType() const { return m_Shape.motorType; }
    StxCommand& GetAbsoluteResetCommand() { return *m_pAbsoluteReset; }
    StxCommand& GetWriteMemoryCommand() { return *m_pWriteMemory; }

    // Programs the encoder from "Tef File" with "Serial Number" put in; the outcome is the text of
    // "Status". A failure after the drive was disabled leaves it disabled.
    void ProgramEncoder();
    // The steps; a failing step has set "Status".
    bool ReadTefFile(TefImage& image);
    bool VerifyTefChecksum(const TefImage& image);
    // Refuses a serial number that would reach the checksum byte.
    bool InsertSerialNumber(TefImage& image);
    static void UpdateTefChecksum(TefImage& image);
    static uint8_t TefChecksum(const TefImage& image);
    // One "SED" per byte, in address order; stops at the first refused write.
    bool WriteEncoderMemory(const TefImage& image);

protected:
    explicit StxEncoder(const Shape& shape);

private:
    const Shape& m_Shape;
    std::unique_ptr<ZRStringAttribute> m_pOutputRatio;
    std::unique_ptr<ZRUlongAttribute> m_pOutputCounts;
    std::unique_ptr<ZRUlongAttribute> m_pMotorCounts;
    std::unique_ptr<ZRBoolAttribute> m_pForwardDirection;
    std::unique_ptr<ZRBoolAttribute> m_pBackupBattery;
    std::unique_ptr<ZRBoolAttribute> m_pFeedbackLoss;
    std::unique_ptr<ZRStringAttribute> m_pStatus;
    std::unique_ptr<ZRStringAttribute> m_pSerialNumber;
    std::unique_ptr<ZRStringAttribute> m_pTefFile;
    std::array<std::unique_ptr<ZRBoolAttribute>, kHallCount> m_HallStates;
    std::unique_ptr<StxCommand> m_pWriteMemory;
    std::unique_ptr<StxCommand> m_pAbsoluteReset;
    // Keeps "Output Ratio" and its two counts in step.
    std::unique_ptr<platform::core::Observer> m_pRatioUpdateMgr;
    // Declared last: it watches the motor's selection and shows or hides the battery switch.
    std::unique_ptr<ZRHidingUpdateMgr> m_pBatteryHiding;
};
