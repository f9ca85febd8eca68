// A Zelna drive on line: told apart from a Fenwa drive that speaks the same protocol, accepted by its
// product code, and given the placeholder when its firmware is too old.
#include "tests/support/family/OnLineFixture.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/zelna/ZelnaBrokenDrive.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"
#include "wirelink/ZelnaComm.h"

#include <algorithm>
#include <map>

namespace unit_ZelnaIdentifyTest {

namespace {

using platform::core::IDOK;
using R = ZROnLine;

constexpr const char* kTooOld = "Firmware on node 3 is too old. The firmware must be upgraded.";

class ZelnaIdentify : public OnLineFixture {
protected:
    void SetUp() override {
        OnLineFixture::SetUp();
        // Firmware the placeholder serves: nothing here needs the Zelna drive model itself.
        zelna.SetVersion(3, "1.5");
        m_Link.port = line.Path();
    }
    // Whether the identification took a drive of the type in at the node.
    bool Holds(int node, int32_t type) {
        ZRObject* held = m_Root->FindDrive(node);
        return held && held->GetClass() == type;
    }

    // A Tarvik drive at node 1, a Fenwa drive at node 2, a Zelna drive at node 3.
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{1}, std::set<uint8_t>{2},
                                                 std::set<uint8_t>{3}};
    wiresim::FenwaDriveSim& fenwa = line.Fenwa();
    wiresim::ZelnaDriveSim& zelna = line.Zelna();
    // Silent probes last seconds of the link's clock: let them pass twenty times as fast.
    FakeClock fast{20};
};

TEST_F(ZelnaIdentify, EachFamilyTakesOnlyItsOwnDrive) {
    m_Root->Init();
    const struct {
        int node;
        int filter;
        int status;
        int32_t held; // 0: nothing taken in
    } cases[] = {
        {2, R::AnyFamily, R::NothingToReport, fenwa::kDriveType},
        {2, R::FenwaFamily, R::NothingToReport, fenwa::kDriveType},
        {2, R::ZelnaFamily, R::NothingToReport, 0},
        {3, R::FenwaFamily, R::NothingToReport, 0},
        {3, R::ZelnaFamily, R::FirmwareTooOld, zelna::kBrokenDriveType},
        {3, R::AnyFamily, R::FirmwareTooOld, zelna::kBrokenDriveType},
    };
    for (const auto& c : cases) {
        ZRObject* drive = nullptr;
        std::string message;
        EXPECT_EQ(m_Root->IdentifyNode(c.node, drive, message, c.filter), c.status)
            << c.node << "/" << c.filter;
        EXPECT_EQ(message, c.status == R::FirmwareTooOld ? kTooOld : "") << c.node << "/" << c.filter;
        if (c.held) {
            EXPECT_TRUE(Holds(c.node, c.held)) << c.node << "/" << c.filter;
            EXPECT_EQ(drive, m_Root->FindDrive(c.node));
        } else {
            // Not even a drive object made: the other family's identification may take the node.
            EXPECT_EQ(drive, nullptr) << c.node << "/" << c.filter;
            EXPECT_EQ(m_Root->FindDrive(c.node), nullptr) << c.node << "/" << c.filter;
        }
    }
    ZRObject* placeholder = m_Root->FindDrive(3);
    ASSERT_NE(dynamic_cast<ZelnaBrokenDrive*>(placeholder), nullptr);
    EXPECT_EQ(placeholder->GetName().GetValue(), "3 - Needs Firmware Upgrade!");
    EXPECT_EQ(ZROnLine::NodeOf(placeholder), 3);
}

TEST_F(ZelnaIdentify, TheProductCodeDecidesUnlessStartedWithKvl) {
    m_Root->Init();
    const struct {
        const char* code;
        bool kvl;
        bool taken;
    } cases[] = {
        {"100", false, true},
        {"55", false, false},
        {"55", true, true},
    };
    for (const auto& c : cases) {
        zelna.SetProductCode(3, c.code);
        m_Link.kvlMode = c.kvl;
        ZRObject* drive = nullptr;
        std::string message;
        const int status = m_Root->IdentifyNode(3, drive, message, R::ZelnaFamily);
        EXPECT_EQ(status, c.taken ? R::FirmwareTooOld : R::NothingToReport) << c.code << " " << c.kvl;
        EXPECT_EQ(Holds(3, zelna::kBrokenDriveType), c.taken) << c.code << " " << c.kvl;
        // A refused drive is ignored without a word.
        if (!c.taken) {
            EXPECT_EQ(message, "") << c.code;
        }
    }
}

TEST_F(ZelnaIdentify, FirmwareTooNewIsToldAndNotTakenIn) {
    m_Root->Init();
    zelna.SetVersion(3, "4.0");
    ZRObject* drive = nullptr;
    std::string message;
    EXPECT_EQ(m_Root->IdentifyNode(3, drive, message, R::ZelnaFamily), R::FirmwareTooNew);
    EXPECT_EQ(message.rfind("Firmware on node 3 is too new for this version of Quorvance.", 0), 0u)
        << message;
    EXPECT_EQ(m_Root->FindDrive(3), nullptr);
}

TEST_F(ZelnaIdentify, AScanFindsTheFenwaAndTheZelnaDriveOnOneLine) {
    ZRScanSettings& scan = m_Root->GetScanSettings();
    scan.scanFenwa = scan.scanZelna = 1;
    scan.tarvikFrom = scan.fenwaFrom = scan.zelnaFrom = 1;
    scan.tarvikTo = scan.fenwaTo = scan.zelnaTo = 3;
    ModalScript modals;
    // The Fenwa probe hears the Zelna drive first: it must not take it for a Fenwa drive with too new
    // firmware.
    modals.ExpectMessage(kTooOld, IDOK);
    m_Root->Refresh();
    ASSERT_TRUE(ScanToEnd());
    EXPECT_TRUE(Holds(1, tarvik::kStandardDriveType));
    EXPECT_TRUE(Holds(2, fenwa::kDriveType));
    EXPECT_TRUE(Holds(3, zelna::kBrokenDriveType));
}

TEST_F(ZelnaIdentify, ANodeSilentToTheSharedProbeIsNotAskedTwice) {
    // Nodes 1 to 3 answer (the Zelna one to both probes, as it must to be told apart); 4 to 6 are
    // silent, and the same bytes go to each of them once.
    ZRScanSettings& scan = m_Root->GetScanSettings();
    scan.scanTarvik = 0;
    scan.scanFenwa = scan.scanZelna = 1;
    scan.fenwaFrom = scan.zelnaFrom = 2;
    scan.fenwaTo = scan.zelnaTo = 6;
    ModalScript modals;
    modals.ExpectMessage(kTooOld, IDOK);
    m_Root->Refresh();
    ASSERT_TRUE(ScanToEnd());
    EXPECT_TRUE(Holds(2, fenwa::kDriveType));
    EXPECT_TRUE(Holds(3, zelna::kBrokenDriveType));
    std::map<int, int> probes;
    for (const wiresim::CommandRequest& request : fenwa.Requests())
        if (request.command == "LIV")
            ++probes[request.node];
    EXPECT_EQ(probes, (std::map<int, int>{{2, 1}, {3, 2}, {4, 1}, {5, 1}, {6, 1}}));
    EXPECT_FALSE(ZelnaComm::Instance()->IsNodeActive(5));

    // Asked outside a scan, for any family, the same holds.
    ZRObject* drive = nullptr;
    std::string message;
    const size_t before = fenwa.RequestCount();
    EXPECT_EQ(m_Root->IdentifyNode(5, drive, message, R::AnyFamily), R::NothingToReport);
    const std::vector<wiresim::CommandRequest> after = fenwa.Requests();
    EXPECT_EQ(std::count_if(after.begin() + std::ptrdiff_t(before), after.end(),
                            [](const wiresim::CommandRequest& r) { return r.command == "LIV"; }),
              1);
}

// The product code the shared probe heard serves the identification and the drive's attach.
TEST_F(ZelnaIdentify, TheProductCodeIsAskedOnce) {
    m_Root->Init();
    zelna.SetVersion(3, "3.1");
    const auto asked = [&] {
        const std::vector<wiresim::CommandRequest> requests = fenwa.Requests();
        return std::count_if(requests.begin(), requests.end(), [](const wiresim::CommandRequest& r) {
            return r.node == 3 && r.command == "SET702";
        });
    };
    for (int filter : {R::AnyFamily, R::ZelnaFamily}) {
        const auto before = asked();
        ZRObject* drive = nullptr;
        std::string message;
        m_Root->IdentifyNode(3, drive, message, filter);
        ASSERT_TRUE(Holds(3, zelna::kDriveType)) << filter;
        EXPECT_EQ(asked() - before, 1) << filter;
    }
}

TEST_F(ZelnaIdentify, GoodFirmwareBringsTheDriveWhoseParametersGoOverTheWire) {
    m_Link.baudRate = 19200;
    m_Root->Init();
    zelna.SetVersion(3, "3.1");
    ZRObject* found = nullptr;
    std::string message;
    EXPECT_EQ(m_Root->IdentifyNode(3, found, message, R::AnyFamily), R::NothingToReport) << message;
    auto* drive = dynamic_cast<ZelnaDrive*>(m_Root->FindDrive(3));
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(found, drive);

    // An extended parameter both ways, in decimal; a float as its bit pattern.
    zelna.SetExtendedParameter(3, 6, "-500");
    ZRAttribute* negative = drive->GetAttribute("Negative Software Limit");
    ASSERT_TRUE(negative->Refresh(true));
    EXPECT_EQ(negative->GetInternalAsString(), "-500");
    ASSERT_TRUE(drive->GetAttribute("Positive Software Limit")->SetInternalAsString("12345"));
    EXPECT_EQ(zelna.ExtendedParameter(3, 5), "12345");
    ASSERT_TRUE(drive->GetAttribute("Velocity Scale")->SetInternalAsString("2"));
    EXPECT_EQ(zelna.Parameter(3, 954), "40000000");

    // The simulated drive reports the line it is talked to with, though it hears it as a guest.
    ASSERT_TRUE(drive->GetAttribute("Drive Address")->Refresh(true));
    EXPECT_EQ(drive->GetAttribute("Drive Address")->GetAsString(), "3");
    ASSERT_TRUE(drive->GetAttribute("Serial Port Cfg")->Refresh(true));
    EXPECT_EQ(drive->GetAttribute("Baudrate")->GetAsString(), "19200 bps");
    EXPECT_EQ(drive->GetAttribute("Frame Format")->GetAsString(), "8 Data, No Parity, 1 Stop bit");

    // "Save Parameters" stores with the class-5 write of parameter 7.
    const int stores = zelna.Stores(3);
    drive->SaveParameters();
    EXPECT_EQ(zelna.Stores(3), stores + 1);
}

} // namespace

} // namespace unit_ZelnaIdentifyTest
