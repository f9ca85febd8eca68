// "Copy to Offline" of a drive of either family on a simulated line: with no project open the copy
// makes one and the save asks where it goes; the off-line drive and the reopened project hold the
// drive's values. A copy the project refuses leaves it as it was.
#include "../shell/ProjectFixture.h"

#include "tests/support/family/StxFamilies.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRDevice.h"
#include "platform/core/FileSystem.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <cerrno>
#include <optional>
#include <set>

namespace unit_StxCopyToOffLineTest {

namespace {

using platform::core::IDOK;
using platform::core::ModalKind;

// Where each family's drive sits on the mixed line, its node, and a value only this drive holds
// with how the copy shows it.
template <class Traits> struct Copied;
template <> struct Copied<FenwaTraits> {
    using Node = FenwaNodeMgr;
    static constexpr uint8_t kNode = 2;
    static std::set<uint8_t> FenwaNodes() { return {kNode}; }
    static std::set<uint8_t> ZelnaNodes() { return {}; }
    static void HoldOwnValue(wiresim::MixedLineSim& line) { line.Fenwa().SetParameter(kNode, 0x1F6, "0021"); }
    static constexpr const char* kAttribute = "Speed Window";
    static constexpr const char* kShown = "33";
    static constexpr const char* kEdited = "34";
};
template <> struct Copied<ZelnaTraits> {
    using Node = ZelnaNodeMgr;
    static constexpr uint8_t kNode = 4;
    static std::set<uint8_t> FenwaNodes() { return {}; }
    static std::set<uint8_t> ZelnaNodes() { return {kNode}; }
    // In an extended parameter.
    static void HoldOwnValue(wiresim::MixedLineSim& line) {
        line.Zelna().SetExtendedParameter(kNode, 5, "250000");
    }
    static constexpr const char* kAttribute = "Positive Software Limit";
    static constexpr const char* kShown = "250000";
    static constexpr const char* kEdited = "240000";
};

template <class Traits> class CopyToOffLine : public ProjectFixture {
protected:
    using C = Copied<Traits>;
    using Drive = typename Traits::Drive;
    // The family's drive on its line, holding a value of its own, scanned; null when not found.
    Drive* ScanCopied() {
        line.emplace(std::set<uint8_t>{}, C::FenwaNodes(), C::ZelnaNodes());
        fast.emplace(20);
        C::HoldOwnValue(*line);
        return dynamic_cast<Drive*>(this->ScanNode(line->Path(), C::kNode, [](ZRScanSettings& scan) {
            Traits::ScanNodes(scan, C::kNode, C::kNode);
        }));
    }
    typename C::Node* NodeOf(Drive* drive) {
        return dynamic_cast<typename C::Node*>(this->NodeUnder(this->App().GetOnLineItem(), drive));
    }
    std::optional<wiresim::Started<wiresim::MixedLineSim>> line;
    std::optional<FakeClock> fast;
};
TYPED_TEST_SUITE(CopyToOffLine, StxFamilies, FamilyNames);

TYPED_TEST(CopyToOffLine, CopyToOfflineAndSaveGivesAnEqualDriveInTheSavedProject) {
    using C = Copied<TypeParam>;
    using Drive = typename TypeParam::Drive;
    Drive* drive = this->ScanCopied();
    ASSERT_NE(drive, nullptr);
    ASSERT_FALSE(drive->GetDevice()->IsOffLine());
    const DriveValues onLine = CopiedValues(*drive);
    auto* node = this->NodeOf(drive);
    ASSERT_NE(node, nullptr);

    // No project yet: the copy makes one, and the save asks where it goes.
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, this->WorkFile("copied"), IDOK);
        ASSERT_TRUE(node->OnCommand(ID_COPY_TO_OFFLINE));
    }
    ASSERT_TRUE(this->App().IsDatabaseOpen());
    auto* copy = dynamic_cast<Drive*>(this->OnlyOffLineChild());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetDevice()->IsOffLine());
    EXPECT_EQ(copy->GetName().GetValue(), drive->GetName().GetValue());
    EXPECT_TRUE(SameValues(onLine, CopiedValues(*copy)));
    EXPECT_EQ(copy->GetAttribute(C::kAttribute)->GetInternalAsString(), C::kShown);

    ASSERT_NO_FATAL_FAILURE(this->Reopen(this->WorkFile("copied.qdb")));
    auto* reopened = dynamic_cast<Drive*>(this->OnlyOffLineChild());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(SameValues(onLine, CopiedValues(*reopened)));
}

// A copy that the project's working copy refuses (the disk failing under it) adds nothing, keeps the
// drive it was to replace and saves nothing; the user is told once. Once the cause is gone the copy
// goes through and into the file.
TYPED_TEST(CopyToOffLine, ACopyTheWorkingCopyRefusesLeavesTheProjectAsItWas) {
    using C = Copied<TypeParam>;
    using Drive = typename TypeParam::Drive;
    Drive* drive = this->ScanCopied();
    ASSERT_NE(drive, nullptr);
    auto* node = this->NodeOf(drive);
    ASSERT_NE(node, nullptr);
    const std::string name = drive->GetName().GetValue();
    const std::string project = this->WorkFile("copied.qdb");
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, this->WorkFile("copied"), IDOK);
        ASSERT_TRUE(node->OnCommand(ID_COPY_TO_OFFLINE));
    }
    // The project's copy edited and saved: the file shows which copy it holds.
    const auto held = [this] {
        auto* copy = dynamic_cast<Drive*>(this->OnlyOffLineChild());
        if (!copy)
            return std::string("(none)");
        ZRAttribute* attribute = copy->GetAttribute(C::kAttribute);
        attribute->Refresh(false);
        return attribute->GetInternalAsString();
    };
    auto* first = dynamic_cast<Drive*>(this->OnlyOffLineChild());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->GetAttribute(C::kAttribute)->SetInternalAsString(C::kEdited));
    ASSERT_TRUE(this->App().SaveDatabase());

    platform::core::FileSystem::SetWriteFault(this->App().GetProjectStorage()->GetTmpName(), EIO);
    {
        ModalScript script;
        script.ExpectMessage("Child " + name + " already exists, Replace it?", IDOK);
        script.ExpectMessage(name + " was not copied: disk I/O error", IDOK);
        ASSERT_TRUE(node->OnCommand(ID_COPY_TO_OFFLINE));
    }
    platform::core::FileSystem::SetWriteFault({}, 0);
    EXPECT_EQ(this->OnlyOffLineChild(), first);
    EXPECT_NE(this->NodeUnder(this->App().GetOffLineItem(), first), nullptr);
    ASSERT_NO_FATAL_FAILURE(this->Reopen(project));
    EXPECT_EQ(held(), C::kEdited);

    {
        ModalScript script;
        script.ExpectMessage("Child " + name + " already exists, Replace it?", IDOK);
        ASSERT_TRUE(node->OnCommand(ID_COPY_TO_OFFLINE));
    }
    ASSERT_NO_FATAL_FAILURE(this->Reopen(project));
    EXPECT_EQ(held(), C::kShown);
}

} // namespace

} // namespace unit_StxCopyToOffLineTest
