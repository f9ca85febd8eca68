// Cam files: the ".cam" layout written and read (linear, polynomial and legacy tables), damaged
// files refused without a change, the exchange-file block, the CSV import, the editing operations
// with their change messages, the sampled curves and the name rules.
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRStringEntry.h"
#include "platform/core/Text.h"
#include "platform/ui/Dialog.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRCamUpdate.h"
#include "quorvance/merrix/programming/ZRFolder.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace unit_ZRCamFileTest {

namespace {

using platform::core::Format;
using platform::core::IDCANCEL;
using platform::core::IDOK;
using Bytes = ZRFile::Bytes;

// Import is expected to show this one text for each kind of broken exchange block, whether the
// object part, the markers or the hex digits are at fault.
const char* const kCorrupted = "Import file is corrupted. Unable to complete import.";
// Of the damaged files below, only the one with another version number is expected to bring up
// this message. The others are refused by the exception alone.
const char* const kUnknownVersion = "Unrecognized cam file version. Unable to open.";

// Builds ".cam" bytes field by field.
struct CamBytes {
    Bytes bytes;
    // Writes the low byte first, so 1000 goes out as e8 03 00 00. The cast to unsigned comes
    // before the shift, so negative values are split by their plain bit pattern. Returning the
    // builder lets a table be written as one chain.
    CamBytes& Int(int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Stores the bit pattern and not a rounded number, so NaN and infinity can be put into a file
    // too.
    CamBytes& Float(float v) { return Int(std::bit_cast<int32_t>(v)); }
    // The low half goes first, which together with Int gives eight bytes in little-endian order.
    // The cast to int32_t drops the upper bits on purpose, and the shifted call supplies them.
    CamBytes& Double(double v) {
        const auto bits = std::bit_cast<uint64_t>(v);
        Int(static_cast<int32_t>(bits));
        return Int(static_cast<int32_t>(bits >> 32));
    }
    // Six words, 24 bytes. The second of the two leading ones is the version that the reader
    // checks. The last word is the position of the final point, which has no record of its own:
    // its input is the length, and a polynomial file adds its velocity at the very end.
    CamBytes& Header(int32_t segments, int32_t order, int32_t length, int32_t final) {
        return Int(1).Int(1).Int(segments).Int(order).Int(length).Int(final);
    }
};

// Records the cam changes a file sends: (change type, value).
class CamChanges : public platform::core::Observer {
public:
    // Registers with the file at once, so only changes made after construction are recorded. Tests
    // therefore finish their setup edits first when they want just one edit's messages.
    explicit CamChanges(ZRCamFile& file) : m_File(file) { file.AddObserver(this); }
    // The file must still exist here. Tests declare the recorder after the file, so it is
    // destroyed first, and they must not assign a new file to the same pointer while the recorder
    // lives.
    ~CamChanges() override { m_File.RemoveObserver(this); }
    void OnUpdate(platform::core::Subject*, platform::core::Message* message) override {
        if (const ZRCamUpdate* update = CamUpdateOf(message))
            seen.emplace_back(update->m_Change, update->m_Value);
    }
    // Kept in order of arrival, because the tests compare the sequence and not just the set of
    // messages. Clear it between edits to look at one edit alone.
    std::vector<std::pair<int32_t, int32_t>> seen;

private:
    ZRCamFile& m_File;
};

// Init gives the file its default table of one segment from (0, 0) to (1000, 0). The name matters
// to callers as well, since the refusal text quotes it.
std::unique_ptr<ZRCamFile> NewFile(const std::string& name = "T.cam") {
    auto file = std::make_unique<ZRCamFile>();
    file->Init();
    file->GetName().SetValue(name);
    return file;
}

// Puts the bytes in place of the default contents and has them parsed. A table the reader refuses
// throws ZRError out of this helper, so use it only for bytes that should be accepted, or inside a
// check for exceptions.
std::unique_ptr<ZRCamFile> FromBytes(Bytes bytes) {
    auto file = NewFile();
    file->GetContents() = std::move(bytes);
    file->ParseContents();
    return file;
}

// Points as (input, position, velocity); the file keeps velocities as floats.
std::vector<std::vector<double>> Points(const ZRCamFile& file) {
    // The velocity is narrowed to float on both sides of a comparison. An edited table can hold a
    // double such as 0.3, while the same table read from bytes holds the nearest float, and
    // without the cast the two would differ.
    std::vector<std::vector<double>> points;
    for (int i = 0; i < file.GetPointCount(); ++i)
        points.push_back({file.GetInput(i), file.GetPosition(i), static_cast<float>(file.GetVelocity(i))});
    return points;
}

// A segment lies between two neighbouring points, so the list is one shorter than the point count.
std::vector<int32_t> Kinds(const ZRCamFile& file) {
    std::vector<int32_t> kinds;
    for (int i = 0; i + 1 < file.GetPointCount(); ++i)
        kinds.push_back(file.GetSegmentType(i));
    return kinds;
}

// A polynomial table of three points from a CSV text.
std::unique_ptr<ZRCamFile> ThreePoints() {
    // The points are (0, 0), (400, 300) and (1000, 800) with velocities 0.5, 1 and 0.5. The end
    // velocities match because the import insists on it, and the scale becomes 800, the largest
    // position. Many expected numbers below rest on these values, so changing them here breaks
    // those tests.
    auto file = NewFile();
    std::string error;
    EXPECT_TRUE(file->ImportCsv("0,0,0.5\n400,300,1\n1000,800,0.5\n", error)) << error;
    file->ParseContents();
    return file;
}

} // namespace

TEST(ZRCamFile, ANewFileHoldsTheSixtyEightBytesOfItsTable) {
    auto file = NewFile();
    const Bytes expected = CamBytes()
                               .Header(1, 5, 1000, 0)
                               .Int(0)
                               .Int(0)
                               .Float(0)
                               .Float(0)
                               .Float(0)
                               .Float(0)
                               .Float(0)
                               .Double(1000.0)
                               .Double(0.0)
                               .bytes;
    // 24 bytes of header, one 28-byte record (input, position and five floats) and a 16-byte
    // trailer with the scale and the final velocity.
    ASSERT_EQ(file->GetContents().size(), 68u);
    EXPECT_EQ(file->GetContents(), expected);
    file->ParseContents();
    // The second point comes from no record: 1000 is the header's length, the position is the
    // header's last word, and the velocity is the last double of the trailer.
    EXPECT_EQ(Points(*file), (std::vector<std::vector<double>>{{0, 0, 0}, {1000, 0, 0}}));
    // All derivatives are zero here, which would make a segment straight in a longer table. A
    // table's only segment stays polynomial.
    EXPECT_EQ(Kinds(*file), std::vector<int32_t>{ZRCamFile::kPolySegment});
    EXPECT_EQ(file->GetLength(), 1000);
    EXPECT_EQ(file->GetPositionScale(), 1000.0);
    EXPECT_FALSE(file->IsLinear());
    EXPECT_FALSE(file->IsLegacy());
    // 501 samples make 500 equal steps, so at length 1000 sample k lies at input 2k and sample 500
    // falls exactly on the end.
    EXPECT_EQ(file->GetPositionData().GetCount(ZRCamFile::kSampleInputs), 501);
    EXPECT_EQ(file->GetAccelData().GetValue(ZRCamFile::kAccelInputs, 500), 1000.0);
}

TEST(ZRCamFile, TablesWriteTheirLayoutAndReadBackTheirPointsAndSegments) {
    auto file = ThreePoints();
    file->SetConstantVelocity(700); // the second segment becomes a straight line
    ASSERT_TRUE(file->BuildContents());
    const Bytes poly = file->GetContents();
    // The size is 96 bytes: header, two polynomial records and the 16-byte trailer. The straight
    // segment takes a full record as well, because every record has the width set by the order in
    // the header.
    EXPECT_EQ(poly.size(), 24u + 28 * 2 + 16);
    auto back = FromBytes(poly);
    EXPECT_EQ(Points(*back), Points(*file));
    EXPECT_EQ(Kinds(*back), (std::vector<int32_t>{ZRCamFile::kPolySegment, ZRCamFile::kLinearSegment}));
    EXPECT_EQ(back->GetPositionScale(), 800.0);
    // The linear segment's record holds its slope and no higher derivatives.
    float slope = 0;
    // Skips the header and the first record, then the input and position of the second record, to
    // reach its first float.
    std::memcpy(&slope, poly.data() + 24 + 28 + 8, 4);
    // The segment runs from (400, 300) to (1000, 800), so its slope is 500 over 600.
    EXPECT_FLOAT_EQ(slope, 500.0f / 600.0f);
    for (int k = 0; k < 4; ++k) {
        // Starts at 1 so that the zero checked below can only have come from the copied bytes.
        float higher = 1;
        std::memcpy(&higher, poly.data() + 24 + 28 + 12 + 4 * k, 4);
        EXPECT_EQ(higher, 0.0f);
    }

    file->SetLinear(true);
    ASSERT_TRUE(file->BuildContents());
    // In linear mode a record shrinks to 12 bytes (input, position, slope) and the trailer to the
    // scale alone, as no final velocity is kept. That gives 56 bytes.
    EXPECT_EQ(file->GetContents().size(), 24u + 12 * 2 + 8);
    back = FromBytes(file->GetContents());
    EXPECT_TRUE(back->IsLinear());
    EXPECT_EQ(back->GetPosition(1), 300.0);
    EXPECT_EQ(back->GetLength(), 1000);
    // A linear file keeps no velocities: the slopes give them.
    EXPECT_EQ(back->GetVelocity(0), 0.0);
    // The slopes are worked out only on this call, so before it the velocity still reads 0.
    // Afterwards the first point has 300 / 400 = 0.75.
    back->CalcLinearSlopes();
    EXPECT_DOUBLE_EQ(back->GetVelocity(0), 0.75);
}

TEST(ZRCamFile, ATableFromOutsideIsWrittenBackWithItsOwnPointsAndVelocities) {
    // Positions and velocities whose solved segments come out a hair off the whole counts.
    std::string csv = "0,0,0.25\n";
    // Mixes signs, zero and sizes from 1 to 999999 on purpose: steep jumps between close inputs
    // are where solving a segment and evaluating it again loses the most digits.
    const int32_t positions[] = {333, -77, 1001, -1, 5, 123457, -98765, 7, 0, 42, -3, 999999};
    const double velocities[] = {-1.7, 2.5, 0.3, -0.01, 13.75, -250.5, 0.001, 3, -7.25, 0.6, 1e-3, 12};
    // The inputs run 50, 87, 124 and so on up to 457, strictly increasing and below the last point
    // at 1000, as the import requires.
    for (size_t i = 0; i < std::size(positions); ++i)
        csv += Format("%d,%d,%g\n", 37 * static_cast<int>(i + 1) + 13, positions[i], velocities[i]);
    // The final velocity repeats the first line's 0.25, because an import with unequal end
    // velocities is rejected.
    csv += "1000,-4,0.25\n";
    auto file = NewFile();
    std::string error;
    ASSERT_TRUE(file->ImportCsv(csv, error)) << error;
    // Taken straight after the import, with no parse in between, so the comparison below sets the
    // imported table against what its own contents say.
    const auto read = Points(*file);
    auto back = FromBytes(file->GetContents());
    EXPECT_EQ(Points(*back), read);
    // Saved again unedited, a table read from a file gives that file's bytes.
    ASSERT_TRUE(back->BuildContents());
    EXPECT_EQ(back->GetContents(), file->GetContents());
}

TEST(ZRCamFile, APolynomialSegmentWithoutHigherDerivativesReadsAsLinearUnlessAlone) {
    // Fills one record of order 5. Only the second derivative can be made nonzero, which is enough
    // to tell a curve from a straight segment.
    const auto segment = [](CamBytes& b, int32_t input, int32_t position, float velocity, float second) {
        b.Int(input).Int(position).Float(velocity).Float(second).Float(0).Float(0).Float(0);
    };
    CamBytes two;
    two.Header(2, 5, 1000, 900);
    // All derivatives above the velocity are zero, so this one is read as linear. The next
    // record's 0.01 is enough to make it a polynomial.
    segment(two, 0, 0, 1, 0);
    segment(two, 500, 500, 0.8f, 0.01f);
    two.Double(1000).Double(0.8);
    auto file = FromBytes(two.bytes);
    EXPECT_EQ(Kinds(*file), (std::vector<int32_t>{ZRCamFile::kLinearSegment, ZRCamFile::kPolySegment}));
    // The last point takes its velocity from the trailer, since no record starts there.
    EXPECT_DOUBLE_EQ(file->GetVelocity(2), 0.8);

    CamBytes one;
    one.Header(1, 5, 1000, 1000);
    // The same straight record as the first one above, but now the table's only segment, so it is
    // read as polynomial.
    segment(one, 0, 0, 1, 0);
    one.Double(1000).Double(1);
    EXPECT_EQ(Kinds(*FromBytes(one.bytes)), std::vector<int32_t>{ZRCamFile::kPolySegment});
}

TEST(ZRCamFile, AFileWithoutTrailerIsALegacyTableDrawnFromItsRawValues) {
    // Order 3: position 100, velocity 2, acceleration 0.25, jerk 0 at the start of each segment.
    CamBytes b;
    // With order 3 a record has five words: input, position and three floats. The two records end
    // the file at 64 bytes, and with no scale behind them the reader takes the table as legacy and
    // uses a scale of 1000.
    b.Header(2, 3, 1000, 5000);
    b.Int(0).Int(100).Float(2).Float(0.25f).Float(0);
    b.Int(400).Int(1700).Float(1).Float(0).Float(0);
    ASSERT_EQ(b.bytes.size(), 24u + 4 * 2 * (3 + 2));
    auto file = FromBytes(b.bytes);
    EXPECT_TRUE(file->IsLegacy());
    EXPECT_EQ(file->GetPositionScale(), 1000.0);
    // The second segment starts with velocity 1 and has no acceleration or jerk, so it also ends
    // with 1.
    EXPECT_DOUBLE_EQ(file->GetVelocity(2), 1.0);
    // The curves come from each record's own values and are not solved between points. The records
    // here need not even meet: the first one's formula reaches 20900 at input 400, while the
    // second begins at 1700.
    file->CalcLegacyCurves();
    const ZRCamData& positions = file->GetPositionData();
    // Sample 100 is at input 200, in the first segment; sample 250 at input 500, in the second.
    EXPECT_DOUBLE_EQ(positions.GetValue(ZRCamFile::kSampleValues, 100), 100 + 2 * 200 + 0.125 * 200 * 200);
    // 100 inputs into the second segment at velocity 1, counted from that segment's own start at
    // 400.
    EXPECT_DOUBLE_EQ(positions.GetValue(ZRCamFile::kSampleValues, 250), 1700 + 100);
    EXPECT_DOUBLE_EQ(file->GetAccelData().GetValue(ZRCamFile::kAccelValues, 100), 0.25);

    // A file with its trailer clears the flag again.
    file->GetContents() = NewFile()->GetContents();
    file->ParseContents();
    EXPECT_FALSE(file->IsLegacy());
}

TEST(ZRCamFile, ADamagedFileIsRefusedAndTheTableStaysAsItWas) {
    // Yields a header with no records behind it, so a count it announces is not backed by data.
    const auto header = [](int32_t segments, int32_t order, int32_t length = 1000) {
        return CamBytes().Header(segments, order, length, 0).bytes;
    };
    // Adds exactly one zeroed record, order + 2 words, and no trailer. At order 9 this comes to 68
    // bytes, the size of a new file with its trailer, so the reader has to take the order into
    // account and cannot go by size alone.
    const auto legacyOfOrder = [&header](int32_t order) {
        Bytes b = header(1, order);
        b.resize(b.size() + 4 * (static_cast<size_t>(order) + 2));
        return b;
    };
    // Leaves 64 bytes: the scale is whole, but only half of the final velocity is there.
    Bytes shortTrailer = NewFile()->GetContents();
    shortTrailer.resize(shortTrailer.size() - 4);
    // Keeps the header, the record and five of the eight bytes of the scale. Bytes left after the
    // records are thus neither a trailer nor a legacy table.
    Bytes noScale = NewFile()->GetContents();
    noScale.resize(24 + 28 + 5);
    const Bytes fullHeader = NewFile()->GetContents();
    Bytes version2 = NewFile()->GetContents();
    // Byte 4 is the low byte of the second header word, the version.
    version2[4] = 2;
    // A polynomial table of (input, position) segment starts, every float the velocity given.
    const auto table = [](std::vector<int32_t> starts, int32_t length, double scale, float velocity = 0) {
        CamBytes b;
        // Each pair in starts is one segment, so {0, 0, 500, 5} makes two segments. The final
        // position is 0.
        b.Header(static_cast<int32_t>(starts.size() / 2), 5, length, 0);
        for (size_t i = 0; i < starts.size(); i += 2)
            b.Int(starts[i]).Int(starts[i + 1]).Float(velocity).Float(0).Float(0).Float(0).Float(0);
        return b.Double(scale).Double(0).bytes;
    };
    // Each case breaks one rule. The huge counts also test the size arithmetic: 0x7FFFFFFF records
    // of 28 bytes are about 60 billion bytes, far beyond 32 bits, so the product must not wrap to
    // something that seems to fit. The cases near the end have a well-formed layout and are
    // refused for velocities that could not be saved again.
    const struct {
        const char* what;
        Bytes bytes;
        bool versionMessage;
    } cases[] = {
        {"empty", {}, false},
        {"short header", Bytes(fullHeader.begin(), fullHeader.begin() + 20), false},
        {"version 2", version2, true},
        {"no segments", header(0, 5), false},
        {"negative segments", header(-3, 5), false},
        {"order 0", header(1, 0), false},
        {"negative order", header(1, -2), false},
        {"huge segment count", header(0x7FFFFFFF, 5), false},
        {"huge order", header(1, 0x7FFFFFFF), false},
        {"records missing", header(3, 5), false},
        {"legacy of order 10", legacyOfOrder(10), false},
        {"length 0", CamBytes().Header(1, 1, 0, 0).Int(0).Int(0).Float(0).Double(1000).bytes, false},
        {"final velocity cut", shortTrailer, false},
        {"scale cut", noScale, false},
        {"inputs going back", table({0, 0, 600, 5, 400, 9}, 1000, 1000), false},
        {"two points at one input", table({0, 0, 500, 5, 500, 9}, 1000, 1000), false},
        {"last segment beyond the length", table({0, 0, 1200, 5}, 1000, 1000), false},
        {"velocity not a number", table({0, 0, 500, 5}, 1000, 1000, std::nanf("")), false},
        {"infinite velocity", table({0, 0, 500, 5}, 1000, 1000, HUGE_VALF), false},
        {"scale 0", table({0, 0, 500, 5}, 1000, 0), false},
        {"scale not a number", table({0, 0, 500, 5}, 1000, std::nan("")), false},
        // Behind a straight last segment the writer would take it; no float holds it.
        {"end velocity 1e100 after a straight segment",
         CamBytes()
             .Header(2, 5, 1000, 5)
             .Int(0)
             .Int(0)
             .Float(0)
             .Float(1e-4f)
             .Float(0)
             .Float(0)
             .Float(0)
             .Int(500)
             .Int(5)
             .Float(0)
             .Float(0)
             .Float(0)
             .Float(0)
             .Float(0)
             .Double(1000)
             .Double(1e100)
             .bytes,
         false},
        // Written back, the last segment's derivatives would be no finite floats.
        {"end velocity 1e45",
         CamBytes()
             .Header(1, 5, 1000, 500)
             .Int(0)
             .Int(100)
             .Float(0)
             .Float(0)
             .Float(0)
             .Float(0)
             .Float(0)
             .Double(1000)
             .Double(1e45)
             .bytes,
         false},
    };
    for (const auto& c : cases) {
        // A fresh table with three points for each case. It differs from the default one, so both
        // a half-read table and a reset to the default would be noticed.
        auto file = ThreePoints();
        const auto points = Points(*file);
        const auto kinds = Kinds(*file);
        // The contents are replaced even though the parse fails. What must survive is the table in
        // memory: points, segment kinds and length.
        file->GetContents() = c.bytes;
        ModalScript script;
        if (c.versionMessage)
            script.ExpectMessage(kUnknownVersion, IDOK);
        EXPECT_THROW(file->ParseContents(), ZRError) << c.what;
        EXPECT_TRUE(file->IsRefused()) << c.what;
        EXPECT_EQ(Points(*file), points) << c.what;
        EXPECT_EQ(Kinds(*file), kinds) << c.what;
        EXPECT_EQ(file->GetLength(), 1000) << c.what;
    }
    // A legacy table of order 9 is the largest that fits its ten raw values.
    EXPECT_TRUE(FromBytes(legacyOfOrder(9))->IsLegacy());
}

TEST(ZRCamFile, ATableAwayFromZeroIsReadAndWrittenBackByteForByte) {
    // As another tool writes it: (0, 100) to (1000, 500), no derivatives stored.
    const Bytes foreign = CamBytes()
                              .Header(1, 5, 1000, 500)
                              .Int(0)
                              .Int(100)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Double(1000)
                              .Double(0)
                              .bytes;
    auto file = FromBytes(foreign);
    EXPECT_FALSE(file->IsRefused());
    // The lone segment is rebuilt from its end points and velocities, so the missing derivatives
    // do not keep it from reaching 500 at input 1000.
    EXPECT_EQ(Points(*file), (std::vector<std::vector<double>>{{0, 100, 0}, {1000, 500, 0}}));

    // As this writer writes it, also starting at another input than 0: read, written, read again.
    for (const auto& [input, position] : {std::pair{0, 100}, {5, 0}, {-20, -7}}) {
        SCOPED_TRACE(Format("(%d, %d)", input, position));
        auto made = NewFile();
        // Unlike the CSV import, which insists on a first point at (0, 0), an edit may move the
        // first point to another input or position.
        ASSERT_TRUE(made->SetPoint(0, input, position));
        ASSERT_TRUE(made->SetPoint(1, 1000, 500));
        ASSERT_TRUE(made->BuildContents());
        const Bytes written = made->GetContents();
        auto read = FromBytes(written);
        // Multiplying by 1.0 turns the integers into doubles, which the braces need because they
        // accept no narrowing from int.
        EXPECT_EQ(Points(*read),
                  (std::vector<std::vector<double>>{{1.0 * input, 1.0 * position, 0}, {1000, 500, 0}}));
        ASSERT_TRUE(read->BuildContents());
        EXPECT_EQ(read->GetContents(), written);
    }
}

TEST(ZRCamFile, ARefusedTableIsNeitherEditedNorWrittenOverItsFile) {
    auto file = ThreePoints();
    // The second segment starts at 1200 in a table of length 1000. The rest is well formed, so
    // this alone causes the refusal.
    const Bytes refused = CamBytes()
                              .Header(2, 5, 1000, 0)
                              .Int(0)
                              .Int(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Int(1200) // beyond the length
                              .Int(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Double(1000)
                              .Double(0)
                              .bytes;
    file->GetContents() = refused;
    EXPECT_THROW(file->ParseContents(), ZRError);
    ASSERT_TRUE(file->IsRefused());
    // Refusal makes the file read-only, so the edits below return false and leave the modified
    // flag alone. Otherwise a save could put the old table in memory over a file nobody could
    // read.
    EXPECT_TRUE(file->IsReadOnly());
    EXPECT_EQ(file->GetRefusal(), "A generic error occurred while reading T.cam.");
    EXPECT_FALSE(file->SetLength(2000));
    EXPECT_FALSE(file->SetPoint(1, 300, 10));
    EXPECT_FALSE(file->AddPoint(100, 10));
    EXPECT_FALSE(file->SetLinear(true));
    EXPECT_FALSE(file->IsModified());
    {
        // Writing it shows the refusal again; the contents stay the file's.
        ModalScript script;
        script.ExpectMessage("A generic error occurred while reading T.cam.", IDOK);
        EXPECT_FALSE(file->BuildContents());
    }
    // After the failed parse and the failed build the contents still hold the bytes that were
    // loaded.
    EXPECT_EQ(file->GetContents(), refused);

    // A file the reader takes ends the refusal.
    file->GetContents() = NewFile()->GetContents();
    // Only a successful parse lifts the refusal, and editing works again at once.
    file->ParseContents();
    EXPECT_FALSE(file->IsRefused());
    EXPECT_TRUE(file->SetLength(2000));
}

TEST(ZRCamFile, EditsThatCouldNotBeWrittenBackAreRefused) {
    using Table = std::vector<std::vector<double>>;
    // Shortening: inputs that would truncate onto one value. The shortest length keeps them apart.
    auto file = ThreePoints();
    const Table points = Points(*file);
    // At length 1 the inputs 0, 400 and 1000 would become 0, 0.4 and 1. The first two would end up
    // on the same whole count, a table the reader rejects.
    EXPECT_FALSE(file->CanSetLength(1));
    EXPECT_FALSE(file->SetLength(1));
    EXPECT_EQ(Points(*file), points);
    EXPECT_EQ(file->GetLength(), 1000);
    EXPECT_FALSE(file->IsModified());
    const int32_t shortest = file->GetShortestLength();
    EXPECT_EQ(shortest, 2); // 0, 0.8, 2 held as 0, 1, 2
    EXPECT_FALSE(file->CanSetLength(shortest - 1));
    // The length reported as shortest must itself be accepted, saved and read back, not just be a
    // bound.
    ASSERT_TRUE(file->SetLength(shortest));
    ASSERT_TRUE(file->BuildContents());
    auto back = FromBytes(file->GetContents());
    EXPECT_EQ(back->GetLength(), 2);
    EXPECT_EQ(back->GetInput(1), 1.0);

    // A scale changed from an absurd one: positions beyond a whole count's range.
    CamBytes absurd;
    // The scale of 1e-300 is valid, as it is positive and finite, but going from there to 1000
    // multiplies positions by 1e303. The final position of 500 would leave the range of a 32-bit
    // word.
    absurd.Header(1, 5, 1000, 500).Int(0).Int(100).Float(0).Float(0).Float(0).Float(0).Float(0);
    file = FromBytes(absurd.Double(1e-300).Double(0).bytes);
    EXPECT_FALSE(file->SetPositionScale(1000));
    EXPECT_EQ(file->GetPosition(1), 500.0);
    // The argument is an upper limit for the answer. Here the positions decide: 500 may grow by a
    // factor of about 4.29 million before it no longer fits a 32-bit word.
    const double largest = file->GetLargestPositionScale(1.7e308);
    // The position is held rounded to a whole count, which the file's word must hold.
    EXPECT_NEAR(largest / 1e-300, 2147483647.5 / 500, 1e-3);
    // The value just reported has to be accepted and survive a save, so the limit and the edit
    // must use the same rounding.
    ASSERT_TRUE(file->SetPositionScale(largest));
    ASSERT_TRUE(file->BuildContents());
    EXPECT_NO_THROW(FromBytes(file->GetContents()));
    EXPECT_EQ(NewFile()->GetLargestPositionScale(1.7e308), 1.7e308) << "a flat table takes any scale";

    // Velocities whose curves a float cannot hold, at the end and inside.
    file = ThreePoints();
    // 1e45 at the last point and 1e39 at an inner one are both above the float limit of about
    // 3.4e38. The two positions tried further down, 1e12 and 3e9, exceed a 32-bit word instead.
    EXPECT_FALSE(file->SetVelocity(2, 1e45));
    EXPECT_FALSE(file->SetVelocity(1, 1e39));
    EXPECT_FALSE(file->CanSetVelocity(1, 1e39));
    EXPECT_FALSE(file->AddPoint(500, 1e12));
    EXPECT_FALSE(file->SetPoint(1, 400, 3e9));
    // Compares with the points taken from the first file of this test. That works because both
    // tables were built from the same text.
    EXPECT_EQ(Points(*file), points);
    EXPECT_FALSE(file->IsModified());
}

TEST(ZRCamFile, EveryEditTakenLeavesATableTheReaderReadsBack) {
    // Edits of every kind with values from ordinary to absurd; each one taken is saved and read again.
    std::mt19937 random(20261213);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    // Draws the exponent evenly and not the value, so small and huge magnitudes are equally
    // likely, and picks either sign. A plain uniform draw up to 1e45 would hardly ever give a
    // value that can be accepted.
    const auto magnitude = [&](double lowExponent, double highExponent) {
        return (uniform(0, 1) < 0.5 ? -1 : 1) * std::pow(10.0, uniform(lowExponent, highExponent));
    };
    auto file = ThreePoints();
    int taken = 0;
    for (int step = 0; step < 1500; ++step) {
        const int count = file->GetPointCount();
        // Stopping at count - 0.01 keeps the truncated value within 0 to count - 1. With three
        // points the draw stays below 2.99, so the index is at most 2.
        const int point = static_cast<int>(uniform(0, count - 0.01));
        const double input = uniform(0, file->GetLength());
        bool done = false;
        switch (step % 9) {
        case 0:
            // The top value, 10 to the power 9.3, is about 2.0e9 and still fits int32_t, so the
            // cast is defined. Small draws give lengths that many tables cannot be shortened to.
            done = file->SetLength(static_cast<int32_t>(std::pow(10.0, uniform(0, 9.3))));
            break;
        case 1:
            done = file->SetPositionScale(std::pow(10.0, uniform(-5, 300)));
            break;
        case 2:
            done = file->SetVelocity(point, magnitude(-6, 45));
            break;
        case 3:
            // Inner points move anywhere between their neighbours, while the first and last points
            // keep their input and change only their position.
            done = file->SetPoint(point,
                                  point > 0 && point < count - 1
                                      ? uniform(file->GetInput(point - 1), file->GetInput(point + 1))
                                      : file->GetInput(point),
                                  magnitude(0, 12));
            break;
        case 4:
            done = file->AddPoint(input, magnitude(0, 11));
            break;
        case 5:
            // Points are deleted only while there are more than eight, so the table does not
            // shrink to its two ends. The count is tested first, so DeletePoint is not called on a
            // small table.
            done = count > 8 && file->DeletePoint(point);
            break;
        case 6:
            // Turns linear mode on in about three of ten draws and off in the others, so most
            // steps work on curves, which have more ways to fail.
            done = file->SetLinear(uniform(0, 1) < 0.3);
            break;
        case 7:
            done = file->SetDwell(input);
            break;
        default:
            done = file->SetConstantVelocity(input);
            break;
        }
        if (!done)
            continue;
        ++taken;
        ASSERT_TRUE(file->BuildContents()) << "step " << step;
        auto back = NewFile();
        // Does what FromBytes does, but step by step, so the exception check covers the parse
        // alone. The table read back must then be writable as well.
        back->GetContents() = file->GetContents();
        ASSERT_NO_THROW(back->ParseContents()) << "step " << step;
        ASSERT_TRUE(back->BuildContents()) << "step " << step;
    }
    // Guards against an empty success: if nearly every edit were refused, the loop would check
    // next to nothing and still pass.
    EXPECT_GT(taken, 500);
}

TEST(ZRCamFile, ASegmentMadePolynomialIsRefusedWhenItsCurveCouldNotBeWritten) {
    // A straight last segment one count wide, ending with a velocity that only a straight line may
    // have there: as a curve, its derivatives would be beyond a float.
    const auto steep = [] {
        // The first record's tiny second derivative marks it as a curve, and the second record's
        // zeros mark it as straight. The final velocity of 1e38 is still below the float limit of
        // about 3.4e38, so the reader accepts it behind the straight segment.
        return FromBytes(CamBytes()
                             .Header(2, 5, 1000, 5)
                             .Int(0)
                             .Int(0)
                             .Float(0)
                             .Float(1e-4f)
                             .Float(0)
                             .Float(0)
                             .Float(0)
                             .Int(999)
                             .Int(5)
                             .Float(0)
                             .Float(0)
                             .Float(0)
                             .Float(0)
                             .Float(0)
                             .Double(1000)
                             .Double(1e38)
                             .bytes);
    };
    auto file = steep();
    ASSERT_EQ(Kinds(*file), (std::vector<int32_t>{ZRCamFile::kPolySegment, ZRCamFile::kLinearSegment}));
    const auto points = Points(*file);
    // Asking changes nothing. A segment's present kind must stay allowed, as the next check shows,
    // or a table like this could not confirm its own state.
    EXPECT_FALSE(file->CanSetSegmentType(1, ZRCamFile::kPolySegment));
    EXPECT_TRUE(file->CanSetSegmentType(1, ZRCamFile::kLinearSegment));
    EXPECT_FALSE(file->SetSegmentPoly(1));
    EXPECT_EQ(Kinds(*file), (std::vector<int32_t>{ZRCamFile::kPolySegment, ZRCamFile::kLinearSegment}));
    EXPECT_EQ(Points(*file), points);
    EXPECT_FALSE(file->IsModified());
    // Refused, the table still saves and takes other edits.
    EXPECT_TRUE(file->BuildContents());
    EXPECT_TRUE(file->SetPoint(1, 999, 7));

    // Taken, the point after a straight segment keeps its slope and the observers hear of it.
    file = ThreePoints();
    // Both segments are made straight first, as 200 lies in the first and 700 in the second. Once
    // the second is a curve again, point 1 still follows a straight segment and must keep that
    // segment's slope.
    ASSERT_TRUE(file->SetConstantVelocity(200));
    ASSERT_TRUE(file->SetConstantVelocity(700));
    // Created after the two setup edits, so their messages do not appear in the list checked
    // below.
    CamChanges changes(*file);
    ASSERT_TRUE(file->SetSegmentPoly(1));
    EXPECT_EQ(file->GetSegmentType(1), ZRCamFile::kPolySegment);
    EXPECT_DOUBLE_EQ(file->GetVelocity(1), file->GetVelocity(0));
    EXPECT_TRUE(file->IsModified());
    EXPECT_EQ(changes.seen, (std::vector<std::pair<int32_t, int32_t>>{{ZRCamUpdate::VelocitiesChanged, 1}}));
}

TEST(ZRCamFile, RescaledTablesHoldWholeCountsAndSaveTheSameBytesTwice) {
    // What the editor shows after a length or scale edit is what the file holds: inputs and positions
    // are whole counts, read back unchanged, and the table read back writes the same bytes again.
    const struct {
        const char* what;
        std::function<std::unique_ptr<ZRCamFile>()> make;
    } cases[] = {
        {"curves and a straight segment",
         [] {
             auto file = ThreePoints();
             file->SetConstantVelocity(700);
             return file;
         }},
        {"linear mode",
         [] {
             auto file = ThreePoints();
             file->SetLinear(true);
             return file;
         }},
        {"one straight segment",
         [] {
             // This table has a single segment, from (0, 0) to (1000, 407), and is the one case
             // where a lone segment is straight. Its slope of 0.407 has no exact binary form, so
             // saving twice tests the rounding.
             auto file = NewFile();
             file->SetPoint(1, 1000, 407);
             file->SetConstantVelocity(10);
             return file;
         }},
        {"one curve",
         [] {
             auto file = NewFile();
             file->SetPoint(1, 1000, 407);
             file->SetVelocity(0, 0.3);
             file->SetVelocity(1, 0.3);
             return file;
         }},
    };
    // The edits run one after another on the same file, so each starts from the rounded result of
    // the one before. The factors are uneven on purpose: 300 at scale 800 becomes 370.37 at scale
    // 987.65, which has to be held as a whole count.
    const std::function<bool(ZRCamFile&)> edits[] = {
        [](ZRCamFile& f) { return f.SetLength(1015); },
        [](ZRCamFile& f) { return f.SetPositionScale(987.65); },
        [](ZRCamFile& f) { return f.SetLength(333); },
        [](ZRCamFile& f) { return f.SetPositionScale(4321.5); },
    };
    // Leaves out the velocities, because a linear file stores none and they would read back as
    // zero. For the other tables, Points compares them separately below.
    const auto shown = [](const ZRCamFile& file) {
        std::vector<double> values;
        for (int i = 0; i < file.GetPointCount(); ++i) {
            values.push_back(file.GetInput(i));
            values.push_back(file.GetPosition(i));
        }
        return values;
    };
    for (const auto& c : cases) {
        auto file = c.make();
        for (size_t step = 0; step < std::size(edits); ++step) {
            SCOPED_TRACE(Format("%s, edit %d", c.what, static_cast<int>(step)));
            ASSERT_TRUE(edits[step](*file));
            for (const double value : shown(*file))
                EXPECT_EQ(value, std::floor(value));
            ASSERT_TRUE(file->BuildContents());
            const Bytes first = file->GetContents();
            auto back = FromBytes(first);
            EXPECT_EQ(shown(*back), shown(*file));
            if (!file->IsLinear()) {
                EXPECT_EQ(Points(*back), Points(*file));
            }
            // A table just read back and saved without an edit must give the same bytes, or each
            // opening and saving would shift it a little further.
            ASSERT_TRUE(back->BuildContents());
            EXPECT_EQ(back->GetContents(), first);
        }
    }
}

TEST(ZRCamFile, TheExchangeBlockCarriesTheStoredBytesInHex) {
    FakeStorage storage;
    TestDevice device(&storage);
    ZRFolder folder;
    folder.Init();
    folder.GetName().SetValue("Cam");
    auto owned = NewFile("P.cam");
    ZRCamFile* file = owned.get();
    // The folder takes ownership, so the raw pointer saved above is used from here on. It stays
    // valid as long as the folder holds the file.
    folder.AddChild(std::move(owned), false);
    file->SetDevice(&device);
    // A linear table of 44 bytes. Its 1000 and 171 are the e8 3 and ab in the text checked below,
    // and it differs from the default table in memory, so the test can tell which of the two was
    // exported.
    const Bytes stored = CamBytes().Header(1, 1, 1000, 171).Int(0).Int(0).Float(0.171f).Double(1000).bytes;
    // The path is made of the folder's name with ".dir" and the file's name, so both must be set
    // before the export looks for the file on the device.
    storage.files["Cam.dir/P.cam"] = stored;
    // The edits of the table are not what goes out.
    file->SetPositionScale(5000);
    std::ostringstream out;
    file->Export(out);
    const std::string text = out.str();
    // Each byte takes two characters, padded with a space and not a zero. That is why 0 followed
    // by e8 appears as "0e8" with nothing between them.
    EXPECT_NE(text.find("BeginCam:\n 1 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0e8 3 0 0ab 0 0 0"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nEndCam:\n"), std::string::npos);

    auto back = NewFile("X.cam");
    std::istringstream in(text);
    EXPECT_TRUE(back->Import(in));
    EXPECT_EQ(back->GetContents(), stored);
    // The name travels in the object part of the text and replaces the importing file's own name.
    EXPECT_EQ(back->GetName().GetValue(), "P.cam");

    // Everything before the marker is valid object text. The later broken cases reuse it, so they
    // get past the object part and fail in the cam block itself.
    const std::string object = text.substr(0, text.find("BeginCam:"));
    const struct {
        const char* what;
        std::string text;
    } broken[] = {
        {"object part", "BeginAttributes:\n2:N\nBeginCam:\n 1\nEndCam:\n"},
        {"no BeginCam", object + " 1\nEndCam:\n"},
        {"no EndCam", object + "BeginCam:\n 1 2\n"},
        {"not hexadecimal", object + "BeginCam:\n 1zz\nEndCam:\n"},
    };
    for (const auto& c : broken) {
        auto target = NewFile("X.cam");
        // Each broken text must leave the default bytes as they were, even where some valid digits
        // come before the fault.
        const Bytes before = target->GetContents();
        // One message, and the import fails.
        ModalScript script;
        script.ExpectMessage(kCorrupted, IDOK);
        std::istringstream broken(c.text);
        EXPECT_FALSE(target->Import(broken)) << c.what;
        EXPECT_EQ(target->GetContents(), before) << c.what;
    }
}

TEST(ZRCamFile, CsvTablesAreCheckedLineByLine) {
    // Errors tied to one line carry its number, counted from 1, while rules about the whole table
    // do not. One line feed may end the text, but any further empty line counts as a line without
    // columns. Columns past the third are ignored. 3.4e38 passes because a float reaches about
    // 3.4028e38, while 3.5e38 does not.
    const struct {
        const char* text;
        const char* error; // null: taken
    } cases[] = {
        {"0,0\n1000,500,0", nullptr},
        {"0,0\n1000,500,0\n", nullptr}, // a line feed ends the last line
        {"0\t0\r\n1000,500\r\n", nullptr},
        {"0,0,0,extra\n1000,10,0,more\n", nullptr},
        {"", "No data"},
        {"0,0,1\n1000,500,0", "Initial and final velocity must be equal"},
        {"0,0\n0,10", "Line 2: Input must be greater than previous line."},
        {"0,0\n\n1000,5", "Line 2: Must be at least two columns of data"},
        {"0,0\n", "Must be at least two lines of data"},
        {"0,0\n1000,500\n\n", "Line 3: Must be at least two columns of data"},
        {"5,0\n1000,500", "First point input value must be zero"},
        {"0,7\n1000,500", "First point position value must be zero"},
        {"0x,0\n1000,500", "Line 1: Input contains non-numeric data"},
        {",0\n1000,500", "Line 1: Input contains non-numeric data"},
        {"0,0\n-1,500", "Line 2: Input value out of range"},
        {"0,0\n3000000000,5", "Line 2: Input value out of range"},
        {"0,0\n10,5 5", "Line 2: Position contains non-numeric data"},
        {"0,0\n10,-3000000000", "Line 2: Position value out of range"},
        {"0,0\n10,5,fast", "Line 2: Velocity contains non-numeric data"},
        {"0,0\n10,5,nan", "Line 2: Velocity contains non-numeric data"},
        {"0,0\n10,5,inf", "Line 2: Velocity contains non-numeric data"},
        // The file keeps a velocity as a single-precision float.
        {"0,0,2.2e87\n1000,5,2.2e87", "Line 1: Velocity value out of range"},
        {"0,0,-3.5e38\n1000,5,-3.5e38", "Line 1: Velocity value out of range"},
        {"0,0,3.4e38\n1000,5,3.4e38", nullptr},
    };
    for (const auto& c : cases) {
        auto file = NewFile();
        const Bytes before = file->GetContents();
        std::string error;
        EXPECT_EQ(file->ImportCsv(c.text, error), c.error == nullptr) << c.text;
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.text;
            EXPECT_EQ(file->GetContents(), before) << c.text;
            // Two points are the default table's. Lines that were fine before the faulty one must
            // not have been added.
            EXPECT_EQ(file->GetPointCount(), 2) << c.text;
        }
    }
}

TEST(ZRCamFile, ACsvImportMakesAPolynomialTableScaledToItsLargestPosition) {
    // The largest position counts by magnitude: -1234 gives 1300, the next full hundred, while
    // 1200 is kept as it is. A table that is flat at zero gets 1000, so the scale does not become
    // 0, which the reader refuses.
    const struct {
        const char* text;
        double scale;
    } cases[] = {{"0,0\n500,-1234\n1000,0", 1300}, {"0,0\n500,1200\n1000,0", 1200}, {"0,0\n1000,0", 1000}};
    for (const auto& c : cases) {
        auto file = NewFile();
        // Linear mode is switched on first, so the check below shows that the import itself turns
        // it off.
        file->SetLinear(true);
        std::string error;
        ASSERT_TRUE(file->ImportCsv(c.text, error)) << error;
        EXPECT_EQ(file->GetPositionScale(), c.scale) << c.text;
        EXPECT_FALSE(file->IsLinear());
    }
    auto file = NewFile();
    std::string error;
    // Inputs and positions are rounded to the nearest whole count, 12.5 to 13 and 7.49 to 7.
    // Velocities keep their fraction.
    ASSERT_TRUE(file->ImportCsv("0,0,0.5\n12.5,7.49,1\n1000,800,0.5", error));
    EXPECT_EQ(Points(*file), (std::vector<std::vector<double>>{{0, 0, 0.5}, {13, 7, 1}, {1000, 800, 0.5}}));
    // The contents are the table's file already.
    auto back = FromBytes(file->GetContents());
    EXPECT_EQ(Points(*back), Points(*file));
}

TEST(ZRCamFile, EditsKeepLinearNeighboursConsistentAndSayWhatChanged) {
    auto file = ThreePoints();
    CamChanges changes(*file);
    using U = ZRCamUpdate;
    // Interior point whose following segment is linear: the next point moves, truncated.
    file->SetSegmentType(1, ZRCamFile::kLinearSegment);
    file->SetVelocity(1, 0.3337);
    EXPECT_EQ(file->GetPosition(2), 300 + 200); // 300 + 600 x 0.3337 = 500.22
    EXPECT_TRUE(file->IsModified());
    // The list covers both calls above. A value of 1 or 2 names the point concerned, and -1 is
    // sent when no single point is meant.
    EXPECT_EQ(changes.seen, (std::vector<std::pair<int32_t, int32_t>>{
                                {U::VelocitiesChanged, 1}, {U::PointsMoved, 2}, {U::VelocitiesChanged, -1}}));
    // Not the 0.3337 that was asked for. The next point was cut from 500.22 to 500, so the
    // velocity is worked out again from the points as they are held.
    EXPECT_DOUBLE_EQ(file->GetVelocity(1), 200.0 / 600); // the slope of the segment

    // Both neighbours polynomial: only the velocity.
    changes.seen.clear();
    file->SetSegmentType(1, ZRCamFile::kPolySegment);
    file->SetVelocity(1, 2);
    EXPECT_EQ(changes.seen, (std::vector<std::pair<int32_t, int32_t>>{{U::VelocitiesChanged, 1}}));
    EXPECT_EQ(file->GetPosition(2), 500);

    // A point splits the segment under it and takes its kind; a polynomial split starts at rest.
    changes.seen.clear();
    // Input 200 lies in the first segment, from 0 to 400, so the new point gets index 1 and the
    // later points move up by one.
    file->AddPoint(200, 150);
    EXPECT_EQ(file->GetPointCount(), 4);
    EXPECT_EQ(Kinds(*file), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(file->GetVelocity(1), 0.0);
    EXPECT_EQ(changes.seen,
              (std::vector<std::pair<int32_t, int32_t>>{{U::PointAdded, 1}, {U::VelocitiesChanged, -1}}));
    // Outside the table, or on a point, nothing.
    for (double input : {0.0, 200.0, 1000.0, 1200.0})
        file->AddPoint(input, 1);
    EXPECT_EQ(file->GetPointCount(), 4);
    // Past a last point moved below the length there is no segment to split.
    auto moved = ThreePoints();
    // The last point may lie before the length of 1000. Input 950 is then within the length but
    // past the last point.
    moved->SetPoint(2, 900, 800);
    moved->AddPoint(950, 5);
    EXPECT_EQ(moved->GetPointCount(), 3);
    EXPECT_EQ(Kinds(*moved), (std::vector<int32_t>{1, 1}));

    changes.seen.clear();
    file->DeletePoint(1);
    EXPECT_EQ(file->GetPointCount(), 3);
    // The point at 400 drops back to index 1, and the two halves are one segment again.
    EXPECT_EQ(file->GetInput(1), 400.0);
    EXPECT_EQ(changes.seen,
              (std::vector<std::pair<int32_t, int32_t>>{{U::PointDeleted, 1}, {U::VelocitiesChanged, -1}}));

    // Dwell: the segment ends where it starts and runs straight.
    changes.seen.clear();
    // Input 100 picks the first segment, whose end falls from 300 to its start position of 0. The
    // velocity of 0 follows from that flat line.
    file->SetDwell(100);
    EXPECT_EQ(file->GetPosition(1), 0.0);
    EXPECT_EQ(file->GetSegmentType(0), ZRCamFile::kLinearSegment);
    EXPECT_EQ(file->GetVelocity(0), 0.0);
    EXPECT_EQ(changes.seen, (std::vector<std::pair<int32_t, int32_t>>{
                                {U::PointsMoved, -1}, {U::VelocitiesChanged, -1}, {U::CurvesComputed, -1}}));
    changes.seen.clear();
    // The dwell has already made this segment straight. An edit that changes nothing sends
    // nothing, so observers are not asked to redraw.
    file->SetConstantVelocity(100); // linear already
    EXPECT_TRUE(changes.seen.empty());
}

TEST(ZRCamFile, LengthAndScaleRescaleTheTable) {
    auto file = ThreePoints();
    CamChanges changes(*file);
    // Inputs double while positions stay, so the same rise takes twice the input and each velocity
    // halves.
    file->SetLength(2000);
    EXPECT_EQ(Points(*file),
              (std::vector<std::vector<double>>{{0, 0, 0.25}, {800, 300, 0.5}, {2000, 800, 0.25}}));
    // The curves were sampled again as part of the edit, without a call to CalcCurves: the last
    // sample now lies on the new end.
    EXPECT_EQ(file->GetPositionData().GetValue(ZRCamFile::kSampleInputs, 500), 2000.0);
    // From 800 to 1600 the positions double, and the velocities double with them because the
    // inputs do not change.
    file->SetPositionScale(1600);
    EXPECT_EQ(Points(*file),
              (std::vector<std::vector<double>>{{0, 0, 0.5}, {800, 600, 1}, {2000, 1600, 0.5}}));
    // The length it already has, a length of 0 and a scale of 0 all leave the table alone and send
    // nothing, so just two messages are expected.
    file->SetLength(2000);
    file->SetLength(0);
    file->SetPositionScale(0);
    EXPECT_EQ(changes.seen, (std::vector<std::pair<int32_t, int32_t>>{{ZRCamUpdate::LengthScaled, -1},
                                                                      {ZRCamUpdate::PositionScaled, -1}}));
    EXPECT_EQ(file->GetLength(), 2000);
}

TEST(ZRCamFile, CurvesFollowTheSegmentsSampleBySample) {
    auto file = NewFile();
    std::string error;
    // Equal velocities of 1 at both ends of a rise of 1000 over 1000 make the solved curve a
    // straight line, so exact values are known at every sample.
    ASSERT_TRUE(file->ImportCsv("0,0,1\n1000,1000,1\n", error));
    ASSERT_TRUE(file->CalcCurves());
    const ZRCamData& velocity = file->GetVelocityData();
    for (int k : {0, 250, 500}) {
        EXPECT_NEAR(velocity.GetValue(ZRCamFile::kSampleValues, k), 1.0, 1e-9);
        // Sample k lies at input 2k, and on this line the position equals the input.
        EXPECT_NEAR(file->GetPositionData().GetValue(ZRCamFile::kSampleValues, k), 2.0 * k, 1e-6);
        EXPECT_NEAR(file->GetAccelData().GetValue(ZRCamFile::kAccelValues, k), 0.0, 1e-9);
    }

    // Linear mode: constant velocity per segment, no acceleration; the sample at a point belongs to the
    // segment after it.
    ASSERT_TRUE(file->ImportCsv("0,0\n400,400\n1000,100\n", error));
    file->SetLinear(true);
    // Sample 199 is at input 398, on the first slope of 400 / 400. Sample 200 is exactly on the
    // point at 400 and already has the next slope, (100 - 400) / 600 = -0.5. The last sample has
    // no segment after it and keeps that value.
    EXPECT_EQ(velocity.GetValue(ZRCamFile::kSampleValues, 199), 1.0);
    EXPECT_EQ(velocity.GetValue(ZRCamFile::kSampleValues, 200), -0.5);
    EXPECT_EQ(velocity.GetValue(ZRCamFile::kSampleValues, 500), -0.5);
    EXPECT_EQ(file->GetAccelData().GetValue(ZRCamFile::kAccelValues, 300), 0.0);

    // Two points at one input cannot be solved.
    file->SetLinear(false);
    // Writes into the point data directly, as the editing calls would refuse it. Point 1 then
    // shares input 0 with the first point, which leaves segment 0 no width.
    file->GetPositionData().SetValue(ZRCamFile::kPointInputs, 1, 0);
    ModalScript script;
    script.ExpectMessage("Failed to calculate segment 0 curve!", IDOK);
    EXPECT_FALSE(file->CalcCurves());
    script.ExpectMessage("Failed to calculate segment 1 curve!", IDOK);
    const Bytes before = file->GetContents();
    EXPECT_FALSE(file->BuildContents());
    // A build that fails on a segment must leave the old contents whole, not a partly written
    // table.
    EXPECT_EQ(file->GetContents(), before);
}

TEST(ZRCamFile, NamesAreEightCharactersWithTheCamExtension) {
    ZRFolder folder;
    folder.Init();
    auto owned = NewFile("A.cam");
    ZRCamFile* file = owned.get();
    folder.AddChild(std::move(owned), false);
    {
        // This script has its own block, so it is gone before the second one below is set up.
        ModalScript script;
        // The limit counts the part before the extension: eight characters pass here, and nine are
        // refused below.
        EXPECT_TRUE(file->GetName().Validate("ABCDEFGH.cam"));
        script.ExpectMessage("Name: Cannot be more than 8 characters", IDOK);
        EXPECT_FALSE(file->GetName().Validate("ABCDEFGHI.cam"));
    }
    using platform::ui::Dialog;
    using platform::ui::PressDialogButton;
    const char* const refusal =
        "File name not valid. File name must be 8 characters max with a \".cam\" extension.";
    ModalScript script;
    script.ExpectMessage(refusal, IDOK);
    script.Expect(platform::core::ModalKind::Dialog, "File Properties",
                  PressDialogButton(IDOK, [](Dialog& d) {
                      // The dialog opens with the rejected name, so the user corrects it and does
                      // not have to start over.
                      EXPECT_EQ(d.GetItemText(ZRStringEntry::IDC_VALUE), "profile.txt.cam");
                      d.SetItemText(ZRStringEntry::IDC_VALUE, "prof.txt");
                  }));
    std::string name = "profile.txt.cam";
    // The name is passed by reference and comes back corrected. "prof.txt" has no cam extension,
    // so one is added, and its eight characters, dot included, just fit the limit.
    EXPECT_TRUE(file->ValidateName(name));
    EXPECT_EQ(name, "prof.txt.cam");

    script.ExpectMessage(refusal, IDOK);
    script.Expect(
        platform::core::ModalKind::Dialog, "File Properties",
        PressDialogButton(IDOK, [](Dialog& d) { d.SetItemText(ZRStringEntry::IDC_VALUE, "prof"); }));
    name = "longername.cam";
    EXPECT_TRUE(file->ValidateName(name));
    EXPECT_EQ(name, "prof.cam");

    script.ExpectMessage(refusal, IDOK);
    script.Expect(platform::core::ModalKind::Dialog, "File Properties", PressDialogButton(IDCANCEL));
    name = "longername.cam";
    // Cancelling the dialog is the one way out here without a valid name, and the caller learns of
    // it from the false result.
    EXPECT_FALSE(file->ValidateName(name));
}

} // namespace unit_ZRCamFileTest
