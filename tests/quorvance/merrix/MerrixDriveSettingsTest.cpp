// The drive settings and the sequencer frames of a Merrix drive as objects: what Init gives them,
// what an on-line attach reads of them, and what a saved project keeps.
#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZROptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixDrive.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRSequencerFrame.h"
#include "support/TempDir.h"
#include "support/model/FakeStorage.h"
#include "support/model/ProjectDb.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace unit_MerrixDriveSettingsTest {

namespace {

using Strings = std::vector<std::string>;
using Maker = std::function<std::unique_ptr<ZRObject>()>;

// Builds a T, runs its Init and hands it back as a ZRObject, so that &Made<T> fits a Maker and one
// table can drive tests over different classes.
template <class T> std::unique_ptr<ZRObject> Made() {
    auto object = std::make_unique<T>();
    object->Init();
    return object;
}

// "name=value" with the attribute's id, first version and whether it may be written.
Strings Describe(const ZRObject::AttributeList& list) {
    // One text per attribute in list order, so comparing the result also checks the order and the
    // number of attributes.
    Strings texts;
    for (ZRAttribute* a : list)
        texts.push_back(a->GetName() + "=" + a->GetAsString() + " id " + std::to_string(a->GetAttribute()) +
                        " fv " + std::to_string(a->GetFirstVersion()) + (a->IsWritable() ? " rw" : " ro"));
    return texts;
}

// Leaves out the id, first version and access that Describe adds, since the later tests compare
// what was read or stored, not how the attribute is declared.
Strings Values(const ZRObject::AttributeList& list) {
    Strings texts;
    for (ZRAttribute* a : list)
        texts.push_back(a->GetName() + "=" + a->GetAsString());
    return texts;
}

} // namespace

TEST(MerrixDriveSettings, InitGivesEachObjectItsIdentityValuesAndCommands) {
    const struct {
        Maker make;
        int32_t type;
        uint32_t version;
        uint32_t firstFirmware;
        Strings properties;
        Strings status;
        // Each text is what Describe builds: a series starting at "A" with id 135, first version 4
        // and no write access gives "Series=A id 135 fv 4 ro". The frame's name has id -1 where
        // the drive's has 2, which is why the attach test expects no name read for the frame.
        std::vector<std::pair<int32_t, bool>> commands; // service, enabled
    } cases[] = {
        {&Made<MerrixDrive>, 12, 0, 0, {"Name= id 2 fv 0 rw"}, {"Series=A id 135 fv 4 ro"}, {}},
        {&Made<ZRSequencerFrame>,
         25,
         1,
         0x10102,
         {"Name= id -1 fv 0 rw"},
         {"Load=0 id 128 fv 1 ro", "Peak Load=0 id 129 fv 1 ro"},
         {{128, true}}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ZRObject> object = c.make();
        EXPECT_EQ(object->GetClass(), c.type);
        EXPECT_EQ(object->GetVersion(), c.version) << c.type;
        EXPECT_EQ(object->GetFirstVersion(), c.firstFirmware) << c.type;
        EXPECT_EQ(Describe(object->GetProperties()), c.properties);
        EXPECT_EQ(Describe(object->GetStatus()), c.status);
        // Gathered into pairs first, so one comparison covers the services, their enabled state,
        // their order and their number; an empty list must match the drive's empty row.
        std::vector<std::pair<int32_t, bool>> commands;
        for (ZRCommand* command : object->GetCommands()) {
            commands.emplace_back(command->GetService(), command->GetEnabled());
            EXPECT_EQ(command->GetObject(), object.get());
        }
        EXPECT_EQ(commands, c.commands) << c.type;
    }
    MerrixDrive settings;
    settings.Init();
    // The position in this list is the stored number: the attach test stores 2 and expects "B",
    // while Init leaves "A".
    EXPECT_EQ(settings.GetSeries().GetOptions()->GetStrings(),
              (Strings{"Invalid", "A", "B", "Unexpected Value"}));
    EXPECT_EQ(settings.GetSeries().GetUnits(), "");
}

TEST(MerrixDriveSettings, AnOnLineAttachReadsTheVersionAndEachValueOnce) {
    FakeStorage storage;
    TestDevice device(&storage, false);
    // The keys are class, instance and attribute. Attribute 1 holds the object's version, and 4 is
    // just enough for the series, whose first version is 4.
    storage.longs[{12, 1, 1}] = 4;
    storage.strings[{12, 1, 2}] = "Drive";
    storage.longs[{12, 1, 135}] = 2;
    storage.longs[{25, 3, 1}] = 1;
    storage.floats[{25, 3, 128}] = 42.5f;
    storage.floats[{25, 3, 129}] = 87.25f;

    // The attach reads the versions and the stored name; a refresh then reads each value once.
    MerrixDrive settings;
    settings.Init();
    settings.Attach(&device, 1);
    ZRSequencerFrame frame;
    frame.Init();
    frame.Attach(&device, 3);
    EXPECT_EQ(settings.GetName().GetValue(), "Drive");
    EXPECT_EQ(storage.Calls("GetVersion"), 2);
    EXPECT_EQ(storage.Calls("ReadString"), 1); // the frame keeps no name
    // Two version reads and one name read make up the whole traffic, so an attach that also
    // fetched values would fail here.
    EXPECT_EQ(storage.Calls(), 3);
    // Clears the attach's three calls so that the counts below belong to the two refreshes alone.
    storage.ResetCalls();
    settings.Refresh();
    frame.Refresh();
    EXPECT_EQ(Values(settings.GetStatus()), (Strings{"Series=B"}));
    EXPECT_EQ(Values(frame.GetStatus()), (Strings{"Load=42.5", "Peak Load=87.25"}));
    EXPECT_EQ(storage.Calls("ReadString"), 1);
    EXPECT_EQ(storage.Calls("ReadUlong"), 1);
    EXPECT_EQ(storage.lastSize, 1);
    EXPECT_EQ(storage.Calls("ReadFloat"), 2);
    // The refreshes read the drive's name and series and the frame's two loads: 1 + 1 + 2 = 4,
    // with no further version read.
    EXPECT_EQ(storage.Calls(), 4);

    // Older objects lack the series; older firmware has no frames at all.
    storage.longs[{12, 1, 1}] = 3;
    storage.ResetCalls();
    // A fresh object is attached because the stored version is now 3, one below the 4 the series
    // needs.
    MerrixDrive older;
    older.Init();
    older.Attach(&device, 1);
    older.Refresh();
    EXPECT_FALSE(older.GetSeries().IsSupported());
    // One below the frame's first firmware 0x10102, so attaching to instance 1 must leave the
    // frame at instance -1.
    device.SetVersion(0x10101);
    ZRSequencerFrame none;
    none.Init();
    none.Attach(&device, 1);
    none.Refresh();
    EXPECT_EQ(none.GetInstance(), -1);
    EXPECT_FALSE(none.GetLoad().IsSupported());
    // Name reads are left out of this sum, because the older drive object still has a name; the
    // series and both loads must cost nothing.
    EXPECT_EQ(storage.Calls("ReadUlong") + storage.Calls("ReadFloat"), 0);
}

TEST(MerrixDriveSettings, ASavedProjectKeepsTheObjectsAndTheirNames) {
    TempDir saved;
    const std::string path = saved.File("settings.qdb");
    ProjectDb project;
    const Maker makers[] = {&Made<MerrixDrive>, &Made<ZRSequencerFrame>};
    std::vector<int32_t> instances;
    std::vector<Strings> expected;
    {
        // The objects live in this inner scope so that they are gone before the database is closed
        // and opened again from the saved file.
        std::vector<std::unique_ptr<ZRObject>> objects;
        for (const Maker& make : makers) {
            objects.push_back(make());
            objects.back()->Create(&project.device);
            // Create chooses the instance, so it is kept here for finding the same object again
            // after the reload.
            instances.push_back(objects.back()->GetInstance());
        }
        objects[0]->GetName().SetValue("Settings");
        for (auto& object : objects) {
            // Properties come first and status after them; the reading side below joins them in
            // the same order, or the comparison would fail.
            Strings values = Values(object->GetProperties());
            const Strings status = Values(object->GetStatus());
            values.insert(values.end(), status.begin(), status.end());
            expected.push_back(values);
        }
        project.db->SaveDBAs(path);
    }
    project.db->Close();
    project.db->OpenDB(path);
    for (size_t i = 0; i < std::size(makers); ++i) {
        std::unique_ptr<ZRObject> back = makers[i]();
        // Stops the test before the attach if the object did not survive the save.
        ASSERT_TRUE(project.db->ObjectExists(back->GetClass(), instances[i]));
        back->Attach(&project.device, instances[i]);
        back->Refresh();
        Strings values = Values(back->GetProperties());
        const Strings status = Values(back->GetStatus());
        values.insert(values.end(), status.begin(), status.end());
        EXPECT_EQ(values, expected[i]);
        // Neither class has version 99 (Init gives 0 and 1), so a GetVersion that left the
        // variable untouched would be noticed.
        uint32_t version = 99;
        EXPECT_TRUE(project.db->GetVersion(back->GetClass(), instances[i], version));
        EXPECT_EQ(version, back->GetVersion());
    }
    // Guards against a name lost before the save, which would match on both sides. The name is in
    // front because it is the drive's one property.
    EXPECT_EQ(expected[0].front(), "Name=Settings");
}

} // namespace unit_MerrixDriveSettingsTest
