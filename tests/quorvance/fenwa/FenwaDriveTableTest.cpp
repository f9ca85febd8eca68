/*
 * Checks the Fenwa parameter, option and fault tables for consistency, then tries the parameters
 * on a simulated drive. The first tests walk the rows without a line, looking at ids, list
 * membership, field positions inside composites, and option and fault codes. The simulator's own
 * tables are checked for order. The last test reads each row that has an id through the storage
 * and writes the value back where that is allowed, so a row must suit the protocol and the
 * simulator as well.
 */
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/FenwaTraits.h"

#include "quorvance/fenwa/FenwaDriveTable.h"
#include "quorvance/fenwa/FenwaFaultTable.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "tests/support/wire/FenwaParameterTable.h"

#include <map>
#include <set>
#include <string>

namespace unit_FenwaDriveTableTest {

namespace {

using namespace fenwa;

// A row may lack a name, and building a std::string from a null pointer is undefined.
std::string Named(const DriveParam& p) {
    return p.name ? p.name : "<unnamed>";
}

TEST(FenwaDriveTable, IdsAreUniqueAndOfKnownClasses) {
    std::set<int32_t> ids;
    for (const DriveParam& p : kDriveParams) {
        // kNone marks a row without an id and may repeat, so it stays out of the uniqueness check.
        if (p.id == attr::kNone)
            continue;
        EXPECT_TRUE(ids.insert(p.id).second) << Named(p);
        // The class is the upper half of the id: 0x00020005 would be class 2. The unsigned cast
        // turns a negative id into a very large class, which fails here.
        EXPECT_LE(static_cast<uint32_t>(p.id) >> 16, cls::kStored) << Named(p);
        // Texts of the drive's status, type and monitor classes are never written.
        const uint32_t cls = static_cast<uint32_t>(p.id) >> 16;
        // The local cls does not hide the namespace here, as a name before :: is looked up only
        // among namespaces, types and templates that give types.
        if (cls != cls::kParameter && cls != cls::kStored) {
            EXPECT_TRUE(p.flags & kReadOnly || p.list == ParamList::None) << Named(p);
        }
    }
}

TEST(FenwaDriveTable, ListsNameEachOfTheirRowsOnce) {
    const struct {
        ParamList list;
        std::span<const char* const> names;
    } lists[] = {{ParamList::Property, kDrivePropertyList}, {ParamList::Status, kDriveStatusList}};
    for (const auto& l : lists) {
        // A multiset keeps repeats, so a name on two rows does not match a single entry. The set
        // below then rules out a name repeated in both.
        std::multiset<std::string> inTable;
        for (const DriveParam& p : kDriveParams) {
            if (p.list == l.list)
                inTable.insert(Named(p));
        }
        std::multiset<std::string> listed(l.names.begin(), l.names.end());
        EXPECT_EQ(inTable, listed);
        EXPECT_EQ(std::set<std::string>(l.names.begin(), l.names.end()).size(), l.names.size());
    }
}

TEST(FenwaDriveTable, FieldsLieInsideTheirCompositesWithoutOverlap) {
    std::map<std::string, std::string> used; // composite -> characters taken
    // Composites are collected in a pass of their own, so a field may stand above its composite in
    // the table.
    for (const DriveParam& p : kDriveParams) {
        if (p.kind == ParamKind::Composite) {
            ASSERT_TRUE(p.initialText) << Named(p);
            EXPECT_EQ(std::string(p.initialText).size(), static_cast<size_t>(p.length)) << Named(p);
            used[p.name] = std::string(p.length, '.');
        }
    }
    for (const DriveParam& p : kDriveParams) {
        if (!p.composite)
            continue;
        ASSERT_TRUE(used.count(p.composite)) << Named(p);
        std::string& taken = used[p.composite];
        ASSERT_GE(p.start, 0);
        ASSERT_LE(static_cast<size_t>(p.start + p.length), taken.size()) << Named(p);
        // A four-character composite starts as "....", and a field with start 1 and length 2 makes
        // it ".xx."; a further field at 2 would be reported as an overlap.
        for (int i = p.start; i < p.start + p.length; ++i) {
            EXPECT_EQ(taken[i], '.') << Named(p) << " overlaps at " << i;
            taken[i] = 'x';
        }
    }
    // These two must be covered without gaps; in other composites a free character is allowed.
    EXPECT_EQ(used["Statuses"], std::string(11, 'x'));
    EXPECT_EQ(used["Pr-0.02"], std::string(4, 'x'));
}

TEST(FenwaDriveTable, OptionListsAgree) {
    for (const DriveParam& p : kDriveParams) {
        std::set<int32_t> values;
        for (const ParamOption& o : p.options)
            EXPECT_TRUE(values.insert(o.value).second) << Named(p) << " " << o.text;
        if (p.kind == ParamKind::Selection && p.initialText) {
            bool found = false;
            for (const ParamOption& o : p.options)
                found = found || std::string(o.text) == p.initialText;
            for (const ParamTextOption& o : p.textOptions)
                found = found || std::string(o.text) == p.initialText;
            EXPECT_TRUE(found) << Named(p);
        }
    }
    // Each control-mode code shows the text of one operation mode.
    ASSERT_EQ(kControlModeOptions.size(), kOperationModeOptions.size());
    // A text is struck off as it is matched. With the sizes equal, that makes the pairing one to
    // one: a text used twice fails at its second use.
    std::set<std::string> modes;
    for (const ParamOption& o : kOperationModeOptions)
        modes.insert(o.text);
    for (const ParamTextOption& o : kControlModeOptions) {
        EXPECT_EQ(std::string(o.code).size(), 2u);
        EXPECT_TRUE(modes.erase(o.text)) << o.text;
    }

    std::set<std::string> codes;
    for (const FenwaFault& f : kFenwaFaults) {
        EXPECT_EQ(std::string(f.code).size(), 3u) << f.text;
        EXPECT_TRUE(codes.insert(f.code).second) << f.code;
    }
    auto faults = FaultWarningOptions();
    // Stops the test on a wrong count, before entries are read by index.
    ASSERT_EQ(faults.size(), 41u);
    EXPECT_STREQ(faults[0].code, "RDY");
    EXPECT_STREQ(faults[1].text, "Motor Overtemperature Fault");
    EXPECT_STREQ(FindFenwaFault("W04")->number, "PrE");
    EXPECT_EQ(FindFenwaFault("E99"), nullptr);
}

TEST(FenwaSimulatedDrive, TablesAreSortedAndUnique) {
    const auto& parameters = wiresim::FenwaParameters();
    // Strictly less between neighbours proves both order and uniqueness.
    for (size_t i = 1; i < parameters.size(); ++i)
        EXPECT_LT(parameters[i - 1].number, parameters[i].number) << parameters[i].name;
    const auto& monitors = wiresim::FenwaMonitors();
    for (size_t i = 1; i < monitors.size(); ++i)
        EXPECT_LT(monitors[i - 1].number, monitors[i].number) << monitors[i].name;
}

// Every drive parameter with an id reads from the simulated drive by its kind and takes its own
// value back: the table, the protocol and the simulated drive agree.
using FenwaDriveTableOnLine = DriveLineTest<FenwaTraits>;

TEST_F(FenwaDriveTableOnLine, EveryParameterReadsAndTakesItsValueBack) {
    int checked = 0;
    for (const DriveParam& p : kDriveParams) {
        if (p.id == attr::kNone)
            continue;
        const uint32_t cls = static_cast<uint32_t>(p.id) >> 16;
        // Status, type and monitor rows are just read, even when they carry no read-only flag.
        const bool writable = !(p.flags & kReadOnly) && (cls == cls::kParameter || cls == cls::kStored);
        bool read = false, written = true;
        switch (p.kind) {
        case ParamKind::Ulong: {
            uint32_t u = 0;
            read = storage->ReadUlong(0, 0, p.id, u, p.dataSize);
            // What was just read is written back, so the exchange is tested without giving the
            // parameter a new value.
            written = !writable || storage->WriteUlong(0, 0, p.id, u, p.dataSize);
            break;
        }
        case ParamKind::Long: {
            int32_t l = 0;
            read = storage->ReadLong(0, 0, p.id, l, p.dataSize);
            written = !writable || storage->WriteLong(0, 0, p.id, l, p.dataSize);
            break;
        }
        case ParamKind::Float: {
            float f = 0;
            read = storage->ReadFloat(0, 0, p.id, f);
            EXPECT_EQ(f, p.initial) << Named(p);
            written = !writable || storage->WriteFloat(0, 0, p.id, f);
            break;
        }
        case ParamKind::Selection: {
            // Option values go out in their own size.
            uint32_t u = 0;
            int32_t l = 0;
            read = p.signedOptions ? storage->ReadLong(0, 0, p.id, l, p.dataSize)
                                   : storage->ReadUlong(0, 0, p.id, u, p.dataSize);
            written = !writable || (p.signedOptions ? storage->WriteLong(0, 0, p.id, l, p.dataSize)
                                                    : storage->WriteUlong(0, 0, p.id, u, p.dataSize));
            break;
        }
        default: {
            std::string s;
            read = storage->ReadString(0, 0, p.id, s);
            if (p.initialText && p.kind != ParamKind::Composite) {
                EXPECT_EQ(s, p.initialText) << Named(p);
            }
            written = !writable || storage->WriteString(0, 0, p.id, s);
            break;
        }
        }
        EXPECT_TRUE(read && written) << Named(p);
        ++checked;
    }
    // Guards against rows dropping out unnoticed; a new row with an id changes this count.
    EXPECT_EQ(checked, 44);
    EXPECT_FALSE(storage->IsBroken());
}

} // namespace

} // namespace unit_FenwaDriveTableTest
