/*
 * Checks the behaviour that attributes of different kinds share through their base class, mostly
 * by way of the long and string kinds. Most tests bind an attribute to an id of a fixture object,
 * prepare the fake storage to succeed or fail, and then look at the returned result, the stored
 * flags and the notifications. A ModalScript has to exist before the call that opens a box, since
 * it supplies the answer, and a ReasonRecorder collects reasons from the moment it is attached.
 * The last tests cover a manager that observes one attribute and hides another according to its
 * text.
 */
#include "AttributeFixture.h"

#include "kitbase/model/ZR3232Attribute.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRGearAttribute.h"
#include "kitbase/model/ZRHidingUpdateMgr.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUnits.h"
#include "kitbase/model/ZRValIllegalChars.h"
#include "kitbase/model/ZRValStringLength.h"
#include "support/ModalScript.h"
#include "support/model/ReasonRecorder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>

namespace unit_ZRAttributeTest {

using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;

namespace {

// Reaches the protected helper of the base.
struct BinaryProbe : ZRLongAttribute {
    using ZRAttribute::FormatBinary;
};

} // namespace

TEST(ZRAttribute, NewAttributeHasTheDocumentedDefaults) {
    ZRDevice* device = nullptr;
    ZRStringAttribute a(device, 0, NoPadding, ' ');
    // An id of -1 means not bound to a stored item, and the key further down is made from it.
    EXPECT_EQ(a.GetAttribute(), -1);
    EXPECT_TRUE(a.GetEnabled());
    EXPECT_TRUE(a.IsReadable());
    EXPECT_TRUE(a.IsWritable());
    EXPECT_TRUE(a.IsSupported());
    EXPECT_FALSE(a.IsHidden());
    EXPECT_EQ(a.GetFirstVersion(), 0u);
    EXPECT_EQ(a.GetLastVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(a.GetName(), "");
    EXPECT_EQ(a.GetUnits(), "");
    EXPECT_EQ(a.GetMax(), DBL_MAX);
    // The lowest double is -DBL_MAX; DBL_MIN would be the smallest positive normal number.
    EXPECT_EQ(a.GetMin(), -DBL_MAX);
    EXPECT_EQ(a.GetKey(), "-1");
    EXPECT_TRUE(a.IsInclusiveMax());
    EXPECT_TRUE(a.IsInclusiveMin());
}

TEST(ZRAttribute, CheckSupportedClearsIdOutsideTheFirmwareWindow) {
    // Both ends of the window belong to it: 0x00010000 and 0x00010004 pass, their outer neighbours
    // 0x0000FFFF and 0x00010005 do not. Version 0 passes although it lies below the first version.
    struct Case {
        uint32_t version;
        bool supported;
    } cases[] = {{0, true}, {0x00010005, false}, {0x00010000, true}, {0x00010004, true}, {0x0000FFFF, false}};
    for (const Case& c : cases) {
        AttributeOwner owner;
        ZRLongAttribute a(owner.object.GetDevice(), 4);
        owner.Bind(a, 7);
        a.SetFirstVersion(0x00010000);
        a.SetLastVersion(0x00010004);
        owner.object.SetVersion(c.version);
        a.CheckSupported();
        EXPECT_EQ(a.IsSupported(), c.supported) << std::hex << c.version;
        // Losing support also resets the id to -1, so the attribute no longer refers to its stored
        // item.
        EXPECT_EQ(a.GetAttribute(), c.supported ? 7 : -1) << std::hex << c.version;
        // Never marked supported again here.
        owner.object.SetVersion(0x00010002);
        a.CheckSupported();
        EXPECT_EQ(a.IsSupported(), c.supported);
    }
}

TEST(ZRAttribute, ReadAndWriteValidityFollowDeviceFlagsAndInstance) {
    // A device and an instance above zero are needed in either direction. Off line the two flags
    // count together: clearing readable or writable stops both reading and writing. On line each
    // flag governs its own direction, so an unreadable attribute can still be written and the
    // reverse.
    struct Case {
        bool device, offLine, readable, writable;
        int32_t instance;
        bool readValid, writeValid;
    } cases[] = {
        {true, true, true, true, 1, true, true},    {true, true, false, true, 1, false, false},
        {true, false, false, true, 1, false, true}, {true, true, true, false, 1, false, false},
        {true, false, true, false, 1, true, false}, {true, false, true, true, 0, false, false},
        {true, true, true, true, -1, false, false}, {false, true, true, true, 1, false, false},
    };
    for (const Case& c : cases) {
        AttributeOwner owner(c.offLine);
        if (!c.device)
            owner.object.SetDevice(nullptr);
        owner.object.SetInstance(c.instance);
        ZRLongAttribute a(owner.object.GetDevice(), 4);
        owner.Bind(a, 7);
        a.SetReadable(c.readable);
        a.SetWritable(c.writable);
        // The pointer difference prints the index of the failing row, as the rows have no names.
        EXPECT_EQ(a.IsReadValid(), c.readValid) << &c - cases;
        EXPECT_EQ(a.IsWriteValid(), c.writeValid) << &c - cases;
    }
    ZRDevice* none = nullptr;
    // Never given an object, so neither direction can be valid.
    ZRLongAttribute unowned(none, 4);
    EXPECT_FALSE(unowned.IsReadValid());
    EXPECT_FALSE(unowned.IsWriteValid());
}

TEST(ZRAttribute, NameEnabledAndHiddenChangesAreAnnounced) {
    ZRDevice* device = nullptr;
    ZRLongAttribute a(device, 4);
    a.SetName("Speed");
    // Attached after the first SetName, so that call is not recorded.
    ReasonRecorder recorder(a);
    a.SetName("Speed");
    EXPECT_TRUE(recorder.reasons.empty());
    a.SetName("speed");
    // Enabled and hidden already have these values, yet both calls are announced. Just the name is
    // compared first, with regard to case: "Speed" again is silent, "speed" is a change.
    a.SetEnabled(true);
    a.SetHidden(false);
    EXPECT_EQ(recorder.reasons,
              (std::vector<int>{ZRUpdate::NameChanged, ZRUpdate::EnabledChanged, ZRUpdate::HiddenChanged}));
}

TEST(ZRAttribute, UnitsModelWinsOverTextAndFallsBackWhenItGoes) {
    ZRDevice* device = nullptr;
    ZRLongAttribute a(device, 4);
    a.SetUnits("rpm");
    auto units = std::make_unique<ZRUnits>();
    units->SetBaseUnits("A");
    // The attribute gets a plain pointer and the test keeps ownership, so the attribute depends on
    // the Destroying notice to let go of the units.
    a.SetUnitsObject(units.get());
    // Dropped, not kept for later: once the units object has gone, the text is "rpm" again.
    a.SetUnits("ignored");
    EXPECT_EQ(a.GetUnits(), "A");

    ReasonRecorder recorder(a);
    units->Notify(ZRUpdate::UnitsChanged);
    units->Notify(ZRUpdate::ValueChanged);
    // Sent by hand while the object is still alive, so that its observer list can be inspected
    // afterwards. The fallback to the text changes the units shown, which accounts for the second
    // UnitsChanged; the ValueChanged before it is not passed on.
    units->Notify(ZRUpdate::Destroying);
    EXPECT_EQ(recorder.reasons, (std::vector<int>{ZRUpdate::UnitsChanged, ZRUpdate::UnitsChanged}));
    EXPECT_EQ(a.GetUnitsObject(), nullptr);
    EXPECT_TRUE(units->GetObservers().empty());
    EXPECT_EQ(a.GetUnits(), "rpm");
}

TEST(ZRAttribute, ValidateTrimsAndShowsOnlyTheFirstFailure) {
    ZRDevice* device = nullptr;
    ZRStringAttribute a(device, 0, NoPadding, ' ');
    EXPECT_TRUE(a.Validate(" 12 "));
    // The test string is what the validations get to see, with the blanks at both ends removed.
    EXPECT_EQ(a.GetTestString(), "12");

    a.SetName("Label");
    // Validations run in the order they were added. "a b c" has five characters, so the length
    // limit of three answers first and the check ends there with a single box.
    a.AddValidation(std::make_unique<ZRValStringLength>(3, 0));
    a.AddValidation(std::make_unique<ZRValIllegalChars>());
    ModalScript script;
    script.ExpectMessage("Label: Cannot be more than 3 characters", IDOK);
    EXPECT_FALSE(a.Validate("a b c"));
    EXPECT_EQ(script.Seen().size(), 1u);
    EXPECT_TRUE(a.Validate("abc"));
}

TEST(ZRAttribute, RefreshWithoutIdRefreshesItsList) {
    AttributeOwner owner;
    ZRLongAttribute group(owner.object.GetDevice(), 4), first(owner.object.GetDevice(), 4),
        second(owner.object.GetDevice(), 4);
    group.SetObject(&owner.object);
    // The qualified name calls the base version directly, past any override. The group has an
    // object but no id, and with an empty list it reports failure.
    EXPECT_FALSE(group.ZRAttribute::Refresh(false)); // empty list: nothing to stand for
    owner.Bind(first, 1);
    owner.Bind(second, 2);
    owner.Long(1) = 11;
    owner.Long(2) = 22;
    group.AddRefreshAttribute(&first);
    group.AddRefreshAttribute(&second);
    EXPECT_TRUE(group.Refresh(false));
    EXPECT_EQ(first.GetInternalValue(), 11);
    EXPECT_EQ(second.GetInternalValue(), 22);
    // The group reads nothing for itself; its own value stays at the initial 0.
    EXPECT_EQ(group.GetInternalValue(), 0);
}

TEST(ZRAttribute, FormatBinaryTakesLowBitsMostSignificantFirst) {
    // The width decides how many low bits are taken: 6 is 110, and two digits leave "10". A width
    // above 32 goes on with the sign, so -2 in 34 digits is 33 ones and a zero.
    EXPECT_EQ(BinaryProbe::FormatBinary(5, 8), "00000101");
    EXPECT_EQ(BinaryProbe::FormatBinary(-1, 4), "1111");
    EXPECT_EQ(BinaryProbe::FormatBinary(6, 2), "10");
    EXPECT_EQ(BinaryProbe::FormatBinary(5, 0), "");
    EXPECT_EQ(BinaryProbe::FormatBinary(-2, 34), std::string(33, '1') + "0");
}

TEST(ZRAttribute, OnLineReadErrorAnsweredNoStopsReading) {
    AttributeOwner owner(false);
    ZRLongAttribute a(owner.object.GetDevice(), 4);
    owner.Bind(a, 7, "Speed");
    // The error code 3 does not appear in the box; attributes show the bare message, while
    // commands add the code.
    owner.storage.FailNext(ZRError(3, "Drive returned bad data"));
    {
        ModalScript script;
        script.ExpectMessage(
            "Speed: Drive returned bad data\nDo you want to access this parameter in the future?", IDNO);
        EXPECT_FALSE(a.Refresh(false));
    }
    EXPECT_FALSE(a.IsReadable());
    owner.storage.ResetCalls();
    ReasonRecorder recorder(a);
    // Answering No has ended reading, so even a forced refresh makes no storage call. It still
    // returns true and announces ValueChanged.
    EXPECT_TRUE(a.Refresh(true));
    EXPECT_EQ(owner.storage.Calls(), 0);
    EXPECT_EQ(recorder.reasons, std::vector<int>{ZRUpdate::ValueChanged});
}

TEST(ZRAttribute, OnLineReadErrorAnsweredYesKeepsReading) {
    AttributeOwner owner(false);
    ZRLongAttribute a(owner.object.GetDevice(), 4);
    owner.Bind(a, 7);
    owner.storage.FailNext(ZRError(0, "Data doesn't exist"));
    ModalScript script;
    script.ExpectMessage("Data doesn't exist\nDo you want to access this parameter in the future?", IDYES);
    // Yes keeps the attribute readable for later, but this refresh has failed all the same.
    EXPECT_FALSE(a.Refresh(false));
    EXPECT_TRUE(a.IsReadable());
}

TEST(ZRAttribute, SaveErrorIsShownAndTheValueShownAgain) {
    AttributeOwner owner;
    ZRLongAttribute a(owner.object.GetDevice(), 4);
    owner.Bind(a, 7, "Speed");
    ReasonRecorder recorder(a);
    owner.storage.FailNext(ZRError(2, "Disk full"), "WriteLong");
    ModalScript script;
    script.ExpectMessage("Speed: Disk full", IDOK);
    EXPECT_FALSE(a.Save());
    EXPECT_EQ(script.Seen().back(), "Speed: Disk full");
    // A failed save announces ValueChanged alone; ValueWritten is absent because nothing was
    // stored.
    EXPECT_EQ(recorder.reasons, std::vector<int>{ZRUpdate::ValueChanged});
}

// Rows observe every kind; each must tell them exactly once that it goes.
TEST(ZRAttribute, EveryKindAnnouncesItsDestructionOnce) {
    using Maker = std::function<std::unique_ptr<ZRAttribute>(ZRDevice*&)>;
    // Each maker takes the device pointer by reference, so the caller passes a named null pointer
    // and not a literal.
    const Maker makers[] = {
        [](ZRDevice*& d) { return std::make_unique<ZRLongAttribute>(d, 4); },
        [](ZRDevice*& d) { return std::make_unique<ZRUlongAttribute>(d, 4); },
        [](ZRDevice*& d) { return std::make_unique<ZRFloatAttribute>(d); },
        [](ZRDevice*& d) { return std::make_unique<ZRBoolAttribute>(d, 4, -1); },
        [](ZRDevice*& d) { return std::make_unique<ZRGearAttribute>(d); },
        [](ZRDevice*& d) { return std::make_unique<ZR3232Attribute>(d); },
        [](ZRDevice*& d) { return std::make_unique<ZRLongBitField>(d, 4, 4); },
        [](ZRDevice*& d) { return std::make_unique<ZRStringAttribute>(d, 0, NoPadding, ' '); },
        [](ZRDevice*& d) { return std::make_unique<ZRCompositeAttribute>(d); },
    };
    ZRDevice* device = nullptr;
    for (const Maker& make : makers) {
        // Declared before the attribute because it has to outlive it. The notice must come once
        // per object: a second one from another level of the class hierarchy would show up here as
        // an extra entry.
        ReasonRecorder recorder;
        auto attribute = make(device);
        attribute->AddObserver(&recorder);
        attribute.reset();
        EXPECT_EQ(recorder.reasons, std::vector<int>{ZRUpdate::Destroying}) << &make - makers;
    }
}

TEST(ZRHidingUpdateMgr, HidesTargetOnExactTextOnly) {
    ZRDevice* device = nullptr;
    ZRStringAttribute watched(device, 0, NoPadding, ' ');
    ZRLongAttribute target(device, 4);
    ZRHidingUpdateMgr manager(&watched, &target, {"Off", "None"});
    EXPECT_FALSE(target.IsHidden()); // not evaluated until the next change
    struct Case {
        // The rows alternate between hidden and shown, so each one must really change the state.
        // "off" after "None" shows the target again, which proves that case matters.
        const char* text;
        bool hidden;
    } cases[] = {{"Off", true}, {"On", false}, {"None", true}, {"off", false}};
    for (const Case& c : cases) {
        watched.SetAsString(c.text);
        EXPECT_EQ(target.IsHidden(), c.hidden) << c.text;
    }
}

TEST(ZRHidingUpdateMgr, LeavesWatchedAttributeWhenDestroyedAndForgetsItWhenItGoes) {
    ZRDevice* device = nullptr;
    ZRLongAttribute target(device, 4);
    auto watched = std::make_unique<ZRStringAttribute>(device, 0, NoPadding, ' ');
    {
        ZRHidingUpdateMgr manager(watched.get(), &target, {"x"});
        // The manager registers itself in its constructor and must leave again in its destructor,
        // at the end of this block.
        EXPECT_EQ(watched->GetObservers().size(), 1u);
    }
    EXPECT_TRUE(watched->GetObservers().empty());
    watched->SetAsString("x"); // would reach a deleted manager
    EXPECT_FALSE(target.IsHidden());

    ZRHidingUpdateMgr manager(watched.get(), &target, {"x"});
    // Here the watched attribute goes first. The manager must clear its pointer on the Destroying
    // notice, or its own destructor would work on a deleted object.
    watched.reset();
    EXPECT_EQ(manager.GetWatched(), nullptr);
}

} // namespace unit_ZRAttributeTest
