#include "quorvance/stx/StxScopeSetup.h"

#include "quorvance/stx/StxStorage.h"

bool StxScopeSetup::Refresh(bool force) {
    auto* storage = IsOffLine() ? nullptr : dynamic_cast<StxStorage*>(GetStorage());
    if (!storage) {
        m_ReadAtMark = 0;
        return ZRCompositeAttribute::Refresh(force);
    }
    // Taken before the read: a write on another thread meanwhile makes the next refresh read.
    const uint64_t mark = storage->GetChangeMark();
    if (!force && mark == m_ReadAtMark)
        return true;
    const bool read = ZRCompositeAttribute::Refresh(force);
    m_ReadAtMark = read ? mark : 0;
    return read;
}
