#pragma once

#include "quorvance/stx/StxEncoderNodeMgr.h"

#include <memory>

class FenwaEncoder;

// The "Encoders" node of a Fenwa drive; "Program Encoder..." is in its pop-up too.
class FenwaEncoderNodeMgr : public StxEncoderNodeMgr {
public:
    FenwaEncoderNodeMgr(FenwaEncoder* encoder, ZRTreeItem* item, ZRWorkspaceView* view);
};
