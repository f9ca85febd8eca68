#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <utility>

// While it lives, closing nodes' windows asks nothing about their unsaved edits: they go with their
// objects, or the user has answered for them already.
class ZRNoSaveQuestion {
public:
    ZRNoSaveQuestion() : m_bAskedBefore(std::exchange(ZRNodeMgr::s_AskToSave, false)) {}
    ~ZRNoSaveQuestion() { ZRNodeMgr::s_AskToSave = m_bAskedBefore; }
    ZRNoSaveQuestion(const ZRNoSaveQuestion&) = delete;
    ZRNoSaveQuestion& operator=(const ZRNoSaveQuestion&) = delete;

private:
    bool m_bAskedBefore;
};
