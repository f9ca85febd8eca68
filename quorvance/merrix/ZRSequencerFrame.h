#pragma once

#include "kitbase/model/ZRObject.h"

#include <memory>

class ZRCommand;
class ZRFloatAttribute;

// One of a Merrix drive's four sequencer frames: the load of the frame and its peak. The frame
// keeps no name in the drive; its drive names its values by the frame's position.
class ZRSequencerFrame : public ZRObject {
public:
    // Drives before this firmware have no frames.
    static constexpr uint32_t kFirstFirmware = 0x10102;

    ZRSequencerFrame();
    ~ZRSequencerFrame() override;

    void Init() override;

    ZRFloatAttribute& GetLoad() const { return *m_pLoad; }
    ZRFloatAttribute& GetPeakLoad() const { return *m_pPeakLoad; }
    ZRCommand& GetCommand() const { return *m_pCommand; }

private:
    std::unique_ptr<ZRFloatAttribute> m_pLoad;
    std::unique_ptr<ZRFloatAttribute> m_pPeakLoad;
    std::unique_ptr<ZRCommand> m_pCommand;
};
