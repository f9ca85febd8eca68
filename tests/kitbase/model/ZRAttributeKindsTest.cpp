// Float, boolean, gear-ratio and 32.32 fixed-point attributes.
#include "AttributeFixture.h"

#include "kitbase/model/ZR3232Attribute.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRGearAttribute.h"
#include "kitbase/model/ZRMsgBox.h"
#include "support/ModalScript.h"
#include "support/model/ReasonRecorder.h"

#include <gtest/gtest.h>

namespace unit_ZRAttributeKindsTest {

using platform::core::IDNO;
using platform::core::IDOK;

namespace {
constexpr int32_t kId = 7;
constexpr int32_t kMasterId = 8;

// Builds the eight bytes a stored value is expected to have: the fraction in the first four, the
// integer part in the last four, each least significant byte first. Read as one little-endian
// 64-bit number, that is the value times 2^32. 1.5 has integer 1 and fraction 0x80000000, giving
// 00 00 00 80 01 00 00 00.
FakeStorage::Bytes FixedBytes(int32_t integer, uint32_t fraction) {
    FakeStorage::Bytes b(8);
    for (int i = 0; i < 4; ++i) {
        b[size_t(i)] = uint8_t(fraction >> (8 * i));
        // The cast to unsigned comes before the shift, so a negative integer part is cut up as its
        // two's complement bits: -2 gives FE FF FF FF.
        b[size_t(i) + 4] = uint8_t(uint32_t(integer) >> (8 * i));
    }
    return b;
}
} // namespace

TEST(ZRFloatAttribute, ReadsAndShowsNumbers) {
    AttributeOwner owner;
    ZRFloatAttribute a(owner.object.GetDevice());
    owner.Bind(a, kId, "Gain");
    EXPECT_TRUE(a.SetAsString("1.5"));
    EXPECT_EQ(a.GetAsString(), "1.5");
    // An exact comparison is sound here because 1.5 has an exact binary form; a text such as 0.1
    // would need a tolerance.
    EXPECT_EQ(owner.storage.floats[owner.Key(kId)], 1.5f);
    struct Case {
        float value;
        const char* text;
    } cases[] = {{1e-7f, "1E-07"}, {1e10f, "1E+10"}, {-2.25f, "-2.25"}};
    for (const Case& c : cases) {
        a.SetValue(c.value);
        EXPECT_EQ(a.GetInternalAsString(), c.text);
    }
    ReasonRecorder recorder(a);
    ModalScript script;
    // The refused text costs one box and no notification: the recorder stays empty, unlike with
    // the 32.32 attribute, which announces ValueChanged when it refuses a text.
    script.ExpectMessage("Gain: Invalid Entry", IDOK);
    EXPECT_FALSE(a.SetAsString("abc"));
    EXPECT_TRUE(recorder.reasons.empty());
}

TEST(ZRFloatAttribute, OnLineReadErrorAsksAboutSaving) {
    // The false puts the owner on line. Nothing is stored under kId, so the read fails and the
    // user is asked; answering No also clears the readable flag.
    AttributeOwner owner(false);
    ZRFloatAttribute a(owner.object.GetDevice());
    owner.Bind(a, kId, "Gain");
    ModalScript script;
    script.ExpectMessage("Gain: Data doesn't exist\nDo you want to save this parameter?", IDNO);
    EXPECT_FALSE(a.Refresh(false));
    EXPECT_FALSE(a.IsReadable());
}

TEST(ZRBoolAttribute, OneBitOfTheStoredInteger) {
    AttributeOwner owner;
    // Two bytes wide, bit 3, so the mask is 0x0008. The width comes back below as lastSize 2.
    ZRBoolAttribute a(owner.object.GetDevice(), 2, 3);
    owner.Bind(a, kId);
    // Bits 4 to 7 are set and bit 3 is clear, so the flag reads false. Setting it must give 0x00F0
    // | 0x0008 = 0x00F8 with the neighbouring bits kept.
    owner.Long(kId) = 0x00F0;
    a.Refresh(false);
    EXPECT_FALSE(a.GetValue());
    ReasonRecorder recorder(a);
    EXPECT_TRUE(a.SetValue(true));
    EXPECT_EQ(owner.Long(kId), 0x00F8);
    EXPECT_EQ(owner.storage.lastSize, 2);
    EXPECT_EQ(recorder.reasons, (std::vector<int>{ZRUpdate::ValueWritten, ZRUpdate::ValueChanged}));
    // The word is replaced behind the attribute's back. Setting the flag now gives 0x0001 | 0x0008
    // = 0x0009, so nothing of the earlier 0x00F8 may come back.
    owner.Long(kId) = 0x0001;
    a.Refresh(false);
    EXPECT_FALSE(a.GetValue());
    EXPECT_TRUE(a.SetValue(true));
    EXPECT_EQ(owner.Long(kId), 0x0009);
}

// A bit goes back with the others as the storage holds them now. On line a word that cannot be
// read is not written: an error is told, a lost link has told the user already. A project that
// lacks the word starts it from nothing.
TEST(ZRBoolAttribute, ABitWhoseWordCannotBeReadOnLineWritesNothing) {
    struct Case {
        const char* name;
        bool offLine;
        bool lost; // the read answers false on a storage that lost its drive, else it throws
        const char* box;
        int32_t stored;
    } cases[] = {
        {"on line, read error", false, false, "Flag: No reply", 0x00F0},
        {"on line, link lost", false, true, nullptr, 0x00F0},
        {"off line, word missing", true, false, nullptr, 0x0008},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributeOwner owner(c.offLine);
        ZRBoolAttribute a(owner.object.GetDevice(), 2, 3);
        owner.Bind(a, kId, "Flag");
        // The word is present in all three cases; just the read of it fails. Off line the result
        // is therefore 0x0008, bit 3 alone, and the 0x00F0 is gone.
        owner.Long(kId) = 0x00F0;
        if (c.lost) {
            owner.storage.SetBroken(true);
            owner.storage.RefuseNext("ReadLong");
        } else {
            owner.storage.FailNext(ZRError(0, "No reply"), "ReadLong");
        }
        // Clears the call counts so that the WriteLong count below covers SetValue alone.
        owner.storage.ResetCalls();
        ModalScript script;
        if (c.box)
            script.ExpectMessage(c.box, IDOK);
        EXPECT_EQ(a.SetValue(true), c.offLine);
        EXPECT_EQ(owner.Long(kId), c.stored);
        EXPECT_EQ(owner.storage.Calls("WriteLong"), c.offLine ? 1 : 0);
    }
}

TEST(ZRBoolAttribute, WholeValueTextsAndKey) {
    AttributeOwner owner;
    // Bit -1 makes the flag stand for the whole integer, which is written as 1 or 0 instead of
    // being merged into other bits.
    ZRBoolAttribute a(owner.object.GetDevice(), 4, -1);
    owner.Bind(a, 0x1234);
    a.SetStrings("Off", "On");
    struct Case {
        const char* text;
        bool value;
    } display[] = {{"ON", true}, {"off", false}, {"On", true}, {"yes", false}};
    // The display text is matched against the "On" string without regard to case. Other text
    // counts as false and is not refused, as "yes" shows.
    for (const Case& c : display) {
        a.SetAsString(c.text);
        EXPECT_EQ(a.GetValue(), c.value) << c.text;
        EXPECT_EQ(owner.Long(0x1234), c.value ? 1 : 0) << c.text;
    }
    // Here the text is taken as a number: 2 is not zero and so means true.
    a.SetInternalAsFormattedString("2", 2);
    EXPECT_TRUE(a.GetValue());
    a.SetInternalAsFormattedString("0", 2);
    EXPECT_FALSE(a.GetValue());
    // The internal text is case-sensitive, unlike the display text. The value was false just
    // before, so it is "False" itself that turns it true; the exact "false" is needed to clear it.
    a.SetInternalAsString("False");
    EXPECT_TRUE(a.GetValue());
    EXPECT_EQ(a.GetInternalAsString(), "true");
    EXPECT_EQ(a.GetAsString(), "On");
    a.SetInternalAsString("false");
    EXPECT_FALSE(a.GetValue());
    // The key holds the id in decimal, 0x1234 being 4660, followed by the bit number.
    EXPECT_EQ(a.GetKey(), "Bool.4660.-1");
}

TEST(ZRGearAttribute, ReadsRatiosWithAnySeparatorAndClamps) {
    AttributeOwner owner;
    ZRGearAttribute a(owner.object.GetDevice());
    a.SetObject(&owner.object);
    a.Define(kMasterId, kId);
    // One word carries both halves, the master in the low 16 bits and the follower in the high 16.
    // "5 -2" gives 0x0005 and 0xFFFE, thus 0xFFFE0005. A zero half becomes 1, and larger sizes are
    // cut to 32767 or -32767, the latter being 0x8001 in 16 bits. The casts are needed because
    // such constants do not fit a signed 32-bit field without narrowing, which braces forbid.
    struct Case {
        const char* text;
        int32_t word;
        const char* shown;
    } cases[] = {{"3:4", 0x00040003, "3:4"},
                 {"5 -2", int32_t(0xFFFE0005), "5:-2"},
                 {"0:0", 0x00010001, "1:1"},
                 {"40000:1", 0x00017FFF, "32767:1"},
                 {"2/-40000", int32_t(0x80010002), "2:-32767"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(a.SetAsString(c.text)) << c.text;
        EXPECT_EQ(a.GetInternalValue(), c.word) << c.text;
        EXPECT_EQ(a.GetAsString(), c.shown) << c.text;
    }
    // In storage the halves are two separate items of two bytes each. These are the values left by
    // the last case, "2/-40000".
    EXPECT_EQ(owner.Long(kMasterId), 2);
    EXPECT_EQ(owner.Long(kId), -32767);
    EXPECT_EQ(owner.storage.lastSize, 2);
    a.SetName("Ratio");
    ModalScript script;
    script.ExpectMessage("Ratio: Invalid Entry", IDOK);
    EXPECT_FALSE(a.SetAsString("abc"));
    EXPECT_FALSE(a.SetInternalAsString("x"));
    EXPECT_EQ(a.GetAsString(), "2:-32767");
}

TEST(ZRGearAttribute, ValidateNeedsAColonAndSaneHalves) {
    ZRDevice* device = nullptr;
    ZRGearAttribute a(device);
    a.SetName("Ratio");
    // Validate is stricter than SetAsString: zero and oversized halves, which setting would mend
    // or clamp, are refused here, and a slash is no longer accepted as separator.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {{"3:0", "Follower cannot be zero"},
                 {"3:40000", "Follower cannot be greater than 32767"},
                 {"3:-40000", "Follower cannot be less than -32767"},
                 {"0:5", "Master cannot be less than 1"},
                 {"40000:5", "Master cannot be greater than 32767"},
                 {"3/4", "Ratio: Gear ratios must be in <unsigned integer>:<integer> format"}};
    for (const Case& c : cases) {
        ModalScript script;
        script.ExpectMessage(c.message, IDOK);
        EXPECT_FALSE(a.Validate(c.text)) << c.text;
        // Compares the whole box text: a complaint about one half comes without the attribute's
        // name, the one about the format carries it.
        EXPECT_EQ(script.Seen().at(0), c.message);
    }
    EXPECT_TRUE(a.Validate("3:-4"));
}

// A refusal is a box the self tests answer from their queue, as every other refusal of a value is.
TEST(ZRGearAttribute, ARefusalIsAnsweredFromTheSelfTestQueue) {
    // A queue with a single prepared answer. It reports itself empty once that answer has been
    // taken, and the flag then proves that the box was answered from here.
    struct OneOK : ZRMsgBox::Responses {
        bool answered = false;
        bool IsRespQueEmpty() override { return answered; }
        unsigned PeekRespTypeFromQue() override { return ZRMsgBox::MsgBoxResponse; }
        unsigned GetResponseFromQue(unsigned& type) override {
            type = ZRMsgBox::MsgBoxResponse;
            answered = true;
            return IDOK;
        }
        bool WriteToLog(const std::string&) override { return true; }
    } queue;
    // The hook is static and keeps a pointer to a local object, so it has to be set back to null
    // before queue goes out of scope.
    ZRMsgBox::SetTestResponses(&queue);
    ZRDevice* device = nullptr;
    ZRGearAttribute a(device);
    ModalScript noOperator;
    EXPECT_FALSE(a.Validate("0:5"));
    ZRMsgBox::SetTestResponses(nullptr);
    EXPECT_TRUE(queue.answered);
    EXPECT_TRUE(noOperator.Seen().empty());
}

TEST(ZRGearAttribute, SaveMendsTheUnreadWord) {
    AttributeOwner owner;
    ZRGearAttribute a(owner.object.GetDevice());
    a.SetObject(&owner.object);
    a.Define(kMasterId, kId);
    // -9999 is the word before anything has been read. Its low 16 bits, read as signed, are -9999,
    // which Save raises to the smallest master, 1; its high 16 bits are 0xFFFF, a valid follower
    // of -1. Hence 1:-1.
    EXPECT_EQ(a.GetInternalValue(), -9999);
    EXPECT_TRUE(a.Save());
    EXPECT_EQ(owner.Long(kMasterId), 1);
    EXPECT_EQ(owner.Long(kId), -1);
    EXPECT_EQ(a.GetAsString(), "1:-1");
}

TEST(ZRGearAttribute, FailedFollowerWriteShowsWhatTheDriveHolds) {
    AttributeOwner owner;
    ZRGearAttribute a(owner.object.GetDevice());
    a.SetObject(&owner.object);
    a.Define(kMasterId, kId);
    owner.Long(kMasterId) = 3;
    owner.Long(kId) = 4;
    // The write that fails is the follower's. The display must then be neither the wanted 7:8 nor
    // the old 3:4, but the mixture now stored.
    owner.storage.RefuseNext("WriteLong");
    EXPECT_FALSE(a.SetAsString("7:8"));
    EXPECT_EQ(a.GetAsString(), "7:4"); // the master half went through
}

TEST(ZRGearAttribute, AStoreThatNeitherReadsNorWritesEndsAfterOneMessage) {
    // Off line a failed read saves, and a failed save reads again: without a bound the two called
    // each other until the stack ran out.
    AttributeOwner owner;
    owner.storage.requireObjects = true; // the object has no row: every read and write fails
    ZRGearAttribute a(owner.object.GetDevice());
    a.SetObject(&owner.object);
    a.Define(kMasterId, kId);
    a.SetName("Ratio");
    {
        // Each call gets a script of its own, because the bound applies per call: one box for the
        // Refresh, another one for the SetAsString.
        ModalScript script;
        script.ExpectMessage("Ratio: Object doesn't exist", IDOK);
        a.Refresh(false);
    }
    {
        ModalScript script;
        script.ExpectMessage("Ratio: Object doesn't exist", IDOK);
        EXPECT_FALSE(a.SetAsString("3:4"));
    }
    // The word the first save mended, not the refused one.
    EXPECT_EQ(a.GetAsString(), "1:-1");
}

TEST(ZR3232Attribute, StoresFloorAndFraction) {
    AttributeOwner owner;
    ZR3232Attribute a(owner.object.GetDevice());
    owner.Bind(a, kId);
    // The integer part is the floor, and the fraction is added to it in units of 2^-32, so it is
    // positive for negative values too. -1.25 is -2 + 0.75, and 0.75 * 2^32 is 0xC0000000. Both
    // ends of the int32_t range are accepted.
    struct Case {
        const char* text;
        int32_t integer;
        uint32_t fraction;
        const char* shown;
    } cases[] = {{"1.5", 1, 0x80000000u, "1.5"},
                 {"-1.25", -2, 0xC0000000u, "-1.25"},
                 {"  2e1", 20, 0, "20"},
                 {"2147483647", INT32_MAX, 0, "2147483647"},
                 {"-2147483648", INT32_MIN, 0, "-2147483648"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(a.SetAsString(c.text)) << c.text;
        EXPECT_EQ(a.GetInteger(), c.integer) << c.text;
        EXPECT_EQ(a.GetFraction(), c.fraction) << c.text;
        EXPECT_EQ(a.GetAsString(), c.shown) << c.text;
        EXPECT_EQ(owner.storage.binaries[owner.Key(kId)], FixedBytes(c.integer, c.fraction)) << c.text;
    }
}

TEST(ZR3232Attribute, RefusesOutOfRangeAndTrailingText) {
    ZRDevice* device = nullptr;
    ZR3232Attribute a(device);
    // Without a device the value lives in the attribute alone. This one is the baseline that each
    // refused text must leave in place.
    a.SetAsString("1");
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {{"3e9", "Value out of range"},
                 {"-2147483648.5", "Value out of range"},
                 {"1.5x", "Invalid Entry"},
                 {"nan", "Invalid Entry"},
                 {"abc", "Invalid Entry"}};
    for (const Case& c : cases) {
        ReasonRecorder recorder(a);
        ModalScript script;
        script.ExpectMessage(c.message, IDOK);
        EXPECT_FALSE(a.SetAsString(c.text)) << c.text;
        EXPECT_EQ(recorder.reasons, std::vector<int>{ZRUpdate::ValueChanged});
        EXPECT_EQ(a.GetAsString(), "1");
    }
}

// What export writes, import must read back as the very same value.
TEST(ZR3232Attribute, ExportAndImportRoundTripEveryValue) {
    AttributeOwner owner;
    ZR3232Attribute source(owner.object.GetDevice());
    owner.Bind(source, kId);
    // Several values need more digits than a double can hold: INT32_MAX with a full fraction takes
    // 63 significant bits, a double has 53. A conversion through double would lose the lowest
    // ones.
    struct Case {
        int32_t integer;
        uint32_t fraction;
    } cases[] = {{0, 1},
                 {0, 0xFFFFFFFFu},
                 {INT32_MAX, 0xFFFFFFFFu},
                 {INT32_MIN, 1},
                 {123456, 0x12345678u},
                 {-1, 0x80000000u},
                 {1000000000, 1},
                 {-7, 3}};
    for (const Case& c : cases) {
        owner.storage.binaries[owner.Key(kId)] = FixedBytes(c.integer, c.fraction);
        // An assertion that ends the test, since after a failed read the lines below would compare
        // text that does not belong to this case.
        ASSERT_TRUE(source.Refresh(false));
        std::string text = source.GetInternalAsString();
        ZRDevice* none = nullptr;
        // The target has no device, so the text is the sole way the value can reach it.
        ZR3232Attribute target(none);
        EXPECT_TRUE(target.SetInternalAsString(text)) << text;
        EXPECT_EQ(target.GetInteger(), c.integer) << text;
        EXPECT_EQ(target.GetFraction(), c.fraction) << text;
    }
    // Values that the display text already carries keep that text.
    owner.storage.binaries[owner.Key(kId)] = FixedBytes(0, 1);
    source.Refresh(false);
    EXPECT_EQ(source.GetInternalAsString(), source.GetAsString());
}

TEST(ZR3232Attribute, RefreshAndSaveFailures) {
    AttributeOwner owner;
    ZR3232Attribute a(owner.object.GetDevice());
    ReasonRecorder recorder(a);
    EXPECT_TRUE(a.Refresh(true)); // not read-valid: nothing at all, even forced
    EXPECT_TRUE(recorder.reasons.empty());

    owner.Bind(a, kId, "Offset");
    owner.storage.binaries[owner.Key(kId)] = {1, 2, 3};
    EXPECT_FALSE(a.Refresh(false)); // too short to be a value
    EXPECT_EQ(a.GetInteger(), -9999);

    // This save succeeds, so storage holds 2.5 when the next write fails. The attribute must then
    // show 2.5 again and not keep the 3.75 that was never stored.
    a.SetAsString("2.5");
    owner.storage.FailNext(ZRError(0, "Database is read-only"), "WriteBinary");
    ModalScript script;
    script.ExpectMessage("Offset: Database is read-only", IDOK);
    EXPECT_FALSE(a.SetAsString("3.75"));
    EXPECT_EQ(a.GetAsString(), "2.5");
}

} // namespace unit_ZRAttributeKindsTest
