#pragma once

#include "quorvance/stx/StxEncoderNodeMgr.h"

#include <memory>

class ZelnaEncoder;

// The "Encoders" node of a Zelna drive; "Program Encoder..." is reached through its command row
// only.
class ZelnaEncoderNodeMgr : public StxEncoderNodeMgr {
public:
    ZelnaEncoderNodeMgr(ZelnaEncoder* encoder, ZRTreeItem* item, ZRWorkspaceView* view);
    // The family's maker for the block's type id; null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);
};
