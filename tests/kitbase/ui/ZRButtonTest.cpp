// Buttons bound to a command, a yes/no attribute and the values of an index selection.
#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/ui/ZRButton.h"
#include "kitbase/ui/ZRButtonController.h"
#include "kitbase/ui/ZRRadioButton.h"
#include "kitbase/ui/ZRRadioController.h"
#include "kitbase/ui/ZRToggleButton.h"
#include "kitbase/ui/ZRToggleButtonController.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"
#include "support/model/TestObjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace unit_ZRButtonTest {

using platform::core::IDOK;

namespace {

// A drive object with instance 1 on an on-line test device over a fake storage.
struct Drive {
    // The order of these members matters: the device takes the storage's address and the object
    // gets the device's. Destruction runs backwards, so the object goes first and the storage
    // last.
    FakeStorage storage;
    TestDevice device{&storage, false};
    TestObject object;

    Drive() {
        // Device and instance are set before Init, so the object is initialised with both in
        // place.
        object.SetDevice(&device);
        object.SetInstance(1);
        object.Init();
    }
    // Attaches an attribute to the drive object under an id. The same id passed to Long finds its
    // value in the storage, and the attribute is returned for use in place.
    template <typename A> A& Bind(A& attribute, int32_t id, const std::string& name) {
        attribute.SetObject(&object);
        attribute.Define(id);
        attribute.SetName(name);
        return attribute;
    }
    // The key is the object's class, instance 1 and the attribute id, so Long(60) is the stored
    // value of the attribute bound with 60.
    int32_t& Long(int32_t id) { return storage.longs[{object.GetClass(), 1, id}]; }
};

TEST(ZRButton, FollowsTheCommandsEnabledStateAndRunsIt) {
    TestApp();
    Drive drive;
    ZRCommand& command = drive.object.Command();
    ZRButton button("Reset");
    auto* controller = new ZRButtonController;
    button.SetMvcData(&command, controller);
    EXPECT_EQ(button.GetController(), controller);
    EXPECT_EQ(controller->GetCtl(), &button);
    EXPECT_TRUE(button.isEnabled());
    command.SetEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    command.SetEnabled(true);
    EXPECT_TRUE(button.isEnabled());

    button.click();
    // An ASSERT, because the next line reads entry 0 and must not run on an empty list.
    ASSERT_EQ(drive.storage.serviceCalls.size(), 1u);
    EXPECT_EQ(drive.storage.serviceCalls[0].service, TestObject::kService);

    // A failure is shown by the command, then once more by the button.
    ModalScript script;
    // Text and code are joined: ZRError(5, "Drive busy") reads "Drive busy (error #5)". Both boxes
    // must be scripted before the click, which raises them.
    script.ExpectMessage("Drive busy (error #5)", IDOK).ExpectMessage("Drive busy (error #5)", IDOK);
    drive.storage.FailNext(ZRError(5, "Drive busy"), "InvokeService");
    button.click();
}

TEST(ZRButton, SilentFailureRaisesNoEmptyBox) {
    TestApp();
    Drive drive;
    ZRButton button;
    button.SetMvcData(&drive.object.Command(), new ZRButtonController);
    // No ZRError is handed over here, so there is no text to show. The refused call also leaves no
    // entry in serviceCalls.
    drive.storage.RefuseNext("InvokeService");
    button.click(); // an unexpected modal would fail the test
    EXPECT_TRUE(drive.storage.serviceCalls.empty());
}

TEST(ZRToggleButton, ShowsAndWritesTheAttribute) {
    TestApp();
    Drive drive;
    ZRBoolAttribute brake(drive.object.GetDevice(), 4, -1);
    drive.Bind(brake, 60, "Brake");
    ZRToggleButton box("Brake");
    box.SetMvcData(&brake, new ZRToggleButtonController);
    EXPECT_FALSE(box.isChecked());

    // First the model drives the box, then clicks drive the model: true, click to false with 0
    // stored, click to true with 1 stored.
    brake.SetValue(true);
    EXPECT_TRUE(box.isChecked());
    box.click();
    EXPECT_FALSE(brake.GetValue());
    EXPECT_EQ(drive.Long(60), 0);
    box.click();
    EXPECT_TRUE(brake.GetValue());
    EXPECT_EQ(drive.Long(60), 1);

    brake.SetEnabled(false);
    EXPECT_FALSE(box.isEnabled());
    // Needed for the last step, since Qt ignores click() on a disabled button and the scripted
    // message would never come.
    brake.SetEnabled(true);

    // A write that fails leaves the mark on the value the attribute still holds.
    ModalScript script;
    // The attribute's name stands before the text, and code 0 adds no "(error #...)" part.
    script.ExpectMessage("Brake: Link down", IDOK);
    drive.storage.FailNext(ZRError(0, "Link down"), "WriteLong");
    // The click would take the value from true to false. As the write fails, both the attribute
    // and the mark must end on true.
    box.click();
    EXPECT_TRUE(brake.GetValue());
    EXPECT_TRUE(box.isChecked());
}

// Off (0), On (1), Boost (2), Hold (3).
struct ModeSelection {
    // Must stay ahead of the selection, whose initialiser reads the device from it.
    Drive drive;
    ZRIndexSelection selection{drive.object.GetDevice()};
    ModeSelection() {
        drive.Bind(selection, 50, "Mode");
        auto options = std::make_unique<ZRLongOptions>(&drive.object, 4);
        options->Add(0, "Off");
        options->Add(1, "On");
        options->Add(2, "Boost");
        options->Add(3, "Hold");
        selection.SetOptions(std::move(options));
    }
};

TEST(ZRRadioButton, CheckedExactlyWhileTheSelectionHoldsItsValue) {
    TestApp();
    ModeSelection mode;
    ZRRadioButton on("On"), hold("Hold");
    // The last argument is the value the button stands for. Both buttons watch the same selection,
    // one for 1 and the other for 3.
    on.SetMvcData(&mode.selection, new ZRRadioController, 1);
    hold.SetMvcData(&mode.selection, new ZRRadioController, 3);
    EXPECT_FALSE(on.isChecked());
    EXPECT_FALSE(hold.isChecked());

    // 0 belongs to neither button, so both must go off. 3 comes twice to show that a button
    // cleared in between is checked again.
    struct Case {
        int value;
        bool on, hold;
    } cases[] = {{3, false, true}, {1, true, false}, {0, false, false}, {3, false, true}};
    for (const Case& c : cases) {
        mode.selection.SetValue(c.value);
        EXPECT_EQ(on.isChecked(), c.on) << c.value;
        EXPECT_EQ(hold.isChecked(), c.hold) << c.value;
    }

    // The selection holds 3 from the last case. The click writes 1 to it and to the storage, and
    // "Hold" goes off through the selection's change.
    on.click();
    EXPECT_EQ(mode.selection.GetValue(), 1);
    EXPECT_EQ(mode.drive.Long(50), 1);
    EXPECT_TRUE(on.isChecked());
    EXPECT_FALSE(hold.isChecked());
    // Clicking the checked button again keeps it checked: the selection still holds its value.
    on.click();
    EXPECT_TRUE(on.isChecked());

    mode.selection.SetEnabled(false);
    EXPECT_FALSE(on.isEnabled());
    EXPECT_FALSE(hold.isEnabled());
}

TEST(ZRRadioButton, ErrorOfTheSelectionIsShownWithItsCode) {
    TestApp();
    class Refusing : public ZRIndexSelection {
    public:
        using ZRIndexSelection::ZRIndexSelection;
        // Throws before anything is stored, so the selection keeps its old value and the button
        // must end up unchecked after the click.
        bool SetValue(int32_t) override { throw ZRError(3, "Refused"); }
    };
    Drive drive;
    Refusing selection(drive.object.GetDevice());
    auto options = std::make_unique<ZRLongOptions>(&drive.object, 4);
    options->Add(0, "Off");
    options->Add(1, "On");
    selection.SetOptions(std::move(options));
    ZRRadioButton on("On");
    on.SetMvcData(&selection, new ZRRadioController, 1);
    ModalScript script;
    script.ExpectMessage("Refused (error #3)", IDOK);
    on.click();
    EXPECT_FALSE(on.isChecked());
}

TEST(ZRBoundButtons, OutliveTheirModels) {
    TestApp();
    auto mode = std::make_unique<ModeSelection>();
    auto brake = std::make_unique<ZRBoolAttribute>(mode->drive.object.GetDevice(), 4, -1);
    ZRRadioButton radio("On");
    radio.SetMvcData(&mode->selection, new ZRRadioController, 1);
    ZRToggleButton box("Brake");
    box.SetMvcData(brake.get(), new ZRToggleButtonController);
    // The attribute was made on the device inside mode, so it has to go before mode does.
    brake.reset();
    mode.reset();
    // Each button must drop its model pointer when the model dies, and show as disabled from then
    // on.
    EXPECT_EQ(radio.GetModel(), nullptr);
    EXPECT_EQ(box.GetModel(), nullptr);
    EXPECT_FALSE(radio.isEnabled());
    EXPECT_FALSE(box.isEnabled());
    radio.click(); // nothing to write to
    box.click();
    // The controls are destroyed after their models here: they must not touch them.
}

} // namespace

} // namespace unit_ZRButtonTest
