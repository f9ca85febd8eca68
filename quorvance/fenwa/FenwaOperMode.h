#pragma once

#include "quorvance/stx/StxOperMode.h"

class FenwaAnalog;
class FenwaFollower;
class FenwaPreset;

// A Fenwa drive block: the container of the analog, preset and follower blocks.
class FenwaOperMode : public StxOperMode {
public:
    FenwaOperMode();
    ~FenwaOperMode() override;

    FenwaPreset* GetPreset() const { return m_pPreset; }
    FenwaAnalog* GetAnalog() const { return m_pAnalog; }
    FenwaFollower* GetFollower() const { return m_pFollower; }

private:
    // Not owned once Init has added them as children.
    FenwaPreset* m_pPreset = nullptr;
    FenwaAnalog* m_pAnalog = nullptr;
    FenwaFollower* m_pFollower = nullptr;
};
