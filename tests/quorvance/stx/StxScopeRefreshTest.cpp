// The scope window of each family's on-line drive shows what the drive holds: its packed set-up and
// scale parameters are read again by the grid's idle refresh, once per walk of the rows, so a
// setting changed on the drive behind the program's back (a reset it did not command, another tool)
// reaches the window without any write of the program's.
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/StxFamilies.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRScopeView.h"
#include "platform/core/Text.h"
#include "quorvance/fenwa/FenwaScope.h"
#include "quorvance/shell/PropertyRows.h"
#include "quorvance/stx/StxScope.h"
#include "quorvance/stx/StxScopeNodeMgr.h"
#include "quorvance/zelna/ZelnaScope.h"
#include "support/ui/ShownMainWindow.h"
#include "support/ui/UiTestApp.h"

#include <QCoreApplication>

#include <algorithm>
#include <string>
#include <vector>

namespace unit_StxScopeRefreshTest {

namespace {

using Strings = std::vector<std::string>;

constexpr int kSetup = 0x3BE;
constexpr int kScales = 0x3BF;

// The reads of the two packed parameters in each family's notation.
template <class Traits> struct Reads;
template <> struct Reads<FenwaTraits> {
    static constexpr const char* kSetup = "SET3BE";
    static constexpr const char* kScales = "SET3BF";
};
template <> struct Reads<ZelnaTraits> {
    static constexpr const char* kSetup = "SET958";
    static constexpr const char* kScales = "SET959";
};

bool IsWrite(const std::string& command) {
    for (const char* write : {"CHP", "STR", "ETC", "RST"})
        if (command.rfind(write, 0) == 0)
            return true;
    return false;
}

template <class Traits> class StxScopeRefresh : public DriveOnLine<Traits> {
protected:
    void SetUp() override {
        DriveOnLine<Traits>::SetUp();
        if (this->HasFatalFailure())
            return;
        scope = this->drive->GetScope();
        ASSERT_NE(scope, nullptr);
        node = this->template NodeNamed<StxScopeNodeMgr>("Oscilloscope");
        ASSERT_NE(node, nullptr);
        node->DefaultAction();
        ASSERT_NE(node->GetScopeView(), nullptr);
        // Large enough that the walk reaches the channel and sweep rows.
        main.resize(1200, 1000);
        grid = node->GetScopeView()->GetPropertyGrid();
        grid->resize(600, 900);
        QCoreApplication::processEvents();
        this->Sent();
    }
    // Idle ticks as the application gives them; the commands they sent.
    Strings Idle(int ticks) {
        Strings sent;
        for (int tick = 0; tick < ticks; ++tick) {
            ZRIdleController::Instance()->DoIdle();
            for (const std::string& command : this->Sent())
                sent.push_back(command);
        }
        return sent;
    }
    // Idle ticks until the row shows the text, at most the limit; the commands they sent.
    Strings IdleUntilShown(const std::string& caption, const std::string& text, int limit = 400) {
        Strings sent;
        for (int tick = 0; tick < limit && propertyrows::Shown(grid, caption) != text; ++tick)
            for (const std::string& command : Idle(1))
                sent.push_back(command);
        return sent;
    }
    // Puts the characters into the drive's text of the packed parameter at the position.
    void SetOnDrive(int parameter, size_t at, const std::string& characters) {
        std::string text = this->sim.Parameter(DriveLine<Traits>::kLineNode, parameter);
        ASSERT_EQ(text.size(), 32u);
        text.replace(at, characters.size(), characters);
        this->sim.SetParameter(DriveLine<Traits>::kLineNode, parameter, text);
    }

    ShownMainWindow main;
    StxScope* scope = nullptr;
    StxScopeNodeMgr* node = nullptr;
    ZRPropertiesGrid* grid = nullptr;
};
TYPED_TEST_SUITE(StxScopeRefresh, StxFamilies, FamilyNames);

// The sweep and trigger fields follow the drive; one read of the set-up serves each walk of the
// rows, however many of its fields are in view.
TYPED_TEST(StxScopeRefresh, ASetUpChangedOnTheDriveShowsAfterIdleRefresh) {
    using R = Reads<TypeParam>;
    ASSERT_EQ(propertyrows::Shown(this->grid, "Trigger Mode"), "Falling Edge");
    const std::string perDivision = propertyrows::Shown(this->grid, "Samples per division");
    ASSERT_NE(perDivision, "16");

    // Rising edge and 16 samples a division, set on the drive alone.
    ASSERT_NO_FATAL_FAILURE(this->SetOnDrive(kSetup, 18, "2"));
    ASSERT_NO_FATAL_FAILURE(this->SetOnDrive(kSetup, 22, "10"));
    Strings sent = this->IdleUntilShown("Trigger Mode", "Rising Edge");
    EXPECT_EQ(propertyrows::Shown(this->grid, "Trigger Mode"), "Rising Edge");
    EXPECT_EQ(propertyrows::Shown(this->grid, "Samples per division"), "16");
    EXPECT_EQ(this->scope->GetSamplesPerDivision()->GetValue(), 16u);
    for (const std::string& command : sent)
        EXPECT_FALSE(IsWrite(command)) << command;

    // Walk after walk: a read of the set-up per walk, never two in a row of ticks.
    std::vector<int> readAt;
    for (int tick = 0; tick < 200; ++tick)
        for (const std::string& command : this->Idle(1))
            if (command == R::kSetup)
                readAt.push_back(tick);
    ASSERT_GE(readAt.size(), 2u);
    const int walk = readAt[1] - readAt[0];
    EXPECT_GT(walk, 4) << "the channels' four field rows share a read";
    for (size_t i = 1; i < readAt.size(); ++i)
        EXPECT_EQ(readAt[i] - readAt[i - 1], walk);
}

// A channel the drive switched to a manual scale shows its scale rows, and they show the drive's
// scale parameter.
TYPED_TEST(StxScopeRefresh, AManualScaleSetOnTheDriveShowsTheDrivesScaleAndOffset) {
    using R = Reads<TypeParam>;
    ASSERT_EQ(propertyrows::Shown(this->grid, "Scale Type"), "Auto");
    ASSERT_NO_FATAL_FAILURE(this->SetOnDrive(kSetup, 27, "1")); // channel A: "Manual"
    ASSERT_NO_FATAL_FAILURE(this->SetOnDrive(kScales, 16, platform::core::Format("%08X", 250u)));
    ASSERT_NO_FATAL_FAILURE(this->SetOnDrive(kScales, 24, platform::core::Format("%08X", 40u)));
    Strings sent = this->IdleUntilShown("Scale Type", "Manual");
    ASSERT_EQ(propertyrows::Shown(this->grid, "Scale Type"), "Manual");
    QCoreApplication::processEvents();
    for (const std::string& command : this->Idle(200))
        sent.push_back(command);
    EXPECT_EQ(this->scope->GetOffset(0)->GetValue(), 250);
    EXPECT_EQ(this->scope->GetScale(0)->GetValue(), 40u);
    EXPECT_EQ(propertyrows::Shown(this->grid, "Offset"), this->scope->GetOffset(0)->GetAsString());
    EXPECT_EQ(propertyrows::Shown(this->grid, "Scale"), this->scope->GetScale(0)->GetAsString());
    EXPECT_NE(std::find(sent.begin(), sent.end(), R::kScales), sent.end());
    for (const std::string& command : sent)
        EXPECT_FALSE(IsWrite(command)) << command;
}

} // namespace

} // namespace unit_StxScopeRefreshTest
