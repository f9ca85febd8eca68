// What a drive of each family on one line costs the line: the Enable/Disable Drive check mark takes
// the kept enable state, the version and the product type are read once when a drive comes on line,
// and rows that show parts of one status word or packed parameter read it once per pass.
#include "quorvance/shell/ProjectFixture.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRScope.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/core/Clock.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QCoreApplication>
#include <QPoint>

#include <algorithm>
#include <map>
#include <set>

namespace unit_LineThriftTest {

namespace {

constexpr uint8_t kTarvik = 1, kFenwa = 2, kZelna = 3;
// Tarvik reads: parameter, function 0, no index.
constexpr const char* kReadVersion = "0020";
constexpr const char* kReadBuild = "1790";
constexpr const char* kReadProductType = "0000";
constexpr const char* kReadDriveStatus = "0CF0";

class LineThrift : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        WriteSettings(kQuietStart);
        ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
        ZROnLine* online = App().GetOnLine();
        online->SetLinkSettingsSource([path = line.Path()] {
            ZRLinkSettings link;
            link.port = path;
            return link;
        });
        ZRScanSettings& scan = online->GetScanSettings();
        scan.scanMerrix = 0;
        scan.scanTarvik = scan.scanFenwa = scan.scanZelna = 1;
        scan.tarvikFrom = scan.fenwaFrom = scan.zelnaFrom = 1;
        scan.tarvikTo = scan.fenwaTo = scan.zelnaTo = 3;
        online->Refresh();
        for (int tick = 0; tick < 20 && online->IsScanning(); ++tick)
            ZRIdleController::Instance()->DoIdle();
        ASSERT_FALSE(online->IsScanning());
        for (uint8_t node : {kTarvik, kFenwa, kZelna}) {
            ZRObject* drive = online->FindDrive(node);
            ASSERT_NE(drive, nullptr) << int(node);
            m_Nodes[node] = NodeUnder(App().GetOnLineItem(), drive);
            ASSERT_NE(m_Nodes[node], nullptr) << int(node);
        }
    }

    // Every request the node received so far, as text: a Tarvik request's parameter, function and
    // data; a Fenwa or Zelna command.
    std::vector<std::string> Requests(uint8_t node) {
        std::vector<std::string> texts;
        if (node == kTarvik) {
            for (const std::string& request : line.Requests())
                if (request.size() >= 6 && request.substr(1, 2) == "01")
                    texts.push_back(request.substr(3, request.size() - 6));
            return texts;
        }
        // Both simulators hear every frame.
        for (const wiresim::CommandRequest& request : line.Fenwa().Requests())
            if (request.node == node)
                texts.push_back(request.command);
        return texts;
    }
    size_t Count(uint8_t node, const std::string& text) {
        const std::vector<std::string> all = Requests(node);
        return size_t(std::count(all.begin(), all.end(), text));
    }
    // What the node received after the first `from` requests, counted by text.
    std::map<std::string, size_t> CountsSince(uint8_t node, size_t from) {
        std::map<std::string, size_t> counts;
        const std::vector<std::string> all = Requests(node);
        for (size_t i = from; i < all.size(); ++i)
            ++counts[all[i]];
        return counts;
    }
    ZRNodeMgr* ScopeNode(uint8_t node) {
        for (ZRNodeMgr* below : NodesBelow(*m_Nodes[node]))
            if (dynamic_cast<ZRScope*>(below->GetModel()))
                return below;
        return nullptr;
    }
    bool UpdateEnableDrive(uint8_t node, bool opening) {
        platform::ui::CommandState state;
        state.opening = opening;
        static_cast<platform::ui::CommandTarget*>(m_Nodes[node])->OnUpdateCommand(ID_ENABLE_DRIVE, state);
        return state.checked;
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{kTarvik}, std::set<uint8_t>{kFenwa},
                                                 std::set<uint8_t>{kZelna}};
    FakeClock fast{20};
    std::map<uint8_t, ZRNodeMgr*> m_Nodes;
};

TEST_F(LineThrift, TheEnableCheckMarkTakesTheKeptStateAndAnOpenedMenuReadsIt) {
    for (uint8_t node : {kTarvik, kFenwa, kZelna}) {
        SCOPED_TRACE(int(node));
        // The first update reads: nothing is kept yet.
        UpdateEnableDrive(node, false);
        const size_t before = Requests(node).size();
        const uint32_t start = platform::core::TickCount();
        for (int update = 0; update < 50; ++update)
            UpdateEnableDrive(node, false);
        const size_t seconds = (platform::core::TickCount() - start) / 1000;
        // An enable read is at most two exchanges; one read a second at most.
        EXPECT_LE(Requests(node).size() - before, 2 * (seconds + 1));

        const size_t opened = Requests(node).size();
        for (int menu = 0; menu < 3; ++menu)
            UpdateEnableDrive(node, true);
        EXPECT_GE(Requests(node).size() - opened, 3u);
    }
}

TEST_F(LineThrift, BringingDrivesOnLineReadsTheirVersionOnce) {
    EXPECT_EQ(Count(kTarvik, kReadVersion), 1u);
    EXPECT_EQ(Count(kTarvik, kReadBuild), 1u);
    EXPECT_EQ(Count(kFenwa, "VER"), 1u);
    EXPECT_EQ(Count(kZelna, "VER"), 1u);
    // The identification reads the product type, and the tree's images take it from the drive.
    EXPECT_EQ(Count(kTarvik, kReadProductType), 1u);
    auto* drive = dynamic_cast<ZRDrive*>(m_Nodes[kTarvik]->GetModel());
    ASSERT_NE(drive, nullptr);
    for (int ask = 0; ask < 3; ++ask)
        drive->GetProductType();
    EXPECT_EQ(Count(kTarvik, kReadProductType), 1u);
}

TEST_F(LineThrift, OpeningAWindowReadsNoValueTwice) {
    for (uint8_t node : {kTarvik, kFenwa, kZelna}) {
        SCOPED_TRACE(int(node));
        for (bool scope : {false, true}) {
            size_t from = Requests(node).size();
            if (scope) {
                ZRNodeMgr* scopeNode = ScopeNode(node);
                ASSERT_NE(scopeNode, nullptr);
                scopeNode->OnLButtonDblClk(0, QPoint());
            } else {
                m_Nodes[node]->ShowProperties();
            }
            for (const auto& [text, count] : CountsSince(node, from))
                EXPECT_EQ(count, 1u) << (scope ? "scope " : "properties ") << text;
        }
    }
}

TEST_F(LineThrift, TheStatusWordIsReadOncePerPassOfThePane) {
    m_Nodes[kTarvik]->ShowProperties();
    QCoreApplication::processEvents();
    const size_t from = Requests(kTarvik).size();
    constexpr int kTicks = 200;
    for (int tick = 0; tick < kTicks; ++tick)
        ZRIdleController::Instance()->DoIdle();
    // The status pane shows nine bits of the word, of which a pass refreshes what is in view (more
    // than two rows); before, each bit row read the word.
    const size_t status = CountsSince(kTarvik, from)[kReadDriveStatus];
    EXPECT_GE(status, 2u);
    EXPECT_LE(status * 3, size_t(kTicks));
}

} // namespace

} // namespace unit_LineThriftTest
