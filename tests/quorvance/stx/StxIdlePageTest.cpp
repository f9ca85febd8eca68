// An on-line drive's properties or Faults window left alone: its idle refresh reads a packed
// parameter at most once per walk of the rows that show its fields, and the status word, which is
// also the drive's enable state, no more often than the enable check asks for that state (once a
// second), while the status rows and the fault flags still follow the drive.
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/StxFamilies.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "platform/ui/ChildFrame.h"
#include "quorvance/stx/StxFaults.h"
#include "quorvance/stx/StxFaultsNodeMgr.h"
#include "quorvance/stx/StxIds.h"

#include <QCoreApplication>

#include <map>
#include <string>

namespace unit_StxIdlePageTest {

namespace {

// A read in each family's notation.
template <class Traits> struct Family;
template <> struct Family<FenwaTraits> {
    static std::string Read(int parameter) { return platform::core::Format("SET%03X", parameter); }
};
template <> struct Family<ZelnaTraits> {
    static std::string Read(int parameter) { return platform::core::Format("SET%03d", parameter); }
};
// A fault code both families know.
constexpr const char* kFault = "E22";

template <class Traits> class StxIdlePage : public DriveOnLine<Traits> {
protected:
    // The node's properties window, open and drawn; what it read on the way forgotten.
    void Open(ZRNodeMgr* node) {
        ASSERT_NE(node, nullptr);
        node->ShowProperties();
        ZRPropertiesView* view = node->GetPropsView();
        ASSERT_NE(view, nullptr);
        platform::ui::ChildFrame::FrameOf(view)->resize(900, 900);
        QCoreApplication::processEvents();
        this->Sent();
    }
    // Idle rounds for at least the time, each followed by the enable check's ask for the kept
    // state, as the program's idle rounds make it; the requests they sent, counted.
    std::map<std::string, size_t> IdleFor(uint32_t ms) {
        std::map<std::string, size_t> counts;
        const uint32_t start = platform::core::TickCount();
        while (platform::core::TickCount() - start < ms) {
            ZRIdleController::Instance()->DoIdle();
            this->device.GetKnownEnabled();
            for (const std::string& command : this->Sent())
                ++counts[command];
        }
        m_Elapsed = platform::core::TickCount() - start;
        return counts;
    }
    ZRAttribute& Row(const char* name) {
        ZRAttribute* a = this->drive->GetAttribute(name);
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }

    uint32_t m_Elapsed = 0;
};
TYPED_TEST_SUITE(StxIdlePage, StxFamilies, FamilyNames);

} // namespace

TYPED_TEST(StxIdlePage, ReadsAPackedWordOncePerWalkAndTheStatusWordOnceASecond) {
    using F = Family<TypeParam>;
    ASSERT_NO_FATAL_FAILURE(this->Open(this->driveNode));
    this->IdleFor(1100);
    const std::string noFault = this->Row("Fault/Warning").GetAsString();
    this->sim.SetFault(DriveLine<TypeParam>::kLineNode, kFault);

    std::map<std::string, size_t> sent = this->IdleFor(2100);
    // The status rows follow the drive, on the enable check's reads.
    const std::string fault = this->Row("Fault/Warning").GetAsString();
    EXPECT_NE(fault, noFault);
    EXPECT_NE(fault, "Unexpected Value");
    EXPECT_GE(sent["STS"], 2u);
    EXPECT_LE(sent["STS"], 1 + this->m_Elapsed / ZRDevice::kEnabledKeptMs) << this->m_Elapsed << " ms";

    // "Command Polarity" and the family's other top row of the basic modes show fields of one
    // word: it is read as often as a plain row of that pane, once per walk.
    const size_t plain = sent[F::Read(stx::attr::kInitialCurrentBias)];
    const size_t word = sent[F::Read(stx::attr::kPr002)];
    EXPECT_GE(plain, 2u);
    EXPECT_GE(word, 2u) << "the rows show the word as the drive holds it";
    EXPECT_LE(word, plain + 1) << word << " reads of the word, " << plain << " of a plain row";
}

// The Faults window: its flags are fields of the status word, and follow the drive on the same
// kept reads.
TYPED_TEST(StxIdlePage, FaultFlagsReadTheStatusWordOnceASecond) {
    auto* node = this->template NodeNamed<StxFaultsNodeMgr>("Faults");
    ASSERT_NO_FATAL_FAILURE(this->Open(node));
    ZRBoolAttribute* flag = nullptr;
    for (const auto& f : node->GetFaults()->GetFaultFlags())
        if (f->GetName() == "4: Motor Overtemperature Fault")
            flag = f.get();
    ASSERT_NE(flag, nullptr);
    this->IdleFor(1100);
    EXPECT_FALSE(flag->GetValue());
    this->sim.SetFault(DriveLine<TypeParam>::kLineNode, kFault);

    std::map<std::string, size_t> sent = this->IdleFor(2100);
    EXPECT_TRUE(flag->GetValue()) << "a fault set on the drive shows";
    EXPECT_GE(sent["STS"], 2u);
    EXPECT_LE(sent["STS"], 1 + this->m_Elapsed / ZRDevice::kEnabledKeptMs) << this->m_Elapsed << " ms";
}

} // namespace unit_StxIdlePageTest
