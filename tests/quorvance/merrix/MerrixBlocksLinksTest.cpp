// How the Merrix folders with fixed children find them again: the child links of a project
// database, and the children of an exchange file.
#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRDigInBankMerrix.h"
#include "quorvance/merrix/ZRDigInMerrix.h"
#include "quorvance/merrix/ZRDigOutBankMerrix.h"
#include "quorvance/merrix/ZRDigOutMerrix.h"
#include "quorvance/merrix/ZREncoderMerrix.h"
#include "quorvance/merrix/ZREncoderOutputMerrix.h"
#include "quorvance/merrix/ZREncodersMerrix.h"
#include "quorvance/merrix/ZRGearMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRRatchet.h"
#include "tests/support/model/ProjectDb.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace unit_MerrixBlocksLinksTest {

namespace {

using namespace merrix;

// Init runs as a separate step after construction. An object from here already has its fixed
// children and attributes, so a test can use it before Create or Attach, or without either.
template <class T> std::unique_ptr<T> Made() {
    auto object = std::make_unique<T>();
    object->Init();
    return object;
}

// A new stored object of the class, linked under the parent.
int32_t LinkNew(DBStorage& db, ZRObject& parent, int32_t cls) {
    // Create hands back an instance number, but AddChild wants the database id, so FindInstance
    // translates between them. The parent must already be stored, since the link is keyed by its
    // class and instance. The caller gets the instance, not the id.
    int32_t instance = 0;
    db.Create(cls, instance);
    int32_t id = 0;
    db.FindInstance(cls, instance, id);
    db.AddChild(parent.GetClass(), parent.GetInstance(), id);
    return instance;
}

TEST(MerrixBlocksLinks, ABankAttachesItsFirstLinksInOrderAndNamesUnnamedPoints) {
    ProjectDb project;
    int32_t bankInstance = 0;
    int32_t extra = 0;
    {
        // The inner scope destroys this bank before the second one attaches, so the names checked
        // below can only come from the database.
        auto bank = Made<ZRDigInBankMerrix>();
        bank->Create(&project.device);
        bankInstance = bank->GetInstance();
        bank->GetInput(1)->GetName().SetValue("");
        bank->GetInput(2)->GetName().SetValue("Start");
        // Linked after Create has stored the bank's own inputs, so this one comes last in link
        // order.
        extra = LinkNew(*project.db, *bank, kDigInType);
    }
    // Create's 16 links plus the extra one.
    ASSERT_EQ(project.Links(kDigInBankType, bankInstance).size(), 17u);
    auto bank = Made<ZRDigInBankMerrix>();
    bank->Attach(&project.device, bankInstance);
    // The links are taken in order, so the fixed inputs use up the first ones and none of them may
    // end up on the extra instance.
    for (int i = 0; i < ZRDigInBankMerrix::kInputs; ++i)
        EXPECT_NE(bank->GetInput(i)->GetInstance(), extra) << i;
    // Default names count from one while the index counts from zero: index 1 gives "Input 2".
    EXPECT_EQ(bank->GetInput(1)->GetName().GetValue(), "Input 2") << "an empty stored name";
    EXPECT_EQ(bank->GetInput(2)->GetName().GetValue(), "Start");
    // The state attribute carries the point's name as well, so attaching has to pass a stored name
    // on to it.
    EXPECT_EQ(bank->GetInput(2)->GetState()->GetName(), "Start");
    EXPECT_EQ(project.Links(kDigInBankType, bankInstance).size(), 17u) << "the surplus link stays";
}

TEST(MerrixBlocksLinks, AGearTakesOnlyARatchetAsItsFirstLink) {
    ProjectDb project;
    auto gear = Made<ZRGearMerrix>();
    gear->Create(&project.device);
    const int32_t ratchet = gear->GetRatchet()->GetInstance();
    // A stranger linked before the ratchet.
    int32_t strangerInstance = 0;
    // This one has the ratchet's own class and differs only in its instance, so a check by class
    // cannot tell the two apart.
    project.db->Create(kGearRatchetType, strangerInstance);
    int32_t stranger = 0;
    project.db->FindInstance(kGearRatchetType, strangerInstance, stranger);
    int32_t ratchetId = 0;
    project.db->FindInstance(kGearRatchetType, ratchet, ratchetId);
    // Links keep the order in which they were added. To get the stranger in front, the ratchet's
    // link is taken out and added again after it.
    project.db->RemoveChild(kGearType, gear->GetInstance(), ratchetId);
    project.db->AddChild(kGearType, gear->GetInstance(), stranger);
    project.db->AddChild(kGearType, gear->GetInstance(), ratchetId);
    {
        auto again = Made<ZRGearMerrix>();
        again->Attach(&project.device, gear->GetInstance());
        EXPECT_EQ(again->GetRatchet()->GetInstance(), strangerInstance) << "the first link is a ratchet";
    }
    // A first link of another class leaves the ratchet to be stored anew, without a message.
    project.db->RemoveChild(kGearType, gear->GetInstance(), stranger);
    // The same reordering again, now giving jog first and ratchet second.
    project.db->RemoveChild(kGearType, gear->GetInstance(), ratchetId);
    LinkNew(*project.db, *gear, kJogType);
    project.db->AddChild(kGearType, gear->GetInstance(), ratchetId);
    auto again = Made<ZRGearMerrix>();
    again->Attach(&project.device, gear->GetInstance());
    // The old ratchet is still linked in second place, yet it is not picked up: only the first
    // link is looked at.
    EXPECT_NE(again->GetRatchet()->GetInstance(), ratchet);
}

// Unlike the gear, these folders pass over a link of the wrong class and still find their own
// children.
TEST(MerrixBlocksLinks, FoldersSkipLinksOfOtherKindsQuietly) {
    ProjectDb project;
    auto motion = Made<ZRMotion>();
    motion->Create(&project.device);
    LinkNew(*project.db, *motion, kDigInType);
    auto encoders = Made<ZREncodersMerrix>();
    encoders->Create(&project.device);
    LinkNew(*project.db, *encoders, kJogType);
    // A third encoder after the two.
    const int32_t third = LinkNew(*project.db, *encoders, kEncoderType);

    auto motionAgain = Made<ZRMotion>();
    motionAgain->Attach(&project.device, motion->GetInstance());
    // The digital input linked above adds no sixth child.
    EXPECT_EQ(motionAgain->GetChildren().size(), 5u);
    EXPECT_EQ(motionAgain->GetGear()->GetInstance(), motion->GetGear()->GetInstance());
    auto encodersAgain = Made<ZREncodersMerrix>();
    encodersAgain->Attach(&project.device, encoders->GetInstance());
    // Both encoders share one class, so only link order tells them apart: the first is the
    // motor's, the second the master's, and a third finds no place.
    EXPECT_EQ(encodersAgain->GetMotorEncoder()->GetInstance(), encoders->GetMotorEncoder()->GetInstance());
    EXPECT_EQ(encodersAgain->GetMasterEncoder()->GetInstance(), encoders->GetMasterEncoder()->GetInstance());
    EXPECT_NE(encodersAgain->GetMasterEncoder()->GetInstance(), third);
    EXPECT_EQ(encodersAgain->GetEncoderOutput()->GetInstance(), encoders->GetEncoderOutput()->GetInstance());
}

// Files of this program carry internal values.
struct InternalImport {
    // The import version is static, shared by all objects. The destructor puts back 1.0 even when
    // an ASSERT leaves the test early, but it does not restore an earlier value, so guards must
    // not be nested.
    InternalImport() { ZRObject::SetImportVersion(1.2f); }
    ~InternalImport() { ZRObject::SetImportVersion(1.0f); }
};

TEST(MerrixBlocksLinks, AnExchangeFileRefillsTheFixedChildrenInOrder) {
    InternalImport version;
    auto encoders = Made<ZREncodersMerrix>();
    encoders->GetMotorEncoder()->Find("Polarity")->SetAsString("Negative");
    encoders->GetMasterEncoder()->Find("Filter")->SetAsString("Enabled");
    encoders->GetEncoderOutput()->GetMode()->SetAsString("Hardware");
    auto outputs = Made<ZRDigOutBankMerrix>();
    // Two neighbouring points get different changes, so children refilled in the wrong order would
    // alter the exported text.
    outputs->GetOutput(7)->GetName().SetValue("Lamp");
    outputs->GetOutput(6)->GetPolarity()->SetAsString("Active Low");
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (ZRObject* source : {static_cast<ZRObject*>(encoders.get()), static_cast<ZRObject*>(outputs.get())}) {
        std::stringstream text;
        source->Export(text);
        // The target must be of the source's class. Neither object is stored in a database here.
        std::unique_ptr<ZRObject> target;
        if (source == encoders.get())
            target = Made<ZREncodersMerrix>();
        else
            target = Made<ZRDigOutBankMerrix>();
        ASSERT_TRUE(target->Import(text));
        std::stringstream back;
        target->Export(back);
        std::stringstream again;
        source->Export(again);
        // Comparing two exports covers each value the format carries without naming it here.
        EXPECT_EQ(back.str(), again.str());
        EXPECT_EQ(target->GetChildren().size(), source->GetChildren().size()) << "nothing added";
    }
    // The hand-out ends with the fixed children.
    auto fresh = Made<ZREncodersMerrix>();
    // GetChild keeps a position: each call for a class hands out the next fixed child, then null.
    // The order of these calls therefore matters, and a fresh object is used because an import may
    // have moved the position.
    EXPECT_EQ(fresh->GetChild(kEncoderType), fresh->GetMotorEncoder());
    EXPECT_EQ(fresh->GetChild(kEncoderType), fresh->GetMasterEncoder());
    EXPECT_EQ(fresh->GetChild(kEncoderType), nullptr);
    // Running out of encoders does not block the output, which is matched by its own class.
    EXPECT_EQ(fresh->GetChild(kEncoderOutputType), fresh->GetEncoderOutput());
    auto bank = Made<ZRDigInBankMerrix>();
    for (int i = 0; i < ZRDigInBankMerrix::kInputs; ++i)
        EXPECT_EQ(bank->GetChild(kDigInType), bank->GetInput(i));
    EXPECT_EQ(bank->GetChild(kDigInType), nullptr);
    EXPECT_EQ(Made<ZRDigOutBankMerrix>()->GetChild(kDigInType), nullptr) << "only its own points";
}

// One output goes through all the cases, so their order is part of the test: Software is entered
// from Disabled and from Hardware, and left towards both.
TEST(MerrixBlocksLinks, SoftwareModeOpensTheEncoderOutputsLimitAndDivider) {
    auto output = Made<ZREncoderOutputMerrix>();
    const struct {
        const char* mode;
        bool open;
    } cases[] = {{"Disabled", false},
                 {"Software", true},
                 {"Hardware", false},
                 {"Software", true},
                 {"Disabled", false}};
    // Checked before a mode is set, so the closed state must come from Init itself and not from a
    // mode change.
    EXPECT_FALSE(output->GetLimit()->GetEnabled());
    EXPECT_FALSE(output->GetDivider()->GetEnabled());
    for (const auto& c : cases) {
        // A refused mode ends the test, as the checks below would otherwise judge the previous
        // mode.
        ASSERT_TRUE(output->GetMode()->SetAsString(c.mode));
        EXPECT_EQ(output->GetLimit()->GetEnabled(), c.open) << c.mode;
        EXPECT_EQ(output->GetDivider()->GetEnabled(), c.open) << c.mode;
    }
}

} // namespace

} // namespace unit_MerrixBlocksLinksTest
