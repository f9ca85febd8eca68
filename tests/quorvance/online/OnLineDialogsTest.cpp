/*
 * Runs the rescan options and the port setup dialogs under a ModalScript and checks what they
 * show, refuse and hand back. Each test queues the dialogs and messages it expects before DoModal,
 * since that call returns only once the dialog has ended. The callback given to PressDialogButton
 * works on the open dialog, then the named button ends it, and the results are read from the root
 * or from the dialog's own fields. The settings manager and the port root outlive a dialog, so the
 * tests that change them put them back.
 */
#include "platform/core/SerialPorts.h"
#include "platform/core/Settings.h"
#include "platform/ui/Dialog.h"
#include "quorvance/online/ZRCommSetup.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/online/ZRRescanDlg.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "support/ModalScript.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/ui/UiTestApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace unit_OnLineDialogsTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;
using Rescan = ZRRescanDlg;

// The dialog as it opens at the baud rate; the fill inspects it and the button ends it. The
// messages are those the fill's actions bring up.
void RunRescanDialog(ZROnLine& root, int baud, int button, std::function<void(Dialog&)> fill,
                     const std::vector<std::string>& messages = {}) {
    // The source stays installed on the caller's root after this function returns, so the baud
    // rate is captured by value; a reference to the parameter would dangle.
    root.SetLinkSettingsSource([baud] {
        ZRLinkSettings link;
        link.baudRate = baud;
        return link;
    });
    ModalScript script;
    // The dialog is queued ahead of the messages because they come up while it is already open.
    script.Expect(ModalKind::Dialog, "Rescan Options", PressDialogButton(button, std::move(fill)));
    for (const std::string& message : messages)
        script.ExpectMessage(message, IDOK);
    ZRRescanDlg dialog(&root);
    EXPECT_EQ(dialog.DoModal(), button);
}

// A check box clicked as the user clicks it.
void Click(Dialog& d, int id) {
    // A real click toggles the box and runs the dialog's reaction to it. It does nothing on a
    // disabled box, and an id that is no button is skipped silently, so callers check the state
    // afterwards.
    if (auto* box = qobject_cast<QAbstractButton*>(d.Item(id)))
        box->click();
}

} // namespace

TEST(RescanOptions, BaudRateGreysTheFamiliesThatCannotTalkAtIt) {
    struct Case {
        int baud;
        bool tarvik, fenwa; // ticked and enabled
    };
    for (const Case& c : {Case{38400, true, true}, Case{19200, true, false}, Case{57600, false, false}}) {
        SCOPED_TRACE(c.baud);
        ZROnLine root;
        // Fenwa and Zelna exclude each other, so with Zelna off Fenwa's tick depends on the baud
        // rate alone.
        root.GetScanSettings().scanZelna = 0;
        RunRescanDialog(root, c.baud, IDCANCEL, [&](Dialog& d) {
            EXPECT_EQ(d.GetCheck(Rescan::IDC_TARVIK), c.tarvik ? 1 : 0);
            EXPECT_EQ(d.IsItemEnabled(Rescan::IDC_TARVIK), c.tarvik);
            EXPECT_EQ(d.GetCheck(Rescan::IDC_FENWA), c.fenwa ? 1 : 0);
            EXPECT_EQ(d.IsItemEnabled(Rescan::IDC_FENWA), c.fenwa);
            EXPECT_EQ(d.GetItemText(Rescan::IDC_TARVIK_FROM), "0");
            EXPECT_EQ(d.GetItemText(Rescan::IDC_MERRIX_TO), "10");
        });
        // Cancel keeps what the root had.
        EXPECT_EQ(root.GetScanSettings().scanTarvik, 1);
    }
}

TEST(RescanOptions, ZelnaAndFenwaExcludeEachOtherAndNodesStayInRangeWhenSaved) {
    TempDir config;
    ScopedEnv env("QUORVANCE_CONFIG_DIR", config.Path().string());
    // A manager left from before would keep its old key, so it is dropped and a new one connected
    // once the variable names the temporary directory.
    ZRGlobalDataMgr::DestroyInstance();
    ZRGlobalDataMgr::Instance()->GetUserKey().Connect(platform::core::Settings::User());
    ZROnLine root;
    root.GetScanSettings().scanFenwa = 0;
    // At 38400 Fenwa is enabled, as the test above shows; at a rate that greys it the first click
    // would do nothing.
    RunRescanDialog(
        root, 38400, IDOK,
        [](Dialog& d) {
            // Ticking Fenwa clears Zelna, and ticking Zelna clears Fenwa again, which leaves the 1
            // and 0 checked after the dialog.
            Click(d, Rescan::IDC_FENWA);
            EXPECT_EQ(d.GetCheck(Rescan::IDC_ZELNA), 0);
            Click(d, Rescan::IDC_ZELNA);
            EXPECT_EQ(d.GetCheck(Rescan::IDC_FENWA), 0);
            // Node 300 would reach the drives as node 44: refused, the dialog stays open.
            d.SetItemText(Rescan::IDC_TARVIK_TO, "300");
            // This press brings up the queued message. The dialog has to survive it, because the
            // helper's own OK after the callback is what ends it with 254.
            d.ClickButton(IDOK);
            EXPECT_FALSE(d.IsEnded());
            d.SetItemText(Rescan::IDC_TARVIK_TO, "254");
        },
        {"Enter a whole number from 0 to 254."});
    EXPECT_EQ(root.GetScanSettings().tarvikTo, 254);
    EXPECT_EQ(root.GetScanSettings().scanZelna, 1);
    EXPECT_EQ(root.GetScanSettings().scanFenwa, 0);

    // Saved: a new root reads the same.
    ZROnLine reread;
    reread.LoadScanSettings();
    EXPECT_EQ(reread.GetScanSettings(), root.GetScanSettings());
    // Dropped while the temporary directory still exists, so no later test inherits a manager
    // connected to it.
    ZRGlobalDataMgr::DestroyInstance();
}

TEST(CommSetup, DisplayNameNeverReadsOutsideTheFriendlyName) {
    struct Case {
        const char* friendly;
        const char* path;
        const char* shown;
    };
    // The text in parentheses is shown when there is some, so "Communications Port (COM1)" gives
    // COM1. With no parentheses, nothing between them, or the closing one first as in ")(", the
    // device path is shown instead.
    for (const Case& c : {Case{"FT232R USB UART (/dev/ttyUSB0)", "/dev/ttyUSB0", "/dev/ttyUSB0"},
                          Case{"Communications Port (COM1)", "/dev/ttyS0", "COM1"},
                          Case{"COM", "/dev/ttyS3", "/dev/ttyS3"}, Case{"", "/dev/ttyACM0", "/dev/ttyACM0"},
                          Case{"odd ()", "/dev/ttyS1", "/dev/ttyS1"}, Case{")(", "/dev/ttyS2", "/dev/ttyS2"}}) {
        platform::core::SerialPortInfo port;
        port.friendlyName = c.friendly;
        port.devicePath = c.path;
        EXPECT_EQ(ZRCommSetup::DisplayName(port), c.shown) << c.friendly;
    }
}

TEST(CommSetup, ListsThePortsFoundAndTakesATypedPath) {
    // A machine with a built-in port and a USB adapter, as sysfs shows them.
    TempDir root;
    namespace fs = std::filesystem;
    auto port = [&](const std::string& name, const std::string& device, const char* uart) {
        fs::create_directories(root.Path() / "sys/devices" / device);
        fs::create_directories(root.Path() / "sys/class/tty" / name);
        fs::create_symlink(root.Path() / "sys/devices" / device, root.Path() / "sys/class/tty" / name / "device");
        // A null uart leaves the type file out, as for the USB adapter here.
        if (uart)
            std::ofstream(root.Path() / "sys/class/tty" / name / "type") << uart << "\n";
    };
    port("ttyUSB0", "pci0/usb1/1-1/1-1:1.0/ttyUSB0", nullptr);
    port("ttyS0", "pnp0/00:04", "4");
    // The adapter's stable name, as udev links it.
    fs::create_directories(root.Path() / "dev/serial/by-id");
    // The target resolves to dev/ttyUSB0 under the temporary root, which is never created, so the
    // link dangles and the listing has to do without opening it.
    fs::create_symlink("../../ttyUSB0", root.Path() / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
    ZRCommSetup::SetPortRoot(root.Path().string() + "/");
    std::vector<std::string> listed;
    ModalScript script;
    script.Expect(ModalKind::Dialog, "PC Communications Setup", PressDialogButton(IDOK, [&](Dialog& d) {
                      listed = d.GetItems(ZRCommSetup::IDC_PORT);
                      // The port set before opening is not among those found, yet it is shown as
                      // it stands.
                      EXPECT_EQ(d.GetItemText(ZRCommSetup::IDC_PORT), "/dev/pts/7");
                      // The default format is no item of the list: nothing is selected.
                      EXPECT_EQ(d.GetSelection(ZRCommSetup::IDC_FORMAT), -1);
                      EXPECT_EQ(d.GetItemText(ZRCommSetup::IDC_BAUD_RATE), "38400");
                      d.SetItemText(ZRCommSetup::IDC_PORT, "/tmp/simulated-line");
                      d.SetItemText(ZRCommSetup::IDC_BAUD_RATE, "9600");
                  }));
    ZRCommSetup dialog;
    dialog.m_Port = "/dev/pts/7";
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The port root is static and would otherwise point later dialogs at a deleted directory. The
    // checks before it are non-fatal, so this line is reached even when one fails.
    ZRCommSetup::SetPortRoot("/");
    EXPECT_EQ(dialog.m_Port, "/tmp/simulated-line");
    EXPECT_EQ(dialog.m_BaudRate, "9600");
    EXPECT_EQ(dialog.m_Format, "");
    // The adapter is listed twice, by its stable name first and by its kernel name last, and the
    // paths come without the temporary root.
    EXPECT_EQ(listed, (std::vector<std::string>{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0",
                                                "/dev/ttyS0", "/dev/ttyUSB0"}));
}

// The port shown is offered for replacing: a path typed when the dialog opens, or after Shift+Tab
// from the baud rate back to the port, takes its place rather than joining it.
TEST(CommSetup, APathTypedIntoTheShownPortReplacesIt) {
    TestApp();
    for (bool byTab : {false, true}) {
        SCOPED_TRACE(byTab);
        std::string typed;
        ModalScript script;
        script.Expect(ModalKind::Dialog, "PC Communications Setup", PressDialogButton(IDOK, [&](Dialog& d) {
                          // A failed ASSERT leaves only this callback; typed then stays empty and
                          // the check after DoModal fails as well.
                          ASSERT_TRUE(ShowActive(d));
                          if (byTab) {
                              QWidget* baud = d.Item(ZRCommSetup::IDC_BAUD_RATE);
                              baud->setFocus(Qt::MouseFocusReason);
                              // The key press moves the focus as a user would, so the port field
                              // gets it by keyboard rather than by a direct setFocus.
                              QTest::keyClick(baud, Qt::Key_Backtab);
                          }
                          QWidget* focus = QApplication::focusWidget();
                          ASSERT_NE(focus, nullptr);
                          // The focus is expected on a child of the port control, its edit field,
                          // since a widget is not its own ancestor.
                          ASSERT_TRUE(d.Item(ZRCommSetup::IDC_PORT)->isAncestorOf(focus));
                          // Typed with no selecting or clearing first: if the shown text were not
                          // already selected, the new path would be added to "/dev/ttyS0".
                          QTest::keyClicks(focus, "/dev/pts/3");
                          typed = d.GetItemText(ZRCommSetup::IDC_PORT);
                      }));
        ZRCommSetup dialog;
        dialog.m_Port = "/dev/ttyS0";
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(typed, "/dev/pts/3");
        EXPECT_EQ(dialog.m_Port, "/dev/pts/3");
    }
}

} // namespace unit_OnLineDialogsTest
