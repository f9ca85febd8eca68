// The Merrix motion, I/O and encoder objects off line: made by the family's factory, stored in a
// project database, loaded back with every value, and copied.
#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/DriveValues.h"
#include "quorvance/merrix/MerrixFamily.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRFaultsMerrix.h"
#include "quorvance/merrix/ZRGearMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRRatchet.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "support/ModalScript.h"
#include "tests/support/model/ProjectDb.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace unit_MerrixBlocksProjectTest {

namespace {

using namespace merrix;

// The object below root along a path of child names ("" is root).
ZRObject* Below(ZRObject& root, const std::string& path) {
    // Walks down one name at a time: Gear/Gear Ratchet goes from root to Gear and from there to
    // Gear Ratchet. An empty path yields no names and leaves root itself. The walk ends with null
    // at the first name not found, before FindChild could be called through it.
    ZRObject* object = &root;
    std::stringstream parts(path);
    for (std::string name; object && std::getline(parts, name, '/');)
        object = object->FindChild(name);
    return object;
}

ZRAttribute* Named(ZRObject& root, const std::string& path, const std::string& attribute) {
    return block::FindAttribute(Below(root, path), attribute);
}

// A missing attribute gives the text (none), so a comparison fails with a readable value instead
// of a null dereference.
std::string TextOf(ZRObject& root, const std::string& path, const std::string& attribute) {
    ZRAttribute* a = Named(root, path, attribute);
    return a ? a->GetAsString() : "(none)";
}

// One stored value per kind of attribute, each unlike the value the object starts with.
const struct {
    // root is the class the factory is asked for, and path leads from that object to the one
    // holding the attribute. Rows are picked by root, so the same kind can be tried alone and
    // inside its folder.
    int32_t root;
    const char* path;
    const char* attribute;
    // Used both to set the value and to compare with what is read back, so it must be written the
    // way GetAsString writes it.
    const char* text;
} kValues[] = {
    {kJogType, "", "Program Velocity", "1500"},
    {kJogType, "", "Program Deceleration", "33.5"},
    {kMoveType, "", "Profile Distance", "-4000"},
    {kGearType, "", "Gear Slew", "Enabled"},
    {kGearType, "", "Acceleration", "0.25"},
    {kGearType, "Gear Ratchet", "Unbuffer Positive Input", "Yes"},
    {kCamType, "", "Cycle Limit", "7"},
    {kCamTableType, "", "File Name", "PROFILE.CAM"},
    {kDigInType, "", "Polarity", "Active Low"},
    {kEncoderType, "", "Fault Mode", "Disabled"},
    {kMotionType, "Jog", "Program Acceleration", "250"},
    {kMotionType, "Move", "Deceleration", "12.5"},
    {kMotionType, "Gear", "Gear Ratio", "-3"},
    {kMotionType, "Gear/Gear Ratchet", "Buffer Negative Input", "Yes"},
    {kMotionType, "Gear/Gear Ratchet", "Ignore Positive Input", "Yes"},
    {kMotionType, "Cam", "Cycle Limit", "2"},
    {kDigInBankType, "Input 5", "Input 5", "Active Low"},
    {kDigInBankType, "Input 3", "Input 3 Name", "Start"},
    {kDigOutBankType, "Output 8", "Output 8", "Active Low"},
    {kDigOutBankType, "Output 1", "Output 1 Name", "Brake"},
    {kEncodersType, "Motor Encoder", "Polarity", "Negative"},
    {kEncodersType, "Master Encoder", "Filter", "Enabled"},
    {kEncodersType, "Encoder Output", "Mode", "Software"},
    {kEncodersType, "Encoder Output", "Divider", "64"},
};

class MerrixBlocksProject : public ::testing::Test {
protected:
    MerrixBlocksProject() {
        RegisterMerrix(families);
        factory = std::make_unique<ZRMasterFactory>(families);
    }
    // A type the factory does not make fails the test here and comes back null, without Init.
    // Otherwise the object is initialised but belongs to no project until a test calls Create or
    // Attach.
    std::unique_ptr<ZRObject> Make(int32_t type) {
        std::unique_ptr<ZRObject> made = factory->CreateObject(type);
        EXPECT_NE(made, nullptr) << type;
        if (made)
            made->Init();
        return made;
    }

    // Declared before the factory built from it, so it is destroyed after it.
    ZRFamilyRegistry families;
    std::unique_ptr<ZRMasterFactory> factory;
    ProjectDb project;
};

TEST_F(MerrixBlocksProject, TheFactoryMakesEachKindWithItsTypeAndRevision) {
    const struct {
        int32_t type;
        uint32_t revision;
        const char* name;
        // Direct children only: motion counts 5 although its gear holds a ratchet as well.
        size_t children;
    } kinds[] = {
        {kJogType, 1, "Jog", 0},
        {kDigInType, 2, "", 0},
        {kDigOutType, 2, "", 0},
        {kMoveType, 2, "Move", 0},
        {kEncoderType, 4, "Encoder", 0},
        {kGearType, 2, "Gear", 1},
        {kCamType, 4, "Cam", 0},
        {kCamTableType, 1, "Cam Table", 0},
        {kEncodersType, 1, "Encoders", 3},
        {kDigOutBankType, 1, "Digital Outputs", 8},
        {kDigInBankType, 1, "Digital Inputs", 16},
        {kMotionType, 1, "Motion", 5},
    };
    for (const auto& k : kinds) {
        auto object = Make(k.type);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetClass(), k.type);
        EXPECT_EQ(object->GetVersion(), k.revision) << k.type;
        EXPECT_EQ(object->GetName().GetValue(), k.name) << k.type;
        EXPECT_EQ(object->GetName().GetAttribute(), attr::kName) << k.type;
        EXPECT_EQ(object->GetChildren().size(), k.children) << k.type;
    }
    // Made by their parents only.
    for (int32_t type : {kGearRatchetType, kEncoderOutputType, kFaultsType, kDeviceNetType})
        EXPECT_EQ(factory->CreateObject(type), nullptr) << type;
    // The faults object holds no drive value, not even its name.
    ZRFaultsMerrix faults;
    // Built directly, since the factory just returned null for its type. Its name uses the ID from
    // GetNameAttributeID, where the kinds above use attr::kName.
    faults.Init();
    EXPECT_EQ(faults.GetClass(), kFaultsType);
    EXPECT_EQ(faults.GetVersion(), 1u);
    EXPECT_EQ(faults.GetName().GetValue(), "Faults");
    EXPECT_EQ(faults.GetName().GetAttribute(), ZRObject::GetNameAttributeID());
    EXPECT_EQ(faults.GetProperties().size(), 1u);
    EXPECT_TRUE(faults.GetStatus().empty());
}

TEST_F(MerrixBlocksProject, EveryObjectComesBackWithEveryValue) {
    for (int32_t root : {kJogType, kMoveType, kGearType, kCamType, kCamTableType, kDigInType, kEncoderType,
                         kMotionType, kDigInBankType, kDigOutBankType, kEncodersType}) {
        SCOPED_TRACE(root);
        int32_t instance = 0;
        DriveValues stored;
        {
            auto object = Make(root);
            // A second object that is not stored, kept to show the starting values. A row whose
            // text equals the start would pass even if nothing were saved.
            auto fresh = Make(root);
            // Create has to come before the values are set: it gives the object its instance, and
            // from then on SetAsString reaches the project, as no separate save follows.
            object->Create(&project.device);
            instance = object->GetInstance();
            ASSERT_GT(instance, 0);
            for (const auto& v : kValues) {
                if (v.root != root)
                    continue;
                ZRAttribute* a = block::FindAttribute(Below(*object, v.path), std::string(v.attribute));
                ZRAttribute* before = block::FindAttribute(Below(*fresh, v.path), std::string(v.attribute));
                ASSERT_TRUE(a && before) << v.path << " " << v.attribute;
                EXPECT_NE(before->GetAsString(), v.text)
                    << v.attribute << " must change to show it is stored";
                ASSERT_TRUE(a->SetAsString(v.text)) << v.attribute;
            }
            // Taken while the object still exists. It is destroyed at the end of this block, so
            // the object made next can get the values only from the database.
            stored = ValuesOf(*object, Which::Properties);
        }
        auto object = Make(root);
        object->Attach(&project.device, instance);
        EXPECT_TRUE(SameValues(stored, ValuesOf(*object, Which::Properties)));
        for (const auto& v : kValues) {
            if (v.root == root) {
                // A renamed point is found under its new name.
                const std::string path = Below(*object, v.path) ? v.path : v.text;
                // For the row that renames Input 3, no child of that name is left, so path becomes
                // Start. The attribute is still called Input 3 Name, as that label goes by the
                // number, and its text is Start.
                EXPECT_EQ(TextOf(*object, path, v.attribute), v.text) << v.attribute;
            }
        }
        for (ZRObject* child : object->GetChildren())
            EXPECT_GT(child->GetInstance(), 0) << child->GetName().GetValue();
    }
}

TEST_F(MerrixBlocksProject, FoldersLinkTheirChildrenOnce) {
    const struct {
        int32_t type;
        size_t links;
    } folders[] = {
        {kMotionType, 5}, {kGearType, 1}, {kEncodersType, 3}, {kDigInBankType, 16}, {kDigOutBankType, 8}};
    for (const auto& f : folders) {
        auto object = Make(f.type);
        // Create links the children; the count is taken again after a second object attaches to
        // the same instance, which would expose links added twice.
        object->Create(&project.device);
        EXPECT_EQ(project.Links(f.type, object->GetInstance()).size(), f.links) << f.type;
        auto again = Make(f.type);
        again->Attach(&project.device, object->GetInstance());
        EXPECT_EQ(project.Links(f.type, object->GetInstance()).size(), f.links) << "attaching adds none";
    }
}

TEST_F(MerrixBlocksProject, CopiesFolderByFolderWithTheirChildren) {
    for (int32_t root : {kMotionType, kGearType, kDigInBankType, kDigOutBankType, kEncodersType}) {
        SCOPED_TRACE(root);
        // No device is involved: the values are set and copied in memory.
        auto source = Make(root);
        for (const auto& v : kValues) {
            // Motion's rows all lie in its children, so the copy has something to carry below the
            // folder itself.
            if (v.root == root) {
                ASSERT_TRUE(block::FindAttribute(Below(*source, v.path), std::string(v.attribute))
                                ->SetAsString(v.text));
            }
        }
        auto copy = Make(root);
        copy->Copy(source.get(), true);
        EXPECT_TRUE(SameValues(ValuesOf(*source, Which::Properties), ValuesOf(*copy, Which::Properties)));
    }
    // A child's kind pasted onto the motion folder goes to that child.
    auto motion = Make(kMotionType);
    auto gear = Make(kGearType);
    ASSERT_TRUE(block::FindAttribute(gear.get(), std::string("Gear Ratio"))->SetAsString("4"));
    motion->Copy(gear.get(), true);
    // The gear's ratio arrived in the child Gear, and the count of 5 shows that nothing was added
    // beside it.
    EXPECT_EQ(TextOf(*motion, "Gear", "Gear Ratio"), "4");
    EXPECT_EQ(motion->GetChildren().size(), 5u);
}

TEST_F(MerrixBlocksProject, RangesRefuseAnEntryBeforeItIsWritten) {
    // The lower limits themselves are taken and the next value beyond is refused: 0 passes where
    // -1 does not, and -2147483648 passes where -2147483649 does not. The messages show the 32-bit
    // limits to six digits, so both read as 2.14748e+09 apart from the sign. Velocity has a sign
    // and takes -100.
    const struct {
        int32_t type;
        const char* attribute;
        const char* text;
        const char* refusal; // null: taken
    } cases[] = {
        {kJogType, "Program Acceleration", "-1", "Program Acceleration: Value cannot be less than 0"},
        {kJogType, "Program Acceleration", "0", nullptr},
        {kJogType, "Program Deceleration", "-0.5", "Program Deceleration: Value cannot be less than 0"},
        {kJogType, "Program Velocity", "-100", nullptr},
        {kGearType, "Gear Ratio", "-2147483649", "Gear Ratio: Value cannot be less than -2.14748e+09"},
        {kGearType, "Gear Ratio", "2147483648", "Gear Ratio: Value cannot be more than 2.14748e+09"},
        {kGearType, "Gear Ratio", "-2147483648", nullptr},
    };
    for (const auto& c : cases) {
        auto object = Make(c.type);
        ModalScript modals;
        // Scripted before Validate runs, since the message appears during the call. Rows that are
        // taken script none.
        if (c.refusal)
            modals.ExpectMessage(c.refusal, platform::core::IDOK);
        EXPECT_EQ(block::FindAttribute(object.get(), std::string(c.attribute))->Validate(c.text), !c.refusal)
            << c.attribute << " " << c.text;
    }
}

} // namespace

} // namespace unit_MerrixBlocksProjectTest
