#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

#include <memory>
#include <span>

class ZelnaIOUpdateMgr;
class ZRIndexSelection;
class ZRStringAttribute;

// A Zelna block whose functions are assigned through packed parameters: numbered selections ("Input
// %d", "Output %d") with their live states, and the assignment parameters the drive keeps, which the
// block's update manager holds consistent with the selections.
class ZelnaAssignedBlock : public ZelnaTableBlock {
public:
    struct Layout {
        const char* selection; // "Input %d": selection n, and with " State" its state
        int selections;
        const char* assignment; // "AllocInputSignal%02d": parameter k + 1
        int assignments;
        std::span<const char* const> defaults; // per parameter; empty: "0000" each
    };

    ~ZelnaAssignedBlock() override;

    // Also registers the parameters and selections with the update manager; refreshing a selection
    // reads the parameters it is made of.
    void Init() override;

    // Selection n (1-based) and its live state; null outside the block's range.
    ZRIndexSelection* GetSelection(int n) const;
    ZRAttribute* GetSelectionState(int n) const;
    // Assignment parameter k (0-based); null outside the block's range.
    ZRStringAttribute* GetAssignment(int k) const;
    ZelnaIOUpdateMgr& GetUpdateMgr() const { return *m_pUpdateMgr; }

protected:
    ZelnaAssignedBlock(int32_t type, const char* name, std::span<const stx::DriveParam> rows,
                       const Layout& layout);

private:
    const Layout& m_Layout;
    std::unique_ptr<ZelnaIOUpdateMgr> m_pUpdateMgr;
};
