/*
 * Checks the validations that accept or refuse a candidate text held by an attribute: numeric
 * ranges, illegal characters, string length and unique names. Each test ties a validation to an
 * attribute with SetAttribute and passes both to Expect, which sets one text after another and
 * compares the verdict and the exact message. The validation reads its input through the
 * attribute, so the two given to Expect must be the pair that was tied together.
 */
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRRangeValidation.h"
#include "kitbase/model/ZRScale.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRValIllegalChars.h"
#include "kitbase/model/ZRValRangeValidation.h"
#include "kitbase/model/ZRValStringLength.h"
#include "kitbase/model/ZRValUniqueName.h"
#include "support/model/TestObjects.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace unit_ZRValidationTest {

namespace {

// The message must match exactly and is empty for a text that passes.
struct ValidationOutcome {
    const char* text;
    bool passes;
    const char* message;
};

// Runs the validation on each text as the attribute's candidate.
void Expect(ZRAttribute& attribute, ZRValidation& validation, std::initializer_list<ValidationOutcome> outcomes) {
    for (const ValidationOutcome& o : outcomes) {
        attribute.SetTestString(o.text);
        // A new string for each text, so that a passing one shows the message left empty and not a
        // remnant of the last refusal.
        std::string message;
        EXPECT_EQ(validation.Test(message), o.passes) << o.text;
        EXPECT_EQ(message, o.message) << o.text;
    }
}

struct Attr {
    // Must stay declared before the attribute: members are built in order of declaration, and the
    // attribute takes the device in its initializer.
    ZRDevice* device = nullptr;
    ZRStringAttribute text{device, 0, NoPadding, ' '};
};

} // namespace

TEST(ZRRangeValidation, StartsOpenAndInclusive) {
    ZRRangeValidation range;
    EXPECT_TRUE(range.IsInclusiveMin());
    EXPECT_TRUE(range.IsInclusiveMax());
    // The lowest double is -DBL_MAX. DBL_MIN is the smallest positive normal value and would shut
    // out zero and all negative numbers.
    EXPECT_EQ(range.GetMin(), -DBL_MAX);
    EXPECT_EQ(range.GetMax(), DBL_MAX);
    EXPECT_EQ(range.GetAttribute(), nullptr);
}

TEST(ZRRangeValidation, InclusiveBounds) {
    Attr a;
    ZRRangeValidation range;
    range.SetAttribute(&a.text);
    range.SetMin(0);
    range.SetMax(10);
    Expect(a.text, range,
           {{"10", true, ""},
            {"0", true, ""},
            {"10.5", false, "Value cannot be more than 10"},
            {"-1", false, "Value cannot be less than 0"},
            {"abc", false, "Invalid Entry"},
            {"", false, "Invalid Entry"}});
}

TEST(ZRRangeValidation, ExclusiveBounds) {
    Attr a;
    ZRRangeValidation range;
    range.SetAttribute(&a.text);
    range.SetMin(0);
    range.SetMax(10);
    // The flag changes the wording too: 11 fails with either kind of bound, but now reads "must be
    // less than" and not "cannot be more than".
    range.SetInclusiveMax(false);
    range.SetInclusiveMin(false);
    Expect(a.text, range,
           {{"9.99", true, ""},
            {"10", false, "Value must be less than 10"},
            {"11", false, "Value must be less than 10"},
            {"0", false, "Value must be greater than 0"},
            {"0.01", true, ""}});
}

TEST(ZRValRangeValidation, ComparesInInternalUnitsAndNamesBoundsInDisplayUnits) {
    ZRDevice* device = nullptr;
    ZRLongAttribute attribute(device, 4);
    // A typed value is multiplied by 10 before it is compared: 100.5 becomes 1005 and exceeds
    // 1000, -0.6 becomes -6 and falls below -5. The message divides the bound again, so 1000 is
    // shown as 100 and -5 as -0.5.
    attribute.SetScale(10.0);
    ZRValRangeValidation range;
    range.SetAttribute(&attribute);
    range.SetMin(-5);
    range.SetMax(1000);
    Expect(attribute, range,
           {{"100", true, ""},
            {"100.5", false, "Value cannot be more than 100"},
            {"-0.6", false, "Value cannot be less than -0.5"},
            {"x", false, "Invalid Entry"}});
    range.SetInclusiveMax(false);
    // 123.45 becomes 1234.5, which is the bound itself and so is refused once the maximum is
    // exclusive.
    range.SetMax(1234.5);
    Expect(attribute, range, {{"123.45", false, "Value must be less than 123.45"}});
    range.SetInclusiveMin(false);
    Expect(attribute, range, {{"-0.5", false, "Value must be greater than -0.5"}});
}

TEST(ZRValRangeValidation, ReportsScalingErrorAndRefusesOtherAttributes) {
    // Typed values convert, but the bound cannot be converted back for the message.
    struct OneWay : ZRScale {
        int GetPrecision() override { return 0; }
        bool GetScaleFactor(double& f) override {
            f = 1.0;
            return true;
        }
        bool ScaleValue(double&) override { return false; }
    } scale;
    ZRDevice* device = nullptr;
    ZRLongAttribute attribute(device, 4);
    attribute.SetScaleObject(&scale);
    ZRValRangeValidation range;
    range.SetAttribute(&attribute);
    range.SetMax(10);
    // 11 is over the bound, but the message would need the bound in display units, so the scaling
    // error takes its place. 10 passes because no message has to be built.
    Expect(attribute, range, {{"11", false, "Scaling Error"}, {"10", true, ""}});
    attribute.SetScaleObject(nullptr);

    Attr a;
    ZRValRangeValidation onText;
    onText.SetAttribute(&a.text);
    // No bounds are set and 5 is a number, so the refusal comes from the kind of attribute.
    Expect(a.text, onText, {{"5", false, "Invalid Entry"}});
}

TEST(ZRValIllegalChars, RefusesBlanksAndPathCharacters) {
    Attr a;
    ZRValIllegalChars chars;
    chars.SetAttribute(&a.text);
    const char* refused = "Spaces and the following characters are not allowed: \\/:*?\"<>|";
    // The empty text passes here; refusing it is left to the minimum of the length validation.
    Expect(a.text, chars, {{"Drive_1", true, ""}, {"", true, ""}, {"a-b.c", true, ""}});
    for (const char* text : {"my drive", "a\\b", "a/b", "a:b", "a*", "?", "\"q\"", "<", ">", "a|b"})
        Expect(a.text, chars, {{text, false, refused}});
}

TEST(ZRValStringLength, LimitsLengthBothWays) {
    Attr a;
    // The longest length comes first, then the shortest.
    ZRValStringLength length(8, 1);
    length.SetAttribute(&a.text);
    Expect(a.text, length,
           {{"12345678", true, ""},
            {"123456789", false, "Cannot be more than 8 characters"},
            {"", false, "Cannot be less than 1 characters"},
            {"x", true, ""}});
}

TEST(ZRValUniqueName, ComparesWithSiblingsOfTheSameClassExactly) {
    TestObject folder;
    folder.Init();
    auto adopt = [&folder](ZRObject* child, const char* name) {
        child->Init();
        // The folder takes ownership, so the pointer returned below is good only as long as the
        // folder keeps the child.
        folder.AddChild(std::unique_ptr<ZRObject>(child), false);
        child->GetName().SetAsString(name);
        return child;
    };
    adopt(new TestObject, "Axis");
    ZRObject* second = adopt(new TestObject, "Second");
    adopt(new OtherObject, "Spindle");

    ZRValUniqueName unique;
    unique.SetAttribute(&second->GetName());
    Expect(second->GetName(), unique,
           {{"Axis", false, "Must be unique"},
            {"axis", true, ""},
            {"Spindle", true, ""},  // another class
            {"Second", true, ""}}); // its own name

    ZRValUniqueName orphan;
    // The folder has no parent and therefore no siblings; its own child named Axis does not count.
    orphan.SetAttribute(&folder.GetName());
    folder.GetName().SetAsString("Axis");
    Expect(folder.GetName(), orphan, {{"Axis", true, ""}});
}

} // namespace unit_ZRValidationTest
