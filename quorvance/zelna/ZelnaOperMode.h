#pragma once

#include "quorvance/stx/StxOperMode.h"

class ZelnaAnalog;
class ZelnaFollower;
class ZelnaHoming;
class ZelnaIndex;
class ZelnaPreset;

// A Zelna drive block: the container of the analog, preset, follower, indexing and homing blocks.
class ZelnaOperMode : public StxOperMode {
public:
    ZelnaOperMode();
    ~ZelnaOperMode() override;

    ZelnaPreset* GetPreset() const { return m_pPreset; }
    ZelnaIndex* GetIndex() const { return m_pIndex; }
    ZelnaAnalog* GetAnalog() const { return m_pAnalog; }
    ZelnaFollower* GetFollower() const { return m_pFollower; }
    ZelnaHoming* GetHoming() const { return m_pHoming; }

private:
    // Not owned once Init has added them as children.
    ZelnaPreset* m_pPreset = nullptr;
    ZelnaIndex* m_pIndex = nullptr;
    ZelnaAnalog* m_pAnalog = nullptr;
    ZelnaFollower* m_pFollower = nullptr;
    ZelnaHoming* m_pHoming = nullptr;
};
