// Folders, files and the device of a Merrix drive against a simulated drive through its real
// storage: what each operation asks of the drive, and what a refused enable shows.
#include "PyrraStorageFixture.h"

#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRPyrraDevice.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRFolder.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "support/ModalScript.h"

#include <memory>
#include <string>
#include <vector>

namespace unit_MerrixFilesAndDeviceSimulatedTest {

namespace {

using namespace pyrratest;
using namespace merrix;
using platform::core::IDOK;

// The drive object as far as these objects see it: the root of the file system and its
// "Save Power Up Values" service.
class DriveObject : public ZRObject {
public:
    DriveObject() {
        SetClass(kDriveType);
        m_Save.SetObject(this);
        m_Save.Define(device::kSavePowerUpValues);
        AddCommand(&m_Save);
    }
    template <class T> T* Add(std::unique_ptr<T> child) {
        T* kept = child.get();
        AddChild(std::move(child), false);
        return kept;
    }

private:
    ZRCommand m_Save{GetDevice()};
};

Bytes Numbered(size_t count) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13);
    return bytes;
}

class MerrixSimulated : public PyrraLine {
protected:
    void SetUp() override {
        PyrraLine::SetUp();
        ZRObject::SetFactory(&factory);
        device = std::make_unique<ZRPyrraDevice>(storage.get());
        drive.SetInstance(1);
    }
    // The drive's children are made first, then attached, as the drive object does.
    void AttachDrive() { drive.DoSetDevice(device.get()); }
    void TearDown() override {
        ZRObject::SetFactory(nullptr);
        PyrraLine::TearDown();
    }
    // The class services the drive took since the last look, as (class, service).
    std::vector<std::pair<int, int>> ClassServices() {
        std::vector<std::pair<int, int>> found;
        for (const Bytes& r : Sent())
            if (r.size() >= 3 && r[1] >= PyrraStorage::kFirstClassService)
                found.emplace_back(r[0], r[1]);
        return found;
    }

    ZRMasterFactory factory;
    std::unique_ptr<ZRPyrraDevice> device;
    DriveObject drive;
};

} // namespace

TEST_F(MerrixSimulated, AFolderListsTheDrivesFilesAndAFileTravelsWhole) {
    sim.AddDirectory(kNode, "Files.dir");
    sim.PutFile(kNode, "Files.dir/A.TXT", Numbered(1000));
    sim.PutFile(kNode, "Files.dir/B.BIN", Numbered(3));
    sim.AddDirectory(kNode, "Files.dir/SUB");
    auto made = std::make_unique<ZRFolder>();
    made->Init();
    made->GetName().SetValue("Files");
    ZRFolder* folder = drive.Add(std::move(made));
    AttachDrive();
    folder->Attach(device.get(), -1);
    std::vector<std::string> names;
    for (ZRObject* child : folder->GetChildren())
        names.push_back(child->GetName().GetValue());
    EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "B.BIN"}));
    for (const Bytes& request : Sent()) // listed, not read
        EXPECT_NE(request.at(1), PyrraStorage::kGetAttribute);

    auto* file = static_cast<ZRFile*>(folder->GetChildren().front());
    int32_t steps = 0;
    EXPECT_TRUE(file->GetTransCount(steps));
    EXPECT_EQ(steps, 7 + 1000 / 230);
    file->Refresh();
    EXPECT_EQ(file->GetContents(), Numbered(1000));

    auto fresh = std::make_unique<ZRFile>();
    fresh->SetClass(kGenericFolderFileType);
    fresh->Init();
    fresh->GetName().SetValue("C.DAT");
    fresh->GetContents() = Numbered(461);
    folder->AddChild(std::move(fresh), true);
    EXPECT_EQ(sim.File(kNode, "Files.dir/C.DAT"), Numbered(461));

    file->GetName().SetValue("D.TXT");
    EXPECT_EQ(sim.File(kNode, "Files.dir/D.TXT"), Numbered(1000));
    EXPECT_FALSE(sim.File(kNode, "Files.dir/A.TXT"));
    std::unique_ptr<ZRObject> removed = file->Remove();
    EXPECT_FALSE(sim.File(kNode, "Files.dir/D.TXT"));
    EXPECT_EQ(sim.OpenHandles(kNode), 0);
}

TEST_F(MerrixSimulated, TheDeviceEnablesThroughTheAxisAndARefusalSaysWhy) {
    auto* axis = drive.Add(std::make_unique<MerrixAxis>());
    axis->Init();
    auto* motion = drive.Add(std::make_unique<ZRMotion>());
    motion->Init();
    AttachDrive();
    axis->Attach(device.get(), 1);
    motion->Attach(device.get(), -1);
    device->SetAxis(axis);
    Sent();

    EXPECT_FALSE(device->IsEnabled());
    device->ToggleEnabled();
    EXPECT_TRUE(device->IsEnabled());
    device->ToggleEnabled();
    EXPECT_FALSE(device->IsEnabled());
    EXPECT_EQ(ClassServices(),
              (std::vector<std::pair<int, int>>{{kAxisType, axis::kEnable}, {kAxisType, axis::kDisable}}));
    device->SavePowerUpValues();
    EXPECT_EQ(ClassServices(), (std::vector<std::pair<int, int>>{{kDriveType, device::kSavePowerUpValues}}));

    // The enable state and the six motion values are read, then the enable is refused.
    for (auto [code, shown] : {std::pair{43, "Can't Enable: Invalid Motor"},
                               {44, "Can't Enable: Invalid Drive Type"},
                               {5, "Execute Service:  Invalid state"}}) {
        ModalScript script;
        sim.Pass(7);
        sim.Fail(-code);
        script.ExpectMessage(shown, IDOK);
        device->ToggleEnabled();
        EXPECT_EQ(script.Seen(), std::vector<std::string>{shown});
        EXPECT_FALSE(device->IsEnabled());
    }
}

} // namespace unit_MerrixFilesAndDeviceSimulatedTest
