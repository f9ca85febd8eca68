// String and composite attributes and the fields of a composite.
#include "AttributeFixture.h"

#include "kitbase/model/ZRAttributeField.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRValStringLength.h"
#include "support/model/ReasonRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace unit_ZRStringAttributeTest {

namespace {
constexpr int32_t kStringId = 7;
} // namespace

TEST(ZRStringAttribute, PadsWhatItWritesAndKeepsTheTrimmedText) {
    // With width 8, PadRight and a blank, "  ab  " is trimmed to "ab" and stored as "ab" plus six
    // blanks; PadLeft with '0' stores "12" as "00000012". A width of 0 sets no limit, so nothing
    // is cut in the last two rows, and Verbatim keeps the outer blanks that NoPadding drops.
    struct Case {
        int padded;
        StringPaddingType type;
        char pad;
        const char* text;
        const char* value;
        const char* stored;
    } cases[] = {{8, PadRight, ' ', "  ab  ", "ab", "ab      "},
                 {8, PadLeft, '0', "12", "12", "00000012"},
                 // A text longer than the drive stores is held as the drive stores it.
                 {4, PadRight, ' ', "abcdef", "abcd", "abcd"},
                 {6, PadRight, ' ', "abcde fg", "abcde", "abcde "},
                 {16, NoPadding, ' ', "Revolutions per second x", "Revolutions per", "Revolutions per"},
                 {0, NoPadding, ' ', " x y ", "x y", "x y"},
                 {0, Verbatim, ' ', " x y ", " x y ", " x y "}};
    // A long text is cut to the width first and trimmed afterwards. The first 6 characters of
    // "abcde fg" are "abcde ", which trims to the value "abcde" and is padded back to "abcde " for
    // the storage. The first 16 of the "Revolutions" text end in a blank too, and NoPadding does
    // not put that blank back.
    for (const Case& c : cases) {
        AttributeOwner owner;
        ZRStringAttribute a(owner.object.GetDevice(), c.padded, c.type, c.pad);
        owner.Bind(a, kStringId);
        EXPECT_TRUE(a.SetAsString(c.text)) << c.text;
        EXPECT_EQ(a.GetAsString(), c.value) << c.text;
        EXPECT_EQ(owner.storage.strings[owner.Key(kStringId)], c.stored) << c.text;
    }
}

TEST(ZRStringAttribute, RefreshTrimsUnlessVerbatim) {
    AttributeOwner owner;
    // The two attributes differ in their padding type and are bound to ids of their own, so each
    // reads its own slot of the one storage.
    ZRStringAttribute padded(owner.object.GetDevice(), 8, PadRight, ' ');
    ZRStringAttribute verbatim(owner.object.GetDevice(), 0, Verbatim, ' ');
    owner.Bind(padded, 1);
    owner.Bind(verbatim, 2);
    owner.storage.strings[owner.Key(1)] = "ab      ";
    owner.storage.strings[owner.Key(2)] = " ab ";
    // Attached after Bind, so the count below covers the two refreshes alone.
    ReasonRecorder recorder(padded);
    EXPECT_TRUE(padded.Refresh(false));
    // The second refresh finds the same text. It still succeeds but sends no further ValueChanged,
    // which is why the count stays at 1.
    EXPECT_TRUE(padded.Refresh(false));
    EXPECT_EQ(padded.GetAsString(), "ab");
    EXPECT_EQ(recorder.Count(ZRUpdate::ValueChanged), 1);
    verbatim.Refresh(false);
    EXPECT_EQ(verbatim.GetAsString(), " ab ");
}

TEST(ZRStringAttribute, LengthLimits) {
    // The maximum length is the smaller of the padded width and the validation's maximum, where 0
    // on either side means no limit from there: 16 and 10 give 10, 16 and 20 give 16, 0 and 10
    // give 10, and 8 without validation gives 8.
    struct Case {
        int padded, maximum; // maximum 0: no length validation
        int expected;
    } cases[] = {{16, 10, 10}, {16, 20, 16}, {0, 10, 10}, {8, 0, 8}};
    ZRDevice* device = nullptr;
    for (const Case& c : cases) {
        ZRStringAttribute a(device, c.padded, NoPadding, ' ');
        if (c.maximum)
            a.SetLengthValidation(std::make_unique<ZRValStringLength>(c.maximum, 2));
        EXPECT_EQ(a.GetMaxLength(), c.expected) << c.padded << " " << c.maximum;
        // The minimum comes from the validation alone, so without one it is 0.
        EXPECT_EQ(a.GetMinLength(), c.maximum ? 2 : 0);
    }
}

TEST(ZRCompositeAttribute, ReadsAndWritesFieldsInsideItsText) {
    AttributeOwner owner;
    ZRCompositeAttribute c(owner.object.GetDevice());
    owner.Bind(c, kStringId);
    c.SetAsString("ABCDEFGH");
    // Fields are addressed by a start counted from 0 and a length. A read is clipped at the end of
    // the text: five characters from index 6 of eight give "GH", and a start past the end gives an
    // empty text.
    EXPECT_EQ(c.GetFieldAsString(2, 3), "CDE");
    EXPECT_EQ(c.GetFieldAsString(6, 5), "GH");
    EXPECT_EQ(c.GetFieldAsString(9, 2), "");
    ReasonRecorder recorder(c);
    EXPECT_TRUE(c.SetFieldAsString("xyz", 2, 3));
    EXPECT_EQ(c.GetAsString(), "ABxyzFGH");
    EXPECT_EQ(owner.storage.strings[owner.Key(kStringId)], "ABxyzFGH");
    // The write is reported before the change, and one field write sends each reason once.
    EXPECT_EQ(recorder.reasons, (std::vector<int>{ZRUpdate::ValueWritten, ZRUpdate::ValueChanged}));
    // Fields reaching past the text, or texts too short for the field, are refused.
    struct Case {
        const char* text;
        short start, length;
    } refused[] = {{"xyz", 7, 3}, {"xy", -1, 2}, {"x", 2, 3}, {"xyz", 2, -1}};
    // In turn: 7 + 3 reaches index 10 in a text of eight, the start is negative, one character is
    // offered for a field of three, and the length is negative. A refusal must leave the whole
    // text as it was, with no part of the field written.
    for (const Case& r : refused) {
        EXPECT_FALSE(c.SetFieldAsString(r.text, r.start, r.length)) << r.start;
        EXPECT_EQ(c.GetAsString(), "ABxyzFGH");
    }
}

TEST(ZRAttributeField, HexFieldFollowsTheCompositeBothWays) {
    ZRDevice* device = nullptr;
    ZRCompositeAttribute composite(device);
    composite.SetAsString("ABCDEFGH");
    ZRUlongAttribute value(device, 1);
    // The field covers "CD". Attaching it writes the current value 0 as two hex digits over those
    // letters, so a composite's old text at that place is lost.
    value.SetField(std::make_unique<ZRAttributeField>(&value, &composite, 2, 2));
    EXPECT_EQ(composite.GetAsString(), "AB00EFGH"); // written at once
    EXPECT_TRUE(value.SetInternalValue(10));
    // The number is padded with zeros to the width of the field: 10 becomes "0A", not "A".
    EXPECT_EQ(composite.GetAsString(), "AB0AEFGH");
    composite.SetAsString("AB1FEFGH");
    // Setting the composite's text also updates the value: the characters "1F" are read as hex, 16
    // + 15 = 31.
    EXPECT_EQ(value.GetInternalValue(), 31u);
    composite.SetAsString("ABzzEFGH"); // not a number: the value stays
    EXPECT_EQ(value.GetInternalValue(), 31u);
    int32_t n = 0;
    // The composite still holds "zz" here, so the read fails even though the value keeps its last
    // good number. The three characters "123" are refused because the field has room for two.
    EXPECT_FALSE(value.GetField()->GetLong(n));
    EXPECT_FALSE(value.GetField()->SetString("123"));
}

TEST(ZRAttributeField, OneBitFieldShownThroughTexts) {
    ZRDevice* device = nullptr;
    ZRCompositeAttribute composite(device);
    composite.SetAsString("-N-");
    ZRBoolAttribute flag(device, 1, -1);
    auto owned = std::make_unique<ZRAttributeField>(&flag, &composite, 1, 1);
    // The flag takes ownership of the field below, so this plain pointer is valid only as long as
    // the flag keeps that field.
    ZRAttributeField* field = owned.get();
    field->SetTrueString("Y");
    field->SetFalseString("N");
    flag.SetField(std::move(owned));
    composite.SetAsString("-Y-");
    EXPECT_TRUE(flag.GetValue());
    ReasonRecorder recorder(composite);
    EXPECT_TRUE(field->SetLong(1)); // already Y: nothing written
    EXPECT_TRUE(recorder.reasons.empty());
    // Zero selects the false text, so only the character at index 1 turns from Y to N.
    EXPECT_TRUE(field->SetLong(0));
    EXPECT_EQ(composite.GetAsString(), "-N-");
    EXPECT_TRUE(flag.GetValue()); // the field's own write does not come back to it
}

TEST(ZRAttributeField, ForgetsACompositeThatIsGone) {
    ZRDevice* device = nullptr;
    auto composite = std::make_unique<ZRCompositeAttribute>(device);
    composite->SetAsString("0000");
    ZRUlongAttribute value(device, 1);
    value.SetField(std::make_unique<ZRAttributeField>(&value, composite.get(), 0, 2));
    // The value outlives its composite here. The field must drop its pointer when the composite is
    // destroyed, or the calls below would reach freed memory.
    composite.reset();
    EXPECT_EQ(value.GetField()->GetComposite(), nullptr);
    EXPECT_FALSE(value.Exists());
    // With no composite behind the field a write has nowhere to go, so 3 is refused and the value
    // stays 0.
    EXPECT_FALSE(value.SetInternalValue(3));
    EXPECT_EQ(value.GetInternalValue(), 0u);
}

} // namespace unit_ZRStringAttributeTest
