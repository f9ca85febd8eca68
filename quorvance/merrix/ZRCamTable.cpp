/*
 * Describes the drive's cam table to MerrixBlock as data: attribute rows and service rows, handed
 * over once in the constructor. The getters find the resulting objects again by the same ids, so a
 * row and its getter have to change together.
 */
#include "quorvance/merrix/ZRCamTable.h"

#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kCamTableRevision = 1;

constexpr AttrOption kLoaded[] = {{0, "No"}, {1, "Yes"}};
constexpr AttrOption kCamTableModes[] = {{0, "Unlocked"}, {1, "Locked"}};

using K = AttrKind;
using L = AttrList;
// File Name is the one row without the read-only flag, since it tells the drive what to load; the
// others report on the table and go to the status list. The cam node looks these attributes up by
// name, so a renamed row must be renamed there too.
constexpr AttrRow kCamTableRows[] = {
    {.name = "Count", .kind = K::Long, .id = camtable::kCount, .list = L::Status, .flags = kReadOnly},
    {.name = "Length",
     .kind = K::Long,
     .id = camtable::kLength,
     .list = L::Status,
     .units = "counts",
     .flags = kReadOnly},
    {.name = "Offset",
     .kind = K::Long,
     .id = camtable::kOffset,
     .list = L::Status,
     .units = "counts",
     .flags = kReadOnly},
    {.name = "Order", .kind = K::Long, .id = camtable::kOrder, .list = L::Status, .flags = kReadOnly},
    {.name = "File Name", .kind = K::String, .id = camtable::kFileName},
    {.name = "File Loaded",
     .kind = K::Selection,
     .id = camtable::kFileLoaded,
     .list = L::Status,
     .flags = kReadOnly,
     .options = kLoaded},
    {.name = "Mode",
     .kind = K::Selection,
     .id = camtable::kMode,
     .list = L::Status,
     .flags = kReadOnly,
     .options = kCamTableModes},
};

constexpr CommandRow kCamTableCommands[] = {{camtable::svc::kLoad}, {camtable::svc::kUnload}};

} // namespace

ZRCamTable::ZRCamTable()
    : MerrixBlock(kCamTableType, kCamTableRevision, "Cam Table", kCamTableRows, kCamTableCommands) {}

ZRCamTable::~ZRCamTable() = default;

ZRAttribute* ZRCamTable::GetFileName() const {
    return GetAttribute(camtable::kFileName);
}

ZRCommand* ZRCamTable::GetLoad() const {
    return FindCommand(camtable::svc::kLoad);
}

ZRCommand* ZRCamTable::GetUnload() const {
    return FindCommand(camtable::svc::kUnload);
}
