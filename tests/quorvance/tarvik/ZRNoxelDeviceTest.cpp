/*
 * Exercises enabling and disabling a Tarvik drive over a simulated line. The tests set parameter
 * values in the simulator, make it refuse a service or pull its cable, then call the device. They
 * check three things together: the messages shown, the state the device reports and the requests
 * that reached the drive. A ModalScript must be in place before a call that shows a message.
 */
#include "quorvance/tarvik/ZRNoxelDevice.h"

#include "tests/support/family/DriveLine.h"
#include "tests/support/family/TarvikTraits.h"

#include "tests/support/ModalScript.h"

namespace unit_ZRNoxelDeviceTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;

class ZRNoxelDeviceTest : public DriveLineTest<TarvikTraits> {
protected:
    // The texts of the enable-state services the drive ran.
    std::vector<std::string> EnableRequests() {
        // Parameter 107 is 6B in hexadecimal, hence the 06B1 prefix. Three characters are cut from
        // both ends of the line, so a 12-character line leaves six, such as 06B101. A matching
        // line has at least seven characters, so size - 6 cannot wrap.
        std::vector<std::string> texts;
        for (const std::string& line : sim.Requests())
            if (line.compare(3, 4, "06B1") == 0)
                texts.push_back(line.substr(3, line.size() - 6));
        return texts;
    }
};

TEST_F(ZRNoxelDeviceTest, ToggleEnablesADisabledDriveAndDisablesAnEnabledOne) {
    EXPECT_FALSE(device.IsEnabled());
    device.ToggleEnabled();
    EXPECT_TRUE(device.IsEnabled());
    EXPECT_EQ(sim.Value(1, 107), 1u);
    device.ToggleEnabled();
    EXPECT_FALSE(device.IsEnabled());
    // A state other than 1 is not enabled: toggling enables.
    sim.SetValue(1, 107, 0, 2);
    EXPECT_FALSE(device.IsEnabled());
    device.ToggleEnabled();
    // The last request is 06B101 and not 06B100, because state 2 counted as disabled.
    EXPECT_EQ(EnableRequests(), (std::vector<std::string>{"06B101", "06B100", "06B101"}));
}

TEST_F(ZRNoxelDeviceTest, EnableSequenceTellsWhatStandsInTheWay) {
    {
        // The input is not active: the request still goes, the drive waits for the input.
        sim.SetValue(1, 186, 0, 0);
        ModalScript modals;
        modals.ExpectMessage(
            "The Enable input is not active.  The drive will enable when the enable input is set active.",
            IDOK);
        device.EnableDrive();
        EXPECT_EQ(EnableRequests(), std::vector<std::string>{"06B101"});
        // Sending the request is not enough: the state stays 0 while the input is inactive.
        EXPECT_EQ(sim.Value(1, 107), 0u);
    }
    {
        sim.SetValue(1, 186, 0, 0x80000000u);
        sim.Refuse(1, 6, 1, 107);
        ModalScript modals;
        modals.ExpectMessage("Command disabled when drive is enabled. (error #11)", IDOK);
        device.EnableDrive();
    }
    {
        // Without the input's status the sequence stops before it sends an enable request.
        sim.Refuse(1, 1, 1, 186);
        ModalScript modals;
        modals.ExpectMessage("Unable to determine drive enable status. Enable failed.", IDOK);
        device.EnableDrive();
    }
    {
        sim.Refuse(1, 2, 1, 107);
        ModalScript modals;
        modals.ExpectMessage("Command Not Available, Invalid Drive State. (error #8)", IDOK);
        device.Disable();
    }
    // One request each from the inactive input, the refused enable and the refused disable; the
    // unreadable status added none.
    EXPECT_EQ(EnableRequests().size(), 3u);
}

TEST_F(ZRNoxelDeviceTest, OffLineTheDriveIsNotTouched) {
    device.SetOffLine(true);
    {
        ModalScript modals;
        modals.ExpectMessage("The Drive is Offline.", IDOK);
        device.ToggleEnabled();
    }
    // Unlike the toggle above, disabling off line shows no message.
    device.Disable();
    EXPECT_FALSE(device.IsEnabled());
    EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(ZRNoxelDeviceTest, ABrokenStorageStopsTheSequenceAndCountsAsDisabled) {
    sim.PullCable();
    {
        ModalScript modals;
        // The messages come in this order: the retry question, the lost node once retry is
        // declined, then the failure of the function itself.
        modals.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL);
        modals.ExpectMessage("Communications have been lost with node 1", IDOK);
        modals.ExpectMessage("Problem with Enable function.", IDOK);
        device.EnableDrive();
    }
    sim.PlugCable();
    // Plugging the cable back in does not mend the connection: the device still counts as
    // disabled, and Disable fails without sending anything.
    EXPECT_FALSE(device.IsEnabled());
    {
        ModalScript modals;
        modals.ExpectMessage("Problem with Disable function.", IDOK);
        device.Disable();
    }
    EXPECT_TRUE(EnableRequests().empty());
}

} // namespace

} // namespace unit_ZRNoxelDeviceTest
