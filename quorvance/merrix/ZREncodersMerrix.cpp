/*
 * Groups two encoders of one class and an encoder output under one parent, and routes attaching
 * and copying to them. The constructor makes all three, and Init initializes them, names the
 * encoders and passes ownership to the children list. The typed raw pointers stay usable
 * throughout, because moving the owner doesn't move the object. Since both encoders share a type,
 * they are told apart by instance number on the drive and by order elsewhere.
 */
#include "quorvance/merrix/ZREncodersMerrix.h"

#include "kitbase/model/ZRStoredBlocks.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZREncoderMerrix.h"
#include "quorvance/merrix/ZREncoderOutputMerrix.h"

using namespace merrix;

namespace {

constexpr uint32_t kEncodersMerrixRevision = 1;
constexpr int32_t kMotorInstance = 1;
constexpr int32_t kMasterInstance = 2;
constexpr int32_t kOutputInstance = 1;

// Gives ownership to the slot as a plain ZRObject and returns the typed pointer, so callers need
// no cast later.
template <class T> T* EncodersMerrixMake(std::unique_ptr<ZRObject>& slot) {
    auto made = std::make_unique<T>();
    T* raw = made.get();
    slot = std::move(made);
    return raw;
}

} // namespace

ZREncodersMerrix::ZREncodersMerrix()
    : MerrixBlock(kEncodersType, kEncodersMerrixRevision, "Encoders", {}),
      m_pMotorEncoder(EncodersMerrixMake<ZREncoderMerrix>(m_Made[0])),
      m_pMasterEncoder(EncodersMerrixMake<ZREncoderMerrix>(m_Made[1])),
      m_pEncoderOutput(EncodersMerrixMake<ZREncoderOutputMerrix>(m_Made[2])) {}

ZREncodersMerrix::~ZREncodersMerrix() = default;

void ZREncodersMerrix::NameEncoders() {
    // Both encoders come from the same class, so the names are set from here, where their roles
    // are known.
    m_pMotorEncoder->GetName().SetValue("Motor Encoder");
    m_pMasterEncoder->GetName().SetValue("Master Encoder");
}

void ZREncodersMerrix::Init() {
    MerrixBlock::Init();
    m_pMotorEncoder->Init();
    m_pMasterEncoder->Init();
    m_pEncoderOutput->Init();
    NameEncoders();
    for (auto& made : m_Made)
        if (made)
            AddChild(std::move(made), false);
}

ZRObject* ZREncodersMerrix::GetChild(int32_t cls) {
    if (cls == kEncoderOutputType)
        return m_pEncoderOutput;
    if (cls != kEncoderType)
        return nullptr;
    // The count is a member and is not reset here: the first request gets the motor encoder, the
    // second the master encoder, later ones null.
    switch (m_EncodersHandedOut) {
    case 0:
        ++m_EncodersHandedOut;
        return m_pMotorEncoder;
    case 1:
        ++m_EncodersHandedOut;
        return m_pMasterEncoder;
    default:
        return nullptr;
    }
}

void ZREncodersMerrix::AttachOnLineChildren() {
    m_pMotorEncoder->Attach(GetDevice(), kMotorInstance);
    m_pMasterEncoder->Attach(GetDevice(), kMasterInstance);
    m_pEncoderOutput->Attach(GetDevice(), kOutputInstance);
}

void ZREncodersMerrix::AttachDBChildren() {
    // Local, unlike m_EncodersHandedOut, so each attach starts again with the motor encoder. A
    // third stored encoder gets null.
    int encoders = 0;
    AttachStoredBlocks(*this, [this, &encoders](int32_t cls) -> ZRObject* {
        if (cls == kEncoderOutputType)
            return m_pEncoderOutput;
        if (cls != kEncoderType)
            return nullptr;
        ZREncoderMerrix* next[] = {m_pMotorEncoder, m_pMasterEncoder};
        return encoders < 2 ? next[encoders++] : nullptr;
    });
}

void ZREncodersMerrix::Copy(ZRObject* source, bool) {
    auto* from = dynamic_cast<ZREncodersMerrix*>(source);
    if (!from || from == this)
        return;
    // Passes false because the children are copied below, each from its counterpart in the source.
    ZRObject::Copy(source, false);
    m_pMotorEncoder->Copy(from->GetMotorEncoder(), true);
    m_pMasterEncoder->Copy(from->GetMasterEncoder(), true);
    m_pEncoderOutput->Copy(from->GetEncoderOutput(), true);
}
