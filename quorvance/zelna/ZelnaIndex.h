#pragma once

#include "kitbase/model/ZRObject.h"
#include "platform/core/Observer.h"
#include "quorvance/zelna/ZelnaIds.h"

#include <array>
#include <memory>
#include <vector>

class ZRBoolAttribute;
class ZRCompositeAttribute;
class ZRIndexSelection;
class ZRLongAttribute;
class ZRUlongAttribute;

// A Zelna drive block under the operation modes: the table of 64 indexes (moves the drive runs one
// after another), the block-wide indexing settings, the index the control panel starts and the
// motion status bits. Each index's ramp times follow its velocity, acceleration and deceleration.
class ZelnaIndex : public ZRObject, public platform::core::Observer {
public:
    // One index's attributes; "Mode" and "Action When Complete" are characters of "Index Options".
    struct Entry {
        ZRCompositeAttribute* options = nullptr;
        ZRIndexSelection* mode = nullptr;
        ZRIndexSelection* action = nullptr;
        ZRLongAttribute* distance = nullptr;
        ZRUlongAttribute* dwell = nullptr;
        ZRUlongAttribute* velocity = nullptr;
        ZRUlongAttribute* acceleration = nullptr;
        ZRUlongAttribute* accelerationTime = nullptr;
        ZRUlongAttribute* deceleration = nullptr;
        ZRUlongAttribute* decelerationTime = nullptr;
        ZRUlongAttribute* next = nullptr;
    };
    static constexpr int kMotionBits = 3;

    ZelnaIndex();
    ~ZelnaIndex() override;

    void Init() override;
    // Reason 0 of an index's velocity, acceleration or deceleration: its ramp times again.
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    ZRBoolAttribute* GetAutoStart() const { return m_pAutoStart; }
    ZRUlongAttribute* GetAbortDecel() const { return m_pAbortDecel; }
    ZRUlongAttribute* GetIndexNumber() const { return m_pIndexNumber; }
    // Index 0 to 63.
    const Entry& GetEntry(int index) const { return m_Entries.at(static_cast<size_t>(index)); }
    // "In Motion", "In Dwell", "Axis Homed".
    ZRBoolAttribute* GetMotionStatus(int bit) const { return m_Motion.at(static_cast<size_t>(bit)); }

private:
    void UpdateRampTimes(Entry& entry, bool acceleration, bool deceleration);

    std::vector<std::unique_ptr<ZRAttribute>> m_Attributes;
    std::array<Entry, zelna::attr::kIndexCount> m_Entries{};
    std::array<ZRBoolAttribute*, kMotionBits> m_Motion{};
    ZRBoolAttribute* m_pAutoStart = nullptr;
    ZRUlongAttribute* m_pAbortDecel = nullptr;
    ZRUlongAttribute* m_pIndexNumber = nullptr;
};
