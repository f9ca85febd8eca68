/*
 * Builds the operation mode block by making its analog, preset and follower blocks and handing
 * them to the shared base.
 */
#include "quorvance/fenwa/FenwaOperMode.h"

#include "quorvance/fenwa/FenwaAnalog.h"
#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaFollower.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaPreset.h"

FenwaOperMode::FenwaOperMode() : StxOperMode(fenwa::kOperModeType, fenwa::kObjectVersion) {
    m_pAnalog = Make<FenwaAnalog>();
    m_pPreset = Make<FenwaPreset>();
    m_pFollower = Make<FenwaFollower>();
    // The two orders differ on purpose: the first list starts with the analog block, the second
    // with the preset.
    SetOrder({m_pAnalog, m_pPreset, m_pFollower}, {{m_pPreset}, {m_pAnalog}, {m_pFollower}});
}

FenwaOperMode::~FenwaOperMode() = default;
