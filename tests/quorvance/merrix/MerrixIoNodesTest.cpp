// The I/O, encoder, faults and DeviceNet nodes of a Merrix drive as a user meets them, on line over a
// pseudo-terminal and off line in a project: the outputs switched from the node and seen in its
// status, an input renamed with its state row following, the fault history's decoded lines, the
// DeviceNet settings written into "DNetConfigData", and every window of these nodes closed every
// way a window closes.
#include "../shell/ProjectFixture.h"
#include "../shell/PropertyRows.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRBoolRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Text.h"
#include "platform/ui/CellControl.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixAnaInNodeMgr.h"
#include "quorvance/merrix/MerrixAnaOutNodeMgr.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRDeviceNetNodeMgrMerrix.h"
#include "quorvance/merrix/ZRDigInNodeMgrMerrix.h"
#include "quorvance/merrix/ZRDigOutNodeMgrMerrix.h"
#include "quorvance/merrix/ZREncoderNodeMgrMerrix.h"
#include "quorvance/merrix/ZRFaultsNodeMgrMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRReportDoc.h"
#include "quorvance/shell/ZRReportView.h"
#include "tests/support/ui/GridTyping.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixIoPlay.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QComboBox>
#include <QMenu>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace unit_MerrixIoNodesTest {

namespace {

using namespace merrix;
using platform::core::IDNO;
using platform::core::IDOK;
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;
using namespace propertyrows;

// The simulated line holds its only Merrix drive at this address, and the scan range is narrowed
// to it.
constexpr uint8_t kNode = 2;
// The drive object's own class, so a service aimed at the drive itself carries this as its first
// byte.
constexpr uint8_t kControl = kDriveType;
constexpr uint8_t kArrayInstance = 1;

// Splits a report into lines and cuts each at its carriage return, so CR LF and bare LF compare
// alike: "a\r\nb\r\n" gives {"a", "b"}, with no empty entry for the last line end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    return lines;
}

// A lamp row's value: lit for true.
const std::string kLit = platform::core::Format("#BMP(%lu)", ZRBoolRow::kTrueBitmap);
// Lamps are compared by the bitmap tag in the cell's text, so no painting is needed to tell lit
// from dark.
const std::string kDark = platform::core::Format("#BMP(%lu)", ZRBoolRow::kFalseBitmap);

// Row 0 stands for a caption that was not found. The text returned then equals neither kLit nor
// kDark, so a check for either state fails and names the missing row.
std::string Lamp(ZRPropertiesGrid* grid, const std::string& caption) {
    const int row = RowOf(grid, caption);
    return row ? grid->Value(row, 2) : "<no row " + caption + ">";
}

// Presses the first command row with this caption, passing over rows of other kinds. A missing
// grid or caption fails the test but only leaves this helper; the caller runs on unless it checks
// for the failure.
void Click(ZRPropertiesView* view, const std::string& caption) {
    ASSERT_NE(view->m_pServicesGrid, nullptr);
    for (const auto& row : view->m_pServicesGrid->GetRows())
        if (auto* command = dynamic_cast<ZRCommandRow*>(row.get());
            command && command->GetCaption() == caption) {
            command->OnClickedButton(1);
            return;
        }
    ADD_FAILURE() << "no command row " << caption;
}

// Enters text in the value column, column 2, of the named row. The assertion returns from this
// helper alone, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
void Type(ZRPropertiesGrid* grid, const std::string& caption, const std::string& text) {
    const int row = RowOf(grid, caption);
    ASSERT_GT(row, 0) << caption;
    TypeIntoCell(*grid, row, 2, text);
}

// Makes the drive hold one global array "DNetConfigData" of ten long elements when first asked.
class ConfigArrayPlay final : public wiresim::MerrixSimPlay {
public:
    // Uses the request only as a moment to change the drive: the empty result gives no reply of
    // its own, whatever the request was.
    std::optional<Bytes> Take(uint8_t, wiresim::MerrixSimValues& drive, const Bytes&) override {
        // This has to be a reference: the insertion must reach the drive's own set of instances,
        // not a copy.
        std::set<uint8_t>& arrays = drive.Instances(kVariableType);
        if (!m_Made) {
            arrays.insert(kArrayInstance);
            m_Made = true;
        }
        return std::nullopt;
    }

private:
    // Limits the insertion to the first request, so later requests leave the drive's instances as
    // they find them.
    bool m_Made = false;
};

// Puts one simulated Merrix drive behind a real scan and gives the tests its node tree, windows
// and request log. Scan, or setting m_Node by hand as the off-line test does, must come before
// Find without an argument, which dereferences m_Node. AddDeviceNetConfig belongs before Scan, so
// that the array is already there when the drive is first asked.
class MerrixIoNodes : public ProjectFixture {
protected:
    // The simulated drive scanned on line; its node.
    void Scan() {
        // From and to are the same address, so the scan looks for a Merrix drive at kNode alone.
        ZRObject* found = ScanNode(line.Path(), kNode, [](ZRScanSettings& scan) {
            scan.scanMerrix = 1;
            scan.merrixFrom = scan.merrixTo = kNode;
        });
        ASSERT_NE(found, nullptr);
        // The cast gives null for a node of another kind, and the assertion then stops before
        // m_Node is used.
        m_Node = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(App().GetOnLineItem(), found));
        ASSERT_NE(m_Node, nullptr);
        m_Drive = m_Node->GetDrive();
    }
    // The drive holds "DNetConfigData"; its elements are kept here.
    void AddDeviceNetConfig() {
        // The play makes the array's instance exist; the attributes set next give it the name,
        // size and element type by which it can be recognised.
        merrix.AddPlay<ConfigArrayPlay>();
        merrix.SetText(kNode, kVariableType, kArrayInstance, attr::kName, "DNetConfigData");
        merrix.SetLong(kNode, kVariableType, kArrayInstance, variable::kSize, 10);
        merrix.SetLong(kNode, kVariableType, kArrayInstance, variable::kType, variable::kLongType);
        // The first data byte is the element's index, and the reply is its value in four bytes,
        // lowest first: 500 goes out as F4 01 00 00. An element never written reads as 0, because
        // the map creates it on first use.
        merrix.SetService(
            kVariableType, variable::svc::kReadElement, [this](uint8_t, uint8_t, const Bytes& data) {
                const uint32_t value = data.empty() ? 0 : elements[data[0]];
                return wiresim::MerrixDriveSim::ServiceResult{
                    Bytes{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)}};
            });
        merrix.SetService(kVariableType, variable::svc::kWriteElement,
                          [this](uint8_t, uint8_t, const Bytes& data) {
                              // Byte 0 is the index and bytes 2 to 5 the value, lowest first, so a
                              // full write needs six bytes; with 03 00 00 00 in those four, the
                              // element becomes 3. A shorter request changes nothing but gets the
                              // same empty result.
                              if (data.size() >= 6)
                                  elements[data[0]] = data[2] | data[3] << 8 | data[4] << 16 | data[5] << 24;
                              return wiresim::MerrixDriveSim::ServiceResult{};
                          });
    }
    // Returns the first node of the wanted type below the given node, or below the drive's node
    // when none is given. Null means there is none, so callers check before use.
    template <class Node> Node* Find(ZRNodeMgr* under = nullptr) {
        for (ZRNodeMgr* node : NodesBelow(under ? *under : *m_Node))
            if (auto* found = dynamic_cast<Node*>(node))
                return found;
        return nullptr;
    }
    // The node's property window, opened as its double click opens it.
    ZRPropertiesView* Open(ZRNodeMgr* node) {
        // A missing node and a refused command both end as null, so one check on the returned view
        // covers Find and the opening together.
        if (!node || !node->OnCommand(ID_PROPERTIES))
            return nullptr;
        ZRPropertiesView* view = node->GetPropsView();
        if (view) {
            // Gives the page a fixed, generous size and runs the pending events, so the window has
            // settled before a test types or clicks in it.
            platform::ui::ChildFrame::FrameOf(view)->resize(900, 900);
            QCoreApplication::processEvents();
        }
        return view;
    }
    // Runs idle rounds until the condition holds, at most 20, and none if it already does. Running
    // out of rounds is not a failure here, so the tests repeat the condition as an expectation
    // afterwards.
    static void Idle(const std::function<bool()>& done) {
        for (int round = 0; round < 20 && !done(); ++round)
            ZRIdleController::Instance()->DoIdle();
    }
    // The class services the drive took since the last call, of the class.
    std::vector<Bytes> Services(uint8_t cls) {
        // Collects the services of one class since the last call. A call whose result is dropped
        // serves to discard what scanning or opening a window has sent.
        std::vector<Bytes> taken;
        const std::vector<Bytes> all = merrix.Services(kNode);
        for (size_t i = m_Seen; i < all.size(); ++i)
            if (!all[i].empty() && all[i][0] == cls)
                taken.push_back(all[i]);
        // The mark moves past services of every class, not just the one asked for. A later call
        // for another class will not see those skipped here.
        m_Seen = all.size();
        return taken;
    }
    // Picks out the frames that hold a report; property windows are child frames too and are left
    // out.
    std::vector<ZRReportView*> Reports() {
        std::vector<ZRReportView*> reports;
        for (platform::ui::ChildFrame* frame : Frame()->ChildFrames())
            if (auto* report = dynamic_cast<ZRReportView*>(frame->widget()))
                reports.push_back(report);
        return reports;
    }

    // Must stay declared ahead of merrix and io: members are initialised in order of declaration,
    // and both references reach into this object.
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{}, std::set<uint8_t>{kNode}};
    wiresim::MerrixDriveSim& merrix = line.Merrix();
    // Dereferenced as the fixture is built, so the simulator must already have this play by then.
    wiresim::MerrixIoPlay& io = *merrix.FindPlay<wiresim::MerrixIoPlay>();
    FakeClock fast{20};
    ZRPyrraNodeMgr* m_Node = nullptr;
    ZRPyrra* m_Drive = nullptr;
    // The contents of "DNetConfigData" by element index, shared by the read and write services and
    // the tests: a test can preset a value or check what a window wrote.
    std::map<uint8_t, uint32_t> elements;
    // How many entries of the drive's service log earlier calls to Services have already passed.
    size_t m_Seen = 0;
};

TEST_F(MerrixIoNodes, EachBlockNodeOpensItsPageTitledWithTheDrive) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    const struct {
        ZRNodeMgr* node;
        const char* title;
        unsigned long help;
        Strings properties; // the first rows of the property page
        Strings statuses;   // the first rows of the status page
    } cases[] = {
        {Find<ZRDigInNodeMgrMerrix>(),
         "Drive - Digital Inputs",
         kHelpTopicDigIn,
         {"Input 1 Name", "Input 2 Name"},
         {"Input 1", "Input 2"}},
        {Find<ZRDigOutNodeMgrMerrix>(),
         "Drive - Digital Outputs",
         kHelpTopicDigOut,
         {"Output 1 Name", "Output 2 Name"},
         {"Output 1", "Output 2"}},
        {Find<MerrixAnaInNodeMgr>(),
         "Drive - Analog Inputs",
         kHelpTopicAnaIn,
         {"Analog Input 1", "Name", "Scale", "Offset", "Analog Input 2"},
         {"Analog Input 1", "Input", "Output", "Analog Input 2"}},
        {Find<MerrixAnaOutNodeMgr>(),
         "Drive - Analog Outputs",
         kHelpTopicAnaOut,
         {"Analog Output 1", "Name", "Mode", "Source", "Scale", "Offset", "Manual Value"},
         {"Analog Output 1", "Output", "Analog Output 2"}},
        {Find<ZREncoderNodeMgrMerrix>(),
         "Drive - Encoders",
         kHelpTopicEncoders,
         {"Motor Encoder Interpolation", "Motor Encoder", "Polarity", "Filter", "Fault Mode"},
         {"Motor Encoder", "Output", "Fault State", "I", "A", "B", "S1", "S2", "S3", "Master Encoder"}},
        {Find<ZRFaultsNodeMgrMerrix>(),
         "Drive - Faults",
         kHelpTopicFaults,
         {"User Current Fault", "User Current Fault Enable", "User Velocity Fault"},
         {"4:Motor Overtemp", "5:IPM Fault"}},
    };
    // Only the leading rows are compared, since the pages may go on beyond them. Cutting to the
    // shorter length never pads a page with empty captions, so a page with too few rows still
    // fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_NE(c.node, nullptr);
        EXPECT_EQ(c.node->GetHelpTopic(), c.help);
        ZRPropertiesView* view = Open(c.node);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(platform::ui::ChildFrame::FrameOf(view)->windowTitle().toStdString(), c.title);
        Strings properties = Captions(view->m_pPropertiesGrid);
        properties.resize(std::min(properties.size(), c.properties.size()));
        EXPECT_EQ(properties, c.properties);
        Strings statuses = Captions(view->m_pStatusGrid);
        statuses.resize(std::min(statuses.size(), c.statuses.size()));
        EXPECT_EQ(statuses, c.statuses);
    }
    // An input's "Output" is what the drive makes of its voltage.
    io.SetAnalogInput(kNode, 2, 2.5f);
    // Analog input 2 is instance 7 of its class here, and the bytes are the float 2.0, lowest
    // first. With 2.5 at the input the output should show 2.5 * 2.0 = 5.0.
    merrix.SetAttribute(kNode, kAnalogInType, 7, anain::kScale, {0, 0, 0, 0x40}); // 2.0
    auto* inputs = Find<MerrixAnaInNodeMgr>();
    ZRPropertiesGrid* status = inputs->GetPropsView()->m_pStatusGrid;
    // Every input has its own "Input" and "Output" rows, so a search by caption would be
    // ambiguous. The rows are counted from the input's heading instead: one down for the input,
    // two down for the output.
    const int second = RowOf(status, "Analog Input 2");
    ASSERT_GT(second, 0);
    // atof reads the number at the start of the cell and ignores text after it; a cell without a
    // number gives 0 and keeps the wait going. 5.0 is exact in binary, so comparing with == is
    // sound.
    auto output = [&] { return std::atof(status->Value(second + 2, 2).c_str()); };
    Idle([&] { return output() == 5.0; });
    EXPECT_EQ(status->Value(second + 1, 1), "Input");
    EXPECT_DOUBLE_EQ(output(), 5.0);
}

TEST_F(MerrixIoNodes, OutputsToggleAndTurnAllFromTheNodeAndTheStatusShowsThem) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    auto* node = Find<ZRDigOutNodeMgrMerrix>();
    ZRPropertiesView* view = Open(node);
    ASSERT_NE(view, nullptr);
    ZRPropertiesGrid* status = view->m_pStatusGrid;
    // Discards the output services sent so far, so the next call shows the toggle's alone.
    Services(kDigOutType);

    // Output 2 starts off, so the toggle must come out as a single on service: class, service,
    // then the output's number.
    Click(view, "Toggle Output 2");
    EXPECT_TRUE(io.Output(kNode, 2));
    EXPECT_EQ(Services(kDigOutType), (std::vector<Bytes>{{kDigOutType, point::svc::kOn, 2}}));
    Idle([&] { return Lamp(status, "Output 2") == kLit; });
    EXPECT_EQ(Lamp(status, "Output 2"), kLit);
    EXPECT_EQ(Lamp(status, "Output 1"), kDark);
    // From the menu: output 2 is on, so only its off service goes out.
    ASSERT_TRUE(node->OnCommand(ID_MERRIX_TOGGLE_OUTPUT_1 + 1));
    // The toggle commands are numbered consecutively from output 1, so the first identifier plus 1
    // is output 2.
    EXPECT_FALSE(io.Output(kNode, 2));
    EXPECT_EQ(Services(kDigOutType), (std::vector<Bytes>{{kDigOutType, point::svc::kOff, 2}}));
    Idle([&] { return Lamp(status, "Output 2") == kDark; });
    EXPECT_EQ(Lamp(status, "Output 2"), kDark);

    // All on is one write of the drive's output word that keeps its other bits.
    merrix.SetLong(kNode, kControl, 1, drive::kDigitalOutputState, 0x300);
    // Empties the log so that the last request in it can only come from the click that follows.
    // Just the last one is checked, which leaves room for reads before the write.
    merrix.ClearRequests();
    Click(view, "Turn All On");
    const std::vector<Bytes> sent = merrix.Requests();
    ASSERT_FALSE(sent.empty());
    // Class, service, instance and attribute, then the value lowest byte first. 0x300 with the
    // eight output bits set is 0x3FF, sent as FF 03 00 00.
    EXPECT_EQ(sent.back(), (Bytes{kControl, 4, 1, drive::kDigitalOutputState, 0xFF, 0x03, 0, 0}));
    for (int k = 1; k <= 8; ++k)
        EXPECT_TRUE(io.Output(kNode, k)) << k;
    Idle([&] { return Lamp(status, "Output 1") == kLit && Lamp(status, "Output 8") == kLit; });
    EXPECT_EQ(Lamp(status, "Output 1"), kLit);
    EXPECT_EQ(Lamp(status, "Output 8"), kLit);
    ASSERT_TRUE(node->OnCommand(ID_TURN_ALL_OFF));
    // Turning all off clears the low eight bits only: 0x3FF goes back to 0x300.
    EXPECT_EQ(merrix.Long(kNode, kControl, 1, drive::kDigitalOutputState), 0x300u);
    for (int k = 1; k <= 8; ++k)
        EXPECT_FALSE(io.Output(kNode, k)) << k;
    // Neither command for all outputs fell back on switching them one by one.
    EXPECT_TRUE(Services(kDigOutType).empty());

    // A refusal is shown with the drive's words.
    {
        ModalScript script;
        script.ExpectMessage(PyrraStorage::GetErrorText(wiresim::MerrixDriveSim::kInvalidState), IDOK);
        // Lets the toggle's first request through and refuses the second, so the refusal meets the
        // switching and not the request before it.
        merrix.Pass(1);
        merrix.Fail(wiresim::MerrixDriveSim::kInvalidState);
        Click(view, "Toggle Output 5");
    }
    // The refused service left the output as it was.
    EXPECT_FALSE(io.Output(kNode, 5));
}

TEST_F(MerrixIoNodes, ARenamedInputGoesToTheDriveAndItsStateRowFollows) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ZRPropertiesView* view = Open(Find<ZRDigInNodeMgrMerrix>());
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(Type(view->m_pPropertiesGrid, "Input 3 Name", "Start"));
    // The name travels with its closing zero, so five letters make six bytes.
    EXPECT_EQ(merrix.Attribute(kNode, kDigInType, 3, attr::kName), (Bytes{'S', 't', 'a', 'r', 't', 0}));
    EXPECT_EQ(Shown(view->m_pPropertiesGrid, "Input 3 Name"), "Start");
    // The state row carries the new name; the polarity keeps its label.
    const Strings states = Captions(view->m_pStatusGrid);
    // Guards the index below, which takes the third state row.
    ASSERT_GT(states.size(), 3u);
    EXPECT_EQ(states[2], "Start");
    EXPECT_EQ(std::count(states.begin(), states.end(), "Input 3"), 0);
    EXPECT_GT(RowOf(view->m_pPropertiesGrid, "Input 3"), 0);
    // The input's state under its new name.
    io.SetInput(kNode, 3, true);
    Idle([&] { return Lamp(view->m_pStatusGrid, "Start") == kLit; });
    EXPECT_EQ(Lamp(view->m_pStatusGrid, "Start"), kLit);
    // The neighbour stays dark, so the renamed row shows its own input's state and not one shifted
    // by a row.
    EXPECT_EQ(Lamp(view->m_pStatusGrid, "Input 4"), kDark);
}

TEST_F(MerrixIoNodes, FaultHistoryShowsTheDecodedLogAndClearFaultsClearsTheFlags) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    auto* node = Find<ZRFaultsNodeMgrMerrix>();
    ASSERT_NE(node, nullptr);
    // An empty log opens an empty window.
    ASSERT_TRUE(node->OnCommand(ID_FAULT_HISTORY));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0]->GetText(), "");

    // The second number is the time of the fault in seconds: 3725 = 1 * 3600 + 2 * 60 + 5, shown
    // as 1:02:05. The 7 below becomes 0:00:07.
    io.Raise(kNode, 4, 3725);
    io.Raise(kNode, 34, 7);
    // Each history command opens a further window and leaves the earlier one. The first is
    // remembered so that the new one can be told apart without relying on the order of the frames.
    ZRReportView* empty = Reports()[0];
    ASSERT_TRUE(node->OnCommand(ID_FAULT_HISTORY));
    std::vector<ZRReportView*> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    ZRReportView* report = reports[0] == empty ? reports[1] : reports[0];
    EXPECT_EQ(report->GetDocument()->GetTitle(), "Drive - Fault History");
    EXPECT_EQ(report->GetHelpId(), static_cast<int>(kHelpTopicFaultHistory));
    EXPECT_EQ(report->GetFrame()->GetController(), node);
    // The fault raised last comes first, and codes are padded to two digits, so 4 appears as E04.
    EXPECT_EQ(Lines(report->GetText()),
              (Strings{" E34:     0:00:07\t\t" + ZROnLineStorage::GetFaultText(34),
                       " E04:     1:02:05\t\t" + ZROnLineStorage::GetFaultText(4)}));

    ZRPropertiesView* view = Open(node);
    ASSERT_NE(view, nullptr);
    ZRPropertiesGrid* status = view->m_pStatusGrid;
    // Waits for both lamps together, as the two flags need not appear in the same idle round.
    Idle([&] {
        return Lamp(status, "4:Motor Overtemp") == kLit && Lamp(status, "34:Ground Short Circuit") == kLit;
    });
    EXPECT_EQ(Lamp(status, "4:Motor Overtemp"), kLit);
    EXPECT_EQ(Lamp(status, "34:Ground Short Circuit"), kLit);
    EXPECT_EQ(Lamp(status, "5:IPM Fault"), kDark);
    EXPECT_EQ(Shown(status, "Fault Count"), "2");
    Services(kControl);
    Click(view, "Clear Faults");
    EXPECT_EQ(Services(kControl), (std::vector<Bytes>{{kControl, drive::svc::kClearFaults, 1}}));
    Idle([&] {
        return Lamp(status, "4:Motor Overtemp") == kDark && Lamp(status, "34:Ground Short Circuit") == kDark;
    });
    EXPECT_EQ(Lamp(status, "4:Motor Overtemp"), kDark);
    EXPECT_EQ(Lamp(status, "34:Ground Short Circuit"), kDark);
}

TEST_F(MerrixIoNodes, DeviceNetSettingsAreElementsOfTheConfigurationArray) {
    AddDeviceNetConfig();
    // Set before the window opens, so that "500kps" below can only have come from the drive's
    // element.
    elements[1] = 2;
    ASSERT_NO_FATAL_FAILURE(Scan());
    auto* node = Find<ZRDeviceNetNodeMgrMerrix>();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetHelpTopic(), kHelpTopicDeviceNet);
    ZRPropertiesView* view = Open(node);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(platform::ui::ChildFrame::FrameOf(view)->windowTitle().toStdString(), "Drive - DeviceNet");
    EXPECT_EQ(Captions(view->m_pPropertiesGrid),
              (Strings{"Node Address", "Data Rate", "Module Fault Action", "Idle Fault Action",
                       "Comm Fault Action", "I/O Receive Select", "I/O Transmit Select"}));
    EXPECT_EQ(Captions(view->m_pStatusGrid), (Strings{"Fault Status", "Loader Version", "Server Version"}));
    // Elements are read as they are shown.
    Idle([&] { return Shown(view->m_pPropertiesGrid, "Data Rate") == "500kps"; });
    EXPECT_EQ(Shown(view->m_pPropertiesGrid, "Data Rate"), "500kps");

    ASSERT_NO_FATAL_FAILURE(Choose(view->m_pPropertiesGrid, "Data Rate", "Autobaud"));
    EXPECT_EQ(elements[1], 3u);
    ASSERT_NO_FATAL_FAILURE(Choose(view->m_pPropertiesGrid, "I/O Receive Select", "Assembly Instance 4"));
    // The element's index is not the row's position: I/O Receive Select is the sixth row but is
    // kept in element 6, the seventh, while Node Address and Data Rate are elements 0 and 1.
    EXPECT_EQ(elements[6], 4u);
    ASSERT_NO_FATAL_FAILURE(Type(view->m_pPropertiesGrid, "Node Address", "12"));
    EXPECT_EQ(elements[0], 12u);
    {
        ModalScript script;
        // 63 is the highest address accepted, so 64 is the first value refused. The script is set
        // up before the typing because the message appears while the cell is being entered.
        script.ExpectMessage("Node Address: Value cannot be more than 63", IDOK);
        ASSERT_NO_FATAL_FAILURE(Type(view->m_pPropertiesGrid, "Node Address", "64"));
    }
    // The refused entry never reached the array, which keeps the 12 written before.
    EXPECT_EQ(elements[0], 12u);
}

// Windows of the nodes closed every way but the program's end: their own Close, Window > Close All
// and the drive leaving the workspace. The outputs stay as they were switched: no window forced them.
TEST_F(MerrixIoNodes, TheNodesWindowsCloseEveryWayAndNeverOutliveTheDrive) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    auto* outputs = Find<ZRDigOutNodeMgrMerrix>();
    auto* faults = Find<ZRFaultsNodeMgrMerrix>();
    ASSERT_TRUE(outputs && faults);
    // Opens two property windows and one report. The exact count of three also proves that no
    // window was left over from the round before. Its assertions leave only the lambda, hence the
    // wrapper at each call.
    auto openAll = [&] {
        ASSERT_NE(Open(outputs), nullptr);
        ASSERT_NE(Open(faults), nullptr);
        ASSERT_TRUE(faults->OnCommand(ID_FAULT_HISTORY));
        ASSERT_EQ(Frame()->ChildFrames().size(), 3u);
    };
    ASSERT_NO_FATAL_FAILURE(openAll());
    ASSERT_TRUE(outputs->OnCommand(ID_TURN_ALL_ON));
    Services(kDigOutType);
    // Only requests made from here on are searched later, so the command that turned the outputs
    // on is not counted against the closing windows.
    merrix.ClearRequests();

    // Their own Close.
    for (platform::ui::ChildFrame* frame : Frame()->ChildFrames())
        frame->close();
    // Qt puts off deletions asked for with deleteLater; sending those events now makes the windows
    // really go before their absence is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame()->ChildFrames().empty());
    EXPECT_EQ(outputs->GetPropsView(), nullptr);
    EXPECT_FALSE(faults->AreWindowsOpen());

    ASSERT_NO_FATAL_FAILURE(openAll());
    CloseAll();
    EXPECT_TRUE(Frame()->ChildFrames().empty());
    EXPECT_FALSE(outputs->AreWindowsOpen());
    EXPECT_FALSE(faults->AreWindowsOpen());
    // Nothing switched the outputs as the windows closed (the drive kept its power-up values).
    for (const Bytes& request : merrix.Requests()) {
        EXPECT_FALSE(request[0] == kDigOutType && request[1] >= point::svc::kOn);
        // The test for an attribute write comes before the look at byte 3, because that is where
        // such a request carries its attribute number; other services may be shorter.
        EXPECT_FALSE(request[0] == kControl && request[1] == PyrraStorage::kSetAttribute &&
                     request[3] == drive::kDigitalOutputState);
    }
    // The drive's side of the same check: every output is still on after two rounds of closing.
    for (int k = 1; k <= 8; ++k)
        EXPECT_TRUE(io.Output(kNode, k)) << k;

    // The third way comes last, with all three windows open when the cable goes. The drive leaves
    // the workspace with its nodes, so nothing after this may use outputs or faults.
    ASSERT_NO_FATAL_FAILURE(openAll());
    merrix.PullCable();
    LostDriveLeaves(kNode, "Removing drive");
}

// Off line, in a project: the output and fault commands are offered only on line, the fault history
// says why it has nothing, and the nodes' windows close with the project.
TEST_F(MerrixIoNodes, OffLineTheCommandsWaitForADriveAndTheWindowsCloseWithTheProject) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    auto* drive = dynamic_cast<ZRPyrra*>(InsertDrive(ID_INSERT_MERRIX));
    ASSERT_NE(drive, nullptr);
    // The node is looked up under the project's root instead of the on-line item. Setting m_Node
    // here lets Find work without a scan.
    m_Node = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(Shell().Root()->GetNode(), drive));
    ASSERT_NE(m_Node, nullptr);
    auto* outputs = Find<ZRDigOutNodeMgrMerrix>();
    auto* faults = Find<ZRFaultsNodeMgrMerrix>();
    ASSERT_TRUE(outputs && faults && Find<ZREncoderNodeMgrMerrix>() && Find<ZRDigInNodeMgrMerrix>());
    const std::pair<ZRNodeMgr*, unsigned> commands[] = {{outputs, ID_MERRIX_TOGGLE_OUTPUT_1},
                                                        {outputs, ID_MERRIX_TOGGLE_OUTPUT_8},
                                                        {outputs, ID_TURN_ALL_ON},
                                                        {outputs, ID_TURN_ALL_OFF},
                                                        {faults, ID_CLEAR_FAULTS},
                                                        {faults, ID_FAULT_HISTORY}};
    for (const auto& [node, id] : commands) {
        platform::ui::CommandState state;
        // The node must answer for the command and yet leave it disabled. The assertion keeps a
        // command nobody handles from passing as merely greyed.
        ASSERT_TRUE(node->OnUpdateCommand(id, state)) << id;
        EXPECT_FALSE(state.enabled) << id;
    }
    // The node menus carry the commands.
    std::unique_ptr<QMenu> holder;
    // The holder is passed in for the menu's ownership, so it has to stay in scope while the menu
    // is read.
    QMenu* menu = outputs->CreateContextMenu(holder);
    ASSERT_NE(menu, nullptr);
    Strings texts;
    for (QAction* action : menu->actions())
        if (action->menu())
            for (QAction* inner : action->menu()->actions())
                texts.push_back(inner->text().toStdString());
    // Eight toggles and the two commands for all outputs make ten. The count is asserted first
    // because front and back need a list that is not empty.
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts.front(), "Toggle Output 1");
    EXPECT_EQ(texts.back(), "Turn All Off");
    {
        ModalScript script;
        script.ExpectMessage("No fault history available for off-line drive.", IDOK);
        // Called directly, past the disabled menu entry, to reach the message the command itself
        // gives.
        faults->DoCommand(ID_FAULT_HISTORY);
    }
    EXPECT_TRUE(Reports().empty());

    ASSERT_NE(Open(outputs), nullptr);
    ASSERT_NE(Open(faults), nullptr);
    ASSERT_NE(Open(Find<ZREncoderNodeMgrMerrix>()), nullptr);
    ASSERT_EQ(Frame()->ChildFrames().size(), 3u);
    {
        // The question comes up inside CloseDatabase, so its answer must be scripted beforehand.
        // Answering no drops the changes and still lets the project close, with three of its
        // windows open.
        ModalScript script;
        script.ExpectMessage("Save changes to Unsaved?", IDNO);
        ASSERT_TRUE(App().CloseDatabase());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

} // namespace

} // namespace unit_MerrixIoNodesTest
