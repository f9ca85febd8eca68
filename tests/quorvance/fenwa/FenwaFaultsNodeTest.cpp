// The Fenwa "Faults" node on a simulated drive: the fault history in a report window, "Clear
// Faults", and the fault-detail window that uploads the four capture channels, plots what was
// captured and saves it (a file that cannot be written is reported, naming it).
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/FenwaTraits.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRGraph.h"
#include "kitbase/ui/ZRGraphControl.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/fenwa/FenwaChannelRow.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaFaultDetailServicesView.h"
#include "quorvance/fenwa/FenwaFaultDetailView.h"
#include "quorvance/fenwa/FenwaFaults.h"
#include "quorvance/fenwa/FenwaFaultsNodeMgr.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "quorvance/shell/ZRReportDoc.h"
#include "quorvance/shell/ZRReportView.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/ui/ShownMainWindow.h"
#include "support/ui/UiTestApp.h"

#include <QCoreApplication>

#include <fstream>
#include <sstream>

namespace unit_FenwaFaultsNodeTest {

namespace {

using platform::core::IDOK;
using platform::core::ModalKind;
using Strings = std::vector<std::string>;

std::string ReadAll(const std::string& path) {
    // Read as binary so that the carriage returns stay in the text; the checks on the saved lines
    // look for them.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A Fenwa drive's "Faults" node in a workspace tree, its block on line.
class FenwaFaultsNodeTest : public DriveInTree<FenwaTraits> {
protected:
    void SetUp() override {
        DriveInTree::SetUp();
        faults = dynamic_cast<FenwaFaults*>(Child(fenwa::kFaultsType));
        // Stops the setup when the drive has no such block, since both the cast and Child() give
        // null then and the next line uses the pointer.
        ASSERT_NE(faults, nullptr);
        faults->Attach(&device, 1);
        node = AddNode<FenwaFaultsNodeMgr>(faults, "Faults");
        Sent();
    }
    std::string DriveName() const override { return "Axis 2"; }
    ZRObject* Child(int32_t type) {
        for (ZRObject* child : drive->GetChildren())
            if (child->GetClass() == type)
                return child;
        return nullptr;
    }
    std::vector<ZRReportView*> Reports() {
        // The reports are found as children of the main window at any depth, so the list shows
        // what is open now, not what was opened once.
        const QList<ZRReportView*> found = main.findChildren<ZRReportView*>();
        return {found.begin(), found.end()};
    }

    ShownMainWindow main;
    FenwaFaults* faults = nullptr;
    FenwaFaultsNodeMgr* node = nullptr;
};

TEST_F(FenwaFaultsNodeTest, TheFamilyMakesTheNodeForTheBlock) {
    const ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(fenwa::kFaultsType);
    ASSERT_NE(make, nullptr);
    // The node made here is a temporary that lives until the end of the statement, long enough for
    // the cast on its bare pointer.
    EXPECT_NE(dynamic_cast<FenwaFaultsNodeMgr*>(make(faults, nullptr, nullptr).get()), nullptr);
    // Given an object of another class, here the drive itself, the maker returns nothing instead
    // of a node with the wrong block.
    EXPECT_EQ(make(drive.get(), nullptr, nullptr), nullptr);
}

TEST_F(FenwaFaultsNodeTest, TheCaptureSignalsInThePropertiesAreChannelRows) {
    // The factory setting is shared by all nodes, so the destructor takes it back even when the
    // fatal check below leaves the test early.
    struct FactoryInUse {
        FactoryInUse() { ZRNodeMgr::SetFactory(ZRMasterRowFactory::Instance()); }
        ~FactoryInUse() { ZRNodeMgr::SetFactory(nullptr); }
    } factory;
    const uint32_t chosen[] = {0, 3, 15, 257};
    for (int c = 0; c < FenwaFaults::kChannels; ++c)
        faults->GetChannel(c)->SetValue(chosen[c]);
    node->ShowProperties();
    ASSERT_NE(node->GetPropsView(), nullptr);
    ZRPropertiesGrid* grid = node->GetPropsView()->m_pPropertiesGrid;
    Strings shown;
    // Going by channel first and matching rows by their attribute puts the texts in channel order,
    // whatever the order of the rows in the grid.
    for (int c = 0; c < FenwaFaults::kChannels; ++c)
        for (const auto& row : grid->GetRows())
            if (auto* channel = dynamic_cast<FenwaChannelRow*>(row.get());
                channel && channel->GetAttribute() == faults->GetChannel(c))
                shown.push_back(grid->Style(channel->GetRow(), 2).value);
    // The capture may follow "Digital I/O" but no single digital input.
    EXPECT_EQ(shown, (Strings{"Velocity Feedback", "Current Command", "Digital I/O", "Unassigned"}));
}

TEST_F(FenwaFaultsNodeTest, HistoryOpensANewReportEachTimeAndClearFaultsResetsTheDrive) {
    // The answer is cut at each "&": 22 is listed as fault 4, the empty middle part as "No Fault",
    // and 13 as fault 54.
    sim.SetFaultHistory(1, "22&&13");
    node->DoCommand(ID_FAULT_HISTORY);
    node->DoCommand(ID_FAULT_HISTORY);
    // The second report reads the history again and does not reuse the first answer.
    EXPECT_EQ(Sent(), (Strings{"EHY*", "EHY*"}));
    const std::vector<ZRReportView*> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]->GetDocument()->GetTitle(), "Axis 2 - Fault History");
    EXPECT_EQ(reports[0]->GetText(), "(Most recent fault is listed first.)\n\n"
                                     "4      Motor Overtemperature Fault\n"
                                     "           No Fault\n"
                                     "54      Current Feedback Offset Fault\n");

    sim.SetFault(1, "E22");
    node->DoCommand(ID_CLEAR_FAULTS);
    EXPECT_EQ(Sent(), Strings{"RST"});
    EXPECT_EQ(sim.FaultClears(1), 1);

    device.SetOffLine(true);
    ModalScript script;
    script.ExpectMessage("No fault history available for off-line drive.", IDOK);
    node->DoCommand(ID_FAULT_HISTORY);
    // Still two: the off-line command shows its message and opens no empty report.
    EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(FenwaFaultsNodeTest, FaultDetailUploadsPlotsAndSavesTheCapture) {
    // A and D: 50 samples; B: bad tokens among good ones; C: the drive's no-data marks only.
    std::string a;
    // Gives "0&1&2" and so on, with the last digit of the index as the value, so neighbouring
    // samples differ and a shift by one would show.
    for (int i = 0; i < 50; ++i)
        a += (i ? "&" : "") + std::to_string(i % 10);
    sim.SetCapture(1, 1, a);
    // The tokens are hex: 0010 is 16 and 0020 is 32. "zz" and the empty token each become -1 and
    // keep their place, so the samples after them do not move.
    sim.SetCapture(1, 2, "0010&zz&&0020");
    sim.SetCapture(1, 3, "FFFFFFFF&FFFFFFFF");
    sim.SetCapture(1, 4, a);
    // With a signal that has no scale the samples can be compared with the raw numbers.
    for (int c = 0; c < FenwaFaults::kChannels; ++c)
        faults->GetChannel(c)->SetValue(12); // "Absolute Rotations": no scale
    faults->GetVisible(3)->SetValue(false);
    Sent(); // the channel writes

    node->DoCommand(ID_FENWA_FAULT_DETAIL);
    // All four channels are uploaded, the hidden one too, which is why it can be saved later.
    EXPECT_EQ(Sent(), (Strings{"DIE0001", "DIE0002", "DIE0003", "DIE0004"}));
    FenwaFaultDetailView* detail = node->GetFaultDetailView();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(node->GetFaultDetailFrame()->windowTitle().toStdString(), "Axis 2 - Faults");
    // The bad tokens are no data, never a number.
    EXPECT_EQ(faults->GetSamples(1), (std::vector<float>{16, -1, -1, 32}));
    // Some bad tokens do not make a channel empty; B counts as captured because it has good
    // samples as well.
    EXPECT_TRUE(faults->HasCapturedData(0) && faults->HasCapturedData(1) && faults->HasCapturedData(3));
    EXPECT_FALSE(faults->HasCapturedData(2));

    // A and B are plotted; C has nothing, D is hidden but still saved.
    FenwaFaultDetailServicesView* services = detail->GetServicesView();
    EXPECT_EQ(detail->GetGraphControl()->GetGraph()->GetDisplayCount(), 2);
    for (auto [channel, shown] : {std::pair{0, true}, {1, true}, {2, false}, {3, false}})
        EXPECT_EQ(services->IsLabelShown(channel), shown) << channel;
    EXPECT_NE(services->GetLabelText(0).find("/grid"), std::string::npos);

    // A second open brings the same window forward without a new upload.
    node->DoCommand(ID_FENWA_FAULT_DETAIL);
    // The same view and an empty command list together show that the capture was not fetched
    // again.
    EXPECT_EQ(node->GetFaultDetailView(), detail);
    EXPECT_TRUE(Sent().empty());

    TempDir dir;
    const std::string path = dir.File("FaultDetails.txt");
    ModalScript script;
    script.ExpectFile(ModalKind::SaveFile, path);
    detail->OnSaveData();
    const std::string text = ReadAll(path);
    std::istringstream lines(text);
    std::string heading, first, second;
    std::getline(lines, heading);
    std::getline(lines, first);
    std::getline(lines, second);
    // Three tabs make four columns: the time, A, B and D. C has no data and gets no column.
    EXPECT_EQ(std::count(heading.begin(), heading.end(), '\t'), 3) << heading;
    EXPECT_EQ(heading.rfind("Time (ms)\t", 0), 0u);
    EXPECT_EQ(first, "0\t0\t16\t0\r");
    // Samples are 5 ms apart. The second token of B was bad and is saved as -1, not skipped, so
    // the columns stay in step.
    EXPECT_EQ(second, "5\t1\t-1\t1\r");
    // One heading and 50 samples. B has only four samples, so the longest channel sets the number
    // of lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 51);

    // A file that cannot be written is named in the message.
    const std::string bad = dir.File("no/such/dir/FaultDetails.txt");
    // The directories in this path do not exist, so the file cannot be created.
    script.ExpectFile(ModalKind::SaveFile, bad);
    script.ExpectMessage("Unable to write " + bad, IDOK);
    detail->OnSaveData();
}

} // namespace

} // namespace unit_FenwaFaultsNodeTest
