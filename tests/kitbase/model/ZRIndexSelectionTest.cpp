/*
 * Drives an index selection, which keeps an index into a list of options, against a fake storage,
 * and compares the index, the stored value and the reasons told to observers. The fixture wires
 * storage, device, object and selection together and starts on line, so a change normally goes
 * through to storage; tests that want the index alone make the selection not writable. Failures
 * are injected into the next storage call, and the expected message boxes are scripted before the
 * call that raises them. The last two tests attach a table of names that renames another attribute
 * when the index moves.
 */
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRIndexedName.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRStringOptions.h"
#include "kitbase/model/ZRUlongOptions.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/ReasonRecorder.h"
#include "support/model/TestDevice.h"
#include "support/model/TestObjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace unit_ZRIndexSelectionTest {

using platform::core::IDNO;
using platform::core::IDOK;

namespace {

// The attribute number under which the selection's value is stored; tests look it up together with
// the object's class and instance 1.
constexpr int32_t kSelectionAttr = 50;

// A selection named "Mode" on an object with instance 1, firmware 5, on line unless told.
struct Fixture {
    // The order of these members matters: the device takes the address of the storage and the
    // selection takes the object's device, so each is built after what it uses.
    FakeStorage storage;
    TestDevice device{&storage, false};
    TestObject object;
    ZRIndexSelection selection{object.GetDevice()};

    explicit Fixture(bool offLine = false) {
        device.SetOffLine(offLine);
        object.SetDevice(&device);
        object.SetVersion(5);
        object.SetInstance(1);
        // Object, attribute number and name together bind the selection to its stored value; the
        // name also opens the messages expected below, such as "Mode: No drive".
        selection.SetObject(&object);
        selection.Define(kSelectionAttr);
        selection.SetName("Mode");
    }
    // Returns a reference, so a test can plant a value as if the drive held it, or read back what
    // was written.
    int32_t& Stored() { return storage.longs[{object.GetClass(), 1, kSelectionAttr}]; }
    // Off (0), On (1), Boost (2, from version 6, falls back to On)
    void UseLongs() {
        // The 2 is the data size that goes along with a write; SetValueWritesTheOptionsValue finds
        // it again as lastSize.
        auto list = std::make_unique<ZRLongOptions>(&object, 2);
        list->Add(0, "Off");
        list->Add(1, "On");
        list->Add(2, "Boost", 6, true, 1);
        selection.SetOptions(std::move(list));
    }
};

} // namespace

TEST(ZRIndexSelection, SetOptionsAddsPlaceholderAndSelectsFirst) {
    Fixture f;
    // Without a list there is no index, yet the text already reads as the placeholder.
    EXPECT_EQ(f.selection.GetValue(), -1);
    EXPECT_FALSE(f.selection.IsValid());
    EXPECT_EQ(f.selection.GetAsString(), "Unexpected Value");
    auto owned = std::make_unique<ZRLongOptions>(&f.object, 4);
    // The selection takes ownership of the list, so a plain pointer is kept to inspect it after
    // the move.
    ZRLongOptions* list = owned.get();
    list->Add(0, "Off");
    list->Add(1, "On");
    f.selection.SetOptions(std::move(owned));
    EXPECT_EQ(f.selection.GetOptions(), list);
    // The placeholder is appended to the list itself, behind the two real options, and so gets
    // index 2.
    EXPECT_EQ(list->GetStrings(), (std::vector<std::string>{"Off", "On", "Unexpected Value"}));
    EXPECT_EQ(list->GetData(2), -99999);
    EXPECT_EQ(f.selection.GetValue(), 0);
    EXPECT_EQ(f.selection.GetAsString(), "Off");
    // Choosing the first option is local: nothing is written or read, even though the fixture is
    // on line.
    EXPECT_EQ(f.storage.Calls(), 0);
}

TEST(ZRIndexSelection, TextAndInternalForms) {
    Fixture f(true);
    f.selection.SetWritable(false); // not stored: only the index moves
    auto list = std::make_unique<ZRLongOptions>(&f.object, 4);
    for (int i = 0; i < 30; ++i)
        list->Add(i, "Option " + std::to_string(i));
    f.selection.SetOptions(std::move(list));

    // The cases run in order on one selection, so a refused text expects the value the case before
    // left: "option 1" differs in case and keeps 1, "zz" keeps 7. Form 2 reads hexadecimal, so
    // "1A" gives 1 * 16 + 10 = 26. "99" is a number but matches no option, which clears the index
    // to -1 instead of keeping it.
    struct Case {
        const char* text;
        int form; // -1: display text, 0 and 2: internal forms
        bool ok;
        int32_t value;
    } cases[] = {
        {"Option 1", -1, true, 1}, {"option 1", -1, false, 1}, {"1A", 2, true, 26},
        {"26", 0, true, 26},       {"7", 1, true, 7},          {"zz", 2, false, 7},
        {"zz", 0, false, 7},       {"99", 0, false, -1}, // outside the list: no selection
    };
    for (const Case& c : cases) {
        bool ok = c.form < 0 ? f.selection.SetAsString(c.text)
                             : f.selection.SetInternalAsFormattedString(c.text, c.form);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(f.selection.GetValue(), c.value) << c.text;
    }
    // Starts from the -1 left by the last case, so a good value also recovers from no selection.
    EXPECT_TRUE(f.selection.SetInternalAsString("12"));
    EXPECT_EQ(f.selection.GetInternalAsString(), "12");
    EXPECT_EQ(f.storage.Calls(), 0);
}

TEST(ZRIndexSelection, SetInvalidSelectsThePlaceholderEvenWhenOptionsAreHidden) {
    Fixture f;
    f.UseLongs();
    ASSERT_EQ(f.selection.GetOptions()->GetStrings().size(), 3u); // Boost is not offered on version 5
    ReasonRecorder r(f.selection);
    f.selection.SetInvalid();
    // The index is 3 although three strings are shown: the hidden Boost keeps index 2, and the
    // placeholder follows it.
    EXPECT_EQ(f.selection.GetValue(), 3);
    EXPECT_EQ(f.selection.GetAsString(), "Unexpected Value");
    f.selection.SetInvalid();
    // Two calls, one reason: the second finds the placeholder already selected and tells nobody.
    EXPECT_EQ(r.reasons, (std::vector<int>{ZRUpdate::ValueChanged}));
}

TEST(ZRIndexSelection, SetValueWritesTheOptionsValue) {
    Fixture f;
    f.UseLongs();
    ReasonRecorder r(f.selection);
    EXPECT_TRUE(f.selection.SetValue(1));
    EXPECT_EQ(f.Stored(), 1);
    // The size given to the options list reaches the storage with the value.
    EXPECT_EQ(f.storage.lastSize, 2);
    EXPECT_EQ(f.selection.GetValue(), 1);
    EXPECT_EQ(f.selection.GetPrevAsString(), "Off");
    // Observers hear of the write before the change, so at ValueWritten they must not count on
    // ValueChanged having come.
    EXPECT_EQ(r.reasons, (std::vector<int>{ZRUpdate::ValueWritten, ZRUpdate::ValueChanged}));

    r.Clear();
    EXPECT_TRUE(f.selection.SetValue(1)); // written again, unchanged
    EXPECT_EQ(r.reasons, (std::vector<int>{ZRUpdate::ValueWritten}));

    r.Clear();
    // A refused write fails without a message and leaves both the index and the observers alone.
    f.storage.RefuseNext("WriteLong");
    EXPECT_FALSE(f.selection.SetValue(0));
    EXPECT_EQ(f.selection.GetValue(), 1);
    EXPECT_TRUE(r.reasons.empty());

    // An index outside the list differs from a refused write: the selection drops to -1, still
    // without telling observers.
    EXPECT_FALSE(f.selection.SetValue(7));
    EXPECT_EQ(f.selection.GetValue(), -1);
    EXPECT_TRUE(r.reasons.empty());
}

TEST(ZRIndexSelection, UnsupportedOptionUsesItsBackupOrStays) {
    // Signed and text lists write the backup; the unsigned list refuses a backup that has no
    // backup of its own and leaves the value.
    for (char kind : {'L', 'S', 'U'}) {
        SCOPED_TRACE(kind);
        Fixture f;
        std::unique_ptr<ZROptions> list;
        if (kind == 'L') {
            auto l = std::make_unique<ZRLongOptions>(&f.object, 4);
            l->Add(0, "Off");
            l->Add(1, "On");
            l->Add(2, "Boost", 6, true, 1);
            list = std::move(l);
        } else if (kind == 'U') {
            auto u = std::make_unique<ZRUlongOptions>(&f.object, 4);
            u->Add(0, "Off");
            u->Add(1, "On");
            u->Add(2, "Boost", 6, true, 1);
            list = std::move(u);
        } else {
            auto s = std::make_unique<ZRStringOptions>(&f.object);
            s->Add("0", "Off");
            s->Add("1", "On");
            s->Add("2", "Boost", 6, true, "1");
            list = std::move(s);
        }
        f.selection.SetOptions(std::move(list));
        // Attached after the options are set, so it records just what SetValue tells.
        ReasonRecorder r(f.selection);
        ModalScript script;
        if (kind == 'U') {
            script.ExpectMessage(
                "Option Boost for Attribute Mode not supported by this firmware. Value will be left as Off.",
                IDOK);
            // The call succeeds though nothing is written: Off stays selected, and the observers
            // hear nothing because no value moved.
            EXPECT_TRUE(f.selection.SetValue(2));
            EXPECT_EQ(f.storage.Calls(), 0);
            EXPECT_EQ(f.selection.GetValue(), 0);
            EXPECT_TRUE(r.reasons.empty());
        } else {
            script.ExpectMessage(
                "Option Boost for Attribute Mode not supported by this firmware. Using option On instead.",
                IDOK);
            EXPECT_TRUE(f.selection.SetValue(2));
            // Index 2 was asked for, but the backup value 1 belongs to On, so the index ends at 1
            // and the stored value agrees with it.
            EXPECT_EQ(f.selection.GetValue(), 1);
            if (kind == 'L')
                EXPECT_EQ(f.Stored(), 1);
            else
                EXPECT_EQ((f.storage.strings[{f.object.GetClass(), 1, kSelectionAttr}]), "1");
            EXPECT_EQ(r.reasons, (std::vector<int>{ZRUpdate::ValueWritten, ZRUpdate::ValueChanged}));
        }
    }
}

TEST(ZRIndexSelection, WriteErrorShowsItAndReadsTheStoredValueBack) {
    Fixture f;
    f.UseLongs();
    // Storage holds 1 while the selection still stands at 0, so the read back after the failed
    // write shows up as a move to index 1.
    f.Stored() = 1;
    ReasonRecorder r(f.selection);
    ModalScript script;
    script.ExpectMessage("Mode: Parameter is read only", IDOK);
    f.storage.FailNext(ZRError(4, "Parameter is read only"), "WriteLong");
    EXPECT_FALSE(f.selection.SetValue(0));
    EXPECT_EQ(f.selection.GetValue(), 1);
    // The change comes from the read back alone; the failed write adds no ValueWritten.
    EXPECT_EQ(r.reasons, (std::vector<int>{ZRUpdate::ValueChanged}));

    // When the read back fails too, the value stays as it was.
    script.ExpectMessage("Mode: Parameter is read only", IDOK);
    script.ExpectMessage("Mode: ", IDOK); // the stored value is missing
    f.storage.FailNext(ZRError(4, "Parameter is read only"), "WriteLong");
    // With the stored value gone, the read that follows the failed write fails as well and raises
    // the second message.
    f.storage.longs.clear();
    EXPECT_FALSE(f.selection.SetValue(0));
    EXPECT_EQ(f.selection.GetValue(), 1);
}

TEST(ZRIndexSelection, RefreshReadsTheChoice) {
    Fixture f;
    f.UseLongs();
    ReasonRecorder r(f.selection);
    // Boost needs version 6 and the object has 5, yet reading it selects index 2: the backup is
    // used when writing, not when reading.
    f.Stored() = 2;
    EXPECT_TRUE(f.selection.Refresh(false));
    EXPECT_EQ(f.selection.GetValue(), 2);
    // An unforced refresh that finds the same value is silent; passing true, as below, tells the
    // observers even without a change.
    EXPECT_TRUE(f.selection.Refresh(false));
    EXPECT_EQ(r.reasons, (std::vector<int>{ZRUpdate::ValueChanged}));
    EXPECT_TRUE(f.selection.Refresh(true));
    EXPECT_EQ(r.Count(ZRUpdate::ValueChanged), 2);

    // A value that no option has leaves the index as it is.
    f.Stored() = 42;
    // Forcing does not help here: a failed refresh tells nobody.
    EXPECT_FALSE(f.selection.Refresh(true));
    EXPECT_EQ(f.selection.GetValue(), 2);
    EXPECT_EQ(r.Count(ZRUpdate::ValueChanged), 2);
}

TEST(ZRIndexSelection, OnLineReadErrorAnsweredNoStopsReading) {
    Fixture f;
    f.UseLongs();
    ModalScript script;
    // The answer No marks the selection as not readable, which the next refresh relies on.
    script.ExpectMessage("Mode: No drive\nDo you want to access this parameter in the future?", IDNO);
    f.storage.FailNext(ZRError(2, "No drive"), "ReadLong");
    EXPECT_FALSE(f.selection.Refresh(false));
    EXPECT_FALSE(f.selection.IsReadable());
    f.storage.ResetCalls();
    // A selection that is not readable counts as refreshed: the call answers true without touching
    // the storage.
    EXPECT_TRUE(f.selection.Refresh(false));
    EXPECT_EQ(f.storage.Calls("ReadLong"), 0);
}

TEST(ZRIndexSelection, OffLineMissingValueStoresTheCurrentChoice) {
    Fixture f(true);
    f.UseLongs();
    f.selection.SetValue(1);
    f.storage.longs.clear();
    // Answers false because nothing could be read, but the current index 1 is written back, so the
    // value exists afterwards.
    EXPECT_FALSE(f.selection.Refresh(false));
    EXPECT_EQ(f.Stored(), 1);
    EXPECT_TRUE(f.selection.Exists());
    // Off line, Exists depends on a read, so a failing read means the value does not exist.
    f.storage.FailNext(ZRError(0, "gone"), "ReadLong");
    EXPECT_FALSE(f.selection.Exists());
}

TEST(ZRIndexSelection, SaveAndExists) {
    Fixture f;
    f.UseLongs();
    f.selection.SetValue(1);
    // Changed behind the selection's back: Save has to write the current choice without comparing
    // first.
    f.Stored() = 0;
    EXPECT_TRUE(f.selection.Save());
    EXPECT_EQ(f.Stored(), 1);

    ReasonRecorder r(f.selection);
    ModalScript script;
    script.ExpectMessage("Mode: No drive", IDOK);
    f.storage.FailNext(ZRError(2, "No drive"), "WriteLong");
    EXPECT_FALSE(f.selection.Save());
    // A failed Save still tells observers ValueChanged, but no ValueWritten.
    EXPECT_EQ(r.reasons, (std::vector<int>{ZRUpdate::ValueChanged}));

    EXPECT_TRUE(f.selection.Exists()); // on line: the supported flag
    f.selection.SetSupported(false);
    EXPECT_FALSE(f.selection.Exists());
    // With attribute -1 the selection has no stored value, so Save succeeds without a write.
    f.selection.Define(-1);
    EXPECT_FALSE(f.selection.Exists());
    EXPECT_TRUE(f.selection.Save()); // nothing to write
}

TEST(ZRIndexedName, RenamesItsAttributeAfterTheSelection) {
    Fixture f(true);
    f.selection.SetWritable(false);
    f.UseLongs();
    ZRLongAttribute target(f.object.GetDevice(), 4);
    // The last argument is the capacity: the third AddName below is refused and the table stays at
    // two names.
    ZRIndexedName names(&f.selection, &target, 2);
    EXPECT_TRUE(names.AddName(0, "Gain A"));
    EXPECT_TRUE(names.AddName(1, "Gain B"));
    EXPECT_FALSE(names.AddName(2, "Gain C")); // full
    EXPECT_EQ(names.GetStrings().size(), 2u);

    f.selection.SetValue(1);
    EXPECT_EQ(target.GetName(), "Gain B");
    // Index 2 exists in the options but has no name in the table, so the target gets the invalid
    // text instead of keeping "Gain B". Boost's backup plays no part, since a selection that is
    // not writable just moves its index.
    f.selection.SetValue(2);
    EXPECT_EQ(target.GetName(), "?Invalid?");
    f.selection.SetValue(0);
    EXPECT_EQ(target.GetName(), "Gain A");

    int index = -1;
    EXPECT_TRUE(names.GetIndex(std::string("Gain B"), index));
    EXPECT_EQ(index, 1);
    // The lookup takes either a text or a number, so the argument types are spelled out to pick
    // the overload.
    EXPECT_FALSE(names.GetIndex(int32_t(5), index));
    EXPECT_EQ(names.GetStringFromIndex(2), "?Invalid?");
    EXPECT_EQ(names.GetStringFromData(1), "Gain B");
}

TEST(ZRIndexedName, ForgetsASelectionThatGoes) {
    Fixture f(true);
    ZRLongAttribute target(f.object.GetDevice(), 4);
    // The table may start without a selection and get one later.
    ZRIndexedName names(nullptr, &target, 3);
    EXPECT_TRUE(names.IsValid(2)); // the capacity, even while unfilled
    EXPECT_EQ(names.GetStringFromIndex(2), "?Invalid?");
    {
        ZRIndexSelection doomed(f.object.GetDevice());
        names.SetSelection(&doomed);
        ReasonRecorder r(doomed);
        // Two observers: the table of names, registered by SetSelection, and the recorder.
        EXPECT_EQ(doomed.GetObservers().size(), 2u);
    }
    // The table outlives the selection, so it must drop its pointer when the selection is
    // destroyed; otherwise it would dangle.
    EXPECT_EQ(names.GetSelection(), nullptr);
}

} // namespace unit_ZRIndexSelectionTest
