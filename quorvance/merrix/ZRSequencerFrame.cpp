/*
 * Sets up one sequencer frame of a drive: two read-only load values and the command that belongs
 * to them. The constructor only creates the parts, which the frame owns; Init ties them to the
 * frame, gives them their ids and registers them, so it has to run before the frame is used.
 */
#include "quorvance/merrix/ZRSequencerFrame.h"

#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixIds.h"

namespace {

constexpr uint32_t kSequencerFrameObjectVersion = 1;
constexpr uint32_t kValuesFirstVersion = 1;

} // namespace

ZRSequencerFrame::ZRSequencerFrame()
    : m_pLoad(std::make_unique<ZRFloatAttribute>(GetDevice())),
      m_pPeakLoad(std::make_unique<ZRFloatAttribute>(GetDevice())),
      m_pCommand(std::make_unique<ZRCommand>(GetDevice())) {
    SetClass(merrix::kSequencerFrameType);
    SetVersion(kSequencerFrameObjectVersion);
    SetFirstVersion(kFirstFirmware);
}

ZRSequencerFrame::~ZRSequencerFrame() = default;

void ZRSequencerFrame::Init() {
    ZRObject::Init();
    // Version and class are set here again after the base Init, so they hold whatever that call
    // leaves behind.
    SetVersion(kSequencerFrameObjectVersion);
    SetClass(merrix::kSequencerFrameType);
    GetName().Define(merrix::attr::kNone);

    const struct {
        ZRFloatAttribute* attribute;
        int32_t id;
        const char* name;
    } values[] = {{m_pLoad.get(), merrix::frame::kLoad, "Load"},
                  {m_pPeakLoad.get(), merrix::frame::kPeakLoad, "Peak Load"}};
    for (const auto& value : values) {
        value.attribute->SetObject(this);
        value.attribute->Define(value.id);
        value.attribute->SetName(value.name);
        value.attribute->SetWritable(false);
        // The values carry their own first version, 1, apart from the frame's 0x10102.
        value.attribute->SetFirstVersion(kValuesFirstVersion);
        AddStatus(value.attribute);
    }

    m_pCommand->SetObject(this);
    m_pCommand->Define(merrix::frame::svc::kFrame);
    m_pCommand->SetEnabled(true);
    AddCommand(m_pCommand.get());
}
