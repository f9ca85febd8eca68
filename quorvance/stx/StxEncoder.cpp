/*
 * Models a drive's encoder settings and writes a .tef image into the encoder's memory. What
 * differs between drives, such as ids, limits, composite positions and factories, comes in through
 * the Shape. The constructor makes the attributes and commands, and Init has to name and link them
 * before programming can run. ProgramEncoder passes one image through reading, checksum test,
 * serial number and writing; a step that fails leaves its reason in the status text and ends the
 * run.
 */
#include "quorvance/stx/StxEncoder.h"

#include "kitbase/model/ZRAttributeField.h"
#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRHidingUpdateMgr.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRValidation.h"
#include "platform/core/FileStream.h"
#include "platform/core/Text.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxMotor.h"
#include "quorvance/stx/StxStorage.h"
#include "quorvance/stx/StxSvcLinks.h"

#include <algorithm>
#include <fstream>
#include <numeric>

using block::Bind;

constexpr int32_t kNone = -1;

namespace {

// A one-character switch of a drive composite ("1" true), refreshed through the composite. Without
// the composite the switch lives in memory only.
void BindSwitch(ZRBoolAttribute& a, ZRObject* owner, ZRCompositeAttribute* composite, int position,
                const char* name, const char* falseText, const char* trueText, bool value) {
    // Bound without an id, because the value is one character inside the composite and not a
    // parameter of its own.
    Bind(a, owner, kNone, name);
    if (composite)
        a.SetField(
            std::make_unique<ZRAttributeField>(&a, composite, static_cast<unsigned char>(position), 1));
    a.SetStrings(falseText, trueText);
    a.SetValue(value);
    if (composite)
        a.AddRefreshAttribute(composite);
}

void BindCounts(ZRUlongAttribute& a, ZRObject* owner, int32_t id, const char* name,
                const StxEncoder::Shape& shape) {
    Bind(a, owner, id, name);
    // The lower limit of 1 keeps zero out of both sides of the ratio.
    block::StoredRange(a, 1, static_cast<double>(shape.maxCounts));
    a.SetValue(static_cast<double>(shape.initialCounts));
}

} // namespace

StxEncoder::StxEncoder(const Shape& shape) : m_Shape(shape) {
    SetClass(shape.type);
    SetVersion(shape.version);
    ZRDevice*& d = GetDevice();
    m_pOutputRatio = std::make_unique<ZRStringAttribute>(d, 0, NoPadding, ' ');
    m_pOutputCounts = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pMotorCounts = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pForwardDirection = std::make_unique<ZRBoolAttribute>(d, 1, -1);
    m_pBackupBattery = std::make_unique<ZRBoolAttribute>(d, 1, -1);
    m_pFeedbackLoss = std::make_unique<ZRBoolAttribute>(d, 1, -1);
    // The status keeps its trailing blanks: the programming window sizes its cell by them.
    m_pStatus = std::make_unique<ZRStringAttribute>(d, 0, Verbatim, ' ');
    m_pSerialNumber = std::make_unique<ZRStringAttribute>(d, 0, NoPadding, ' ');
    m_pTefFile = std::make_unique<ZRStringAttribute>(d, 0, NoPadding, ' ');
    // The Hall states share one id in Init, so the index i given here is what tells them apart:
    // each takes its own bit of the value.
    for (int i = 0; i < kHallCount; ++i)
        m_HallStates[static_cast<size_t>(i)] = std::make_unique<ZRBoolAttribute>(d, 4, i);
    m_pWriteMemory = shape.makeCommand(d);
    m_pAbsoluteReset = shape.makeCommand(d);
}

StxEncoder::~StxEncoder() = default;

void StxEncoder::Init() {
    ZRObject::Init();
    block::Init(*this, m_Shape.type, m_Shape.version, "Encoder");

    Bind(*m_pOutputRatio, this, kNone, "Output Ratio");
    m_pOutputRatio->SetValue("2048:2048");
    m_pOutputRatio->SetUnits("Output Counts:Motor Counts");
    // The ratio is a text without an id, so refreshing it means refreshing the two counts it is
    // built from.
    m_pOutputRatio->AddRefreshAttribute(m_pOutputCounts.get());
    m_pOutputRatio->AddRefreshAttribute(m_pMotorCounts.get());
    BindCounts(*m_pOutputCounts, this, m_Shape.outputCounts, "Output Ratio Output Counts", m_Shape);
    BindCounts(*m_pMotorCounts, this, m_Shape.motorCounts, "Output Ratio Motor Counts", m_Shape);
    m_pOutputRatio->AddValidation(m_Shape.makeRatioValidation(m_pOutputCounts.get(), m_pMotorCounts.get()));

    // Finds the drive composite a switch lives in; a null result is allowed, as BindSwitch then
    // skips the field and the refresh link.
    const auto composite = [this](const Switch& s) { return stx::svc::DriveComposite(this, s.composite); };
    BindSwitch(*m_pForwardDirection, this, composite(m_Shape.forwardDirection),
               m_Shape.forwardDirection.position, "Encoder Output Forward Direction", "A Leads B",
               "B Leads A", false);
    // The sense is inverted: false reads "Installed" and true reads "Not Installed", so the
    // shape's initial value is named for the missing battery.
    BindSwitch(*m_pBackupBattery, this, composite(m_Shape.backupBattery), m_Shape.backupBattery.position,
               "Encoder Backup Battery", "Installed", "Not Installed", m_Shape.batteryNotInstalled);
    // The backup battery switch is tied to the motor block's encoder attribute through the three
    // listed encoder texts. A motorEncoderId of 0 skips the lookup, and without the attribute no
    // manager is made.
    ZRObject* motor = stx::svc::SiblingBlock(this, m_Shape.motorType);
    if (ZRAttribute* encoder =
            m_Shape.motorEncoderId ? block::FindAttribute(motor, m_Shape.motorEncoderId) : nullptr)
        m_pBatteryHiding = std::make_unique<ZRHidingUpdateMgr>(
            encoder, m_pBackupBattery.get(),
            std::vector<std::string>{"Incremental", "Sine/Cosine", "SRS/SRM"});
    BindSwitch(*m_pFeedbackLoss, this, composite(m_Shape.feedbackLoss), m_Shape.feedbackLoss.position,
               "Incremental Feedback Loss", "Monitored", "Ignored", false);

    Bind(*m_pStatus, this, kNone, "Status");
    // The padding brings the first text to 28 characters: 11 for "Not Started" and 17 blanks.
    m_pStatus->SetValue("Not Started" + std::string(17, ' '));
    Bind(*m_pSerialNumber, this, kNone, "Serial Number");
    m_pSerialNumber->SetValue("0");
    Bind(*m_pTefFile, this, kNone, "Tef File");

    for (int i = 0; i < kHallCount; ++i) {
        ZRBoolAttribute& hall = *m_HallStates[static_cast<size_t>(i)];
        Bind(hall, this, m_Shape.hallStates, m_Shape.hallNames[static_cast<size_t>(i)]);
        hall.SetWritable(false);
    }

    m_pWriteMemory->SetObject(this);
    // The data stays empty here because WriteEncoderMemory adds the address and byte to each
    // command it sends.
    m_pWriteMemory->SetCommand("SED", "", StxStorage::Ack);
    m_pAbsoluteReset->SetObject(this);
    m_pAbsoluteReset->SetCommand("ETC", m_Shape.resetData, StxStorage::UntilTok);

    AddProperty(m_pOutputCounts.get());
    AddProperty(m_pMotorCounts.get());
    // Made once the initial values are in: the ratio text keeps its own until either side changes.
    m_pRatioUpdateMgr =
        m_Shape.makeRatioUpdate(m_pOutputCounts.get(), m_pMotorCounts.get(), m_pOutputRatio.get());
}

// Everything that can be refused from the file or the serial number is tested before the device is
// disabled, so a bad input changes only the status text. The checksum is verified before the
// serial number goes in, since the insertion changes the bytes it covers.
void StxEncoder::ProgramEncoder() {
    m_pStatus->SetValue("Preparing to program encoder...");
    TefImage image{};
    if (!ReadTefFile(image) || !VerifyTefChecksum(image) || !InsertSerialNumber(image))
        return;
    if (ZRDevice* device = GetDevice())
        device->Disable();
    // The cast gives null when the block is missing or is not a StxMotor; the identification steps
    // are then skipped and the memory is still written.
    auto* motor = dynamic_cast<StxMotor*>(stx::svc::SiblingBlock(this, m_Shape.motorType));
    ZRBoolAttribute* autoIden = motor ? motor->GetAutoMotorIden() : nullptr;
    if (autoIden)
        autoIden->SetValue(true);
    // Has to follow the serial number and precede the write, otherwise the encoder would receive a
    // checksum that belongs to the file's old bytes.
    UpdateTefChecksum(image);
    m_pStatus->SetValue("Writing encoder data...");
    if (!WriteEncoderMemory(image))
        return;
    // Switching identification off and on makes the drive read the motor from the new data.
    if (autoIden) {
        autoIden->SetValue(false);
        autoIden->SetValue(true);
    }
    m_pStatus->SetValue("Programming Complete");
}

bool StxEncoder::ReadTefFile(TefImage& image) {
    std::ifstream file = platform::core::OpenInputFile(m_pTefFile->GetValue(), std::ios::binary);
    if (!file) {
        m_pStatus->SetValue("Could not open .tef file.");
        return false;
    }
    // A file shorter than the image is refused by the count of bytes read; bytes beyond the image
    // size are ignored.
    file.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (static_cast<size_t>(file.gcount()) < kTefImageSize) {
        m_pStatus->SetValue("Invalid .tef file.");
        return false;
    }
    return true;
}

// Adds the bytes before the checksum byte and keeps the low eight bits, so a sum of 0x1234 gives
// 0x34. The checksum byte itself is left out, which lets the same function verify and update it.
uint8_t StxEncoder::TefChecksum(const TefImage& image) {
    return static_cast<uint8_t>(std::accumulate(image.begin(), image.begin() + kTefChecksumByte, 0u) & 0xFFu);
}

bool StxEncoder::VerifyTefChecksum(const TefImage& image) {
    if (TefChecksum(image) == image[kTefChecksumByte])
        return true;
    m_pStatus->SetValue("Corrupted or Invalid .tef File");
    return false;
}

bool StxEncoder::InsertSerialNumber(TefImage& image) {
    const std::string text = m_pSerialNumber->GetValue();
    // Only leading white space is dropped: "  A12" becomes "A12", while blanks at the end are kept
    // and count towards the length. A text of white space alone becomes empty and leaves the image
    // as the file had it.
    const size_t first = text.find_first_not_of(" \t\r\n\v\f");
    const std::string serial = first == std::string::npos ? std::string() : text.substr(first);
    // A longer number would overwrite the checksum byte: refuse it before the drive is touched.
    if (serial.size() > kTefSerialNumberMax) {
        m_pStatus->SetValue(
            platform::core::Format("Serial Number too long (%zu characters at most).", kTefSerialNumberMax));
        return false;
    }
    std::copy(serial.begin(), serial.end(), image.begin() + kTefSerialNumberByte);
    return true;
}

void StxEncoder::UpdateTefChecksum(TefImage& image) {
    image[kTefChecksumByte] = TefChecksum(image);
}

// Sends one command per byte, in rising address order, and stops at the first that fails; the
// bytes sent before it are not rolled back.
bool StxEncoder::WriteEncoderMemory(const TefImage& image) {
    for (size_t address = 0; address < kTefImageSize; ++address) {
        // Address and byte are each written as four hexadecimal digits, so byte 0xAB at address 1
        // gives "000100AB".
        const std::string suffix =
            platform::core::Format("%04X%04X", static_cast<unsigned>(address), unsigned{image[address]});
        if (!m_pWriteMemory->ExecuteWithArgument(suffix, true)) {
            m_pStatus->SetValue("Failed to write .tef data to encoder memory.");
            return false;
        }
    }
    return true;
}
