/*
 * Describes the encoder output block as a table of three selections and keeps two of them in step
 * with the first. The constructor hands the table to MerrixBlock, and Init then registers the
 * block as an observer of Mode. From then on each value change of Mode reaches OnUpdate, which
 * opens or closes Limit and Divider. The getters find the selections by row position, so table
 * order and row constants belong together.
 */
#include "quorvance/merrix/ZREncoderOutputMerrix.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kEncoderOutputMerrixRevision = 1;
// Shared by the option table and the test in OnUpdate, so rewording the option can't break the
// comparison.
constexpr const char* kSoftware = "Software";

constexpr AttrOption kEncoderOutputMerrixModes[] = {{0, "Disabled"}, {1, "Hardware"}, {2, kSoftware}};
constexpr AttrOption kLimits[] = {{0, "500"}, {1, "1000"}, {2, "2000"}, {3, "4000"}, {4, "8000"}};
constexpr AttrOption kDividers[] = {{0, "1"},  {1, "2"},  {2, "4"},   {3, "8"},  {4, "16"},
                                    {5, "32"}, {6, "64"}, {7, "128"}, {8, "256"}};

using K = AttrKind;
using L = AttrList;
// Positions in kEncoderOutputMerrixRows, used by the getters through At. Moving or inserting a row
// means changing these too.
constexpr size_t kModeRow = 0;
constexpr size_t kLimitRow = 1;
constexpr size_t kDividerRow = 2;
// These initial values are option numbers, not the quantities shown: 0 selects "500" kHz and 2
// selects a divider of "4".
constexpr int k500 = 0;
constexpr int kBy4 = 2;
constexpr AttrRow kEncoderOutputMerrixRows[] = {
    {.name = "Mode",
     .kind = K::Selection,
     .id = encout::kMode,
     .units = "",
     .options = kEncoderOutputMerrixModes},
    {.name = "Limit",
     .kind = K::Selection,
     .id = encout::kLimit,
     .units = "kHz",
     .initial = k500,
     .flags = kDisabled,
     .options = kLimits},
    {.name = "Divider",
     .kind = K::Selection,
     .id = encout::kDivider,
     .units = "",
     .initial = kBy4,
     .flags = kDisabled,
     .options = kDividers},
};

} // namespace

ZREncoderOutputMerrix::ZREncoderOutputMerrix()
    : MerrixBlock(kEncoderOutputType, kEncoderOutputMerrixRevision, "Encoder Output",
                  kEncoderOutputMerrixRows) {
    SetFirstVersion(kFirstFirmware);
}

ZREncoderOutputMerrix::~ZREncoderOutputMerrix() {
    // The base class part is still whole while this body runs, so the row can still be looked up.
    if (ZRIndexSelection* mode = GetMode())
        mode->RemoveObserver(this);
}

void ZREncoderOutputMerrix::Init() {
    MerrixBlock::Init();
    GetMode()->AddObserver(this);
}

void ZREncoderOutputMerrix::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (subject != GetMode() || ReasonOf(message) != ZRUpdate::ValueChanged)
        return;
    // With Mode at 2 the text is "Software" and both rows open; at 0 or 1 both close.
    const bool software = GetMode()->GetAsString() == kSoftware;
    GetLimit()->SetEnabled(software);
    GetDivider()->SetEnabled(software);
}

ZRIndexSelection* ZREncoderOutputMerrix::GetMode() const {
    return dynamic_cast<ZRIndexSelection*>(At(kModeRow));
}

ZRIndexSelection* ZREncoderOutputMerrix::GetLimit() const {
    return dynamic_cast<ZRIndexSelection*>(At(kLimitRow));
}

ZRIndexSelection* ZREncoderOutputMerrix::GetDivider() const {
    return dynamic_cast<ZRIndexSelection*>(At(kDividerRow));
}
