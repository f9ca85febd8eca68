#include "quorvance/merrix/ZRCamTable.h"

#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kRevision = 1;

constexpr AttrOption kLoaded[] = {{0, "No"}, {1, "Yes"}};
constexpr AttrOption kModes[] = {{0, "Unlocked"}, {1, "Locked"}};

using K = AttrKind;
using L = AttrList;
constexpr AttrRow kRows[] = {
    {.id = camtable::kCount, .name = "Count", .kind = K::Long, .list = L::Status},
    {.id = camtable::kLength, .name = "Length", .kind = K::Long, .list = L::Status, .units = "counts"},
    {.id = camtable::kOffset, .name = "Offset", .kind = K::Long, .list = L::Status, .units = "counts"},
    {.id = camtable::kOrder, .name = "Order", .kind = K::Long, .list = L::Status},
    {.id = camtable::kFileName, .name = "File Name", .kind = K::Text, .list = L::Property},
    {.id = camtable::kFileLoaded,
     .name = "File Loaded",
     .kind = K::Selection,
     .list = L::Status,
     .options = kLoaded,
     .initial = "No"},
    {.id = camtable::kMode,
     .name = "Mode",
     .kind = K::Selection,
     .list = L::Status,
     .options = kModes,
     .initial = "Unlocked"},
};

constexpr CommandRow kCommands[] = {{camtable::svc::kLoad}, {camtable::svc::kUnload}};

} // namespace

ZRCamTable::ZRCamTable() : MerrixTableObject(kCamTableType, kRevision, "Cam Table", kRows, kCommands) {}

ZRCamTable::~ZRCamTable() = default;
