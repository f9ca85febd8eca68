#pragma once

#include "quorvance/merrix/MerrixSheetNodeMgr.h"

class ZREncodersMerrix;

// The "Encoders" node: on one page the settings of the motor and master encoders and the encoder
// output, the motor's encoder interpolation and the gear ratchet's input modes; on the status page
// the encoders' counts and fault states, the encoder signal lines the drive reports and the
// ratchet's values.
class ZREncoderNodeMgrMerrix : public MerrixSheetNodeMgr {
public:
    ZREncoderNodeMgrMerrix(ZREncodersMerrix* encoders, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;

    ZREncodersMerrix* GetEncoders() const { return m_pEncoders; }

private:
    ZREncodersMerrix* m_pEncoders;
};
