// Values typed in a drive's properties, for every family: the Enter the user presses while the
// program waits on a pulled cable comes through once the question about the lost link is answered
// with Retry, and the drive holds what the grid shows; a typo after a number is refused.
#include "../shell/ProjectFixture.h"
#include "../shell/PropertyRows.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Events.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "tests/support/ui/GridTyping.h"
#include "tests/support/ui/RunEvents.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"
#include "wirelink/WireClock.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>
#include <set>

namespace unit_GridEditRoadTest {

namespace {

using namespace std::chrono_literals;
using platform::core::IDOK;
using platform::core::IDRETRY;
using platform::core::ModalKind;
using platform::core::ModalRequest;
using wiresim::MixedLineSim;
using Hostile = wiresim::PtySimulator::Hostile;

const char* const kLostQuestion = "Communications have been lost with the drive, Retry?";

struct Family {
    const char* name;
    uint8_t node;
    std::function<void(ZRScanSettings&)> scan;
    // A value row of the drive's properties, what is typed into it and what it then shows.
    const char* caption;
    const char* typed;
    const char* shown;
    // Pulls the cable (true) or puts it back.
    std::function<void(MixedLineSim&, bool)> cable = [](MixedLineSim& line, bool pulled) {
        if (pulled)
            line.SetHostile(Hostile::Silent);
        else
            line.Calm();
    };
};

// Scans only the family's flag, over the one node.
std::function<void(ZRScanSettings&)> Scan(int32_t ZRScanSettings::*on, int32_t ZRScanSettings::*from,
                                          int32_t ZRScanSettings::*to, int32_t node) {
    return [=](ZRScanSettings& s) {
        s.*on = 1;
        s.*from = s.*to = node;
    };
}

using S = ZRScanSettings;
const Family kFamilies[] = {
    {"Tarvik", 1, Scan(&S::scanTarvik, &S::tarvikFrom, &S::tarvikTo, 1), "Up to Speed", "650", "650"},
    {"Fenwa", 2, Scan(&S::scanFenwa, &S::fenwaFrom, &S::fenwaTo, 2), "Manual Velocity limit", "650", "650"},
    {"Zelna", 3, Scan(&S::scanZelna, &S::zelnaFrom, &S::zelnaTo, 3), "Manual Velocity limit", "650", "650"},
    {"Merrix", 4, Scan(&S::scanMerrix, &S::merrixFrom, &S::merrixTo, 4), "Deceleration Rate", "650", "650",
     [](MixedLineSim& line, bool pulled) {
         if (pulled)
             line.Merrix().PullCable();
         else
             line.Merrix().PlugCable();
     }},
};

void PrintTo(const Family& family, std::ostream* out) {
    *out << family.name;
}

// Answers every box with OK (a Tarvik drive found is announced).
class Agreeing : public platform::core::ModalHook {
public:
    Agreeing() : m_previous(platform::core::SetModalHook(this)) {}
    ~Agreeing() override { platform::core::SetModalHook(m_previous); }
    int Run(ModalRequest&) override { return IDOK; }

private:
    platform::core::ModalHook* m_previous;
};

// The first wait on the line hands the window system's key presses to the window, as a user
// pressing keys while the program waits does; then the program's own pump runs.
class KeysWhileWaiting {
public:
    KeysWhileWaiting(QWindow* window, std::vector<Qt::Key> keys)
        : m_window(window), m_keys(std::move(keys)), m_inner(WireClock::GetWaitHook()) {
        s_this = this;
        WireClock::SetWaitHook(&Hook);
    }
    ~KeysWhileWaiting() {
        WireClock::SetWaitHook(m_inner);
        s_this = nullptr;
    }
    bool Delivered() const { return m_delivered; }

private:
    static void Hook() {
        KeysWhileWaiting* self = s_this;
        if (!self->m_delivered) {
            self->m_delivered = true;
            for (Qt::Key key : self->m_keys)
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(self->m_window, new QKeyEvent(type, key, Qt::NoModifier));
        }
        if (self->m_inner)
            self->m_inner();
    }

    static inline KeysWhileWaiting* s_this = nullptr;
    QWindow* m_window;
    std::vector<Qt::Key> m_keys;
    WireClock::WaitHook m_inner;
    bool m_delivered = false;
};

class GridEdit : public ProjectFixture, public testing::WithParamInterface<Family> {
protected:
    // The line outlives the frame, whose windows store what they hold as they close.
    std::unique_ptr<wiresim::Started<MixedLineSim>> m_Line;

    std::unique_ptr<wiresim::Started<MixedLineSim>>& Line() {
        auto nodes = [&](const char* name) {
            return GetParam().name == std::string(name) ? std::set<uint8_t>{GetParam().node}
                                                        : std::set<uint8_t>{};
        };
        m_Line = std::make_unique<wiresim::Started<MixedLineSim>>(nodes("Tarvik"), nodes("Fenwa"),
                                                                  nodes("Zelna"), nodes("Merrix"));
        return m_Line;
    }
    // The family's drive found by a scan, and its properties with every group open.
    ZRPropertiesGrid* ScanAndOpen() {
        ZRObject* drive = nullptr;
        {
            Agreeing agreeing;
            drive = ScanNode(m_Line->Path(), GetParam().node, GetParam().scan);
        }
        EXPECT_NE(drive, nullptr);
        ZRNodeMgr* node = drive ? NodeUnder(App().GetOnLineItem(), drive) : nullptr;
        EXPECT_NE(node, nullptr);
        return node ? OpenProperties(*node) : nullptr;
    }
    // The drive's properties with every group open.
    ZRPropertiesGrid* OpenProperties(ZRNodeMgr& node) {
        node.ShowProperties();
        ZRPropertiesView* view = node.GetPropsView();
        if (!view)
            return nullptr;
        platform::ui::ChildFrame::FrameOf(view)->resize(900, 1400);
        ZRPropertiesGrid* grid = view->m_pPropertiesGrid;
        for (const auto& row : grid->GetRows())
            if (auto* group = dynamic_cast<ZRGroupRow*>(row.get()); group && group->IsCollapsed())
                group->OnClicked(0);
        QCoreApplication::processEvents();
        return grid;
    }
    // The attribute rows of the grid, the members of its groups included.
    std::vector<ZRAttributeRow*> AttributeRows(ZRPropertiesGrid& grid) {
        std::vector<ZRAttributeRow*> rows;
        for (const auto& row : grid.GetRows()) {
            if (auto* group = dynamic_cast<ZRGroupRow*>(row.get())) {
                for (ZRGridRow* member : group->GetRows())
                    if (auto* attributeRow = dynamic_cast<ZRAttributeRow*>(member))
                        rows.push_back(attributeRow);
            } else if (auto* attributeRow = dynamic_cast<ZRAttributeRow*>(row.get())) {
                rows.push_back(attributeRow);
            }
        }
        return rows;
    }
    ZRAttribute* AttributeAt(ZRPropertiesGrid& grid, int row) {
        for (ZRAttributeRow* each : AttributeRows(grid))
            if (each->GetRow() == row)
                return each->GetAttribute();
        return nullptr;
    }
    // Another value in the window that a read fetches from the line.
    ZRAttribute* AnotherRead(ZRPropertiesGrid& grid, ZRAttribute* edited) {
        for (ZRAttributeRow* each : AttributeRows(grid))
            if (ZRAttribute* attribute = each->GetAttribute(); attribute && attribute != edited &&
                                                               attribute->GetAttribute() != -1 &&
                                                               attribute->IsReadValid())
                return attribute;
        return nullptr;
    }
};

TEST_P(GridEdit, EnterPressedWhileTheLineIsSilentWritesTheValueAfterRetry) {
    const Family& family = GetParam();
    auto& line = Line();
    FakeClock fast{50};
    ZRPropertiesGrid* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(grid = ScanAndOpen());
    ASSERT_NE(grid, nullptr);
    const std::string before = propertyrows::Shown(grid, family.caption);
    ASSERT_NE(before, family.shown);
    // The value typed, not yet entered.
    const int row = propertyrows::RowOf(grid, family.caption);
    ASSERT_GT(row, 0) << testing::PrintToString(propertyrows::Captions(grid));
    ZRAttribute* edited = AttributeAt(*grid, row);
    ASSERT_NE(edited, nullptr);
    ZRAttribute* other = AnotherRead(*grid, edited);
    ASSERT_NE(other, nullptr);
    ASSERT_NO_FATAL_FAILURE(TypeWithoutEntering(*grid, row, 2, family.typed));

    // The cable is pulled; the window's next read waits on the silent line while Enter is pressed.
    // The box's own loop runs while it is up, then the cable is back and the user presses Retry.
    family.cable(*line, true);
    {
        ModalScript script;
        script.Expect(ModalKind::MessageBox, kLostQuestion, [&](ModalRequest&) {
            platform::ui::ModalScope box;
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            family.cable(*line, false);
            return IDRETRY;
        });
        KeysWhileWaiting enter(grid->window()->windowHandle(), {Qt::Key_Return});
        EXPECT_TRUE(other->Refresh(true));
        EXPECT_TRUE(enter.Delivered());
        ASSERT_TRUE(RunEventsUntil([&] { return edited->GetAsString() == family.shown; }, 10s))
            << edited->GetAsString();
    }
    // What the grid shows is what the drive holds.
    ASSERT_TRUE(edited->Refresh(true));
    EXPECT_EQ(edited->GetAsString(), family.shown);
    EXPECT_EQ(propertyrows::Shown(grid, family.caption), family.shown);
    EXPECT_EQ(grid->ActiveEditor(), nullptr);
    EXPECT_NE(App().GetOnLine()->FindDrive(family.node), nullptr);
}

// A typo after the number is refused as the row refuses any invalid entry: nothing reaches the
// drive, and the cell keeps what was typed for the user to mend.
TEST_P(GridEdit, ATypoAfterTheNumberIsRefusedAndNothingIsWritten) {
    const Family& family = GetParam();
    Line();
    FakeClock fast{50};
    ZRPropertiesGrid* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(grid = ScanAndOpen());
    ASSERT_NE(grid, nullptr);
    const int row = propertyrows::RowOf(grid, family.caption);
    ASSERT_GT(row, 0);
    ZRAttribute* edited = AttributeAt(*grid, row);
    ASSERT_NE(edited, nullptr);
    const std::string held = edited->GetAsString();
    for (const std::string& typo : {std::string(family.typed) + "x", std::string("1O00")}) {
        ModalScript script;
        script.ExpectMessage(std::string(family.caption) + ": Invalid Entry", IDOK);
        ASSERT_NO_FATAL_FAILURE(TypeWithoutEntering(*grid, row, 2, typo));
        QTest::keyClick(grid->ActiveEditor(), Qt::Key_Return);
        EXPECT_NE(grid->ActiveEditor(), nullptr) << typo;
        grid->CancelEditing();
        ASSERT_TRUE(edited->Refresh(true));
        EXPECT_EQ(edited->GetAsString(), held) << typo;
    }
}

// A Tarvik unit label set other than by typing (an import, a script, a paste) is held as the drive
// stores it: the object, the screen and the drive have the same 16 characters.
class TarvikLabel : public ProjectFixture {
protected:
    wiresim::Started<MixedLineSim> m_Line{std::set<uint8_t>{1}, std::set<uint8_t>{}};
};

TEST_F(TarvikLabel, ALongLabelSetByTheProgramIsCutAtTheLabelItself) {
    FakeClock fast{50};
    ZRObject* found = nullptr;
    {
        Agreeing agreeing;
        found = ScanNode(m_Line.Path(), 1, kFamilies[0].scan);
    }
    auto* drive = dynamic_cast<ZRDrive*>(found);
    ASSERT_NE(drive, nullptr);
    ZRStringAttribute* label = drive->GetVelocityLabel();
    ASSERT_TRUE(label->SetAsString("Revolutions per second xyz"));
    EXPECT_EQ(label->GetAsString(), "Revolutions per");
    ASSERT_TRUE(label->Refresh(true));
    EXPECT_EQ(label->GetAsString(), "Revolutions per");
}

INSTANTIATE_TEST_SUITE_P(Families, GridEdit, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<Family>& info) { return info.param.name; });

} // namespace

} // namespace unit_GridEditRoadTest
