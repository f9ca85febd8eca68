// The program's roads that read a file from an on-line Merrix drive, over one simulated drive: the
// road's file put on the drive before the scan, its node found in the tree and the user's action run
// there. The test holds each road to its lookups of the file (one, unless the drive changed between);
// the benchmark prints what each costs.
#pragma once

#include "../shell/ProjectFixture.h"

#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/online/ZROnLine.h"
#include "tests/support/ModalScript.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace merrixfileroads {

using Bytes = std::vector<uint8_t>;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::ids::ID_EDIT_COPY;
using platform::ui::ids::ID_EDIT_CUT;

constexpr uint8_t kNode = 1;
constexpr size_t kFileBytes = 10240;

// The node of the object of the type and name at any depth below the node, or null.
inline ZRNodeMgr* FindBelow(ZRNodeMgr& node, int32_t type, const std::string& name) {
    ZRWorkspaceView* view = node.GetTree();
    for (ZRTreeItem* item : view->Children(node.GetNode())) {
        ZRNodeMgr* child = view->NodeOf(item);
        if (!child)
            continue;
        if (ZRObject* model = child->GetModel();
            model && model->GetClass() == type && model->GetName().GetValue() == name)
            return child;
        if (ZRNodeMgr* found = FindBelow(*child, type, name))
            return found;
    }
    return nullptr;
}

// What a road's action is given: the file's node, the drive's node and a directory to write into.
struct Place {
    ZRNodeMgr& file;
    ZRNodeMgr& drive;
    std::string work;
};

// One road: the drive file it reads, the class of the object that stands for it in the tree, what
// the user does to it there, and the lookups of the file the road may take.
struct Road {
    const char* name;
    const char* path;
    int32_t type;
    std::function<void(Place&)> act;
    size_t lookups = 1;
};

inline Bytes Numbered(size_t count) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    return bytes;
}

// A cam table the editor opens without complaint.
inline Bytes CamTable() {
    ZRCamFile cam;
    return cam.GetContents();
}

inline const std::vector<Road>& Roads() {
    static const std::vector<Road> roads = {
        {"Files: Copy", "Files.dir/BIG.BIN", merrix::kGenericFolderFileType,
         [](Place& at) { at.file.OnCommand(ID_EDIT_COPY); }},
        {"Files: Cut", "Files.dir/BIG.BIN", merrix::kGenericFolderFileType,
         [](Place& at) {
             ModalScript script;
             script.ExpectMessage("Warning: Cutting file BIG.BIN", IDOK);
             at.file.OnCommand(ID_EDIT_CUT);
         }},
        {"Files: Export", "Files.dir/BIG.BIN", merrix::kGenericFolderFileType,
         [](Place& at) {
             ModalScript script;
             script.ExpectFile(ModalKind::SaveFile, at.work + "/BIG.BIN", IDOK);
             at.file.OnCommand(ID_EXPORT_GENERIC_FILE);
         }},
        {"Archives: Copy of a source file", "Archives.dir/MAIN.prj/MAIN.c", merrix::kSourceFileType,
         [](Place& at) { at.file.OnCommand(ID_EDIT_COPY); }},
        {"Archives: Cut of a source file", "Archives.dir/MAIN.prj/MAIN.c", merrix::kSourceFileType,
         [](Place& at) {
             ModalScript script;
             script.ExpectMessage("Warning: Cutting file MAIN.c", IDOK);
             at.file.OnCommand(ID_EDIT_CUT);
         }},
        {"Archives: drag a source file into the archive", "Archives.dir/MAIN.prj/MAIN.c",
         merrix::kSourceFileType,
         [](Place& at) {
             ZRNodeMgr* archives = FindBelow(at.drive, merrix::kProjectsFolderType, "Archives");
             ASSERT_NE(archives, nullptr);
             archives->DragCopy(at.file.GetNode());
         }},
        {"Archives: Copy of a project of one file", "Archives.dir/MAIN.prj/MAIN.c", merrix::kSourceFileType,
         [](Place& at) {
             ZRNodeMgr* project = FindBelow(at.drive, merrix::kProjectType, "MAIN");
             ASSERT_NE(project, nullptr);
             project->OnCommand(ID_EDIT_COPY);
         }},
        {"Programs: Copy", "Programs.dir/MAIN.exe", merrix::kProgramType,
         [](Place& at) { at.file.OnCommand(ID_EDIT_COPY); }},
        {"Programs: Cut", "Programs.dir/MAIN.exe", merrix::kProgramType,
         [](Place& at) {
             ModalScript script;
             script.ExpectMessage("Warning: Cutting program MAIN.exe", IDOK);
             at.file.OnCommand(ID_EDIT_CUT);
         },
         // The removal of the drive's program object comes between the read and the file's removal.
         2},
        {"Programs: drag into Files", "Programs.dir/MAIN.exe", merrix::kProgramType,
         [](Place& at) {
             ZRNodeMgr* files = FindBelow(at.drive, merrix::kFilesFolderType, "Files");
             ASSERT_NE(files, nullptr);
             files->DragCopy(at.file.GetNode());
         }},
        {"Drive: Copy", "Files.dir/BIG.BIN", merrix::kGenericFolderFileType,
         [](Place& at) { at.drive.OnCommand(ID_EDIT_COPY); }},
        {"Cam: open the table", "Cam.dir/TABLE.cam", merrix::kCamFileType,
         [](Place& at) { at.file.OnCommand(ID_PROPERTIES); }},
        {"Cam: Copy", "Cam.dir/TABLE.cam", merrix::kCamFileType,
         [](Place& at) { at.file.OnCommand(ID_EDIT_COPY); }},
        {"Cam: Export", "Cam.dir/TABLE.cam", merrix::kCamFileType,
         [](Place& at) {
             ModalScript script;
             script.ExpectFile(ModalKind::SaveFile, at.work + "/TABLE.cam", IDOK);
             at.file.OnCommand(ID_EXPORT_CAM_FILE);
         }},
    };
    return roads;
}

// A find-first request of the file system for the path.
inline bool IsLookupOf(const Bytes& request, const std::string& path) {
    if (request.size() < 4 || request[0] != merrix::kFileSystemClass ||
        request[1] != merrix::fsservice::kFindFirst)
        return false;
    std::string pattern(request.begin() + 3, request.end());
    pattern = pattern.substr(0, pattern.find('\0'));
    return pattern == "/" + path;
}

inline bool IsChunkRead(const Bytes& request) {
    return request.size() > 1 && request[0] == merrix::kFileType && request[1] == merrix::fileservice::kRead;
}

inline bool IsFindRequest(const Bytes& request) {
    return request.size() > 1 && request[0] == merrix::kFileSystemClass &&
           (request[1] == merrix::fsservice::kFindFirst || request[1] == merrix::fsservice::kFindClose);
}

class FileRoads : public ProjectFixture {
protected:
    // The road's file on the drive and the drive scanned in; the file's node, or null.
    ZRNodeMgr* Prepare(const Road& road) {
        const std::string path = road.path;
        const std::string name = path.substr(path.rfind('/') + 1);
        merrix().AddDirectory(kNode, path.substr(0, path.rfind('/')));
        const Bytes contents = road.type == merrix::kCamFileType ? CamTable() : Numbered(kFileBytes);
        m_Size = contents.size();
        merrix().PutFile(kNode, path, contents);
        if (road.type == merrix::kProgramType) {
            const uint8_t instance = merrix().AddInstance(kNode, merrix::kProgramType);
            merrix().SetText(kNode, merrix::kProgramType, instance, merrix::program::kPath, path);
            merrix().SetText(kNode, merrix::kProgramType, instance, merrix::attr::kName, name);
        }
        // The archive's projects name the firmware they were built for.
        std::ofstream(Install() / "Versions.dat") << "Targeted Firmware:1.2.x";
        std::filesystem::create_directories(Install() / "Lib_1_2_x");
        // A drive names its cam folder once the program has.
        if (road.type == merrix::kCamFileType)
            merrix().SetText(kNode, merrix::kCamType, 1, merrix::attr::kName, "Cam");
        WriteSettings("[Tip Of Day]\nShowAtStartup=0\n");
        StartFrame(false, true);
        ZROnLine* online = OnLineAt(line.Path());
        ZRScanSettings& scan = online->GetScanSettings();
        scan.scanTarvik = scan.scanFenwa = scan.scanZelna = 0;
        scan.scanMerrix = 1;
        scan.merrixFrom = scan.merrixTo = kNode;
        RunScan(*online, 20);
        ZRObject* drive = online->FindDrive(kNode);
        m_Drive = drive ? NodeUnder(App().GetOnLineItem(), drive) : nullptr;
        return m_Drive ? FindBelow(*m_Drive, road.type, name) : nullptr;
    }
    struct Cost {
        size_t requests = 0;
        size_t fileLookups = 0; // find-first requests for the road's file
        size_t finds = 0;       // every find-first and find-close
        size_t chunkReads = 0;
        size_t bytes = 0;
    };
    // What the road's action cost the line.
    Cost Run(const Road& road, ZRNodeMgr& file) {
        merrix().ClearRequests();
        const size_t before = line.Received().size() + line.BytesSent();
        Place place{file, *m_Drive, Work().string()};
        road.act(place);
        Cost cost;
        cost.bytes = line.Received().size() + line.BytesSent() - before;
        for (const Bytes& request : merrix().Requests()) {
            ++cost.requests;
            cost.fileLookups += IsLookupOf(request, road.path);
            cost.finds += IsFindRequest(request);
            cost.chunkReads += IsChunkRead(request);
        }
        return cost;
    }

    wiresim::MerrixDriveSim& merrix() { return line.Merrix(); }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{}, std::set<uint8_t>{kNode}};
    FakeClock fast{20};
    ZRNodeMgr* m_Drive = nullptr;
    // The bytes of the road's file.
    size_t m_Size = 0;
};

} // namespace merrixfileroads
