/*
 * Builds the drive's five mode blocks and registers them with the base class twice: as one flat
 * list, and as the groups in which they are copied.
 */
#include "quorvance/zelna/ZelnaOperMode.h"

#include "quorvance/zelna/ZelnaAnalog.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaFollower.h"
#include "quorvance/zelna/ZelnaHoming.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaIndex.h"
#include "quorvance/zelna/ZelnaPreset.h"

ZelnaOperMode::ZelnaOperMode() : StxOperMode(zelna::kOperModeType, zelna::kObjectVersion) {
    // The blocks must exist before SetOrder, whose lists copy the pointers; one made later would
    // go in as null.
    m_pAnalog = Make<ZelnaAnalog>();
    m_pPreset = Make<ZelnaPreset>();
    m_pFollower = Make<ZelnaFollower>();
    m_pIndex = Make<ZelnaIndex>();
    m_pHoming = Make<ZelnaHoming>();
    // The preset, indexing and homing blocks are copied as one step.
    SetOrder({m_pAnalog, m_pPreset, m_pIndex, m_pFollower, m_pHoming},
             {{m_pPreset, m_pIndex, m_pHoming}, {m_pAnalog}, {m_pFollower}});
}

ZelnaOperMode::~ZelnaOperMode() = default;
