/*
 * Checks the question asked when an edit would take "Drive Enable" out of an input's selections.
 * The validation compares the attribute's current bits with the candidate, a decimal text, and
 * asks if the bit is set now and missing afterwards. Validate runs the copy owned by the attribute
 * and shows the outcome in a box; Check runs a second copy directly, so that the bare message can
 * be read.
 */
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"
#include "support/model/TestObjects.h"

#include "kitbase/model/ZRLongBitField.h"
#include "quorvance/shell/ZRValEnableInput.h"

#include <gtest/gtest.h>

namespace unit_ZRValEnableInputTest {

namespace {
constexpr const char* kQuestion = "Removing \"Drive Enable\" from selections. If this is the only input with "
                                  "this\nselection, this will cause the drive to ALWAYS be hardware enabled.";

class ZRValEnableInputTest : public testing::Test {
protected:
    ZRValEnableInputTest() {
        object.SetDevice(&device);
        object.SetInstance(1);
        functions.SetObject(&object);
        functions.Define(105);
        functions.SetName("Input 1");
        functions.Add(1, "Fault Reset");
        // Drive Enable is the top bit, the sign bit of an int32_t, so selections that contain it
        // are negative numbers in decimal.
        functions.Add(static_cast<int32_t>(0x80000000u), "Drive Enable");
        functions.AddValidation(std::make_unique<ZRValEnableInput>());
    }
    // The attribute and its candidate text must be set before Test, which reads both. The
    // attribute's current value is left alone, so several candidates can be tried against one
    // value.
    bool Check(const std::string& text) {
        std::string message;
        validation.SetAttribute(&functions);
        functions.SetTestString(text);
        bool ok = validation.Test(message);
        lastMessage = message;
        return ok;
    }

    FakeStorage storage;
    TestDevice device{&storage, true};
    TestObject object;
    ZRLongBitField functions{object.GetDevice(), 32, 4};
    ZRValEnableInput validation;
    std::string lastMessage;
};
} // namespace

TEST_F(ZRValEnableInputTest, TakingDriveEnableAwayAsks) {
    ASSERT_TRUE(functions.SetValue(static_cast<int32_t>(0x80000001u))); // shown as a negative number
    {
        ModalScript script;
        script.ExpectMessage(kQuestion, platform::core::IDCANCEL);
        // Declining leads to a second box, in which Validate puts the attribute's name before the
        // validation's message.
        script.ExpectMessage("Input 1: Changes cancelled", platform::core::IDOK);
        EXPECT_FALSE(functions.Validate("1"));
    }
    {
        ModalScript script;
        script.ExpectMessage(kQuestion, platform::core::IDOK);
        // The candidate 1 keeps Fault Reset and drops the top bit; answering OK lets it through.
        EXPECT_TRUE(Check("1"));
    }
    // An empty candidate is selection 0.
    {
        ModalScript script;
        script.ExpectMessage(kQuestion, platform::core::IDCANCEL);
        // 0 lacks the top bit that the current value still has, so the question comes here too.
        // Test itself opens no second box and returns its message instead.
        EXPECT_FALSE(Check(""));
        EXPECT_EQ(lastMessage, "Changes cancelled");
    }
}

TEST_F(ZRValEnableInputTest, OtherChangesPassWithoutAQuestion) {
    ModalScript none;
    ASSERT_TRUE(functions.SetValue(1));
    // -2147483647 is 0x80000001: the bit is missing now and present afterwards, so nothing is
    // lost.
    EXPECT_TRUE(Check("-2147483647")); // adding Drive Enable
    ASSERT_TRUE(functions.SetValue(static_cast<int32_t>(0x80000001u)));
    // -2147483648 is 0x80000000: bit 0 goes, the top bit stays.
    EXPECT_TRUE(Check("-2147483648")); // other bits only
    EXPECT_TRUE(Check("2147483648"));  // the same bit written unsigned
    // This text passes although it is no number, unlike the one in the next test.
    EXPECT_TRUE(Check("Skip"));
}

TEST_F(ZRValEnableInputTest, ATextThatIsNotANumberIsAnInternalError) {
    ModalScript none;
    // The candidate has to be the number, not the selection's name; the name is refused before any
    // question is asked.
    EXPECT_FALSE(Check("Drive Enable"));
    EXPECT_EQ(lastMessage, "Internal error processing selections");
}

} // namespace unit_ZRValEnableInputTest
