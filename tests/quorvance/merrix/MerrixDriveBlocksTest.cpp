// The Merrix axis with its regulators, the motor, the analog banks, the oscilloscope and the service
// information as objects: identity and lists, a saved project, the on-line attach counted in
// exchanges, and the values and services that follow the object version the drive reports.
#include "MerrixCatalogue.h"
#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZROptions.h"
#include "kitbase/model/ZRRangeValidation.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixAnaInBank.h"
#include "quorvance/merrix/MerrixAnaOutBank.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/ZRIRegMerrix.h"
#include "quorvance/merrix/ZRMotorMerrix.h"
#include "quorvance/merrix/ZRPRegMerrix.h"
#include "quorvance/merrix/ZRScopeChannelMerrix.h"
#include "quorvance/merrix/ZRScopeMerrix.h"
#include "quorvance/merrix/ZRServiceInfoMerrix.h"
#include "quorvance/merrix/ZRVRegMerrix.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/model/FakeStorage.h"
#include "support/model/ProjectDb.h"

#include <functional>
#include <map>
#include <sstream>

namespace unit_MerrixDriveBlocksTest {

namespace {

using Strings = std::vector<std::string>;
using Maker = std::function<std::unique_ptr<ZRObject>()>;
// Wraps construction in a callable so that a table row can name a type and each use gets its own
// new object. The object comes back without Init, which the tests below call themselves before
// they touch its lists.
template <class T> Maker MakerOf() {
    return [] { return std::make_unique<T>(); };
}
// Unlike a Maker, this keeps the concrete type, so a test can call getters such as GetPReg, and it
// has already run Init.
template <class T> std::unique_ptr<T> Made() {
    auto object = std::make_unique<T>();
    object->Init();
    return object;
}

// Every property of the tree, "class/name=text", depth first.
void CollectTexts(ZRObject& object, Strings& texts, bool storedOnly) {
    // With storedOnly set, attributes whose id is kNoAttribute are left out, since those live in
    // the object only and would differ after a save or an import. The text holds the class and not
    // the instance, so trees attached at different instances still compare equal.
    for (ZRAttribute* a : object.GetProperties())
        if (!storedOnly || a->GetAttribute() != ZRObject::kNoAttribute)
            texts.push_back(std::to_string(object.GetClass()) + "/" + a->GetName() + "=" + a->GetAsString());
    for (ZRObject* child : object.GetChildren())
        CollectTexts(*child, texts, storedOnly);
}
Strings TreeTexts(ZRObject& object, bool storedOnly = true) {
    Strings texts;
    CollectTexts(object, texts, storedOnly);
    return texts;
}

// Visits each object itself, parent first, so the comparison does not depend on a parent's Refresh
// reaching its children.
void RefreshTree(ZRObject& object) {
    object.Refresh();
    for (ZRObject* child : object.GetChildren())
        RefreshTree(*child);
}

// A value the attribute takes that differs from its own, inside its range.
std::string OtherValue(ZRAttribute& a) {
    // Searches the options from the last to the first and skips the current text and the invalid
    // marker: with A, B, C offered and C set, it gives B. If nothing else is offered the own text
    // comes back, and the saved-project test would then report the value as unchanged.
    if (auto* selection = dynamic_cast<ZRIndexSelection*>(&a)) {
        const Strings& offered = selection->GetOptions()->GetStrings();
        for (auto it = offered.rbegin(); it != offered.rend(); ++it)
            if (*it != a.GetAsString() && *it != ZROptions::InvalidText)
                return *it;
        return a.GetAsString();
    }
    if (auto* flag = dynamic_cast<ZRBoolAttribute*>(&a))
        return flag->GetValue() ? flag->GetFalseString() : flag->GetTrueString();
    if (dynamic_cast<ZRStringAttribute*>(&a))
        return a.GetAsString() + "X";
    // Numbers start from 7 and are moved only when the range excludes it: a maximum of 5 gives 4,
    // a minimum of 10 gives 11, and a range of 0 to 100 leaves 7. Without a range 7 is used as it
    // is.
    double value = 7;
    if (ZRRangeValidation* range = a.GetRangeValidation()) {
        if (value > range->GetMax())
            value = range->GetMax() - 1;
        if (value < range->GetMin())
            value = range->GetMin() + 1;
    }
    char text[32];
    // The %g format writes 7 as "7" with no trailing zeros and stays far below 32 characters for
    // any double.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Changes the same stored attributes that TreeTexts collects by default, less those that are not
// writable. A refused value is reported by name and the walk goes on, so one run shows all
// refusals.
void ChangeEveryValue(ZRObject& object) {
    for (ZRAttribute* a : object.GetProperties())
        if (a->GetAttribute() != ZRObject::kNoAttribute && a->IsWritable()) {
            EXPECT_TRUE(a->SetAsString(OtherValue(*a))) << a->GetName();
        }
    for (ZRObject* child : object.GetChildren())
        ChangeEveryValue(*child);
}

// Keeps the order of the children, so a comparison checks their sequence as well as their number
// and kind.
std::vector<int32_t> ChildTypes(ZRObject& object) {
    std::vector<int32_t> types;
    for (ZRObject* child : object.GetChildren())
        types.push_back(child->GetClass());
    return types;
}

} // namespace

TEST(MerrixDriveBlocks, EachKindHasItsIdentityListsAndChildren) {
    struct Case {
        Maker make;
        int32_t type;
        uint32_t version;
        const char* name;
        // Compared with GetFirstVersion. The two values that are not zero, 0x10106 for the current
        // regulator and 0x10105 for the oscilloscope, are the limits that the last test of this
        // file attaches below.
        uint32_t firstFirmware;
        size_t properties; // the name included
        size_t status;
        size_t commands;
        std::vector<int32_t> children;
    };
    const Case cases[] = {
        {MakerOf<MerrixAxis>(), 15, 3, "Tuning", 0, 4, 1, 3, {9, 10, 11}},
        {MakerOf<ZRPRegMerrix>(), 9, 6, "PReg", 0, 21, 17, 5, {}},
        {MakerOf<ZRVRegMerrix>(), 10, 4, "VReg", 0, 18, 10, 6, {}},
        {MakerOf<ZRIRegMerrix>(), 11, 5, "IReg", 0x10106, 9, 0, 0, {}},
        {MakerOf<ZRMotorMerrix>(), 13, 3, "Motor", 0, 42, 0, 2, {}},
        {MakerOf<MerrixAnaInBank>(), -192, 1, "Analog Inputs", 0, 1, 0, 0, {22, 22}},
        {MakerOf<MerrixAnaOutBank>(), -191, 1, "Analog Outputs", 0, 1, 0, 0, {23, 23}},
        {MakerOf<ZRScopeMerrix>(), 4, 3, "Oscilloscope", 0x10105, 7, 1, 3, {26, 26, 26, 26}},
        {MakerOf<ZRServiceInfoMerrix>(), -153, 1, "Service Info", 0, 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ZRObject> object = c.make();
        // The counts hold after Init alone. No device is attached here, so nothing has yet been
        // marked unsupported by a reported version.
        object->Init();
        EXPECT_EQ(object->GetClass(), c.type);
        EXPECT_EQ(object->GetVersion(), c.version);
        EXPECT_EQ(object->GetFirstVersion(), c.firstFirmware);
        EXPECT_EQ(object->GetName().GetAsString(), c.name);
        // The name is attribute 2 in each kind of object. The on-line tests below store their
        // names under that same id.
        EXPECT_EQ(object->GetName().GetAttribute(), 2);
        EXPECT_EQ(object->GetProperties().size(), c.properties);
        EXPECT_EQ(object->GetStatus().size(), c.status);
        EXPECT_EQ(object->GetCommands().size(), c.commands);
        EXPECT_EQ(ChildTypes(*object), c.children);
        for (ZRAttribute* a : object->GetStatus())
            EXPECT_FALSE(a->IsWritable()) << a->GetName();
    }
}

// Creates and changes the objects in one database, saves it to a file, then attaches new objects
// to the same instances in that file. The current regulator has no entry of its own and is covered
// as a child of the axis.
TEST(MerrixDriveBlocks, EveryStoredValueSurvivesASavedProject) {
    TempDir saved;
    const std::string path = (saved.Path() / "blocks.qdb").string();
    const Maker makers[] = {MakerOf<MerrixAxis>(),      MakerOf<ZRMotorMerrix>(),
                            MakerOf<MerrixAnaInBank>(), MakerOf<MerrixAnaOutBank>(),
                            MakerOf<ZRScopeMerrix>(),   MakerOf<ZRServiceInfoMerrix>(),
                            MakerOf<ZRPRegMerrix>(),    MakerOf<ZRVRegMerrix>()};
    std::vector<Strings> expected;
    std::vector<Strings> fresh;
    std::vector<int32_t> instances;
    merrix_test::Catalogue catalogue; // the motor's commutation choices
    ProjectDb project;
    {
        // The objects live only in this block, so they are gone before the database is closed and
        // the file opened. What the second half reads can therefore come only from the file.
        std::vector<std::unique_ptr<ZRObject>> objects;
        for (const Maker& make : makers) {
            objects.push_back(make());
            objects.back()->Init();
            // Taken before anything is changed, as the text of an object just made. The last loop
            // needs it to tell a value that was stored from a default that merely looks right.
            fresh.push_back(TreeTexts(*objects.back()));
            // Create comes before the changes, so that they are made on an object that already has
            // its place in the project, and GetInstance below returns the number needed to attach
            // to it again.
            objects.back()->Create(&project.device);
            ChangeEveryValue(*objects.back());
            expected.push_back(TreeTexts(*objects.back()));
            instances.push_back(objects.back()->GetInstance());
        }
        project.db->SaveDBAs(path);
    }
    project.db->Close();
    project.db->OpenDB(path);
    for (size_t i = 0; i < std::size(makers); ++i) {
        std::unique_ptr<ZRObject> reopened = makers[i]();
        reopened->Init();
        reopened->Attach(&project.device, instances[i]);
        RefreshTree(*reopened);
        const Strings texts = TreeTexts(*reopened);
        EXPECT_EQ(texts, expected[i]) << reopened->GetName().GetAsString();
        // Each value was changed, so a value that came back as made was never stored.
        ASSERT_EQ(texts.size(), fresh[i].size());
        for (size_t n = 0; n < texts.size(); ++n)
            EXPECT_NE(texts[n], fresh[i][n]);
    }
}

TEST(MerrixDriveBlocks, AnExportImportsIntoAFreshObjectWithItsChildren) {
    const Maker makers[] = {MakerOf<MerrixAxis>(), MakerOf<MerrixAnaInBank>(), MakerOf<MerrixAnaOutBank>(),
                            MakerOf<ZRScopeMerrix>(), MakerOf<ZRMotorMerrix>()};
    // Files of today's exports carry stored values.
    ZRObject::SetImportVersion(2.0f);
    for (const Maker& make : makers) {
        std::unique_ptr<ZRObject> source = make();
        source->Init();
        // Changed before the export, because an import that ignored its input would otherwise
        // match by defaults alone.
        ChangeEveryValue(*source);
        std::stringstream text;
        source->Export(text);
        std::unique_ptr<ZRObject> imported = make();
        imported->Init();
        ASSERT_TRUE(imported->Import(text)) << source->GetName().GetAsString();
        EXPECT_EQ(TreeTexts(*imported), TreeTexts(*source));
        // The texts show nothing of a child without stored properties, so the number of direct
        // children is compared as well.
        EXPECT_EQ(imported->GetChildren().size(), source->GetChildren().size());
    }
    // The import version is a static of ZRObject and outlives this test, so it is put back to 1.0
    // for whatever runs next in the same process.
    ZRObject::SetImportVersion(1.0f);
}

TEST(MerrixDriveBlocks, OnLineAttachReadsEachVersionNameAndValueOnce) {
    struct Case {
        const char* name;
        Maker make;
        int32_t instance;
        // Expected calls by storage operation. The sum is checked against the total too, so an
        // operation missing from the map fails the case, and an empty map means that the attach
        // makes no exchange at all.
        std::map<std::string, int> calls;
        std::vector<int32_t> childInstances;
    };
    // Each version and name is read once per object with an instance of its own: the axis and
    // three regulators give 4, the oscilloscope and four channels 5. A bank is attached at -1 and
    // reads nothing for itself, so its two channels give 2.
    const Case cases[] = {
        {"axis", MakerOf<MerrixAxis>(), 1, {{"GetVersion", 4}, {"ReadString", 4}}, {1, 1, 1}},
        // The model, type, encoder and identification switch, besides the version and name.
        {"motor", MakerOf<ZRMotorMerrix>(), 1, {{"GetVersion", 1}, {"ReadString", 2}, {"ReadLong", 3}}, {}},
        {"analog inputs", MakerOf<MerrixAnaInBank>(), -1, {{"GetVersion", 2}, {"ReadString", 2}}, {6, 7}},
        {"analog outputs", MakerOf<MerrixAnaOutBank>(), -1, {{"GetVersion", 2}, {"ReadString", 2}}, {1, 2}},
        // Then the trigger mode and edge, for the window's choice.
        {"oscilloscope",
         MakerOf<ZRScopeMerrix>(),
         1,
         {{"GetVersion", 5}, {"ReadString", 5}, {"ReadLong", 2}},
         {1, 2, 3, 4}},
        {"service information", MakerOf<ZRServiceInfoMerrix>(), -1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStorage storage;
        TestDevice device(&storage, false);
        std::unique_ptr<ZRObject> object = c.make();
        object->Init();
        // A drive whose objects all report version 9, with a value for everything read.
        for (int32_t cls : {4, 9, 10, 11, 13, 15, 22, 23, 26})
            for (int32_t instance = 1; instance <= 7; ++instance) {
                // Keys are class, instance and attribute, where 1 is the object version and 2 the
                // name. Version 9 is above the highest one in the identity table, 6, so nothing is
                // left out for age. Instances run to 7 because the analog inputs sit at 6 and 7.
                storage.longs[{cls, instance, 1}] = 9;
                storage.strings[{cls, instance, 2}] = "";
            }
        storage.strings[{13, 1, 129}] = "Model";
        storage.longs[{13, 1, 131}] = 0;
        storage.longs[{13, 1, 176}] = 1;
        storage.longs[{13, 1, 193}] = 0;
        storage.longs[{4, 1, 145}] = 1; // "Auto"
        storage.longs[{4, 1, 146}] = 0;
        // Counting starts here, so that only the attach is measured.
        storage.ResetCalls();

        object->Attach(&device, c.instance);

        int total = 0;
        for (const auto& [operation, count] : c.calls) {
            EXPECT_EQ(storage.Calls(operation), count) << operation;
            total += count;
        }
        // Catches reads under an operation that the case does not list.
        EXPECT_EQ(storage.Calls(), total);
        std::vector<int32_t> instances;
        for (ZRObject* child : object->GetChildren())
            instances.push_back(child->GetInstance());
        EXPECT_EQ(instances, c.childInstances);
        // With the mode at 1 and the edge at 0, the choice shown in the window has to be
        // "Immediate", which shows that the two extra reads were put to use.
        if (auto* scope = dynamic_cast<ZRScopeMerrix*>(object.get())) {
            EXPECT_EQ(scope->GetTriggerChoice()->GetAsString(), "Immediate");
        }
    }
}

TEST(MerrixDriveBlocks, ValuesAndServicesFollowTheObjectVersionTheDriveReports) {
    struct Case {
        const char* name;
        Maker make;
        uint32_t version;
        // Properties come first, then status values. That is why "Positive Soft Limit" and three
        // more names appear twice for the position regulator: once as a setting and once as a
        // status.
        Strings unsupported; // attribute names, in list order
        std::vector<int32_t> unsupportedServices;
    };
    // The two rows for the position regulator mark two steps: at version 2 the limits are missing
    // with their three services, while at version 4 only the three enable switches still are.
    const Case cases[] = {
        {"position regulator before limits",
         MakerOf<ZRPRegMerrix>(),
         2,
         {"Deceleration Rate", "Max Decel Distance", "Soft Limits Enable", "Motor Limits Enable",
          "Hard Limits Enable", "Positive Soft Limit", "Negative Soft Limit", "Positive Hard Limit",
          "Negative Hard Limit", "Following Error Limit", "Following Error Time", "State",
          "Positive Soft Limit", "Negative Soft Limit", "Positive Motor Limit", "Negative Motor Limit",
          "Positive Hard Limit", "Negative Hard Limit"},
         {144, 145, 146}},
        {"position regulator before limit switches",
         MakerOf<ZRPRegMerrix>(),
         4,
         {"Soft Limits Enable", "Motor Limits Enable", "Hard Limits Enable"},
         {}},
        {"velocity regulator before autotune",
         MakerOf<ZRVRegMerrix>(),
         3,
         {"Autotuning Direction", "Maximum Distance", "Maximum Velocity", "Step Current", "Autotuning State",
          "Total Inertia", "Total Motion Mass"},
         {}},
        // The autotune settings are kept in the object only, yet follow its version.
        {"axis before autotune",
         MakerOf<MerrixAxis>(),
         2,
         {"Response", "Velocity IGain", "Bandwidth Filter"},
         {130}},
        {"motor before identification",
         MakerOf<ZRMotorMerrix>(),
         1,
         {"Auto Motor Iden", "Total Inertia", "Total Moving Mass", "Integral Limits", "Rated Voltage",
          "Motor Encoder Interpolation"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStorage storage;
        TestDevice device(&storage, false);
        std::unique_ptr<ZRObject> object = c.make();
        object->Init();
        // All five classes report the version of the case, because attaching the axis also reads
        // the versions of its three regulators.
        for (int32_t cls : {9, 10, 11, 13, 15})
            storage.longs[{cls, 1, 1}] = static_cast<int32_t>(c.version);
        for (int32_t cls : {9, 10, 11, 13, 15})
            storage.strings[{cls, 1, 2}] = "";
        storage.strings[{13, 1, 129}] = "";
        // Attribute 193, the identification switch, gets no value here: the motor's case reports
        // version 1, where "Auto Motor Iden" is among the unsupported names.
        for (int32_t id : {131, 176})
            storage.longs[{13, 1, id}] = 0;
        object->Attach(&device, 1);

        Strings unsupported;
        // The order of the two lists matters, since the expected names are compared as one
        // sequence.
        for (ZRObject::AttributeList* list : {&object->GetProperties(), &object->GetStatus()})
            for (ZRAttribute* a : *list)
                if (!a->IsSupported())
                    unsupported.push_back(a->GetName());
        EXPECT_EQ(unsupported, c.unsupported);
        std::vector<int32_t> services;
        for (ZRCommand* command : object->GetCommands())
            if (!command->IsSupported())
                services.push_back(command->GetService());
        EXPECT_EQ(services, c.unsupportedServices);
    }
}

TEST(MerrixDriveBlocks, ObjectsThatOlderFirmwareLacksAttachAsUnsupported) {
    FakeStorage storage;
    TestDevice device(&storage, false);
    // This firmware is one step below the 0x10106 that the current regulator needs, while the axis
    // and the other two regulators ask for no minimum.
    device.SetVersion(0x10105);
    auto axis = Made<MerrixAxis>();
    // Class 11 is left out on purpose of the check: the axis must attach without values for its
    // current regulator.
    for (int32_t cls : {9, 10, 15}) {
        storage.longs[{cls, 1, 1}] = 9;
        storage.strings[{cls, 1, 2}] = "";
    }
    axis->Attach(&device, 1);
    EXPECT_EQ(axis->GetPReg()->GetInstance(), 1);
    EXPECT_EQ(axis->GetIReg()->GetInstance(), -1);
    // Each property except the name has to be marked unsupported. The name is still an identity
    // that the object can show.
    for (ZRAttribute* a : axis->GetIReg()->GetProperties())
        if (a != &axis->GetIReg()->GetName()) {
            EXPECT_FALSE(a->IsSupported()) << a->GetName();
        }

    // One below the 0x10105 that the oscilloscope needs. The counter is reset after the axis has
    // used the same storage, so the zero below speaks for the oscilloscope alone: it is turned
    // away by the firmware version before anything is asked of the drive.
    device.SetVersion(0x10104);
    auto scope = Made<ZRScopeMerrix>();
    storage.ResetCalls();
    scope->Attach(&device, 1);
    EXPECT_EQ(scope->GetInstance(), -1);
    EXPECT_EQ(storage.Calls(), 0);
}

} // namespace unit_MerrixDriveBlocksTest
