/*
 * Gathers one encoder sheet from several places: the encoder blocks, the motor block, the ratchet
 * under the motion gear, and single bits of the drive's signals word. Initialize finds these
 * sources first, leaving a missing one null, and then fills the properties and the statuses group
 * by group. Block values are looked up by attribute id, signal lines by word and bit position.
 */
#include "quorvance/merrix/ZREncoderNodeMgrMerrix.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZREncoderMerrix.h"
#include "quorvance/merrix/ZREncoderOutputMerrix.h"
#include "quorvance/merrix/ZREncodersMerrix.h"
#include "quorvance/merrix/ZRGearMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRMotorMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRRatchet.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"

#include <utility>

using namespace merrix;

namespace {

// The drive's signal line: one bit of its encoder signals word. Several lines share a name.
ZRAttribute* SignalLine(ZRObject* folder, int bit) {
    if (!folder)
        return nullptr;
    // A line may sit in any of the three lists, so they are searched in turn and the first match
    // is returned. The word's id and the bit together identify a line, which its name could not.
    for (ZRObject::AttributeList* list :
         {&folder->GetStatus(), &folder->GetProperties(), &folder->GetMiscAttributes()})
        for (ZRAttribute* attribute : *list)
            if (auto* flag = dynamic_cast<ZRBoolAttribute*>(attribute);
                flag && flag->GetAttribute() == drive::kEncoderSignals && flag->GetBitPosition() == bit)
                return flag;
    return nullptr;
}

// Accepts a block that was not found, so that callers can ask for values without testing each
// block first.
ZRAttribute* EncoderNodeMgrMerrixValue(MerrixBlock* block, int32_t id) {
    return block ? block->GetAttribute(id) : nullptr;
}

// Bits of the drive's encoder signals word: the motor encoder's I, A, B, S1, S2, S3, the master
// encoder's I, A, B.
constexpr int kMotorLines[] = {22, 24, 23, 21, 20, 19};
// Listed in display order, not by number: I, A and B are bits 16, 18 and 17, each six below the
// motor encoder's 22, 24 and 23.
constexpr int kMasterLines[] = {16, 18, 17};

} // namespace

ZREncoderNodeMgrMerrix::ZREncoderNodeMgrMerrix(ZREncodersMerrix* encoders, ZRTreeItem* item,
                                               ZRWorkspaceView* view)
    : MerrixSheetNodeMgr(encoders, item, view), m_pEncoders(encoders) {}

void ZREncoderNodeMgrMerrix::Initialize() {
    SetUp({kEncoderSubMenu, "Encoder", "%s - Encoders", ZRImages::IDI_ENCODERS, kHelpTopicEncoders,
           kHelpTopicEncodersProps});
    if (!m_pEncoders)
        return;
    // If the drive is not a ZRPyrra this is null, and so are the motor, the gear and the ratchet
    // below. The encoder groups are still added, because their blocks come from m_pEncoders.
    auto* folder = dynamic_cast<ZRPyrra*>(GetDrive());
    ZRMotorMerrix* motorBlock = folder ? folder->GetMotor() : nullptr;
    // Each step down to the ratchet is tested before the next one is taken, so a drive without
    // motion or without a gear ends in null.
    ZRGearMerrix* gear = folder && folder->GetMotion() ? folder->GetMotion()->GetGear() : nullptr;
    ZRRatchet* ratchetBlock = gear ? gear->GetRatchet() : nullptr;
    ZREncoderMerrix* motorEncoder = m_pEncoders->GetMotorEncoder();
    ZREncoderMerrix* masterEncoder = m_pEncoders->GetMasterEncoder();
    ZREncoderOutputMerrix* output = m_pEncoders->GetEncoderOutput();

    m_Properties.SetName("Encoders");
    if (ZRAttribute* interpolation = EncoderNodeMgrMerrixValue(motorBlock, motor::kMotorEncoderInterpolation))
        m_Properties.AddProperty(interpolation);
    // Both encoders are of the same class, so one loop builds both groups from the same ids. A
    // missing encoder puts null values in the list passed on.
    for (auto [name, which] :
         {std::pair{"Motor Encoder", motorEncoder}, std::pair{"Master Encoder", masterEncoder}})
        nodekit::AddSubGroup(m_Properties, name,
                             {EncoderNodeMgrMerrixValue(which, encoder::kPolarity),
                              EncoderNodeMgrMerrixValue(which, encoder::kFilter),
                              EncoderNodeMgrMerrixValue(which, encoder::kFaultMode)});
    nodekit::AddSubGroup(m_Properties, "Output Encoder",
                         {EncoderNodeMgrMerrixValue(output, encout::kMode),
                          EncoderNodeMgrMerrixValue(output, encout::kLimit),
                          EncoderNodeMgrMerrixValue(output, encout::kDivider)});
    // Without a ratchet the whole group is left out, since GetInputMode is called on the block
    // itself. The settings are four mode bits for the negative direction, then the same four for
    // the positive.
    if (ratchetBlock) {
        using D = ZRRatchet::Direction;
        nodekit::AddSubGroup(m_Properties, "Ratchet Settings",
                             {ratchetBlock->GetInputMode(D::Negative, ratchet::kIgnoreBit),
                              ratchetBlock->GetInputMode(D::Negative, ratchet::kNegateBit),
                              ratchetBlock->GetInputMode(D::Negative, ratchet::kBufferBit),
                              ratchetBlock->GetInputMode(D::Negative, ratchet::kUnbufferBit),
                              ratchetBlock->GetInputMode(D::Positive, ratchet::kIgnoreBit),
                              ratchetBlock->GetInputMode(D::Positive, ratchet::kNegateBit),
                              ratchetBlock->GetInputMode(D::Positive, ratchet::kBufferBit),
                              ratchetBlock->GetInputMode(D::Positive, ratchet::kUnbufferBit)});
    }

    m_Statuses.SetName("Encoders");
    // The group is kept by reference so that the signal lines can be added after the encoder's own
    // values.
    ZRPropertyGroup& motorStates =
        nodekit::AddSubGroup(m_Statuses, "Motor Encoder",
                             {EncoderNodeMgrMerrixValue(motorEncoder, encoder::kOutput),
                              EncoderNodeMgrMerrixValue(motorEncoder, encoder::kFaultState)});
    // A bit for which the drive has no attribute is skipped, so the group may show fewer than six
    // lines.
    for (int bit : kMotorLines)
        if (ZRAttribute* line = SignalLine(folder, bit))
            motorStates.AddProperty(line);
    ZRPropertyGroup& masterStates =
        nodekit::AddSubGroup(m_Statuses, "Master Encoder",
                             {EncoderNodeMgrMerrixValue(masterEncoder, encoder::kOutput),
                              EncoderNodeMgrMerrixValue(masterEncoder, encoder::kFaultState)});
    for (int bit : kMasterLines)
        if (ZRAttribute* line = SignalLine(folder, bit))
            masterStates.AddProperty(line);
    // These four values are looked up by attribute id like those of the encoders, unlike the
    // ratchet's settings, which are picked by direction and bit.
    if (ratchetBlock)
        nodekit::AddSubGroup(m_Statuses, "Ratchet Settings",
                             {EncoderNodeMgrMerrixValue(ratchetBlock, ratchet::kRatchetBuffer),
                              EncoderNodeMgrMerrixValue(ratchetBlock, ratchet::kRatchetOutput),
                              EncoderNodeMgrMerrixValue(ratchetBlock, ratchet::kCurrentPosition),
                              EncoderNodeMgrMerrixValue(ratchetBlock, ratchet::kCurrentVelocity)});
}
