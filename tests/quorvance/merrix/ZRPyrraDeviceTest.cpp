// The device of an on-line Merrix drive: enabling, disabling and keeping power-up values through
// the commands of the drive's axis and drive object, and the motion question before an enable.
#include "quorvance/merrix/ZRPyrraDevice.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRObject.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRMotion.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace unit_ZRPyrraDeviceTest {

namespace {

using namespace merrix;
using platform::core::IDCANCEL;
using platform::core::IDOK;

const char* const kMotionQuestion =
    "Drive is in a state of motion. \nEnabling drive might cause unexpected motion.";

// The drive object as far as the device sees it: its services.
class DriveObject : public ZRObject {
public:
    // The service calls in the storage carry the class of the object that sent them, so with this
    // class set the power-up test can expect kDriveType in Sent().
    DriveObject() { SetClass(kDriveType); }
    // AddCommand was given raw pointers, while m_Services owns the commands. They are destroyed
    // here, while the ZRObject part is still whole.
    ~DriveObject() override { m_Services.clear(); }

    void Service(int32_t service) {
        auto command = std::make_unique<ZRCommand>(GetDevice());
        command->SetObject(this);
        command->Define(service);
        AddCommand(command.get());
        m_Services.push_back(std::move(command));
    }
    // The raw pointer is taken before the move, because child is empty afterwards. The drive
    // object owns the child, and the returned pointer does not. Init runs once the child is in the
    // tree.
    template <class T> T* Add() {
        auto child = std::make_unique<T>();
        T* kept = child.get();
        AddChild(std::move(child), false);
        kept->Init();
        return kept;
    }

private:
    std::vector<std::unique_ptr<ZRCommand>> m_Services;
};

// Gives the object and, by recursion, its whole subtree instance 1. The fixture stores its values
// under that instance, so the axis finds its enable state at {kAxisType, 1, axis::kEnabled}.
void SetInstances(ZRObject& object) {
    object.SetInstance(1);
    for (ZRObject* child : object.GetChildren())
        SetInstances(*child);
}

// The values the device reads: (class, attribute id).
const std::pair<int32_t, int32_t> kValues[] = {
    {kAxisType, axis::kEnabled},
    {kPositionRegulatorType, preg::kTuningState},
    {kVelocityRegulatorType, vreg::kTuningState},
    {kJogType, jog::kState},
    {kMoveType, move::kState},
    {kCamType, cam::kState},
    {kGearType, gear::kGearEnabled},
};

// A drive on line with its axis, regulators and motion objects; every value starts at 0.
class PyrraDevice : public testing::Test {
protected:
    // The axis and the motion objects are added before SetInstances, or the recursion would miss
    // them and their reads would not meet the values stored under instance 1.
    PyrraDevice() : device(&storage) {
        drive.Service(device::kSavePowerUpValues);
        axis = drive.Add<MerrixAxis>();
        drive.Add<ZRMotion>();
        drive.DoSetDevice(&device);
        SetInstances(drive);
        for (auto [cls, id] : kValues)
            storage.longs[{cls, 1, id}] = 0;
        device.SetAxis(axis);
    }

    // The services the drive was sent, as (class, service).
    std::vector<std::pair<int32_t, int32_t>> Sent() const {
        // The order of the calls is kept and the instance dropped. Comparing the whole vector
        // therefore also catches a service sent twice or one too many.
        std::vector<std::pair<int32_t, int32_t>> sent;
        for (const auto& call : storage.serviceCalls)
            sent.emplace_back(call.cls, call.service);
        return sent;
    }

    // The order of these members matters: the device takes the address of the storage and the
    // drive that of the device, so the drive is destroyed first and the storage last. The axis
    // belongs to the drive.
    FakeStorage storage;
    ZRPyrraDevice device;
    DriveObject drive;
    MerrixAxis* axis = nullptr;
};

const std::pair<int32_t, int32_t> kEnable{kAxisType, axis::kEnable};
const std::pair<int32_t, int32_t> kDisable{kAxisType, axis::kDisable};

} // namespace

TEST_F(PyrraDevice, AnEnabledDriveIsDisabledWithoutAQuestion) {
    storage.longs[{kAxisType, 1, axis::kEnabled}] = 1;
    // A jog is running too, yet no message is scripted: the motion question belongs to the enable
    // alone.
    storage.longs[{kJogType, 1, jog::kState}] = 1;
    EXPECT_TRUE(device.IsEnabled());
    device.ToggleEnabled();
    EXPECT_EQ(Sent(), (std::vector{kDisable}));
    EXPECT_FALSE(device.IsOffLine());
}

TEST_F(PyrraDevice, AnyMotionAsksBeforeTheEnableAndCancelSendsNothing) {
    const struct {
        int32_t cls;
        int32_t id;
        int32_t value;
    } motions[] = {
        {kJogType, jog::kState, 1},
        {kMoveType, move::kState, 2},
        {kCamType, cam::kState, 1},
        {kGearType, gear::kGearEnabled, 1},
        {kPositionRegulatorType, preg::kTuningState, 1},
        {kVelocityRegulatorType, vreg::kTuningState, 2},
    };
    // One value is raised at a time and put back to 0 at the end of the round, so the question can
    // come from that value alone. Both 1 and 2 count as motion. The stored enable state stays 0,
    // so each toggle is a request to enable.
    for (const auto& m : motions) {
        storage.longs[{m.cls, 1, m.id}] = m.value;
        for (int answer : {IDCANCEL, IDOK}) {
            storage.serviceCalls.clear();
            ModalScript script;
            script.ExpectMessage(kMotionQuestion, answer);
            device.ToggleEnabled();
            const size_t sent = answer == IDOK ? 1 : 0;
            // The vector holds "sent" copies of kEnable: none after Cancel, one after OK.
            EXPECT_EQ(Sent(), std::vector(sent, kEnable)) << m.cls;
        }
        storage.longs[{m.cls, 1, m.id}] = 0;
    }
    // At rest the drive is enabled at once.
    storage.serviceCalls.clear();
    device.ToggleEnabled();
    EXPECT_EQ(Sent(), (std::vector{kEnable}));
}

TEST_F(PyrraDevice, ARefusedEnableSaysWhy) {
    const struct {
        int32_t error;
        const char* message;
        const char* shown;
    } refusals[] = {
        {-43, "Execute Service:  Invalid motor, motor not selected", "Can't Enable: Invalid Motor"},
        {-44, "Execute Service:  Invalid drive, drive not selected", "Can't Enable: Invalid Drive Type"},
        {0, "Execute Service:  Invalid state", "Execute Service:  Invalid state"},
    };
    // The motion values are 0 here, so the one message in each round is the refusal. Errors -43
    // and -44 get a text of their own, while error 0 shows the message that came with it
    // unchanged.
    for (const auto& r : refusals) {
        ModalScript script;
        storage.FailNext(ZRError(r.error, r.message), "InvokeService");
        script.ExpectMessage(r.shown, IDOK);
        device.ToggleEnabled();
        EXPECT_EQ(script.Seen().back(), r.shown);
    }
    // A lost drive has said so itself.
    storage.RefuseNext("InvokeService");
    // No script is in force at this point, as the device is expected to add no message of its own.
    device.ToggleEnabled();
}

TEST_F(PyrraDevice, PowerUpValuesAreTheDriveObjectsCommandAndNothingWithoutAnAxis) {
    device.SavePowerUpValues();
    EXPECT_EQ(Sent(), (std::vector<std::pair<int32_t, int32_t>>{{kDriveType, device::kSavePowerUpValues}}));

    // Each question about the enable state asks the drive.
    storage.ResetCalls();
    storage.longs[{kAxisType, 1, axis::kEnabled}] = 1;
    EXPECT_TRUE(device.IsEnabled());
    storage.longs[{kAxisType, 1, axis::kEnabled}] = 0;
    EXPECT_FALSE(device.IsEnabled());
    EXPECT_EQ(storage.Calls("ReadLong"), 2);

    // This device never gets SetAxis. Its calls must end before they reach the storage, and
    // IsEnabled must answer false without a read.
    ZRPyrraDevice bare(&storage);
    storage.serviceCalls.clear();
    storage.ResetCalls();
    bare.SavePowerUpValues();
    bare.Disable();
    bare.ToggleEnabled();
    EXPECT_FALSE(bare.IsEnabled());
    EXPECT_EQ(storage.Calls(), 0);
    // The first device does have its axis, so here it is being off line that stops the service.
    // The list of calls was emptied above, so Sent() covers the bare device as well.
    device.SetOffLine(true);
    device.SavePowerUpValues();
    EXPECT_TRUE(Sent().empty());
}

} // namespace unit_ZRPyrraDeviceTest
