#pragma once

#include "quorvance/stx/StxEncoderNodeMgr.h"

#include <memory>

class ZelnaEncoder;

// The "Encoders" node of a Zelna drive; "Program Encoder..." is reached through its command row
// only.
class ZelnaEncoderNodeMgr : public StxEncoderNodeMgr {
public:
    ZelnaEncoderNodeMgr(ZelnaEncoder* encoder, ZRTreeItem* item, ZRWorkspaceView* view);
};
