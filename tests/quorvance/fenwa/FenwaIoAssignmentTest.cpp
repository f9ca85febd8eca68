// The packed input and output assignments of the Fenwa digital I/O blocks: the update managers
// keep the per-input functions, the output selections and the drive's parameters consistent, and
// assignment texts of any length are normalised before a character is read.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/FenwaTraits.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaDigIn.h"
#include "quorvance/fenwa/FenwaDigOut.h"
#include "quorvance/fenwa/FenwaIOUpdateMgr.h"
#include "quorvance/fenwa/FenwaInputUpdateMgr.h"
#include "quorvance/stx/StxAssignmentText.h"
#include "support/ModalScript.h"
#include "support/model/ReasonRecorder.h"

namespace unit_FenwaIoAssignmentTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using Strings = std::vector<std::string>;

// The number of a function's bit is its character position in the joined assignment text: bit 3 is
// the fourth character of Pr-0.05, bit 4 the first of Pr-0.06 and bit 7 the last of Pr-0.06. So
// 0x10 on input 7 reads as "7000" in Pr-0.06.
constexpr int32_t kDriveEnable = 0x8;
constexpr int32_t kIntegratorInhibit = 0x1;
constexpr int32_t kOverride = 0x10;
constexpr int32_t kFaultReset = 0x80;

// GoogleTest builds a new fixture per test, so assignments made in one test do not reach the next.
// The two helpers read the same state from its two sides: Assignments() gives the parameter texts,
// Inputs() the function bits held by each input.
class FenwaInputs : public ::testing::Test {
protected:
    void SetUp() override { in.Init(); }
    Strings Assignments() {
        Strings texts;
        // Assignments count from 0, while inputs count from 1 because the digit in the text is the
        // input's number.
        for (int k = 0; k < FenwaDigIn::kAssignments; ++k)
            texts.push_back(in.GetAssignment(k)->GetAsString());
        return texts;
    }
    std::vector<int32_t> Inputs() {
        std::vector<int32_t> values;
        for (int n = 1; n <= FenwaDigIn::kInputs; ++n)
            values.push_back(in.GetInput(n)->GetValue());
        return values;
    }
    FenwaDigIn in;
};

class FenwaOutputs : public ::testing::Test {
protected:
    void SetUp() override { out.Init(); }
    // Reads the outputs by option name, in the order 1 to 3, so a test can compare the whole block
    // at once.
    Strings Selections() {
        Strings texts;
        for (int n = 1; n <= FenwaDigOut::kOutputs; ++n)
            texts.push_back(out.GetOutput(n)->GetAsString());
        return texts;
    }
    FenwaDigOut out;
};

} // namespace

TEST_F(FenwaInputs, TheInitialAssignmentEnablesOnInputOneAndKeepsTheOvertravelsOn) {
    // The joined text is the five four-character assignments end to end. A digit from 1 to 7 names
    // an input; 0 and 8 name none, and 8 in the drive enable's place leaves the enable on without
    // an input. The '1' in fourth place is what gives input 1 the value 0x8.
    EXPECT_EQ(in.GetUpdateMgr().GetCurrentText(), "08810000000000000000");
    EXPECT_EQ(in.GetUpdateMgr().GetDefaultText(), "08880000000000000000");
    EXPECT_EQ(Inputs(), (std::vector<int32_t>{kDriveEnable, 0, 0, 0, 0, 0, 0}));
}

TEST_F(FenwaInputs, AFunctionMovesFromTheInputThatHadIt) {
    // The 5 stands at position 7 of the joined text, so bit 7 (0x80) goes to input 5.
    in.GetAssignment(1)->SetValue("0005");
    ASSERT_EQ(in.GetInput(5)->GetValue(), kFaultReset);
    // Recording starts after the setup, so the count covers just the change that input 3 causes in
    // input 5.
    ReasonRecorder fifth(*in.GetInput(5));
    in.GetInput(3)->SetValue(kFaultReset);
    EXPECT_EQ(in.GetInput(5)->GetValue(), 0);
    EXPECT_EQ(fifth.Count(ZRUpdate::ValueChanged), 1);
    EXPECT_EQ(Assignments(), (Strings{"0881", "0003", "0000", "0000", "0000"}));

    // Several functions on one input, and giving one up returns its position to the default.
    in.GetInput(3)->SetValue(kFaultReset | kOverride | kIntegratorInhibit);
    // Position 0 becomes 3 for bit 0, position 4 for bit 4 and position 7 for bit 7; the 1 of the
    // drive enable stays on input 1.
    EXPECT_EQ(Assignments(), (Strings{"3881", "3003", "0000", "0000", "0000"}));
    in.GetInput(3)->SetValue(kOverride);
    // The two functions given up go back to '0', their characters in the default text, and the
    // override keeps its 3.
    EXPECT_EQ(Assignments(), (Strings{"0881", "3000", "0000", "0000", "0000"}));
    EXPECT_EQ(in.GetOverrideInput(), 3);
}

TEST_F(FenwaInputs, AFunctionThatWouldBeAlwaysOnIsConfirmedFirst) {
    {
        // The script must be in place before the edit, since the question comes up inside
        // SetValue.
        ModalScript script;
        script.ExpectMessage("Removing \"Drive Enable\" from selections. This will cause the Drive Enable to "
                             "ALWAYS be ON.",
                             IDCANCEL);
        in.GetInput(1)->SetValue(0);
    }
    // After Cancel the input's bits, the assignment and the manager's text must all still agree; a
    // half-undone edit would show in one of the three.
    EXPECT_EQ(in.GetInput(1)->GetValue(), kDriveEnable);
    EXPECT_EQ(Assignments()[0], "0881");
    EXPECT_EQ(in.GetUpdateMgr().GetCurrentText().substr(0, 4), "0881");
    {
        ModalScript script;
        script.ExpectMessage("Drive Enable", IDOK);
        in.GetInput(1)->SetValue(0);
    }
    // The fourth character returns to its default 8, which is no input's number, so the enable
    // input reads 0.
    EXPECT_EQ(Assignments()[0], "0888");
    EXPECT_EQ(in.GetEnableInput(), 0);

    // A function whose default is off goes without a question.
    in.GetInput(2)->SetValue(kIntegratorInhibit);
    EXPECT_EQ(Assignments()[0], "2888");
    in.GetInput(2)->SetValue(0);
    EXPECT_EQ(Assignments()[0], "0888");
}

TEST_F(FenwaInputs, CharactersThatNameNoInputAssignNothing) {
    // These texts have the right length and are kept as they are, but '9', 'A', 'x' and '8' lie
    // outside 1 to 7. Of the eight characters just the '1' in fourth place names an input, hence
    // the single 0x8.
    in.GetAssignment(0)->SetValue("9A81");
    in.GetAssignment(1)->SetValue("x9A0");
    EXPECT_EQ(Inputs(), (std::vector<int32_t>{kDriveEnable, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(in.GetUpdateMgr().GetCurrentText().substr(0, 8), "9A81x9A0");
}

TEST_F(FenwaInputs, AssignmentTextsOfAnyLengthAreNormalised) {
    // Pr-0.06 is the parameter under test. A text that is not four characters long is reported and
    // replaced by the default "0000", even when its first character would have put the override on
    // input 7.
    struct Case {
        const char* text;
        bool reported;
        const char* current; // characters 4 to 7 of the manager's text
    };
    const Case cases[] = {
        {"7000", false, "7000"}, {"", true, "0000"},
        {"7", true, "0000"},     {"700", true, "0000"},
        {"70000", true, "0000"}, {"7000000000000000000000000000000000000000", true, "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears what the previous case assigned, so that input 7 can hold the override just
        // through the text of this case.
        in.GetAssignment(1)->SetValue("0000");
        ModalScript script;
        if (c.reported)
            script.ExpectMessage("Pr-0.06", IDOK);
        // The expected message must be scripted before this call, because the report is made while
        // the value is set.
        in.GetAssignment(1)->SetValue(c.text);
        EXPECT_EQ(in.GetUpdateMgr().GetCurrentText().substr(4, 4), c.current);
        EXPECT_EQ(in.GetInput(7)->GetValue(), c.reported ? 0 : kOverride);
        EXPECT_EQ(in.GetOverrideInput(), c.reported ? 0 : 7);
        // The drive object's look at the text never reads past its end.
        EXPECT_EQ(in.GetEnableInput(), 1);
    }
    ModalScript script;
    script.ExpectMessage("Pr-0.05", IDOK);
    // Three characters leave out the drive enable's own place. The default "0888" is used instead,
    // so input 1 loses the enable and the number falls to 0.
    in.GetAssignment(0)->SetValue("088");
    EXPECT_EQ(in.GetEnableInput(), 0);
}

TEST(StxAssignmentText, NamesOnlyWhatItHolds) {
    EXPECT_EQ(stx::NormalisedAssignment("0123", "0000"), "0123");
    bool malformed = false;
    // ':' follows '9' in ASCII, so plain subtraction of '0' would give 10. The whole text is
    // replaced by the default, not just the bad character.
    EXPECT_EQ(stx::NormalisedAssignment("01:3", "0888", &malformed), "0888");
    EXPECT_TRUE(malformed);
    // The length is passed because the constructor would otherwise stop at the NUL. The literal is
    // split because "\03" would be read as one octal escape.
    EXPECT_EQ(stx::NormalisedAssignment(std::string("01\0"
                                                    "3",
                                                    4),
                                        "0000", &malformed),
              "0000");
    EXPECT_TRUE(malformed);
    // The arguments are the text, the position and the highest valid number. A position past the
    // end gives 0, and so does a digit above the limit: 8 with seven inputs, 4 with three outputs.
    EXPECT_EQ(stx::AssignedNumberAt("", 3, 7), 0);
    EXPECT_EQ(stx::AssignedNumberAt("0883", 3, 7), 3);
    EXPECT_EQ(stx::AssignedNumberAt("0888", 3, 7), 0);
    EXPECT_EQ(stx::AssignedNumberAt("0004", 3, 3), 0);
}

TEST_F(FenwaOutputs, AFunctionMovesFromTheOutputThatCarriedIt) {
    out.GetOutput(1)->SetAsString("Brake");
    // "Brake" is the second character of Pr-0.10, and its digit is the output that carries it.
    // Moving the function to output 2 below turns the 1 into a 2.
    EXPECT_EQ(out.GetAssignment(0)->GetAsString(), "0100");
    out.GetOutput(2)->SetAsString("Brake");
    EXPECT_EQ(Selections(), (Strings{"Unassigned", "Brake", "Unassigned"}));
    EXPECT_EQ(out.GetAssignment(0)->GetAsString(), "0200");

    // Another function for output 2 releases the brake; "Unassigned" clears what output 3 carried.
    out.GetOutput(3)->SetAsString("Absolute Position Valid");
    out.GetOutput(2)->SetAsString("Warning");
    // "Warning" is at position 4 and "Absolute Position Valid" at position 11 of the twelve
    // characters. The brake's position 1 is back at 0, since an output carries one function at a
    // time.
    EXPECT_EQ(out.GetUpdateMgr().GetCurrentText(), "000020000003");
    out.GetOutput(3)->SetAsString("Unassigned");
    EXPECT_EQ(out.GetUpdateMgr().GetCurrentText(), "000020000000");
    EXPECT_EQ(out.GetAssignment(2)->GetAsString(), "0000");
}

TEST_F(FenwaOutputs, ParametersSelectTheOutputs) {
    struct Case {
        const char* texts[3];
        Strings selections;
    };
    // A function's code is its position plus one. In the first case the 3 at position 0 gives
    // output 3 "Within Speed Window", and the 1 at position 10 gives output 1 "Ready". In the last
    // case the 2 at position 8 gives output 2 the code 9.
    const Case cases[] = {
        {{"3000", "0000", "0010"}, {"Ready", "Unassigned", "Within Speed Window"}},
        // '4' and letters name no output.
        {{"4A00", "0000", "0000"}, {"Unassigned", "Unassigned", "Unassigned"}},
        // Codes 9 and 10 have no option: the output selects nothing.
        {{"0000", "0000", "2000"}, {"Unassigned", "Unexpected Value", "Unassigned"}},
    };
    for (const Case& c : cases) {
        // All three texts are set before the selections are compared, so nothing of the previous
        // case remains.
        for (int k = 0; k < 3; ++k)
            out.GetAssignment(k)->SetValue(c.texts[k]);
        EXPECT_EQ(Selections(), c.selections);
    }
    // The last case is still in force: a code without an option shows as -1 in the value and
    // "Unexpected Value" in the text.
    EXPECT_EQ(out.GetOutput(2)->GetValue(), -1);
    {
        ModalScript script;
        script.ExpectMessage("Pr-0.11", IDOK);
        // The five characters are refused as a whole; the 3 in the middle does not reach output 3.
        out.GetAssignment(1)->SetValue("00300");
    }
    EXPECT_EQ(out.GetUpdateMgr().GetCurrentText().substr(4, 4), "0000");
}

} // namespace unit_FenwaIoAssignmentTest
