#pragma once

#include "kitbase/model/ZRUpdate.h"

#include <cstdint>

// The change message of a cam table: what changed (the change type) and where (the value, a point
// index or -1 for all). Observers tell it from a plain ZRUpdate by its type id.
class ZRCamUpdate : public ZRUpdate {
public:
    enum Change : int32_t {
        PointAdded = 0,        // value: the new point's index
        PointDeleted = 1,      // value: the index it had
        PositionScaled = 2,    // positions and velocities rescaled; -1
        LengthScaled = 3,      // inputs and velocities rescaled; -1
        ModeChanged = 4,       // linear or polynomial; -1
        PointsMoved = 5,       // inputs or positions; the point or -1
        VelocitiesChanged = 6, // velocities or segment kinds; the point or -1
        CurvesComputed = 7,    // the sampled curves; 0 or -1
        TableRead = 8,         // the whole table read afresh from its file (edits dropped); -1
    };

    static constexpr int kTypeID = 13;

    ZRCamUpdate(int32_t change, int32_t value)
        : ZRUpdate(CamTableChanged), m_Change(change), m_Value(value) {}

    int GetTypeID() const override { return kTypeID; }
    void Sprint(std::string& out) const override;

    int32_t m_Change;
    int32_t m_Value;
};

// The cam change carried by a message, or null.
const ZRCamUpdate* CamUpdateOf(platform::core::Message* message);
