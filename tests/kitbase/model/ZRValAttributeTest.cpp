/*
 * Checks numeric attributes from the typed text down to the stored integer or float. A text is
 * parsed, multiplied by the scale, rounded and checked against data size and range, and only then
 * written to the storage; the display goes the opposite way. Observers are told by reason codes,
 * and refusals appear as message boxes, so most tests pair a ReasonRecorder with a ModalScript.
 * Scale, units and format are separate models the attribute follows: it owns the format but only
 * refers to the other two, which may be destroyed first.
 */
#include "AttributeFixture.h"

#include "kitbase/model/ZR3232Attribute.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRFormat.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRRangeValidation.h"
#include "kitbase/model/ZRScale.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUnits.h"
#include "support/ModalScript.h"
#include "support/model/ReasonRecorder.h"

#include <gtest/gtest.h>

#include <climits>

namespace unit_ZRValAttributeTest {

using platform::core::IDOK;

namespace {

constexpr int32_t kValId = 7;

// A scale with a settable factor; it cannot scale while failing is set.
class TestScale : public ZRScale {
public:
    explicit TestScale(double f) : factor(f) {}
    int GetPrecision() override { return 2; }
    // The factor is written even when the call fails, so a caller has to go by the return value.
    bool GetScaleFactor(double& f) override {
        f = factor;
        return !failing;
    }
    double factor;
    bool failing = false;
};

// Signed, 2 bytes, 10 internal units per display unit, one decimal, named "Speed", off line.
struct Speed {
    // Declared before the attribute, whose initializer uses it; it is also destroyed after the
    // attribute.
    AttributeOwner owner;
    ZRLongAttribute a{owner.object.GetDevice(), 2};
    Speed() {
        owner.Bind(a, kValId, "Speed");
        a.SetScale(10);
        a.SetPrecision(1);
    }
};

} // namespace

TEST(ZRLongAttribute, ScalesRoundsHalvesUpAndWrites) {
    Speed s;
    // The raw number is put into the storage behind the attribute's back, so only Refresh can
    // bring it in: 1234 / 10 shows as "123.4".
    s.owner.Long(kValId) = 1234;
    s.a.Refresh(false);
    EXPECT_EQ(s.a.GetAsString(), "123.4");
    struct Case {
        const char* text;
        int32_t stored;
    } cases[] = {{"123.45", 1235}, {"-0.25", -2}, {"-0.35", -3}, {"0.04", 0}, {"3276.7", 32767}};
    // Halves go up, not away from zero: 123.45 gives 1234.5 and is stored as 1235, while -0.25
    // gives -2.5 and becomes -2. The last row, 32767, is the highest value two bytes can hold.
    for (const Case& c : cases) {
        EXPECT_TRUE(s.a.SetAsString(c.text)) << c.text;
        EXPECT_EQ(s.a.GetInternalValue(), c.stored) << c.text;
        EXPECT_EQ(s.owner.Long(kValId), c.stored) << c.text;
        // The attribute's data size is passed on with each write.
        EXPECT_EQ(s.owner.storage.lastSize, 2);
    }
}

TEST(ZRLongAttribute, ValidateNamesTheTypeLimitInDisplayUnits) {
    Speed s;
    // The limits of a signed 2-byte number, -32768 and 32767, are divided by the factor 10 for the
    // message. The user thus reads them in the unit he typed.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {{"3276.8", "Speed: Value cannot be more than 3276.7"},
                 {"-3276.9", "Speed: Value cannot be less than -3276.8"},
                 {"abc", "Speed: Invalid Entry"}};
    for (const Case& c : cases) {
        ModalScript script;
        script.ExpectMessage(c.message, IDOK);
        EXPECT_FALSE(s.a.Validate(c.text));
        EXPECT_EQ(script.Seen().at(0), c.message);
    }
    // The limit itself is allowed, and no box is scripted because none may appear.
    EXPECT_TRUE(s.a.Validate("3276.7"));
}

TEST(ZRLongAttribute, UnchangedDisplayTextWritesTheStoredValueAgain) {
    Speed s;
    s.owner.Long(kValId) = 1235;
    s.a.Refresh(false);
    // Clears the calls made so far, so that the count below is that of SetAsString alone.
    s.owner.storage.ResetCalls();
    ReasonRecorder recorder(s.a);
    EXPECT_TRUE(s.a.SetAsString("123.5")); // would round to 1235 anyway, but is not parsed again
    EXPECT_EQ(s.owner.storage.Calls("WriteLong"), 1);
    // The stored number did not change, so only the write is announced and no ValueChanged
    // follows.
    EXPECT_EQ(recorder.reasons, std::vector<int>{ZRUpdate::ValueWritten});
    EXPECT_EQ(s.a.GetPrevAsString(), "123.5");
}

TEST(ZRLongAttribute, RefusesValuesOutsideThe32BitRangeAndNonNumbers) {
    ZRDevice* device = nullptr;
    ZRLongAttribute a(device, 4);
    {
        ModalScript script;
        script.ExpectMessage("Invalid Entry", IDOK);
        // Rounds to 2147483648, one more than an int32 can hold. It has to be refused before the
        // conversion, which would be undefined for such a number.
        EXPECT_FALSE(a.SetValue(2147483647.6));
    }
    // Rounds to -2147483648, the lowest int32, and is therefore accepted: the range is checked
    // after rounding.
    EXPECT_TRUE(a.SetValue(-2147483648.4));
    EXPECT_EQ(a.GetInternalValue(), INT32_MIN);
    for (const char* text : {"nan", "inf", "-inf", "x1"}) {
        ModalScript script;
        script.ExpectMessage("Invalid Entry", IDOK);
        EXPECT_FALSE(a.SetAsString(text)) << text;
        // A refused text leaves the last accepted number in place.
        EXPECT_EQ(a.GetInternalValue(), INT32_MIN) << text;
    }
}

TEST(ZRLongAttribute, DataSizeLimitsInternalValues) {
    struct Case {
        int size;
        int32_t value;
        bool accepted;
    } cases[] = {{1, -128, true},  {1, 127, true},     {1, 128, false},      {1, -129, false},
                 {2, 32767, true}, {2, -32769, false}, {4, INT32_MIN, true}, {3, 1, false}};
    // Sizes 1, 2 and 4 give the usual signed ranges, such as -128 to 127 for one byte. Size 3 is
    // no signed size, so even the value 1 is refused.
    for (const Case& c : cases) {
        ZRDevice* device = nullptr;
        ZRLongAttribute a(device, c.size);
        ReasonRecorder recorder(a);
        ModalScript script;
        if (!c.accepted)
            script.ExpectMessage("Invalid Entry", IDOK);
        EXPECT_EQ(a.SetInternalValue(c.value), c.accepted) << c.size << " " << c.value;
        EXPECT_EQ(a.GetInternalValue(), c.accepted ? c.value : 0);
        // A refusal sends reason ValueChanged so that the row shows the old value again.
        EXPECT_EQ(recorder.reasons, std::vector<int>{ZRUpdate::ValueChanged});
    }
}

TEST(ZRUlongAttribute, DataSizeLimitsInternalValues) {
    struct Case {
        int size;
        uint32_t value;
        bool accepted;
    } cases[] = {{1, 255, true},       {1, 256, false},       {2, 65535, true}, {3, 16777215, true},
                 {3, 16777216, false}, {4, UINT32_MAX, true}, {5, 0, false}};
    // Unlike the signed kind, this one also takes 3 bytes, up to 2^24 - 1 = 16777215. Size 5 is
    // unknown and refuses even 0.
    for (const Case& c : cases) {
        ZRDevice* device = nullptr;
        ZRUlongAttribute a(device, c.size);
        ModalScript script;
        if (!c.accepted)
            script.ExpectMessage("Invalid Entry", IDOK);
        EXPECT_EQ(a.SetInternalValue(c.value), c.accepted) << c.size << " " << c.value;
    }
    ZRDevice* device = nullptr;
    ZRUlongAttribute three(device, 3);
    EXPECT_EQ(three.GetMax(), 16777215.0);
}

TEST(ZRValAttribute, IncrementLimitsAndTheirTexts) {
    ZRDevice* device = nullptr;
    ZRLongAttribute a(device, 1);
    // Limits are shown with one decimal more than the precision: none set gives "127.0", and the
    // precision of 1 further down gives "10.00".
    EXPECT_EQ(a.GetMaxAsString(), "127.0");
    EXPECT_EQ(a.GetMinAsString(), "-128.0");
    a.SetPrecision(2);
    struct Case {
        double increment, expected;
    } cases[] = {{0, 0.01}, {0.005, 0.01}, {0.5, 0.5}};
    // The increment is never finer than the last decimal shown. With two decimals that is 0.01,
    // which replaces both 0 and 0.005, while 0.5 is kept.
    for (const Case& c : cases) {
        a.SetIncrement(c.increment);
        EXPECT_DOUBLE_EQ(a.GetIncrement(), c.expected) << c.increment;
    }
    EXPECT_EQ(a.GetIncrAsString(), "0.5");
    // A negative precision is taken as 0.
    a.SetPrecision(-3);
    EXPECT_EQ(a.GetPrecision(), 0);

    ZRUlongAttribute u(device, 4);
    u.SetScale(10);
    u.SetPrecision(1);
    auto range = std::make_unique<ZRRangeValidation>();
    // The range is held in internal units, so with a factor of 10 the limits 100 and 5000 are
    // shown as 10 and 500.
    range->SetMin(100);
    range->SetMax(5000);
    u.SetRangeValidation(std::move(range));
    EXPECT_DOUBLE_EQ(u.GetMin(), 10);
    EXPECT_EQ(u.GetMinAsString(), "10.00");
    EXPECT_EQ(u.GetMaxAsString(), "500.00");
}

TEST(ZRUlongAttribute, HexadecimalModeShowsAndReadsHex) {
    ZRDevice* device = nullptr;
    ZRUlongAttribute a(device, 4);
    a.SetHex(true);
    a.SetInternalValue(255);
    EXPECT_EQ(a.GetAsString(), "0xff");
    // The prefix is optional on input, and either case of the digits is understood.
    EXPECT_TRUE(a.SetAsString("1F"));
    EXPECT_EQ(a.GetInternalValue(), 31u);
    a.SetScale(2);
    EXPECT_TRUE(a.SetAsString("1F")); // a display value: multiplied by the factor
    // 1F is 31 and the factor is 2, so 62 is stored.
    EXPECT_EQ(a.GetInternalValue(), 62u);
    ModalScript script;
    script.ExpectMessage("Invalid Entry", IDOK);
    EXPECT_FALSE(a.SetAsString("zz"));
}

TEST(ZRValAttribute, InternalTextsSetOnlyWhatTheyHold) {
    // An unreadable text (from an exchange file or a composite field) leaves the value alone.
    struct Case {
        const char* text;
        // 2 reads the text as hex and 0 as decimal.
        int format;
        bool signedAccepts, unsignedAccepts;
        int64_t value;
    } cases[] = {{"FF", 2, true, true, 255},
                 {"12", 0, true, true, 12},
                 {"zz", 2, false, false, 0},
                 {"x", 0, false, false, 0},
                 {"", 0, false, false, 0},
                 {"4294967295", 0, false, true, UINT32_MAX},
                 {"FFFFFFFF", 2, true, true, UINT32_MAX}};
    ZRDevice* device = nullptr;
    for (const Case& c : cases) {
        ZRLongAttribute s(device, 4);
        ZRUlongAttribute u(device, 4);
        // Both start at 77, so a refused text can be told from one that was read as 0.
        s.SetInternalValue(77);
        u.SetInternalValue(77);
        EXPECT_EQ(s.SetInternalAsFormattedString(c.text, c.format), c.signedAccepts) << c.text;
        // Eight hex digits are taken as a bit pattern, so FFFFFFFF becomes -1 in the signed
        // attribute. The same number in decimal is out of its range and is refused.
        EXPECT_EQ(s.GetInternalValue(), c.signedAccepts ? int32_t(uint32_t(c.value)) : 77) << c.text;
        EXPECT_EQ(u.SetInternalAsFormattedString(c.text, c.format), c.unsignedAccepts) << c.text;
        EXPECT_EQ(u.GetInternalValue(), c.unsignedAccepts ? uint32_t(c.value) : 77u) << c.text;
        // Only the last row gets here. It shows the same 32 bits read as -1 by one attribute and
        // as 4294967295 by the other.
        if (c.signedAccepts && c.unsignedAccepts && c.value == UINT32_MAX) {
            EXPECT_EQ(s.GetInternalAsString(), "-1");
            EXPECT_EQ(u.GetInternalAsString(), "4294967295");
        }
    }
}

TEST(ZRValAttribute, FormattedStringsOfUnscaledAndScaledValues) {
    ZRDevice* device = nullptr;
    ZRLongAttribute a(device, 2);
    a.SetInternalValue(5);
    // Without a scale, 1 gives binary digits and 2 gives hex, both filled up to the data size: two
    // bytes make 16 bits or 4 hex digits. An unknown format gives an empty text.
    EXPECT_EQ(a.GetFormattedString(1), "0000000000000101");
    EXPECT_EQ(a.GetFormattedString(2), "0x0005");
    EXPECT_EQ(a.GetFormattedString(0), "5");
    EXPECT_EQ(a.GetFormattedString(9), "");
    a.SetScale(10);
    a.SetPrecision(1);
    // Once a scale is set the bits have no meaning to the reader, so the display text 5 / 10 =
    // "0.5" is returned whatever format is asked for.
    EXPECT_EQ(a.GetFormattedString(1), "0.5");

    ZRUlongAttribute u(device, 1);
    u.SetInternalValue(0xA5);
    // A is 1010 and 5 is 0101, which gives the eight bits checked next.
    EXPECT_EQ(u.GetFormattedString(2), "0xA5");
    EXPECT_EQ(u.GetFormattedString(1), "10100101");
}

TEST(ZRValAttribute, FollowsItsScaleModel) {
    ZRDevice* device = nullptr;
    ZRLongAttribute a(device, 4);
    TestScale scale(4096);
    // The attribute registers as an observer of the scale and does not own it.
    a.SetScaleObject(&scale);
    a.SetPrecision(0);
    a.SetInternalValue(8192);
    // 8192 / 4096 = 2, shown with the 2 decimals of the scale although the attribute's own
    // precision is 0.
    EXPECT_EQ(a.GetAsString(), "2.00"); // the scale's precision
    EXPECT_TRUE(a.SetAsString("2.5"));
    EXPECT_EQ(a.GetInternalValue(), 10240);

    ReasonRecorder recorder(a);
    // A change in the scale is passed on as two reasons, ScaleChanged first, because the shown
    // text changes although the internal value does not.
    scale.Notify(ZRUpdate::ValueChanged);
    EXPECT_EQ(recorder.reasons, (std::vector<int>{ZRUpdate::ScaleChanged, ZRUpdate::ValueChanged}));

    scale.failing = true;
    EXPECT_EQ(a.GetAsString(), "Scaling Error");
    EXPECT_EQ(a.GetFormattedString(2), "Scaling Error");
    {
        ModalScript script;
        script.ExpectMessage("Invalid Entry", IDOK);
        // Without a factor the text cannot be converted to internal units, so it is refused and
        // 10240 is kept.
        EXPECT_FALSE(a.SetAsString("3"));
    }
    EXPECT_EQ(a.GetInternalValue(), 10240);

    recorder.Clear();
    // Sent by hand while the scale still exists, so that the test can look at its observer list
    // afterwards. The attribute has to clear its pointer and also leave that list.
    scale.Notify(ZRUpdate::Destroying);
    EXPECT_EQ(recorder.reasons, std::vector<int>{ZRUpdate::ValueChanged});
    EXPECT_EQ(a.GetScaleObject(), nullptr);
    EXPECT_TRUE(scale.GetObservers().empty());
    // Back without a scale, the attribute uses its own precision of 0 again and shows the internal
    // number as it is.
    EXPECT_EQ(a.GetAsString(), "10240");
}

TEST(ZRValAttribute, OwnsItsFormatModel) {
    ZRDevice* device = nullptr;
    ZRLongAttribute a(device, 4);
    auto owned = std::make_unique<ZRFormat>();
    // Valid only until SetFormat(nullptr) below deletes the format.
    ZRFormat* format = owned.get();
    format->SetFormatString("%.3f");
    a.SetFormat(std::move(owned));
    a.SetInternalValue(2);
    EXPECT_EQ(a.GetAsString(), "2.000");
    // A format string wins over the requested hex form.
    EXPECT_EQ(a.GetFormattedString(2), "2.000");
    ReasonRecorder recorder(a);
    // Changing the format through the plain pointer reaches the attribute, which observes it and
    // tells its own observers to show the value again.
    format->SetFormatString("%.1f");
    EXPECT_EQ(recorder.reasons, std::vector<int>{ZRUpdate::ValueChanged});
    EXPECT_EQ(a.GetAsString(), "2.0");
    a.SetFormat(nullptr); // deletes the old one
    EXPECT_EQ(a.GetAsString(), "2");
}

TEST(ZRValAttribute, OffLineMissingValueIsStoredQuietly) {
    AttributeOwner owner;
    ZRUlongAttribute a(owner.object.GetDevice(), 4);
    owner.Bind(a, kValId, "Gain");
    a.SetInternalValue(9); // stored already
    // Takes away the stored entry while the attribute still holds 9.
    owner.storage.longs.clear();
    // Finds nothing under the id and writes the 9 back instead of failing. No message is scripted,
    // as the user is not asked or told.
    EXPECT_TRUE(a.Refresh(false));
    EXPECT_EQ(owner.Long(kValId), 9);
    EXPECT_TRUE(a.Exists());
}

TEST(ZRValAttribute, WriteErrorKeepsTheValueAndSendsNothing) {
    AttributeOwner owner(false);
    ZRLongAttribute a(owner.object.GetDevice(), 4);
    owner.Bind(a, kValId, "Speed");
    ReasonRecorder recorder(a);
    // The error's own text is shown after the attribute's name. After an error of this kind
    // observers hear nothing, in contrast to a plain refusal.
    owner.storage.FailNext(ZRError(4, "Communications have been lost with node 3"), "WriteLong");
    ModalScript script;
    script.ExpectMessage("Speed: Communications have been lost with node 3", IDOK);
    EXPECT_FALSE(a.SetInternalValue(12));
    EXPECT_EQ(a.GetInternalValue(), 0);
    EXPECT_TRUE(recorder.reasons.empty());
    // A storage that answers false (its drive lost) is a failed write too: said, and the row told
    // to show the value the drive holds.
    script.ExpectMessage("Speed: Invalid Entry", IDOK);
    owner.storage.RefuseNext("WriteLong");
    EXPECT_FALSE(a.SetInternalValue(12));
    // The new value is taken over only after a successful write, so 12 leaves no trace in any of
    // the three cases.
    EXPECT_EQ(a.GetInternalValue(), 0);
    EXPECT_EQ(recorder.reasons, (std::vector<int>{ZRUpdate::ValueChanged}));
    // A storage that lost its drive for good has said so once: the row is only told to show the
    // value the drive holds.
    recorder.reasons.clear();
    // No further message is scripted, so a box at this point would be unexpected.
    owner.storage.SetBroken(true);
    owner.storage.RefuseNext("WriteLong");
    EXPECT_FALSE(a.SetInternalValue(12));
    EXPECT_EQ(a.GetInternalValue(), 0);
    EXPECT_EQ(recorder.reasons, (std::vector<int>{ZRUpdate::ValueChanged}));
}

// A typed number with anything but blanks after it is a typo, never a value; a file's text is
// still read as far as its number goes.
TEST(ZRValAttribute, TypedNumbersWithTextAfterThemAreRefused) {
    // Blanks and tabs around a number are allowed, and so is an exponent. In "1O00" the second
    // character is the letter O.
    struct Case {
        const char* text;
        bool taken;
    } cases[] = {{"12x", false}, {"1O00", false}, {"1.5.2", false}, {"12 rpm", false},
                 {"12", true},   {" 12  ", true}, {"12\t", true},   {"-1.5e2", true}};
    for (const Case& c : cases) {
        Speed s;
        ZRFloatAttribute f(s.owner.object.GetDevice());
        s.owner.Bind(f, kValId + 1, "Gain");
        // Runs the same texts through the integer and the float kind by way of their common base
        // class, so both keep to one rule.
        for (ZRAttribute* a : {static_cast<ZRAttribute*>(&s.a), static_cast<ZRAttribute*>(&f)}) {
            ModalScript script;
            if (!c.taken)
                script.ExpectMessage(a->GetName() + ": Invalid Entry", IDOK);
            EXPECT_EQ(a->Validate(c.text), c.taken) << a->GetName() << " " << c.text;
        }
    }
    Speed s;
    // SetAsString is more lenient than Validate: it reads 12, stops at the x and stores 12 * 10 =
    // 120. Typed input therefore has to pass Validate first.
    EXPECT_TRUE(s.a.SetAsString("12x"));
    EXPECT_EQ(s.a.GetInternalValue(), 120);
}

// A NaN passes every range test and no storage keeps an infinity: typed or set as text, neither
// reaches the storage, whatever the kind of number.
TEST(ZRValAttribute, NonFiniteNumbersAreRefusedAsInvalidEntries) {
    // Includes a number too large for a double, "1e999", which turns into an infinity when it is
    // parsed.
    for (const char* text : {"nan", "NAN", "-nan", "inf", "-inf", "Infinity", "1e999", "nan(1)"}) {
        Speed s;
        ZRUlongAttribute u(s.owner.object.GetDevice(), 4);
        ZRFloatAttribute f(s.owner.object.GetDevice());
        ZR3232Attribute fixed(s.owner.object.GetDevice());
        s.owner.Bind(u, kValId + 1, "Count");
        s.owner.Bind(f, kValId + 2, "Gain");
        s.owner.Bind(fixed, kValId + 3, "Ratio");
        // A range on the float: NaN fails no comparison.
        auto range = std::make_unique<ZRRangeValidation>();
        range->SetMin(-10);
        range->SetMax(10);
        // The range is there to show that the test for a finite number does not depend on it: a
        // check of the form "below minimum or above maximum" is false on both sides for NaN.
        f.SetRangeValidation(std::move(range));
        for (ZRAttribute* a : {static_cast<ZRAttribute*>(&s.a), static_cast<ZRAttribute*>(&u),
                               static_cast<ZRAttribute*>(&f), static_cast<ZRAttribute*>(&fixed)}) {
            ModalScript script;
            script.ExpectMessage(a->GetName() + ": Invalid Entry", IDOK);
            EXPECT_FALSE(a->Validate(text)) << a->GetName() << " " << text;
        }
        for (ZRAttribute* a : {static_cast<ZRAttribute*>(&s.a), static_cast<ZRAttribute*>(&u),
                               static_cast<ZRAttribute*>(&f)}) {
            ModalScript script;
            script.ExpectMessage(a->GetName() + ": Invalid Entry", IDOK);
            EXPECT_FALSE(a->SetAsString(text)) << a->GetName() << " " << text;
        }
        // Reading a refused text must not create an entry either, so both maps have to stay empty.
        EXPECT_TRUE(s.owner.storage.longs.empty()) << text;
        EXPECT_TRUE(s.owner.storage.floats.empty()) << text;
    }
    // Beyond single precision is an infinity too.
    Speed s;
    ZRFloatAttribute f(s.owner.object.GetDevice());
    s.owner.Bind(f, kValId + 2, "Gain");
    ModalScript script;
    script.ExpectMessage("Gain: Invalid Entry", IDOK);
    // The largest float is about 3.4e38. 1e39 is a finite double but would become an infinity when
    // narrowed, whereas 3e38 still fits.
    EXPECT_FALSE(f.SetAsString("1e39"));
    EXPECT_TRUE(f.SetAsString("3e38"));
}

TEST(ZRValAttribute, OutlivesItsScaleAndUnits) {
    // Families may delete a scale or units model before the attribute bound to it.
    Speed s;
    // Made with new so that both can be deleted while the attribute still refers to them.
    auto* scale = new TestScale(2.0);
    auto* units = new ZRUnits;
    s.a.SetScaleObject(scale);
    s.a.SetUnitsObject(units);
    delete scale;
    delete units;
    EXPECT_EQ(s.a.GetUnitsObject(), nullptr);
    // With the scale model gone, the factor 10 set by Speed applies again: 1.5 * 10 = 15, where
    // the deleted scale would have given 3.
    EXPECT_TRUE(s.a.SetAsString("1.5"));
    EXPECT_EQ(s.owner.Long(kValId), 15);
}

} // namespace unit_ZRValAttributeTest
