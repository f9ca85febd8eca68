// Exports from an on-line Merrix drive whose cable goes in the middle of their read: given up, the
// file chosen keeps what it held and one box says the export failed; retried, the file holds what an
// export on a sound line writes.
#include "MerrixFileRoads.h"

#include "platform/core/FileSystem.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"

namespace unit_MerrixExportTest {

using namespace merrixfileroads;
using platform::core::FileSystem;
using platform::core::IDCANCEL;
using platform::core::IDRETRY;

const char* const kLinkQuestion = "Communications have been lost with the drive, Retry?";

// One export: the drive file it is about, which node exports (the file's own, or the drive's Export
// of everything), with which command and the extension its file dialog adds, and the request whose
// answer the cable takes.
struct ExportRoad {
    Road road;
    bool whole; // the drive's Export rather than the file node's
    unsigned command;
    const char* extension;
    uint8_t cls;
    uint8_t service;
    int skip;
};

const std::vector<ExportRoad>& ExportRoads() {
    using merrix::kFileType;
    using merrix::fileservice::kRead;
    // clang-format off
    static const std::vector<ExportRoad> roads = {
        {{"Files: Export", "Files.dir/BIG.BIN", merrix::kGenericFolderFileType, {}},
         false, ID_EXPORT_GENERIC_FILE, "", kFileType, kRead, 2},
        {{"Cam: Export", "Cam.dir/TABLE.cam", merrix::kCamFileType, {}},
         false, ID_EXPORT_CAM_FILE, ".cam", kFileType, kRead, 0},
        {{"Drive: Export, a file's read", "Files.dir/BIG.BIN", merrix::kGenericFolderFileType, {}},
         true, ID_EXPORT, ".uxf", kFileType, kRead, 2},
        {{"Drive: Export, a program's read", "Programs.dir/MAIN.exe", merrix::kProgramType, {}},
         true, ID_EXPORT, ".uxf", kFileType, kRead, 2},
        {{"Drive: Export, a value's read", "Files.dir/BIG.BIN", merrix::kGenericFolderFileType, {}},
         true, ID_EXPORT, ".uxf", merrix::kMotorType, PyrraStorage::kGetAttribute, 3},
    };
    // clang-format on
    return roads;
}

class MerrixExport : public FileRoads, public ::testing::WithParamInterface<size_t> {
protected:
    // The road's node that exports, with the file it exports prepared on the drive.
    ZRNodeMgr* Exporter(const ExportRoad& at) {
        ZRNodeMgr* file = Prepare(at.road);
        return file && at.whole ? m_Drive : file;
    }
    // Runs the export into `target`, the file dialog answered with it and the rest as `script` says.
    void Export(ZRNodeMgr& node, const ExportRoad& at, const std::string& target,
                const std::function<void(ModalScript&)>& script = {}) {
        ModalScript modals;
        modals.ExpectFile(ModalKind::SaveFile, target, IDOK);
        if (script)
            script(modals);
        node.OnCommand(at.command);
    }
};

TEST_P(MerrixExport, GivenUpLeavesTheFileAsItWasAndRetriedWritesTheDrivesFile) {
    const ExportRoad& at = ExportRoads()[GetParam()];
    SCOPED_TRACE(at.road.name);
    ZRNodeMgr* node = Exporter(at);
    ASSERT_NE(node, nullptr);
    // What an export on a sound line writes; a file's own export is the drive's file itself.
    const std::string sound = WorkFile(std::string("sound") + at.extension);
    Export(*node, at, sound);
    const Bytes expected = FileSystem::ReadAll(sound);
    if (!at.whole) {
        EXPECT_EQ(expected, merrix().File(kNode, at.road.path));
    }
    ASSERT_FALSE(expected.empty());

    const std::string target = WorkFile(std::string("kept") + at.extension);
    const Bytes old(163813, 'o');
    FileSystem::WriteAll(target, old);

    merrix().PullCableBeforeReplyTo(at.cls, at.service, at.skip);
    Export(*node, at, target, [&](ModalScript& script) {
        script.Expect(ModalKind::MessageBox, kLinkQuestion, [this](platform::core::ModalRequest&) {
            merrix().PlugCable();
            return IDRETRY;
        });
    });
    EXPECT_EQ(FileSystem::ReadAll(target), expected) << "retried";

    FileSystem::WriteAll(target, old);
    merrix().PullCableBeforeReplyTo(at.cls, at.service, at.skip);
    Export(*node, at, target, [&](ModalScript& script) {
        script.ExpectMessage(kLinkQuestion, IDCANCEL)
            .ExpectMessage("Communications have been lost with node 1", IDOK)
            .ExpectMessage("Export failed - Unable to write " + target +
                               "\nCommunications have been lost with the drive.",
                           IDOK);
    });
    EXPECT_EQ(FileSystem::ReadAll(target), old) << "given up";
}

// A read the drive refuses fails the export with the drive's reason; a new file is not made.
TEST_P(MerrixExport, ARefusedReadLeavesNoFileAndSaysWhy) {
    const ExportRoad& at = ExportRoads()[GetParam()];
    if (at.service != merrix::fileservice::kRead)
        GTEST_SKIP() << "no file read to refuse";
    SCOPED_TRACE(at.road.name);
    ZRNodeMgr* node = Exporter(at);
    ASSERT_NE(node, nullptr);
    const std::string target = WorkFile(std::string("new") + at.extension);
    merrix().RefuseChunkAfter(at.skip, wiresim::MerrixDriveSim::kFileSystemError);
    Export(*node, at, target, [&](ModalScript& script) {
        script.ExpectMessage("Export failed - Unable to write " + target + "\nRead File:  File system error",
                             IDOK);
    });
    EXPECT_FALSE(FileSystem::Exists(target));
}

INSTANTIATE_TEST_SUITE_P(Roads, MerrixExport, ::testing::Range<size_t>(0, ExportRoads().size()));

} // namespace unit_MerrixExportTest
