/*
 * Checks the option lists of three data kinds (signed, unsigned and string) through the base
 * interface they share. A list maps an index to a text, a data value, a minimum firmware version
 * and an optional backup, and the tests follow that index through lookup, filtering, storage and
 * fallback. An owner object supplies the device and firmware version that decide which options are
 * offered, so most cases start by setting up an owner and then building a list on it. Differences
 * between the kinds, such as the unsigned list never filtering its texts, are pinned as expected
 * behaviour.
 */
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRStringOptions.h"
#include "kitbase/model/ZRUlongOptions.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"
#include "support/model/TestObjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace unit_ZROptionsTest {

namespace {

using Texts = std::vector<std::string>;
constexpr int32_t kOptionsAttr = 77;

// An owner whose device can be taken on and off line and whose firmware version can be set.
struct Owner {
    // Declared before the device because the device is built with its address and is destroyed
    // first.
    FakeStorage storage;
    TestDevice device{&storage, false};
    TestObject object;
    // The default of 5 lies just below the 6 that "Slow" requires, so a plain owner on line does
    // not support that option.
    explicit Owner(uint32_t version = 5) {
        object.SetDevice(&device);
        object.SetVersion(version);
        object.SetInstance(1);
    }
};

// Off, Slow (from version 6) and Fast, in each kind of list.
std::unique_ptr<ZROptions> MakeList(char kind, ZRObject* owner) {
    // 'S' has no case of its own and lands in the default branch. The last argument of the "Slow"
    // entry names its backup by data value, not by index: 0 or "O", both meaning "Off".
    switch (kind) {
    case 'L': {
        // The 2 reaches the storage as the size of the value; the read and write test checks it as
        // lastSize.
        auto list = std::make_unique<ZRLongOptions>(owner, 2);
        list->Add(0, "Off");
        list->Add(1, "Slow", 6, true, 0);
        list->Add(2, "Fast");
        return list;
    }
    case 'U': {
        auto list = std::make_unique<ZRUlongOptions>(owner, 2);
        list->Add(0, "Off");
        list->Add(1, "Slow", 6, true, 0);
        list->Add(2, "Fast");
        return list;
    }
    default: {
        auto list = std::make_unique<ZRStringOptions>(owner);
        list->Add("O", "Off");
        list->Add("S", "Slow", 6, true, "O");
        list->Add("F", "Fast");
        return list;
    }
    }
}

} // namespace

TEST(ZROptions, PlaceholderTextsAndLookups) {
    Owner o;
    ZRLongOptions list(&o.object, 4);
    list.Add(0, "Off");
    list.Add(1, "On");
    list.AddInvalid();
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAsString(2), "Unexpected Value");
    EXPECT_EQ(list.GetData(2), -99999);
    // Index 2 is a real entry holding the placeholder, while 3 and -1 lie outside the list and
    // give a different text. Data for an outside index is 0, which is also the data of "Off", so
    // the data alone cannot tell the two apart.
    EXPECT_EQ(list.GetAsString(3), "?Invalid?");
    EXPECT_EQ(list.GetAsString(-1), "?Invalid?");
    EXPECT_EQ(list.GetData(3), 0);

    // The -5 is a marker no lookup returns: it shows that a failed search, here a text in the
    // wrong case or an absent value, leaves the caller's index untouched.
    int index = -5;
    EXPECT_TRUE(list.GetIndex("On", index));
    EXPECT_EQ(index, 1);
    index = -5;
    EXPECT_FALSE(list.GetIndex("on", index));
    EXPECT_FALSE(list.GetIndex(7, index));
    EXPECT_EQ(index, -5);
    EXPECT_TRUE(list.GetIndex(-99999, index));
    EXPECT_EQ(index, 2);

    // The placeholder's data depends on the kind: the unsigned list holds 99999 where the signed
    // one holds -99999, and the string list uses the placeholder text itself.
    ZRUlongOptions ulist(&o.object, 4);
    ulist.AddInvalid();
    EXPECT_EQ(ulist.GetData(0), 99999u);
    ZRStringOptions slist(&o.object);
    slist.AddInvalid();
    EXPECT_EQ(slist.GetData(0), "Unexpected Value");
    EXPECT_TRUE(slist.FindIndexByStrData("Unexpected Value", index));
    EXPECT_EQ(index, 0);
}

TEST(ZROptions, OfferedTextsFollowTheFirmwareOnLineOnly) {
    struct Case {
        char kind;
        bool offLine;
        uint32_t version;
        Texts offered;
        bool slowSupported;
    } cases[] = {
        {'L', false, 5, {"Off", "Fast"}, false},         {'S', false, 5, {"Off", "Fast"}, false},
        {'U', false, 5, {"Off", "Slow", "Fast"}, false}, // never filtered, still unsupported
        {'L', false, 6, {"Off", "Slow", "Fast"}, true},  {'L', true, 5, {"Off", "Slow", "Fast"}, true},
        {'S', true, 5, {"Off", "Slow", "Fast"}, true},
    };
    for (const Case& c : cases) {
        Owner o(c.version);
        o.device.SetOffLine(c.offLine);
        auto list = MakeList(c.kind, &o.object);
        // Positions in the offered texts are not option indexes. With "Slow" filtered out, "Fast"
        // is at position 1 of the texts but is still option 2, which is the index IsSupported
        // takes.
        EXPECT_EQ(list->GetStrings(), c.offered) << c.kind << c.version << c.offLine;
        EXPECT_EQ(list->IsSupported(1), c.slowSupported) << c.kind << c.version << c.offLine;
        EXPECT_TRUE(list->IsSupported(2));
    }
}

TEST(ZROptions, OfferedTextsFollowAVersionChangeAndNoDevice) {
    Owner o(5);
    auto list = MakeList('L', &o.object);
    EXPECT_EQ(list->GetStrings().size(), 2u);
    // The same list is asked again without being rebuilt, so the filter has to be worked out from
    // the owner's current version at each call.
    o.object.SetVersion(7);
    EXPECT_EQ(list->GetStrings().size(), 3u);
    o.object.SetDevice(nullptr);
    // Version 1 is below the required 6, yet all three texts remain: without a device the version
    // does not restrict anything.
    o.object.SetVersion(1);
    EXPECT_EQ(list->GetStrings().size(), 3u);
    EXPECT_TRUE(list->IsSupported(1));
}

TEST(ZROptions, ReadAndWriteStoredValuesThroughTheStorage) {
    for (char kind : {'L', 'U', 'S'}) {
        SCOPED_TRACE(kind);
        Owner o;
        auto list = MakeList(kind, &o.object);
        FakeStorage& s = o.storage;
        int cls = o.object.GetClass();

        // Writes the data of option 2, not its index. Only the string list makes the difference
        // visible, storing "F"; in the numeric lists both are 2.
        EXPECT_TRUE(list->WriteValue(&s, cls, 1, kOptionsAttr, 2));
        int index = -1;
        EXPECT_TRUE(list->ReadValue(&s, cls, 1, kOptionsAttr, index));
        EXPECT_EQ(index, 2);
        if (kind == 'S') {
            EXPECT_EQ((s.strings[{cls, 1, kOptionsAttr}]), "F");
        } else {
            EXPECT_EQ((s.longs[{cls, 1, kOptionsAttr}]), 2);
            EXPECT_EQ(s.lastSize, 2);
        }

        // A stored value no option has, and a refused read, leave the index alone.
        if (kind == 'S')
            s.strings[{cls, 1, kOptionsAttr}] = "Q";
        else
            s.longs[{cls, 1, kOptionsAttr}] = 9;
        index = 1;
        EXPECT_FALSE(list->ReadValue(&s, cls, 1, kOptionsAttr, index));
        EXPECT_EQ(index, 1);
        // The name must be that of the storage call this kind of list makes, or the refusal would
        // be aimed at a different call.
        s.RefuseNext(kind == 'S' ? "ReadString" : kind == 'U' ? "ReadUlong" : "ReadLong");
        EXPECT_FALSE(list->ReadValue(&s, cls, 1, kOptionsAttr, index));

        // Invalid indexes are never written; refusals and errors pass through.
        s.ResetCalls();
        // Index 3 is one past the last option. The call count of 0 shows that the index is checked
        // before the storage is reached.
        EXPECT_FALSE(list->WriteValue(&s, cls, 1, kOptionsAttr, 3));
        EXPECT_FALSE(list->WriteValue(&s, cls, 1, kOptionsAttr, -1));
        EXPECT_EQ(s.Calls(), 0);
        const char* write = kind == 'S' ? "WriteString" : kind == 'U' ? "WriteUlong" : "WriteLong";
        s.RefuseNext(write);
        EXPECT_FALSE(list->WriteValue(&s, cls, 1, kOptionsAttr, 0));
        // A refusal comes back as false, but an error thrown by the storage has to leave the list
        // as an exception, so callers must handle both.
        s.FailNext(ZRError(3, "No drive"));
        EXPECT_THROW(list->WriteValue(&s, cls, 1, kOptionsAttr, 0), ZRError);
        s.FailNext(ZRError(3, "No drive"));
        EXPECT_THROW(list->ReadValue(&s, cls, 1, kOptionsAttr, index), ZRError);
    }
}

TEST(ZROptions, BackupChoices) {
    // Option 1 falls back to option 0, option 3 to option 1 (which has a backup of its own),
    // option 4 to a value no option has.
    auto fill = [](ZROptions* list) {
        // Each kind's Add takes a different data type, so the concrete list is recovered from the
        // base pointer. Data starts at 10 to keep values and indexes apart: a backup of 10 must be
        // resolved to index 0.
        if (auto* l = dynamic_cast<ZRLongOptions*>(list)) {
            l->Add(10, "A");
            l->Add(11, "B", 6, true, 10);
            l->Add(12, "C");
            l->Add(13, "D", 6, true, 11);
            l->Add(14, "E", 6, true, 99);
        } else if (auto* u = dynamic_cast<ZRUlongOptions*>(list)) {
            u->Add(10, "A");
            u->Add(11, "B", 6, true, 10);
            u->Add(12, "C");
            u->Add(13, "D", 6, true, 11);
            u->Add(14, "E", 6, true, 99);
        } else {
            auto* s = dynamic_cast<ZRStringOptions*>(list);
            s->Add("a", "A");
            s->Add("b", "B", 6, true, "a");
            s->Add("c", "C");
            s->Add("d", "D", 6, true, "b");
            s->Add("e", "E", 6, true, "z");
        }
    };
    struct Case {
        char kind;
        int from;
        bool used;
        int to;
    } cases[] = {
        {'L', 1, true, 0},
        {'L', 2, false, 2},
        {'L', 3, true, 1},
        {'L', 4, true, 4},
        {'L', 9, false, 9},
        {'S', 1, true, 0},
        {'S', 2, false, 2},
        {'S', 3, true, 1},
        {'S', 4, true, 4},
        // The unsigned list answers the backup flag of the option it lands on.
        {'U', 1, false, 0},
        {'U', 2, false, 2},
        {'U', 3, true, 1},
        {'U', 4, true, 4},
        {'U', 9, false, 9},
    };
    Owner o;
    for (const Case& c : cases) {
        std::unique_ptr<ZROptions> list;
        if (c.kind == 'L')
            list = std::make_unique<ZRLongOptions>(&o.object, 4);
        else if (c.kind == 'U')
            list = std::make_unique<ZRUlongOptions>(&o.object, 4);
        else
            list = std::make_unique<ZRStringOptions>(&o.object);
        fill(list.get());
        // UseBackup changes the index in place and takes a single step: 3 goes to 1 and not on to
        // 0. When the backup value matches no option, as with 99, the index stays at 4 though the
        // answer is true. In the unsigned list, 1 moves to 0 but answers false because option 0
        // has no backup, so there the result does not tell whether the index moved.
        int index = c.from;
        EXPECT_EQ(list->UseBackup(index), c.used) << c.kind << c.from;
        EXPECT_EQ(index, c.to) << c.kind << c.from;
    }
}

} // namespace unit_ZROptionsTest
