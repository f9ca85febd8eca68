// A reply the link cannot read (bytes before its frame, a frame cut short, a probe answered with a
// foreign status) fails one read of an on-line drive's row: the user is asked whether to read that
// parameter again, and whatever the answer the drive stays in the workspace with its windows open.
// No leaves the row unread; Yes reads it again.
#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "quorvance/stx/StxNodeMgr.h"
#include "tests/support/family/StxFamilies.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QCoreApplication>

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace unit_StxReadRefusedTest {

namespace {

using platform::core::IDNO;
using platform::core::IDRETRY;
using platform::core::IDYES;
using wiresim::CommandAnswer;
using wiresim::CommandDriveSim;
using wiresim::CommandRequest;

const char kMalformed[] = "Velocity Command: An improperly formatted message was sent to the drive. \n"
                          "Notify technical support.\nDo you want to access this parameter in the future?";
const char kLostQuestion[] = "Communications have been lost with the drive, Retry?";

// Each family's drive on the line, and a reply to the velocity panel's "Velocity Command" read that
// its link takes for a protocol error.
template <class Traits> struct Line;
template <> struct Line<FenwaTraits> {
    static constexpr uint8_t kNode = 3;
    static constexpr const char* kRead = "SET0C9";
    static std::set<uint8_t> Fenwa() { return {kNode}; }
    static std::set<uint8_t> Zelna() { return {}; }
    static CommandDriveSim& Sim(wiresim::MixedLineSim& line) { return line.Fenwa(); }
    // A reply whose checksum does not add up, which Fenwa never asks for again.
    static std::string Spoilt() { return CommandDriveSim::Frame(kNode, "#SET01F4", false); }
};
template <> struct Line<ZelnaTraits> {
    static constexpr uint8_t kNode = 4;
    static constexpr const char* kRead = "SET201";
    static std::set<uint8_t> Fenwa() { return {}; }
    static std::set<uint8_t> Zelna() { return {kNode}; }
    static CommandDriveSim& Sim(wiresim::MixedLineSim& line) { return line.Zelna(); }
    // A frame cut short: too few characters to be a reply.
    static std::string Spoilt() { return std::string("\x02") + "04#SE:0\x03"; }
};

// How the line spoils the read.
enum class Fault {
    SpoiltReply,    // the reply is unreadable
    MalformedProbe, // the drive stays silent, and the probe after the user's Retry is answered by a
                    // status that is no answer to it
};

// The drive's side of the fault: once it has done its harm, the drive answers as before.
class Spoiler {
public:
    Spoiler(Fault fault, std::string read, std::string spoilt)
        : m_fault(fault), m_read(std::move(read)), m_spoilt(std::move(spoilt)) {}
    std::optional<CommandAnswer> Answer(const CommandRequest& r) {
        std::lock_guard lock(m_lock);
        if (m_done)
            return std::nullopt;
        if (m_fault == Fault::SpoiltReply && r.command == m_read) {
            m_done = true;
            return CommandAnswer::Raw(m_spoilt);
        }
        if (m_fault == Fault::MalformedProbe && r.command == m_read)
            return CommandAnswer::Silent();
        if (m_fault == Fault::MalformedProbe && r.command == "LIV") {
            m_done = true;
            return CommandAnswer::Status(wiresim::symbol::GS);
        }
        return std::nullopt;
    }

private:
    std::mutex m_lock;
    const Fault m_fault;
    const std::string m_read;
    const std::string m_spoilt;
    bool m_done = false;
};

template <class Traits> class ReadRefused : public ProjectFixture {
protected:
    using L = Line<Traits>;

    void TearDown() override {
        L::Sim(line).SetHandler({});
        ProjectFixture::TearDown();
    }
    StxNodeMgr* ScanDrive() {
        ZRObject* drive = ScanNode(line.Path(), L::kNode,
                                   [](ZRScanSettings& scan) { Traits::ScanNodes(scan, L::kNode, L::kNode); });
        return drive ? dynamic_cast<StxNodeMgr*>(NodeUnder(App().GetOnLineItem(), drive)) : nullptr;
    }
    void Spoil(Fault fault) {
        auto spoiler = std::make_shared<Spoiler>(fault, L::kRead, L::Spoilt());
        L::Sim(line).SetHandler([spoiler](const CommandRequest& r) -> std::optional<CommandAnswer> {
            return r.node == L::kNode ? spoiler->Answer(r) : std::nullopt;
        });
    }
    size_t Reads() {
        size_t reads = 0;
        for (const CommandRequest& r : L::Sim(line).Requests())
            reads += r.node == L::kNode && r.command == L::kRead;
        return reads;
    }
    // Idle rounds, as the program runs them between the user's input.
    static void Idle(int rounds) {
        for (int round = 0; round < rounds; ++round)
            ZRIdleController::Instance()->DoIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The drive with its properties and its velocity panel open: the fault hits the panel's row,
    // answered Yes, then No. Yes reads the row again, No leaves it unread; the drive, its windows
    // and its storage stay as they were.
    void ExpectDriveKeptThroughBothAnswers(Fault fault) {
        StxNodeMgr* node = ScanDrive();
        ASSERT_NE(node, nullptr);
        ZRObject* drive = App().GetOnLine()->FindDrive(L::kNode);
        node->ShowProperties();
        node->OpenVelocityPanel();
        ASSERT_NE(node->GetPropsFrame(), nullptr);
        ASSERT_NE(node->GetPanelFrame(), nullptr);
        for (int answer : {IDYES, IDNO}) {
            SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
            Spoil(fault);
            {
                ModalScript script;
                if (fault == Fault::MalformedProbe)
                    script.ExpectMessage(kLostQuestion, IDRETRY);
                script.ExpectMessage(kMalformed, answer);
                for (int round = 0; round < 100 && script.Remaining() > 0; ++round)
                    Idle(1);
                // Whatever the idle rounds bring after the answer is a box the script did not expect.
                Idle(20);
            }
            ASSERT_EQ(App().GetOnLine()->FindDrive(L::kNode), drive);
            EXPECT_FALSE(drive->GetDevice()->GetStorage()->IsBroken());
            EXPECT_NE(node->GetPropsFrame(), nullptr);
            EXPECT_NE(node->GetPanelFrame(), nullptr);
            const size_t reads = Reads();
            Idle(20);
            if (answer == IDYES)
                EXPECT_GT(Reads(), reads) << "the row is read again";
            else
                EXPECT_EQ(Reads(), reads) << "the row is read no more";
        }
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, L::Fenwa(), L::Zelna()};
    FakeClock fast{20};
};
TYPED_TEST_SUITE(ReadRefused, StxFamilies, FamilyNames);

} // namespace

TYPED_TEST(ReadRefused, AnUnreadableReplyKeepsTheDriveWhateverTheAnswer) {
    this->ExpectDriveKeptThroughBothAnswers(Fault::SpoiltReply);
}

// The drive stopped answering, and the probe after the user's Retry met an answer that was no
// answer to it: something on the line talks, so the drive is not taken for lost.
TYPED_TEST(ReadRefused, AMalformedProbeAfterRetryKeepsTheDriveWhateverTheAnswer) {
    this->ExpectDriveKeptThroughBothAnswers(Fault::MalformedProbe);
}

} // namespace unit_StxReadRefusedTest

