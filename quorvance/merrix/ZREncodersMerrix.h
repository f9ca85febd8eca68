#pragma once

#include "quorvance/merrix/MerrixBlock.h"

#include <memory>

class ZREncoderMerrix;
class ZREncoderOutputMerrix;

// The drive's motor and master encoders and its encoder output, under one folder.
class ZREncodersMerrix : public MerrixBlock {
public:
    ZREncodersMerrix();
    ~ZREncodersMerrix() override;

    void AttachDBChildren() override;
    void AttachOnLineChildren() override;
    void Copy(ZRObject* source, bool withChildren) override;
    // For an encoder the motor encoder, then the master encoder, then none; the encoder output for
    // its type. Never makes a child.
    ZRObject* GetChild(int32_t cls) override;
    void Init() override;

    ZREncoderMerrix* GetMotorEncoder() const { return m_pMotorEncoder; }
    ZREncoderMerrix* GetMasterEncoder() const { return m_pMasterEncoder; }
    ZREncoderOutputMerrix* GetEncoderOutput() const { return m_pEncoderOutput; }

private:
    void NameEncoders();

    // Made first: the constructor fills it. The children list owns them once Init added them.
    std::unique_ptr<ZRObject> m_Made[3];
    ZREncoderMerrix* m_pMotorEncoder;
    ZREncoderMerrix* m_pMasterEncoder;
    ZREncoderOutputMerrix* m_pEncoderOutput;
    int m_EncodersHandedOut = 0;
};
