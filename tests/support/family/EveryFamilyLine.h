// The program's frame with a drive of every family found on one simulated line: Tarvik at node 1,
// Fenwa 2, Zelna 3, Merrix 4.
#pragma once

#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ProjectFixture.h"
#include "tests/support/wire/MixedLineSim.h"

#include <cstdint>
#include <set>

class EveryFamilyLine : public ProjectFixture {
public:
    static constexpr uint8_t kTarvik = 1, kFenwa = 2, kZelna = 3, kMerrix = 4;

protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        WriteSettings(kQuietStart);
        ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
        online = ScanEveryFamily(line.Path(), kTarvik, kFenwa, kZelna, kMerrix);
        ASSERT_EQ(online->GetChildren().size(), 4u);
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{kTarvik}, std::set<uint8_t>{kFenwa},
                                                 std::set<uint8_t>{kZelna}, std::set<uint8_t>{kMerrix}};
    ZROnLine* online = nullptr;
};
