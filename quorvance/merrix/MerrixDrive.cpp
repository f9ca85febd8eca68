/*
 * Sets up the drive settings object with a single status attribute, the series. The constructor
 * makes the attribute so that GetSeries has something to return, and Init gives it its options,
 * initial value and version before adding it to the status list.
 */
#include "quorvance/merrix/MerrixDrive.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongOptions.h"
#include "quorvance/merrix/MerrixIds.h"

namespace {

struct SeriesOption {
    uint32_t value;
    const char* text;
};
constexpr SeriesOption kMerrixDriveSeries[] = {{0, "Invalid"}, {1, "A"}, {2, "B"}};
constexpr int kMerrixDriveInitialSeries = 1; // "A"
constexpr uint32_t kSeriesFirstVersion = 4;
constexpr int kSeriesBytes = 1;

} // namespace

MerrixDrive::MerrixDrive() : m_pSeries(std::make_unique<ZRIndexSelection>(GetDevice())) {
    SetClass(merrix::kDriveSettingsType);
}

MerrixDrive::~MerrixDrive() = default;

void MerrixDrive::Init() {
    ZRObject::Init();
    SetClass(merrix::kDriveSettingsType);
    GetName().Define(merrix::attr::kName);

    ZRIndexSelection& series = *m_pSeries;
    series.SetObject(this);
    series.Define(merrix::settings::kSeries);
    series.SetName("Series");
    series.SetUnits("");
    auto options = std::make_unique<ZRUlongOptions>(this, kSeriesBytes);
    for (const SeriesOption& option : kMerrixDriveSeries)
        options->Add(option.value, option.text);
    series.SetOptions(std::move(options));
    series.SetValue(kMerrixDriveInitialSeries);
    // DriveSettingsRow in MerrixFamily.cpp offers a choice only for a writable "Series", so this
    // keeps the row plain text.
    series.SetWritable(false);
    series.SetFirstVersion(kSeriesFirstVersion);
    AddStatus(&series);
}
