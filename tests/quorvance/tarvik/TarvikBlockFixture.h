// Tarvik blocks on their own: a copy of the build's motor catalogue opened as the program opens it
// (conversions may add custom motors to it, so each test has its own), and a drive-like parent that
// owns the blocks the way the drive does.
#pragma once

#include "kitbase/model/ZRObject.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "support/ProgramData.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class TarvikBlockFixture : public testing::Test {
protected:
    void SetUp() override {
        m_Data.emplace();
        ASSERT_TRUE(ProgramData::Load());
        ASSERT_NE(ZRGlobalDataMgr::Instance()->GetMotorDB(), nullptr);
    }
    void TearDown() override { m_Data.reset(); }

    // Made and initialised after the siblings already given, as the drive does; owned by the parent.
    template <class Block> Block* Adopt(ZRObject& parent) {
        auto block = std::make_unique<Block>();
        Block* raw = block.get();
        parent.AddChild(std::move(block), false);
        raw->Init();
        return raw;
    }

private:
    std::optional<ProgramData> m_Data;
};
