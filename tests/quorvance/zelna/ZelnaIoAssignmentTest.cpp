// The Zelna digital inputs and outputs: one function per input or output, kept in step with the
// drive's packed hexadecimal assignment texts by the block's update manager.
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaDigOut.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace unit_ZelnaIoAssignmentTest {

namespace {

using platform::core::IDOK;

class ZelnaIoAssignment : public ::testing::Test {
protected:
    void SetUp() override {
        drive = std::make_unique<ZelnaDrive>();
        drive->Init();
        in = drive->GetDigIn();
        out = drive->GetDigOut();
    }

    // The assignment parameters read in order.
    template <class Block> static std::string Text(const Block& block) {
        std::string text;
        for (int k = 0; k < Block::kAssignments; ++k)
            text += block.GetAssignment(k)->GetAsString();
        return text;
    }
    // What each selection shows, in order.
    static std::vector<std::string> Shown(const std::vector<ZRIndexSelection*>& selections) {
        std::vector<std::string> shown;
        for (ZRIndexSelection* s : selections)
            shown.push_back(s->GetAsString());
        return shown;
    }
    std::vector<ZRIndexSelection*> Inputs() const {
        std::vector<ZRIndexSelection*> inputs;
        for (int n = 1; n <= ZelnaDigIn::kInputs; ++n)
            inputs.push_back(in->GetInput(n));
        return inputs;
    }
    std::vector<ZRIndexSelection*> Outputs() const {
        std::vector<ZRIndexSelection*> outputs;
        for (int n = 1; n <= ZelnaDigOut::kOutputs; ++n)
            outputs.push_back(out->GetOutput(n));
        return outputs;
    }

    std::unique_ptr<ZelnaDrive> drive;
    ZelnaDigIn* in = nullptr;
    ZelnaDigOut* out = nullptr;
};

const std::string kZeros(28, '0');

TEST_F(ZelnaIoAssignment, ChoosingAnInputFunctionRewritesTheTextAndTheInputThatHadIt) {
    ASSERT_EQ(Text(*in), "4BB10765" + kZeros);
    const std::string U = "Unassigned";
    ASSERT_EQ(Shown(Inputs()),
              (std::vector<std::string>{"Drive Enable", U, U, "Integrator Inhibit", "Fault Reset",
                                        "Current Limit - Negative", "Current Limit - Positive", U, U, U}));
    struct Case {
        int input;
        const char* function;
        const char* text; // the first two parameters after the change
        int lost;         // the input that shows "Unassigned" afterwards, 0 none
    };
    const Case cases[] = {
        {2, "Fault Reset", "4BB10762", 5},
        // Input 10 is 'A'; unassigning an always-on function puts 'B' back, without a question.
        {10, "Overtravel - Negative", "4AB10762", 0},
        {10, "Unassigned", "4BB10762", 10},
        {1, "Unassigned", "4BB00762", 1},
        // An input carries one function: its former one returns to its default.
        {7, "Drive Enable", "4BB70062", 0},
        {10, "Operation Mode Override", "4BB7A062", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        ASSERT_TRUE(in->GetInput(c.input)->SetAsString(c.function));
        EXPECT_EQ(Text(*in), c.text + kZeros);
        EXPECT_EQ(in->GetInput(c.input)->GetAsString(), c.function);
        if (c.lost) {
            EXPECT_EQ(in->GetInput(c.lost)->GetAsString(), "Unassigned");
        }
    }
    EXPECT_EQ(in->GetInput(6)->GetAsString(), "Current Limit - Negative");
    // Input 10 is recognised as the override input.
    EXPECT_EQ(drive->GetOverrideInput(), 10);
}

TEST_F(ZelnaIoAssignment, ReadTextsRebuildTheSelectionsAndMalformedOnesStandForTheDefaults) {
    struct Case {
        const char* first;   // "AllocInputSignal01"
        bool reported;       // a malformed text is reported and the defaults "0BB0" used
        const char* input1;  // what input 1 shows afterwards
        const char* input10; // and input 10
    };
    const Case cases[] = {
        {"A001", false, "Drive Enable", "Integrator Inhibit"},
        {"a001", false, "Drive Enable", "Integrator Inhibit"},
        // 'C' and 'Z' name no input; 'B' is always on.
        {"CZB1", false, "Drive Enable", "Unassigned"},
        {"4B", true, "Unassigned", "Unassigned"},
        {"", true, "Unassigned", "Unassigned"},
        {"12345", true, "Unassigned", "Unassigned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        {
            ModalScript modals;
            if (c.reported)
                modals.ExpectMessage("AllocInputSignal01 holds the invalid assignment", IDOK);
            ASSERT_TRUE(in->GetAssignment(0)->SetAsString(c.first));
        }
        EXPECT_EQ(in->GetInput(1)->GetAsString(), c.input1);
        EXPECT_EQ(in->GetInput(10)->GetAsString(), c.input10);
    }
    // A change after a malformed text writes the defaults in its place.
    ASSERT_TRUE(in->GetInput(3)->SetAsString("Drive Enable"));
    EXPECT_EQ(in->GetAssignment(0)->GetAsString(), "0BB3");
}

TEST_F(ZelnaIoAssignment, OutputsCarryOneFunctionEach) {
    ASSERT_EQ(Text(*out), "0321" + std::string(20, '0'));
    const std::string U = "Unassigned";
    ASSERT_EQ(Shown(Outputs()),
              (std::vector<std::string>{"Within Position Window", "Up to Speed", "Brake", U, U, U}));
    struct Case {
        int output;
        const char* function;
        const char* first; // "m_AllocOutputSignal01" afterwards
        int lost;
    };
    const Case cases[] = {
        {5, "Brake", "0521", 3},
        {6, "End of Sequence", "0521", 0},
        {5, "Unassigned", "0021", 5},
        {1, "Up to Speed", "0010", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        ASSERT_TRUE(out->GetOutput(c.output)->SetAsString(c.function));
        EXPECT_EQ(out->GetAssignment(0)->GetAsString(), c.first);
        if (c.lost) {
            EXPECT_EQ(out->GetOutput(c.lost)->GetAsString(), "Unassigned");
        }
    }
    EXPECT_EQ(out->GetAssignment(5)->GetAsString(), "0060") << "End of Sequence is code 23";

    // Characters that name no output ('7' to '9', 'A' to 'F') assign nothing.
    ASSERT_TRUE(out->GetAssignment(0)->SetAsString("7A92"));
    EXPECT_EQ(Shown(Outputs()),
              (std::vector<std::string>{U, "Within Position Window", U, U, U, "End of Sequence"}));
}

TEST_F(ZelnaIoAssignment, BrakeDelaysTakeUpToTenSeconds) {
    for (ZRAttribute* delay : {out->GetBrakeActiveDelay(), out->GetBrakeInactiveDelay()}) {
        EXPECT_TRUE(delay->Validate("10000"));
        ModalScript modals;
        modals.ExpectMessage("", IDOK);
        EXPECT_FALSE(delay->Validate("10001"));
    }
    EXPECT_EQ(out->GetBrakeActiveDelay()->GetAsString(), "500");
}

} // namespace

} // namespace unit_ZelnaIoAssignmentTest
