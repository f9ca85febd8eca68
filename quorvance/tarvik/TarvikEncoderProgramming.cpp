/*
 * Carries one 256-byte image through the whole programming run. ProgramEncoder fills it from the
 * file, checks it while its checksums still match, stamps the serial number and date, and passes
 * it to ProgramDrive. There it first supplies the motor data for a commutation measurement, then
 * takes in the measured offset and fresh checksums, and its first 128 bytes go to the encoder. The
 * order is binding, because each change to the image leaves the checksums stale until
 * SetBlobChecksums runs. Failure travels back as false or an Outcome; a ZRError that a step does
 * not handle itself ends in ProgramEncoder.
 */
#include "quorvance/tarvik/TarvikEncoderProgramming.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "platform/core/Clock.h"
#include "platform/core/FileStream.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZREncodersTarvik.h"
#include "quorvance/tarvik/ZRMotorTarvik.h"
#include "quorvance/tarvik/ZRNoxelDevice.h"
#include "quorvance/tarvik/ZRTuning.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>

namespace tarvik {

namespace {

using platform::core::MessageBox;

// An upper limit on what is read, not a required size: ReadBlobFile accepts any file of 256 bytes
// or more and ignores what follows them.
constexpr size_t kMaxFileBytes = 500;
// Four blocks of 32 bytes are the 128 bytes written to the encoder. A block is 15 data words and a
// checksum word, so the checksums are words 15, 31, 47 and 63.
constexpr int kTarvikEncoderProgrammingBlocks = 4;
constexpr int kBlockBytes = 32;
constexpr int kCheckedWords = 127; // words 0 to 126 make the total checksum, word 127
constexpr uint32_t kEncoderSerialPort = 0x25800000u;
constexpr uint32_t kEncoderInterface = 16;
constexpr uint32_t kMemorySetup = 193;
constexpr uint32_t kEncoderResetWait = 3000;
constexpr uint32_t kEnableWait = 100;
constexpr uint32_t kStartupPause = 20;

// Byte offsets into the image. Wider numbers are stored high byte first and may start at an odd
// byte, so they need not line up with the checksum words: the offset at bytes 41 and 42 spans
// words 20 and 21. A new field must stay clear of the last two bytes of a block, which hold its
// checksum.
constexpr int kRevisionByte = 0;
constexpr int kModelByte = 2;
constexpr int kTarvikEncoderProgrammingModelLength = 16;
constexpr int kSerialByte = 20;
constexpr int kSerialLength = 10;
constexpr int kDateByte = 35;
constexpr int kOffsetByte = 41;
constexpr int kFlagsByte = 43;
constexpr int kPolesByte = 44;
constexpr int kInertiaDivisorByte = 45;
constexpr int kContinuousCurrentByte = 49;
constexpr int kIntermittentCurrentByte = 51;
constexpr int kMaximumSpeedByte = 53;
constexpr int kLinesByte = 59;
constexpr int kVoltageCodeByte = 66;
constexpr int kInertiaByte = 68;
constexpr int kTorqueConstantByte = 70;
constexpr int kResistanceByte = 72;
constexpr int kInductanceByte = 78;
constexpr int kCthWaByte = 96;
constexpr int kRthWaByte = 98;
constexpr int kCthWeByte = 100;
constexpr int kRthWeByte = 102;
constexpr int kFluxByte = 110;
// Lies beyond the 128 bytes that are written, so it steers the sequence and counts in the total
// checksum but does not reach the encoder.
constexpr int kEncoderTypeByte = 251;

// Factors from raw image words to motor attribute values; a current word of 1000 becomes about
// 14.14.
constexpr double kCurrentUnit = 0.014142131247463255;
constexpr double kTorqueUnit = 0.00020257115463735;
constexpr double kInductanceUnit = 0.005401897967654732;
constexpr double kResistanceUnit = 0.0000282842712949238;

// MeasureOffset compares the operating mode's text with this, and any other text counts as the end
// of the start-up, so the wording must match exactly.
const char* const kStartupMode = "Commutation Startup";

// Joins two bytes, high byte first, at odd offsets too: 0x01 and 0xF4 give 500. The offset may be
// 254 at most, since the byte after it is read as well.
uint16_t TarvikEncoderProgrammingWord(const BlobImage& image, int byte) {
    return static_cast<uint16_t>(image[byte] << 8 | image[byte + 1]);
}

// High word first: the bytes 00 0F 42 40 give 1000000. The cast comes before the shift so that a
// large high word is not shifted into the sign bit of an int.
uint32_t Long(const BlobImage& image, int byte) {
    return static_cast<uint32_t>(TarvikEncoderProgrammingWord(image, byte)) << 16 |
           TarvikEncoderProgrammingWord(image, byte + 2);
}

void TarvikEncoderProgrammingPutWord(BlobImage& image, int byte, uint16_t value) {
    image[byte] = static_cast<uint8_t>(value >> 8);
    image[byte + 1] = static_cast<uint8_t>(value);
}

// Sum of the words first .. last - 1, modulo 65536.
uint16_t SumWords(const BlobImage& image, int first, int last) {
    uint16_t sum = 0;
    for (int n = first; n < last; ++n)
        sum = static_cast<uint16_t>(sum + TarvikEncoderProgrammingWord(image, 2 * n));
    return sum;
}

// CommutationOffset has one formula for types 1 and 2 and another for the rest. A type added here
// also needs a matching formula there and an entry in FileTypeOfIdentity.
bool IsKnownEncoderType(int type) {
    return type == 1 || type == 2 || type == 20 || type == 21;
}

// The file's encoder type that goes with the identity code the encoder reports, or 0.
int FileTypeOfIdentity(uint32_t code) {
    switch (code) {
    case 0x22:
        return 1;
    case 0x27:
        return 2;
    case 0x32:
        return 20;
    case 0x37:
        return 21;
    // ProgramEncoder has already refused type 0 in a file, so an unlisted code cannot match by
    // chance in CheckEncoderIdentity.
    default:
        return 0;
    }
}

std::string TrimRight(std::string text) {
    // The cast is needed because isspace is undefined for the negative values a plain char can
    // hold.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

} // namespace

// The block is held by reference and must outlive the programmer. Waits go through m_Sleep, which
// is the platform's Sleep until SetSleep replaces it.
EncoderProgrammer::EncoderProgrammer(ZREncodersTarvik& block)
    : m_Block(block), m_Sleep([](uint32_t ms) { platform::core::Sleep(ms); }) {}

void EncoderProgrammer::SetStatus(const std::string& text) {
    m_Block.GetProgrammingStatus()->SetValue(text);
    if (m_OnStatus)
        m_OnStatus();
}

void EncoderProgrammer::ProgramEncoder() {
    // Declared outside the try block so that the handler can see how far ProgramDrive got.
    bool driveTouched = false;
    try {
        SetStatus("Preparing to program encoder...");
        BlobImage image{};
        // The checks must come before the stamps, which change bytes the checksums cover. Both
        // calls have set the status on failure, so returning keeps their text.
        if (!ReadBlobFile(image) || !ValidateBlob(image))
            return;
        if (!IsKnownEncoderType(image[kEncoderTypeByte])) {
            SetStatus("Blob file is not for SRS, SRM, SKS or SKM encoder(s).");
            return;
        }
        StampSerialNumber(image);
        StampDate(image);
        // Only Done writes a final text; after any other outcome the last status set by a step
        // stays visible.
        if (ProgramDrive(image, driveTouched) == Outcome::Done)
            SetStatus("Programming Complete");
    } catch (const ZRError& error) {
        // An exchange the attributes do not catch themselves: the drive must not stay enabled.
        SetStatus(error.GetComboMessage());
        if (driveTouched)
            RestoreDrive();
    }
}

EncoderProgrammer::Outcome EncoderProgrammer::ProgramDrive(BlobImage& image, bool& driveTouched) {
    ZRDevice* device = m_Block.GetDevice();
    ZRDrive* drive = TarvikDriveOf(&m_Block);
    ZRMotorTarvik* motor = drive ? drive->GetMotor() : nullptr;
    if (!device || !drive || !motor)
        return Outcome::Failed;
    // The settings below are written to a disabled drive; MeasureOffset is the step that enables
    // it.
    device->Disable();
    if (!m_Block.GetSmartEncoderType()->Refresh(false)) {
        SetStatus("Unable to read encoder type from drive.");
        return Outcome::Failed;
    }
    // Only the low three bits are compared, so 0x0A counts as type 2. Types 1, 2 and 4 skip the
    // link set-up, and any other value runs it before the encoder's identity is read.
    const uint32_t smartType = m_Block.GetSmartEncoderType()->GetInternalValue() & 7;
    if (smartType != 1 && smartType != 2 && smartType != 4 && !SetUpEncoderLink())
        return Outcome::Failed;
    if (!CheckEncoderIdentity(image[kEncoderTypeByte]))
        return Outcome::Failed;
    if (!ConfigureEncoderMemory())
        return Outcome::Failed;
    motor->GetAutoMotorIden()->SetAsString("Enabled");
    SetStatus("Determining commutation offset...");
    // MeasureOffset reads its result from this same attribute, so it is cleared of any earlier
    // value first.
    m_Block.GetCommutationOffset()->SetInternalValue(0);
    ApplyBlobToMotor(image);

    ZRIndexSelection* hostMode = drive->GetHostControlMode();
    // Set before the mode is written, so that an exception from that very write also leads to
    // RestoreDrive.
    driveTouched = true;
    hostMode->SetValue(1);
    // Written before MeasureOffset enables the drive, so that it does not start with an older
    // velocity command.
    drive->GetVelocityCommand()->SetValue(0);
    uint16_t offset = 0;
    const Outcome measured = MeasureOffset(image, offset);
    // The user can cancel only before EnableDrive is called, so the drive is still disabled and
    // just the host mode has to go back.
    if (measured == Outcome::Cancelled) {
        hostMode->SetValue(0);
        return measured;
    }
    // Success and failure both pass here, before anything is written to the encoder. The flag is
    // cleared afterwards, so an exception inside RestoreDrive still makes the handler try again.
    RestoreDrive();
    driveTouched = false;
    if (measured == Outcome::Failed)
        return measured;

    TarvikEncoderProgrammingPutWord(image, kOffsetByte, offset);
    // Has to follow the last change to the image and precede the write.
    SetBlobChecksums(image);
    SetStatus("Writing encoder data...");
    if (!WriteBlobToEncoder(image))
        return Outcome::Failed;
    ZRBoolAttribute* autoIden = motor->GetAutoMotorIden();
    autoIden->SetAsString("Disabled");
    autoIden->SetAsString("Enabled");
    return Outcome::Done;
}

bool EncoderProgrammer::SetUpEncoderLink() {
    // Port, interface and address are set before the reset, and the wait after it comes before
    // CheckEncoderIdentity first asks the encoder for anything.
    if (!m_Block.GetEncoderSerialPort()->SetInternalValue(kEncoderSerialPort)) {
        SetStatus("Unable to configure drive's encoder serial port.");
        return false;
    }
    if (!m_Block.GetEncoderInterfaceType()->SetInternalValue(kEncoderInterface)) {
        SetStatus("Unable to set drive's encoder interface type.");
        return false;
    }
    if (!m_Block.GetEncoderAddress()->SetInternalValue(0)) {
        SetStatus("Unable to set drive's encoder address.");
        return false;
    }
    if (!m_Block.GetResetEncoder()->Execute(true)) {
        SetStatus("Unable to reset encoder.");
        return false;
    }
    m_Sleep(kEncoderResetWait);
    return true;
}

bool EncoderProgrammer::CheckEncoderIdentity(int fileType) {
    ZRUlongAttribute* identity = m_Block.GetEncoderIdentity();
    // An encoder that cannot tell its identity is taken at the file's word.
    if (!identity->Refresh(false))
        return true;
    // The code sits in the top byte: 0x27000000 >> 24 is 0x27, which goes with file type 2.
    if (FileTypeOfIdentity(identity->GetInternalValue() >> 24) != fileType) {
        SetStatus("File does not specify the actual encoder.");
        return false;
    }
    return true;
}

EncoderProgrammer::Outcome EncoderProgrammer::MeasureOffset(const BlobImage& image, uint16_t& offset) {
    ZRDrive* drive = TarvikDriveOf(&m_Block);
    // EnableDrive is called on a ZRNoxelDevice, so another kind of device gives null and fails
    // here. The drive itself was already checked by ProgramDrive.
    auto* device = dynamic_cast<ZRNoxelDevice*>(m_Block.GetDevice());
    ZRTuning* tuning = drive->GetTuning();
    if (!device || !tuning) {
        SetStatus("The drive stopped answering during encoder programming.");
        return Outcome::Failed;
    }
    ZRBoolAttribute* enableActive = drive->GetEnableActive();
    // The state is read again on each round, so pressing OK without enabling the drive just brings
    // the question back.
    for (;;) {
        if (!enableActive->Refresh(false)) {
            SetStatus("The drive stopped answering during encoder programming.");
            return Outcome::Failed;
        }
        if (enableActive->GetValue())
            break;
        if (MessageBox("The drive must be hardware enabled to continue with encoder programming.\nEnable the "
                       "drive and click OK to continue.",
                       {}, platform::core::MB_OKCANCEL) != platform::core::IDOK)
            return Outcome::Cancelled;
    }
    device->EnableDrive();
    // Gives the drive time to enter the start-up mode; a mode read too early would look like a
    // finished measurement.
    m_Sleep(kEnableWait);

    // The drive leaves the start-up mode when it has measured; a drive that stops answering or never
    // leaves it must not hold the program here.
    ZRIndexSelection* mode = tuning->GetOperatingMode();
    const uint32_t start = platform::core::TickCount();
    for (;;) {
        if (!mode->Refresh(false)) {
            SetStatus("The drive stopped answering during encoder programming.");
            return Outcome::Failed;
        }
        if (mode->GetAsString() != kStartupMode)
            break;
        // Tested after the mode, so a drive that has just finished passes even when the time is
        // up, and a limit of 0 still allows one read.
        if (platform::core::TickCount() - start >= m_StartupLimit) {
            SetStatus("Commutation startup did not finish.");
            return Outcome::Failed;
        }
        m_Sleep(kStartupPause);
    }
    ZRUlongAttribute* measured = m_Block.GetCommutationOffset();
    if (!measured->Refresh(false)) {
        SetStatus("The drive stopped answering during encoder programming.");
        return Outcome::Failed;
    }
    offset = CommutationOffset(image[kEncoderTypeByte], image[kPolesByte], measured->GetInternalValue());
    return Outcome::Done;
}

void EncoderProgrammer::RestoreDrive() {
    // The drive is disabled before its host mode changes. The two null checks are separate, so a
    // missing device does not keep the mode from being put back.
    if (ZRDevice* device = m_Block.GetDevice())
        device->Disable();
    if (ZRDrive* drive = TarvikDriveOf(&m_Block))
        drive->GetHostControlMode()->SetValue(0);
}

uint16_t EncoderProgrammer::CommutationOffset(int encoderType, int poles, uint32_t measured) {
    // Guards the divisions by 2 * p below.
    if (poles <= 0)
        return 0;
    const auto p = static_cast<uint32_t>(poles);
    // With 8 poles and a measured 1000: 32768 / 16 = 2048, the sum is 3048, and 3048 >> 5 = 95.
    // The fraction is dropped and the mask keeps the result within 0 to 1023.
    if (encoderType == 1 || encoderType == 2)
        return static_cast<uint16_t>(((32768 / (2 * p) + measured) >> 5) & 0x3FF);
    // This branch rounds instead of cutting off. With 8 poles and a measured 1010, t is 256 + 1010
    // = 1266, which is 39 * 32 + 18; a remainder of 16 or more rounds up, giving 40. A measured
    // 1000 leaves 8 and stays at 39.
    const uint32_t t = 4096 / (2 * p) + (measured & 0x1FFF);
    uint32_t o = (t >> 5) & 0x7F;
    // The second mask wraps a rounded 127 to 0 instead of letting it become 128.
    if ((t & 31) >= 16)
        o = (o + 1) & 0x7F;
    return static_cast<uint16_t>(o);
}

bool EncoderProgrammer::ReadBlobFile(BlobImage& image) {
    std::ifstream file = platform::core::OpenInputFile(m_Block.GetBlobFile()->GetValue(), std::ios::binary);
    if (!file) {
        SetStatus("Could not open blob file.");
        return false;
    }
    std::array<char, kMaxFileBytes> bytes{};
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file under 500 bytes puts the stream into a failed state, which is normal here, so the
    // byte count decides: 300 bytes pass, 255 do not.
    if (static_cast<size_t>(file.gcount()) < image.size()) {
        SetStatus("Invalid blob file.");
        return false;
    }
    std::copy_n(bytes.begin(), image.size(), image.begin());
    return true;
}

bool EncoderProgrammer::ValidateBlob(const BlobImage& image) {
    const int revision = image[kRevisionByte];
    if (revision < 2 || revision > 5) {
        const std::string intro =
            "Warning: This process uses information from the blob file you specified\n"
            "to set up the drive to calculate commutation offset. This process was developed\n"
            "and used beginning with revision 2 of the blob definition. The blob file you have selected is\n";
        const std::string question = platform::core::Format(
            "%srevision %d. This may have unexpected results.\nDo you want to continue?", intro.c_str(), revision);
        if (MessageBox(question, {}, platform::core::MB_YESNO) != platform::core::IDYES) {
            SetStatus("Cancelled");
            return false;
        }
    }
    // Both low flag bits must be clear; ApplyBlobToMotor uses bits 0x04 and 0x20 of the same byte.
    if (image[kFlagsByte] & 0x03) {
        SetStatus("Unsupported blob motor type");
        return false;
    }
    // For k = 2 the sum runs over words 32 to 46 and is compared with word 47, at byte 94.
    for (int k = 0; k < kTarvikEncoderProgrammingBlocks; ++k)
        if (SumWords(image, 16 * k, 16 * k + 15) != TarvikEncoderProgrammingWord(image, 2 * (16 * k + 15))) {
            SetStatus("Corrupted or Invalid Blob File");
            return false;
        }
    if (SumWords(image, 0, kCheckedWords) != TarvikEncoderProgrammingWord(image, 2 * kCheckedWords)) {
        SetStatus("Corrupted or Invalid Blob File");
        return false;
    }
    // The motor data divide by these; a file without them would put infinite values into the drive.
    if (image[kPolesByte] == 0) {
        SetStatus("Invalid blob file: the motor has no poles.");
        return false;
    }
    if (TarvikEncoderProgrammingWord(image, kContinuousCurrentByte) == 0) {
        SetStatus("Invalid blob file: the continuous current is zero.");
        return false;
    }
    if (Long(image, kInertiaDivisorByte) == 0) {
        SetStatus("Invalid blob file: the inertia divisor is zero.");
        return false;
    }
    return true;
}

void EncoderProgrammer::SetBlobChecksums(BlobImage& image) {
    // The block checksums come first because the total below counts them too.
    for (int k = 0; k < kTarvikEncoderProgrammingBlocks; ++k)
        TarvikEncoderProgrammingPutWord(image, 2 * (16 * k + 15), SumWords(image, 16 * k, 16 * k + 15));
    TarvikEncoderProgrammingPutWord(image, 2 * kCheckedWords, SumWords(image, 0, kCheckedWords));
}

void EncoderProgrammer::StampSerialNumber(BlobImage& image) const {
    std::string serial = m_Block.GetSerialNumber()->GetValue();
    // Leading blanks are dropped and the rest is cut or padded to exactly ten characters: "
    // AB123" becomes "AB123" and five spaces. A blank serial number becomes ten spaces.
    const size_t first = serial.find_first_not_of(" \t\r\n\v\f");
    serial.erase(0, first == std::string::npos ? serial.size() : first);
    serial.resize(kSerialLength, ' ');
    std::copy(serial.begin(), serial.end(), image.begin() + kSerialByte);
}

// Month and day take a byte each and the year a word: 2024 is 0x07E8, so byte 37 gets 0x07 and
// byte 38 gets 0xE8.
void EncoderProgrammer::StampDate(BlobImage& image, int year, int month, int day) {
    image[kDateByte] = static_cast<uint8_t>(month);
    image[kDateByte + 1] = static_cast<uint8_t>(day);
    TarvikEncoderProgrammingPutWord(image, kDateByte + 2, static_cast<uint16_t>(year));
}

void EncoderProgrammer::StampDate(BlobImage& image) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    StampDate(image, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool EncoderProgrammer::ConfigureEncoderMemory() {
    // The memory is set up when areas 0 to 3 are in use (bit 7) as data areas (low bits 1) and
    // area 4 is not.
    int last = 0;
    bool configure = false;
    ZRStorage* storage = m_Block.GetDevice() ? m_Block.GetDevice()->GetStorage() : nullptr;
    for (int i = 0; i < ZREncodersTarvik::kMemoryAreaStates; ++i) {
        ZRUlongAttribute* state = m_Block.GetMemoryAreaState(i);
        uint32_t raw = 0;
        try {
            // This read only tests whether the area answers; its value is not used further, and
            // the state bits come from the attribute's own refresh.
            if (!storage || !storage->ReadUlong(0, 0, state->GetAttribute(), raw, 1))
                break;
        } catch (const ZRError&) {
            break;
        }
        state->Refresh(false);
        const uint32_t value = state->GetInternalValue();
        if (!(value & 0x80))
            break;
        last = i;
        if ((value & 7) != 1) {
            configure = true;
            break;
        }
    }
    // The last area in use must be exactly 3: an unused area 3 leaves 2 and a used area 4 gives 4,
    // and both lead to a new set-up.
    if (!configure && last == 3)
        return true;
    if (!m_Block.GetConfigureEncoderMemory()->Execute(true)) {
        SetStatus("Unable to configure encoder memory");
        return false;
    }
    for (int i = 0; i < ZREncodersTarvik::kMemoryAreaSetups; ++i)
        m_Block.GetMemoryAreaSetup(i)->SetInternalValue(kMemorySetup);
    return true;
}

bool EncoderProgrammer::ApplyBlobToMotor(const BlobImage& image) {
    ZRDrive* drive = TarvikDriveOf(&m_Block);
    ZRMotorTarvik* motor = drive ? drive->GetMotor() : nullptr;
    if (!motor)
        return true;
    // Not zero, as ValidateBlob refuses such a file; inductance and resistance below divide by it.
    const double current = TarvikEncoderProgrammingWord(image, kContinuousCurrentByte) * kCurrentUnit;
    const double voltage = TarvikEncoderProgrammingWord(image, kVoltageCodeByte) == 650 ? 460 : 230;
    const uint8_t flags = image[kFlagsByte];

    motor->GetCommutation()->SetAsString("Sinusoidal");
    // The field may fill all 16 bytes without a terminator, so its length is given. The text is
    // then cut at the first NUL, and min turns "not found" into the full length.
    std::string model(reinterpret_cast<const char*>(&image[kModelByte]),
                      kTarvikEncoderProgrammingModelLength);
    model.resize(std::min(model.find('\0'), model.size()));
    motor->GetMotorModel()->SetValue(TrimRight(model));
    motor->GetCthWA()->SetValue(TarvikEncoderProgrammingWord(image, kCthWaByte));
    motor->GetCthWE()->SetValue(TarvikEncoderProgrammingWord(image, kCthWeByte));
    motor->GetEncoder()->SetAsString("Sine/Cosine");
    for (int i = 0; i < ZRMotorTarvik::kFluxPoints; ++i)
        motor->GetFluxSaturation(i)->SetValue(image[kFluxByte + i] * (1.0 / 255));
    motor->GetContinuousCurrent()->SetValue(current);
    motor->GetPolesRevolution()->SetValue(image[kPolesByte]);
    motor->GetRatedVoltage()->SetValue(voltage);
    // The pole count the drive took; the file's when the drive kept none.
    double poles = motor->GetPolesRevolution()->GetValue();
    if (poles <= 0)
        poles = image[kPolesByte];
    // With word 1000, 8 poles, a current of 14.14 and 230 volts this gives about 10.98.
    motor->GetInductance()->SetValue(TarvikEncoderProgrammingWord(image, kInductanceByte) * kInductanceUnit /
                                     poles * (1 / current) * voltage);
    // With inertia word 50 and divisor 1000000 this is 0.5 / 1.0 = 0.5.
    motor->GetInertia()->SetValue(TarvikEncoderProgrammingWord(image, kInertiaByte) * 0.01 /
                                  (Long(image, kInertiaDivisorByte) * 0.000001));
    motor->GetIntermittentCurrent()->SetValue(TarvikEncoderProgrammingWord(image, kIntermittentCurrentByte) *
                                              kCurrentUnit);
    motor->GetIntegralLimits()->SetValue((flags & 0x20) != 0);
    motor->GetLinesRevolution()->SetInternalValue(TarvikEncoderProgrammingWord(image, kLinesByte));
    motor->GetMaximumSpeed()->SetInternalValue(TarvikEncoderProgrammingWord(image, kMaximumSpeedByte));
    motor->GetSoftwareProtection()->SetValue(true);
    motor->GetResistance()->SetValue(TarvikEncoderProgrammingWord(image, kResistanceByte) * (1 / current) *
                                     voltage * kResistanceUnit);
    motor->GetRthWA()->SetValue(TarvikEncoderProgrammingWord(image, kRthWaByte) * 0.001);
    motor->GetRthWE()->SetValue(TarvikEncoderProgrammingWord(image, kRthWeByte) * 0.001);
    motor->GetIntegralThermostat()->SetValue((flags & 0x04) != 0);
    motor->GetTorqueConstant()->SetValue(TarvikEncoderProgrammingWord(image, kTorqueConstantByte) *
                                         kTorqueUnit);
    motor->GetMotorType()->SetAsString("Rotary");
    motor->GetSinusoidalStartup()->SetAsString("Self-Sensing");
    motor->GetSelfSensingCurrent()->SetValue(m_Block.GetSelfSensingCurrent()->GetValue());
    motor->GetAutoMotorIden()->SetAsString("Disabled");
    return true;
}

bool EncoderProgrammer::WriteBlobToEncoder(const BlobImage& image) {
    for (int b = 0; b < kTarvikEncoderProgrammingBlocks; ++b)
        for (int a = 0; a < kBlockBytes; ++a) {
            // The command is eight hex characters: address in the block (four), block, value. Byte
            // 41 is address 9 of block 1, so a value of 0x2A is sent as "0009012A".
            const std::string text =
                platform::core::Format("%02X%02X%02X%02X", a >> 8, a & 0xFF, b, image[b * kBlockBytes + a]);
            if (!m_Block.GetWriteEncoderMemory()->Execute(std::vector<uint8_t>(text.begin(), text.end()), true)) {
                // Stops at the first failure; the bytes sent before it stay in the encoder.
                SetStatus("Failed to write blob data to encoder memory.");
                return false;
            }
        }
    return true;
}

} // namespace tarvik
