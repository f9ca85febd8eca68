/*
 * Walks the drive's children in order and runs the peak load reset command on the first four that
 * are sequencer frames.
 */
#include "quorvance/merrix/ZRResetPeaksMerrix.h"

#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRObject.h"
#include "platform/core/Modal.h"
#include "quorvance/merrix/MerrixIds.h"

namespace {
constexpr size_t kFrames = 4;
} // namespace

bool ZRResetPeaksMerrix::Execute(bool showErrors) {
    if (!m_pDrive)
        return false;
    ZRDevice* device = m_pDrive->GetDevice();
    if (!device || device->IsOffLine()) {
        platform::core::MessageBox(kOffLine);
        return false;
    }
    size_t frames = 0;
    for (ZRObject* child : m_pDrive->GetChildren()) {
        if (child->GetClass() != merrix::kSequencerFrameType || frames == kFrames)
            continue;
        // A frame counts towards the four even if it has no reset command.
        ++frames;
        for (ZRCommand* command : child->GetCommands())
            if (command->GetService() == merrix::svcinfo::kResetPeakLoad) {
                command->Execute(showErrors);
                // One reset per frame is enough, so the rest of its commands are passed over.
                break;
            }
    }
    return true;
}
