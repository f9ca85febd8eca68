#pragma once

#include "kitbase/model/ZRCompositeAttribute.h"

#include <cstdint>

// One of the scope's two packed parameters. Only the program changes them (the scope window's rows,
// a copy into the drive, a factory reset: each a write to the drive), so a value read from the drive
// stands until the drive's next write or command; an idle scope window shows it without reading it
// again.
class StxScopeSetup : public ZRCompositeAttribute {
public:
    using ZRCompositeAttribute::ZRCompositeAttribute;

    bool Refresh(bool force) override;

private:
    // The drive storage's change mark when the value was read (marks differ between storages);
    // 0: not read on line.
    uint64_t m_ReadAtMark = 0;
};
