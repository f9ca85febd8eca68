// The older-family parameter file: its typed slots, the model questions, and every way a file can be
// bad ending in the log's failure line.
#include "support/model/ParFileWriter.h"

#include "kitbase/model/ZRError.h"
#include "quorvance/tarvik/ZROlbraString.h"
#include "quorvance/tarvik/ZROlbraTwoVal.h"

#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace unit_ZROlbraConverterTest {

namespace {

using T = ZROlbraType;

// The tests here build .par bytes with ParFile or the rawer ParFileWriter, save them in a
// temporary directory and load them through OnOpenDocument, then compare slots, model answers and
// the log. These two lines separate the kinds of refusal. A path that cannot be opened, or a
// version that is not read, ends in the first. A cut file, a count outside its table or an
// overlong text ends in the second. The log is compared whole, so the closing newline belongs to
// the expectation.
const char* const kCannotOpen = "Conversion failed. Could not open .par file\n";
const char* const kWrongFormat = "Conversion failed. Wrong file format.\n";

// A value that fits the class of the slot and differs from its neighbours'.
int64_t SampleValue(int slot, bool olbra) {
    // Unsigned classes get values from the upper half of their range and signed ones get zero or
    // negative values, so a slot read with the wrong signedness shows up. Slot 202, for instance,
    // is ByteSelect in an Olbra file and gets 128 + 2 = 130, but SignedByte in a Calto file and
    // gets -2.
    switch (ZROlbraConverter::GetSlotType(slot, olbra)) {
    case T::SignedByte:
        return -(slot % 100);
    case T::Byte:
    case T::ByteSelect:
        return 128 + slot % 100;
    case T::Short:
    case T::ShortSelect:
        // The remainder keeps the product within 16 bits: the lowest value is -1000 * 29 = -29000,
        // and slot 158 gets -8000.
        return -1000 * (slot % 30);
    case T::Word:
    case T::WordSelect:
        return 40000 + slot;
    case T::Long:
    case T::LongSelect:
        return -100000 * slot;
    case T::Dword:
    case T::DwordSelect:
        // The sum is unsigned, so it stays positive in the int64_t result. Slot 13 gives
        // 4026531853, which GetValue reports as -268435443; the comparison therefore has to cast
        // to int32_t first.
        return 0xF0000000u + slot;
    }
    return 0;
}

// GoogleTest builds a new fixture for each test, so the directory and converter start out fresh.
// Tests that load several files in a loop make a converter per file, which keeps the log and slots
// of one load out of the next.
class ZROlbraConverterTest : public testing::Test {
protected:
    // Opens the bytes as a file, as the import does.
    bool Open(const ParFileWriter& writer) {
        return converter.OnOpenDocument(writer.Save(dir.File("drive.par")));
    }

    // Fills the whole table: records in slots 0 to 6, typed values in 7 to 329 and texts in 330 to
    // 341. The model has to match the flag given to SampleValue, because the family decides the
    // width and sign of many slots.
    ParFile FullFile(bool olbra) const {
        ParFile file;
        file.model = olbra ? 1 : 0;
        for (int slot = 7; slot < 330; ++slot) {
            file.values[slot] = SampleValue(slot, olbra);
            // The cast wraps above 255, so slot 300 carries selection 44.
            file.selections[slot] = static_cast<uint8_t>(slot);
            file.kinds[slot] = static_cast<uint16_t>(slot * 7);
        }
        // The first two words depend on the slot, which exposes records that are swapped or
        // shifted: slot 3 holds -3, 300, 3, 4, 5, 6, 7, 8.
        for (int slot = 0; slot < 7; ++slot)
            file.records[slot] = {
                static_cast<int16_t>(-slot), static_cast<int16_t>(slot * 100), 3, 4, 5, 6, 7, 8};
        for (int slot = 330; slot < 342; ++slot)
            file.strings[slot] = "Text " + std::to_string(slot);
        return file;
    }

    TempDir dir;
    ZROlbraConverter converter;
};

// Since values are stored back to back with widths set by their class, one wrong class would shift
// what follows it. Checking each slot for both families therefore tests the layout as well as the
// single values.
TEST_F(ZROlbraConverterTest, AGoodFileLandsEveryValueInItsSlot) {
    for (bool olbra : {false, true}) {
        SCOPED_TRACE(olbra ? "Olbra" : "Calto");
        ZROlbraConverter c;
        const ParFile file = FullFile(olbra);
        ASSERT_TRUE(c.OnOpenDocument(file.Write().Save(dir.File("full.par")))) << c.GetLog();
        EXPECT_EQ(c.GetLog(), "");
        for (int slot = 7; slot < 330; ++slot) {
            const auto* value = dynamic_cast<const ZROlbraVal*>(c.GetSlot(slot));
            // An assertion that stops the test is needed here, because the pointer is dereferenced
            // two lines further on.
            ASSERT_NE(value, nullptr) << slot;
            EXPECT_EQ(c.GetValue(slot), static_cast<int32_t>(SampleValue(slot, olbra))) << slot;
            EXPECT_EQ(value->GetKind(), slot * 7) << slot; // taken as written, never checked
        }
        for (int slot = 0; slot < 7; ++slot) {
            const auto* record = dynamic_cast<const ZROlbraTwoVal*>(c.GetSlot(slot));
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->GetWord(0), -slot);
            EXPECT_EQ(record->GetWord(1), slot * 100);
            EXPECT_EQ(record->GetWord(7), 8);
        }
        for (int slot = 330; slot < 342; ++slot)
            EXPECT_EQ(c.GetText(slot), "Text " + std::to_string(slot));
        // Asking a slot of the wrong group for a value or text throws, while an index outside 0 to
        // 341 gives a null pointer from GetSlot. Callers have to handle the two cases differently.
        EXPECT_THROW(c.GetText(7), ZRError);
        EXPECT_THROW(c.GetValue(330), ZRError);
        EXPECT_EQ(c.GetSlot(342), nullptr);
        EXPECT_EQ(c.GetSlot(-1), nullptr);
    }
}

// The table mixes slots where both families agree with slots where they differ, such as 205, a
// Dword in a Calto file but a SignedByte in an Olbra file. GetSlotType is static, so this part
// needs no file; the second part checks that loading builds objects of the matching classes.
TEST_F(ZROlbraConverterTest, SlotsHoldTheClassesOfTheirFamily) {
    struct Case {
        int slot;
        T calto;
        T olbra;
    } const cases[] = {
        {7, T::Word, T::Word},
        {10, T::Byte, T::Byte},
        {11, T::Byte, T::SignedByte},
        {12, T::Byte, T::Byte},
        {13, T::Dword, T::Dword},
        {36, T::Byte, T::SignedByte},
        {70, T::WordSelect, T::SignedByte},
        {84, T::ByteSelect, T::SignedByte},
        {135, T::Long, T::Long},
        {158, T::ShortSelect, T::SignedByte},
        {190, T::SignedByte, T::SignedByte},
        {202, T::SignedByte, T::ByteSelect},
        {205, T::Dword, T::SignedByte},
        {211, T::Word, T::SignedByte},
        {254, T::DwordSelect, T::DwordSelect},
        {289, T::DwordSelect, T::DwordSelect},
        {295, T::DwordSelect, T::SignedByte},
        {329, T::SignedByte, T::SignedByte},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZROlbraConverter::GetSlotType(c.slot, false), c.calto) << c.slot;
        EXPECT_EQ(ZROlbraConverter::GetSlotType(c.slot, true), c.olbra) << c.slot;
    }
    ParFile file;
    file.model = 1;
    ASSERT_TRUE(Open(file.Write()));
    EXPECT_NE(dynamic_cast<const ZROlbraByteSelect*>(converter.GetSlot(202)), nullptr);
    EXPECT_NE(dynamic_cast<const ZROlbraTwoVal*>(converter.GetSlot(3)), nullptr);
    // The cast to ZROlbraTwoVal succeeds for slot 2 as well, as the full-file test shows, so it
    // cannot tell the two record classes apart. The missing ZROlbraTwoByte on slot 3 and its
    // presence on slot 2 do.
    EXPECT_EQ(dynamic_cast<const ZROlbraTwoByte*>(converter.GetSlot(3)), nullptr);
    EXPECT_NE(dynamic_cast<const ZROlbraTwoByte*>(converter.GetSlot(2)), nullptr);
}

TEST_F(ZROlbraConverterTest, TheSameByteReadsSignedInAnOlbraFileAndUnsignedInACalto) {
    // The stored byte 200 is 0xC8. Read as signed it is 200 - 256 = -56, read as unsigned it stays
    // 200; only the model word differs between the two files.
    for (const auto& [model, expected] : {std::pair{1, -56}, std::pair{0, 200}}) {
        ParFile file;
        file.model = static_cast<uint16_t>(model);
        file.values[11] = 200;
        file.values[12] = 201; // right after it, so a wrong width would show here
        ZROlbraConverter c;
        ASSERT_TRUE(c.OnOpenDocument(file.Write().Save(dir.File("byte.par"))));
        EXPECT_EQ(c.GetValue(11), expected);
        EXPECT_EQ(c.GetValue(12), 201);
    }
}

// Bit 0 marks an Olbra file and bit 1 an indexing model, each on its own. The next two bits count
// as a pair: 4 alone means Sercos and 8 alone means DeviceNet, but both together mean neither. So
// 7 = 4 + 2 + 1 is a Sercos model, while 12 and 15 answer no to both network questions.
TEST_F(ZROlbraConverterTest, TheModelWordAnswersTheModelQuestions) {
    struct Case {
        uint16_t model;
        bool olbra, indexing, sercos, deviceNet;
    } const cases[] = {
        {0, false, false, false, false}, {1, true, false, false, false}, {2, false, true, false, false},
        {3, true, true, false, false},   {4, false, false, true, false}, {7, true, true, true, false},
        {8, false, false, false, true},  {11, true, true, false, true},  {12, false, false, false, false},
        {15, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ParFile file;
        file.model = c.model;
        // With the value groups empty the slots play no part, so the answers can come only from
        // the model word.
        file.typed = file.twoVals = file.texts = 0;
        ZROlbraConverter conv;
        ASSERT_TRUE(conv.OnOpenDocument(file.Write().Save(dir.File("model.par"))));
        EXPECT_EQ(conv.GetModelWord(), c.model);
        EXPECT_EQ(conv.IsOlbraFile(), c.olbra);
        EXPECT_EQ(conv.IsIndexingModel(), c.indexing);
        EXPECT_EQ(conv.IsSercosModel(), c.sercos);
        EXPECT_EQ(conv.IsDeviceNetModel(), c.deviceNet);
    }
}

TEST_F(ZROlbraConverterTest, FlagBitAndVersionShareTheFirstWord) {
    ParFileWriter w;
    // 0x0011 is 17: the low bit is the flag, and 17 >> 1 = 8 is the version. The five zeros are
    // the model word and the counts of headers, typed values, records and texts.
    w.U16(0x0011).U16(0).U16(0).U16(0).U16(0).U16(0);
    ASSERT_TRUE(Open(w));
    EXPECT_TRUE(converter.GetFlagBit());
    EXPECT_EQ(converter.GetFormatVersion(), 8);
}

TEST_F(ZROlbraConverterTest, VersionsTwoAndThreeReadTheirFixedCountsWithoutAModelWord) {
    for (int version : {2, 3}) {
        SCOPED_TRACE(version);
        // The counts place the last typed slot at 7 + 189 - 1 = 195 for version 2 and at 197 for
        // version 3. A marker value goes there, so a count that is too small would leave that slot
        // unread.
        const int typed = version == 2 ? 189 : 191;
        ParFile file;
        file.version = version;
        file.model = 3; // not written: these versions have no model word
        file.typed = typed;
        file.twoVals = 4;
        // Eleven texts fill slots 330 to 340, which is why slot 341 must still be empty after
        // loading.
        file.texts = 11;
        file.values[7 + typed - 1] = 5;
        file.records[3] = {7, 9};
        file.strings[331] = "Axis 1";
        file.strings[340] = "Last";
        ZROlbraConverter c;
        ASSERT_TRUE(c.OnOpenDocument(file.Write().Save(dir.File("old.par")))) << c.GetLog();
        EXPECT_EQ(c.GetFormatVersion(), version);
        // Had the 3 set above reached the converter, the first two questions would be answered
        // yes.
        EXPECT_FALSE(c.IsOlbraFile() || c.IsIndexingModel() || c.IsSercosModel() || c.IsDeviceNetModel());
        EXPECT_EQ(c.GetValue(7 + typed - 1), 5);
        EXPECT_EQ(dynamic_cast<const ZROlbraTwoVal*>(c.GetSlot(3))->GetWord(1), 9);
        EXPECT_EQ(c.GetText(331), "Axis 1");
        EXPECT_EQ(c.GetText(340), "Last");
        EXPECT_EQ(c.GetText(341), "");
    }
}

TEST_F(ZROlbraConverterTest, ValuesBeyondTheCountsKeepTheirInitialValues) {
    ParFile file;
    file.version = 5;
    // Ten typed values cover slots 7 to 16. Slot 17 is the first one past the count and must keep
    // its initial 0, although the ParFile holds 99 for it.
    file.typed = 10;
    file.twoVals = 1;
    file.texts = 1;
    for (int slot = 7; slot < 17; ++slot)
        file.values[slot] = 3;
    file.values[17] = 99; // not written
    file.strings[330] = "Only";
    ASSERT_TRUE(Open(file.Write()));
    EXPECT_EQ(converter.GetValue(16), 3);
    EXPECT_EQ(converter.GetValue(17), 0);
    EXPECT_EQ(converter.GetValue(329), 0);
    EXPECT_EQ(converter.GetText(330), "Only");
    EXPECT_EQ(converter.GetText(331), "");
}

TEST_F(ZROlbraConverterTest, TextsReadInEveryLengthForm) {
    ParFileWriter w;
    // The last word announces four texts. Each is followed by a 16-bit word and an empty second
    // text, which the reader must consume to find the next slot.
    w.U16(8 << 1).U16(0).U16(0).U16(0).U16(0).U16(4);
    // 300 characters are too many for the one-byte length and need the 16-bit form; the 70000
    // below exceed 16 bits and need the 32-bit form.
    w.Text(std::string(300, 'x')).U16(1).Text("");
    w.Text(std::string(70000, 'y')).U16(2).Text("");
    w.Text("Pr\xFC"
           "fstand \x80")
        .U16(3)
        .Text("");
    w.WideText(u"Pr\u00FCf \u20AC \u4E2D").U16(4).Text("");
    ASSERT_TRUE(Open(w)) << converter.GetLog();
    EXPECT_EQ(converter.GetText(330), std::string(300, 'x'));
    EXPECT_EQ(converter.GetText(331), std::string(70000, 'y'));
    EXPECT_EQ(converter.GetText(332), "Pr\xFC"
                                      "fstand \x80");
    // Characters without a code page 1252 code become '?'.
    EXPECT_EQ(converter.GetText(333), "Pr\xFC"
                                      "f \x80 ?");
}

TEST_F(ZROlbraConverterTest, UnreadVersionsAreRefusedWithNotSupported) {
    // Shifted right by one, these words give versions 0, 1, 9 and 32767, which lie on both sides
    // of the supported 2 to 8. The second and last also have the flag bit set, which must not
    // change the outcome.
    for (uint16_t first : {0x0000, 0x0003, 0x0012, 0xFFFF}) {
        SCOPED_TRACE(first);
        ParFileWriter w;
        w.U16(first).U16(0).U16(0).U16(0).U16(0).U16(0);
        ZROlbraConverter c;
        ModalScript script;
        // The expected message must be registered before the load, since the message box appears
        // during OnOpenDocument. The log gets the line for an unopened file, even though the file
        // itself exists.
        script.ExpectMessage("Not supported", platform::core::IDOK);
        EXPECT_FALSE(c.OnOpenDocument(w.Save(dir.File("version.par"))));
        EXPECT_EQ(c.GetLog(), kCannotOpen);
        EXPECT_FALSE(c.IsLoaded());
        EXPECT_EQ(c.GetSlot(7), nullptr);
    }
}

TEST_F(ZROlbraConverterTest, AFileThatCannotBeOpenedSaysSo) {
    // The second path is a directory: it exists but cannot be read as a file, and it must end in
    // the same line as a missing one.
    for (const std::string& path : {dir.File("missing.par"), dir.Path().string()}) {
        ZROlbraConverter c;
        EXPECT_FALSE(c.OnOpenDocument(path));
        EXPECT_EQ(c.GetLog(), kCannotOpen);
        EXPECT_FALSE(c.IsLoaded());
    }
}

TEST_F(ZROlbraConverterTest, NamesBeyondAsciiAreOpened) {
    const std::string folder = dir.File("M\xFCller");
    // The folder has to exist before Save writes into it. Both the folder and the file name hold
    // bytes above 0x7F, so each part of the path is tested.
    platform::core::FileSystem::MakeDirectories(folder);
    ParFile file;
    file.strings[331] = "Achse";
    ASSERT_TRUE(converter.OnOpenDocument(file.Write().Save(folder + "/Pr\xFC"
                                                                    "fstand \x80.par")))
        << converter.GetLog();
    EXPECT_EQ(converter.GetText(331), "Achse");
}

// The cases sit just past the tables: slots 7 to 329 hold 323 typed values, 0 to 6 hold seven
// records and 330 to 341 hold twelve texts. Negative counts are written as their 16-bit pattern,
// so -1 becomes 0xFFFF, and must be refused rather than taken as small or empty.
TEST_F(ZROlbraConverterTest, CountsOutsideTheTablesAreAWrongFormat) {
    // Writes a version 8 file up to the count under test, with the earlier groups empty.
    struct Case {
        const char* what;
        int headers, typed, twoVals, texts;
    } const cases[] = {
        {"13 headers", 13, 0, 0, 0},     {"65535 headers", 65535, 0, 0, 0},
        {"negative typed", 0, -1, 0, 0}, {"324 typed", 0, 324, 0, 0},
        {"8 records", 0, 0, 8, 0},       {"negative records", 0, 0, -5, 0},
        {"13 texts", 0, 0, 0, 13},       {"most negative texts", 0, 0, 0, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParFileWriter w;
        w.U16(8 << 1).U16(0).U16(static_cast<uint16_t>(c.headers));
        for (int count : {c.typed, c.twoVals, c.texts})
            w.U16(static_cast<uint16_t>(count));
        // Plenty of bytes behind, so that only the count can be what refuses the file.
        w.Bytes().resize(w.Bytes().size() + 20000, 0);
        ZROlbraConverter conv;
        EXPECT_FALSE(conv.OnOpenDocument(w.Save(dir.File("counts.par"))));
        EXPECT_EQ(conv.GetLog(), kWrongFormat);
        EXPECT_EQ(conv.GetSlot(0), nullptr);
    }
}

TEST_F(ZROlbraConverterTest, EveryCutOfAGoodFileIsAWrongFormat) {
    ParFile file = FullFile(true);
    // A text of 300 characters adds cuts inside a longer length field and inside a long run of
    // characters.
    file.strings[331] = std::string(300, 'n');
    const std::vector<uint8_t> whole = file.Write().Bytes();
    // Every cut is read from memory; a few go through the file road and its log.
    for (size_t size = 0; size < whole.size(); ++size) {
        std::istringstream in(std::string(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        ZROlbraArchive archive(in);
        ZROlbraConverter c;
        ASSERT_THROW(c.Serialize(archive), ZRError) << size;
    }
    // Sizes 0 and 1 end before the first word is complete and 5 ends inside the third. An empty
    // file still opens, so it counts as a wrong format and not as a file that could not be opened.
    for (size_t size : {size_t{0}, size_t{1}, size_t{5}, whole.size() / 2, whole.size() - 1}) {
        ParFileWriter cut;
        cut.Bytes().assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        ZROlbraConverter c;
        EXPECT_FALSE(c.OnOpenDocument(cut.Save(dir.File("cut.par")))) << size;
        EXPECT_EQ(c.GetLog(), kWrongFormat) << size;
        EXPECT_FALSE(c.IsLoaded());
    }
}

TEST_F(ZROlbraConverterTest, BytesAfterTheLastTextAreLeftUnread) {
    ParFileWriter w = FullFile(false).Write();
    // Five extra bytes follow. Reading is driven by the counts, so it ends with the text of slot
    // 341 and ignores what comes after.
    w.U32(0xDEADBEEF).U8(1);
    ASSERT_TRUE(Open(w));
    EXPECT_EQ(converter.GetText(341), "Text 341");
}

TEST_F(ZROlbraConverterTest, ATextLongerThanTheFileIsAWrongFormat) {
    struct Case {
        const char* what;
        std::vector<uint8_t> length;
    } const cases[] = {
        {"short form", {0xFE}},
        {"16-bit form", {0xFF, 0xFD, 0xFF}},
        {"32-bit form", {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF}},
        {"32-bit form at its end", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"wide text", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"two wide markers", {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParFileWriter w;
        // The header count is 1, so a header with two 32-bit values and a text comes next. The
        // length under test stands where that text begins.
        w.U16(8 << 1).U16(0).U16(1).U32(1).U32(2);
        w.Bytes().insert(w.Bytes().end(), c.length.begin(), c.length.end());
        // The 100 bytes give the reader something to take, but fewer than the lengths claim: even
        // the short form asks for 254.
        w.Bytes().resize(w.Bytes().size() + 100, 'a');
        ZROlbraConverter conv;
        EXPECT_FALSE(conv.OnOpenDocument(w.Save(dir.File("text.par"))));
        EXPECT_EQ(conv.GetLog(), kWrongFormat);
    }
}

TEST_F(ZROlbraConverterTest, RandomFilesEndReadOrRefusedButNeverBeyondTheirEnd) {
    // The fixed seed gives the same files in each run, so a failing case can be repeated.
    std::mt19937 rng(1234);
    int read = 0;
    for (int i = 0; i < 400; ++i) {
        // The version runs from 2 to 8 and moves up one bit to make room for a random flag. Since
        // the version is always read and the file always opens, a refusal can end only in the
        // wrong-format line.
        ParFileWriter w;
        // A version that is read, so the rest of the file is what gets tested.
        w.U16(static_cast<uint16_t>((2 + rng() % 7) << 1 | (rng() & 1)));
        // Small counts now and then, so that some files get deep into the groups.
        const size_t size = rng() % 3000;
        for (size_t b = 0; b < size; ++b)
            w.U8(static_cast<uint8_t>(b < 8 && rng() % 2 ? rng() % 4 : rng()));
        ZROlbraConverter c;
        const bool ok = c.OnOpenDocument(w.Save(dir.File("random.par")));
        read += ok;
        EXPECT_EQ(c.GetLog(), ok ? "" : kWrongFormat);
        EXPECT_EQ(c.IsLoaded(), ok);
    }
    // The number of files read goes into the test report only; no minimum is required, so a change
    // in the format cannot fail the test here.
    RecordProperty("read", read);
}

TEST_F(ZROlbraConverterTest, OldMotorCodesNameTheirModels) {
    // The starting text shows that a failed lookup leaves the caller's string alone. No file has
    // been loaded, so the lookup does not depend on one.
    std::string name = "unchanged";
    EXPECT_FALSE(converter.GetMotorName(0x0000, name));
    EXPECT_FALSE(converter.GetMotorName(0x7777, name));
    EXPECT_EQ(name, "unchanged");
    EXPECT_TRUE(converter.GetMotorName(0x0101, name));
    EXPECT_EQ(name, "QV-R 40-1 A");
}

TEST_F(ZROlbraConverterTest, TheLogCollectsLinesInOrder) {
    // AppendLog supplies the newline, so callers pass the bare line.
    converter.AppendLog("Warning: one.");
    converter.AppendLog("Error: two.");
    EXPECT_EQ(converter.GetLog(), "Warning: one.\nError: two.\n");
}

} // namespace

} // namespace unit_ZROlbraConverterTest
