/*
 * Ties numbered selections to the packed assignment parameters behind them. Init registers both
 * with the update manager and links them for refreshing; the getters find attributes by names
 * formatted from the layout.
 */
#include "quorvance/zelna/ZelnaAssignedBlock.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/zelna/ZelnaIOUpdateMgr.h"

// The layout is kept by reference and must outlive the block.
ZelnaAssignedBlock::ZelnaAssignedBlock(int32_t type, const char* name, std::span<const stx::DriveParam> rows,
                                       const Layout& layout)
    : ZelnaTableBlock(type, name, rows), m_Layout(layout),
      m_pUpdateMgr(std::make_unique<ZelnaIOUpdateMgr>()) {}

ZelnaAssignedBlock::~ZelnaAssignedBlock() = default;

// The getters search by attribute name, so the attributes must exist once the base Init returns;
// the last loop uses the selections without a null check.
void ZelnaAssignedBlock::Init() {
    ZelnaTableBlock::Init();
    // Parameters beyond the end of the defaults are registered without one, so a short list is
    // allowed.
    for (int k = 0; k < m_Layout.assignments; ++k)
        if (static_cast<size_t>(k) < m_Layout.defaults.size())
            m_pUpdateMgr->AddString(GetAssignment(k), m_Layout.defaults[k]);
        else
            m_pUpdateMgr->AddString(GetAssignment(k));
    for (int n = 1; n <= m_Layout.selections; ++n)
        m_pUpdateMgr->AddSelection(GetSelection(n));
    // Each selection refreshes all the parameters, not just one, because its value may be spread
    // over them.
    for (int n = 1; n <= m_Layout.selections; ++n)
        for (int k = 0; k < m_Layout.assignments; ++k)
            GetSelection(n)->AddRefreshAttribute(GetAssignment(k));
}

ZRIndexSelection* ZelnaAssignedBlock::GetSelection(int n) const {
    if (n < 1 || n > m_Layout.selections)
        return nullptr;
    // With the layout text "Input %d", n = 3 finds "Input 3".
    return dynamic_cast<ZRIndexSelection*>(GetAttribute(platform::core::Format(m_Layout.selection, n)));
}

ZRAttribute* ZelnaAssignedBlock::GetSelectionState(int n) const {
    if (n < 1 || n > m_Layout.selections)
        return nullptr;
    return GetAttribute(platform::core::Format(m_Layout.selection, n) + " State");
}

ZRStringAttribute* ZelnaAssignedBlock::GetAssignment(int k) const {
    if (k < 0 || k >= m_Layout.assignments)
        return nullptr;
    // The index is 0-based but the names count from 1: with "AllocInputSignal%02d", k = 0 finds
    // "AllocInputSignal01".
    return dynamic_cast<ZRStringAttribute*>(GetAttribute(platform::core::Format(m_Layout.assignment, k + 1)));
}
