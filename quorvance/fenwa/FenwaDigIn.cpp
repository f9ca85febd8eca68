/*
 * Builds the digital input block, in which the same assignment exists twice: as five packed texts
 * indexed by function, and as a set of function flags per input. The constructor creates the
 * attributes; Init names them, gives them ids and defaults, and registers both forms with the
 * update manager. The defaults have to agree by hand, because each attribute gets its value before
 * the manager knows it. GetEnableInput and GetOverrideInput read the packed texts, not the flags.
 */
#include "quorvance/fenwa/FenwaDigIn.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaInputUpdateMgr.h"
#include "quorvance/stx/StxAssignmentText.h"

#include <iterator>

using namespace fenwa::attr;

namespace {

// The parameters in order, their initial texts and the texts their functions fall back to.
struct Assignment {
    const char* name;
    const char* initial;
    const char* fallback;
};
// The last character of "0881" assigns Input 1 to "Drive Enable", matching the flag Init sets on
// that input; the fallback "0888" assigns no input there.
constexpr Assignment kAssignmentParams[FenwaDigIn::kAssignments] = {
    {"Pr-0.05", "0881", "0888"}, {"Pr-0.06", "0000", "0000"}, {"Pr-0.07", "0000", "0000"},
    {"Pr-0.08", "0000", "0000"}, {"Pr-0.09", "0000", "0000"},
};

// Apart from 0, each code is a single bit, so one input can hold several functions: 0x00028 is
// "Drive Enable" together with "Current Limit - Positive".
struct FenwaDigInFunction {
    uint32_t code;
    const char* text;
};
// The entries of every input, in the order the check list shows them.
constexpr FenwaDigInFunction kFenwaDigInFunctions[] = {
    {0, "Unassigned"},
    {0x02000, "Alternate Gain Select"},
    {0x00040, "Current Limit - Negative"},
    {0x00020, "Current Limit - Positive"},
    {0x00008, "Drive Enable"},
    {0x00080, "Fault Reset"},
    {0x00001, "Integrator Inhibit"},
    {0x00010, "Operation Mode Override"},
    {0x00002, "Overtravel - Negative"},
    {0x00004, "Overtravel - Positive"},
    {0x04000, "Pause Follower"},
    {0x80000, "Position Strobe"},
    {0x00800, "Preset Direction"},
    {0x00400, "Preset Select 1"},
    {0x00200, "Preset Select 2"},
    {0x00100, "Preset Select 3"},
    {0x01000, "Reset Multiturn Data"},
    {0x08000, "Zero Speed Clamp Enable"},
};
// Taken from the table, so that an added function also raises the entry count each input's bit
// field is made with.
constexpr int kFenwaDigInEntries = static_cast<int>(std::size(kFenwaDigInFunctions));
// Has to equal the code of the "Drive Enable" row, since Init sets it on Input 1.
constexpr uint32_t kFenwaDigInDriveEnable = 0x00008;
// In the same status word as the inputs at bits 0 to 6 and the FenwaDigOut states at bits 8 to 10.
constexpr int kFaultBit = 11;
// Positions of the functions the drive object asks about.
constexpr size_t kEnablePosition = 3;   // in "Pr-0.05"
constexpr size_t kOverridePosition = 0; // in "Pr-0.06"

void FenwaDigInBind(ZRAttribute& attribute, ZRObject* owner, int32_t id, const std::string& name) {
    attribute.SetObject(owner);
    attribute.Define(id);
    attribute.SetName(name);
}

} // namespace

FenwaDigIn::FenwaDigIn() : m_pUpdateMgr(std::make_unique<FenwaInputUpdateMgr>()) {
    SetClass(fenwa::kDigInType);
    SetVersion(fenwa::kObjectVersion);
    for (auto& assignment : m_Assignments)
        assignment = std::make_unique<ZRStringAttribute>(GetDevice(), 0, NoPadding, ' ');
    m_pFaultState = std::make_unique<ZRBoolAttribute>(GetDevice(), 2, kFaultBit);
    for (int i = 0; i < kInputs; ++i) {
        m_Inputs[i] = std::make_unique<ZRLongBitField>(GetDevice(), kFenwaDigInEntries, 4);
        m_States[i] = std::make_unique<ZRBoolAttribute>(GetDevice(), 2, i);
    }
}

// Defined here, where the attribute types are complete; the header only forward-declares them, and
// the unique_ptr members need the full types to delete them.
FenwaDigIn::~FenwaDigIn() {
    m_pUpdateMgr.reset();
}

void FenwaDigIn::Init() {
    ZRObject::Init();
    fenwa::InitBlock(*this, fenwa::kDigInType, "Digital Inputs");
    for (int k = 0; k < kAssignments; ++k) {
        ZRStringAttribute& assignment = *m_Assignments[k];
        // The ids count up from kInputAssignment1, so the table must keep the parameters in number
        // order: k = 4 is "Pr-0.09".
        FenwaDigInBind(assignment, this,
             fenwa::Id(fenwa::cls::kParameter, static_cast<uint16_t>(kInputAssignment1 + k)),
             kAssignmentParams[k].name);
        assignment.SetValue(kAssignmentParams[k].initial);
        m_pUpdateMgr->AddString(&assignment, kAssignmentParams[k].fallback);
        AddProperty(&assignment);
    }
    // Unlike the input states, this one is not added to the status list; GetFaultState is the way
    // to it.
    FenwaDigInBind(*m_pFaultState, this, kIoStatus, "Fault State");
    m_pFaultState->SetWritable(false);
    m_pFaultState->SetValue(true);
    for (int i = 0; i < kInputs; ++i) {
        const std::string name = platform::core::Format("Input %d", i + 1);
        ZRLongBitField& input = *m_Inputs[i];
        FenwaDigInBind(input, this, kNone, name);
        for (const FenwaDigInFunction& f : kFenwaDigInFunctions)
            input.Add(static_cast<int32_t>(f.code), f.text);
        // The input itself has the id kNone and its functions are spread over the packed texts, so
        // all five are named as what it refreshes from.
        for (auto& assignment : m_Assignments)
            input.AddRefreshAttribute(assignment.get());
        input.SetValue(i == 0 ? static_cast<int32_t>(kFenwaDigInDriveEnable) : 0);
        m_pUpdateMgr->AddInput(&input);
        ZRBoolAttribute& state = *m_States[i];
        FenwaDigInBind(state, this, kIoStatus, name + " State");
        state.SetWritable(false);
        AddStatus(&state);
    }
}

ZRLongBitField* FenwaDigIn::GetInput(int n) const {
    return n >= 1 && n <= kInputs ? m_Inputs[n - 1].get() : nullptr;
}

ZRBoolAttribute* FenwaDigIn::GetInputState(int n) const {
    return n >= 1 && n <= kInputs ? m_States[n - 1].get() : nullptr;
}

ZRStringAttribute* FenwaDigIn::GetAssignment(int k) const {
    return k >= 0 && k < kAssignments ? m_Assignments[k].get() : nullptr;
}

// Looks at position 3 of the packed text: "0881" gives 1, while "0888" gives 0 because 8 is above
// kInputs.
int FenwaDigIn::GetEnableInput() const {
    const std::string text = stx::NormalisedAssignment(m_Assignments[0]->GetAsString(), {});
    return stx::AssignedNumberAt(text, kEnablePosition, kInputs);
}

// The initial "0000" has '0' at position 0, so the result is 0 until an input is assigned.
int FenwaDigIn::GetOverrideInput() const {
    const std::string text = stx::NormalisedAssignment(m_Assignments[1]->GetAsString(), {});
    return stx::AssignedNumberAt(text, kOverridePosition, kInputs);
}
