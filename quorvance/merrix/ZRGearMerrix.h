#pragma once

#include "quorvance/merrix/MerrixBlock.h"

#include <memory>

class ZRRatchet;

// The drive's gearing: the motor follows the master encoder at a ratio, ramped when slewing. Owns
// the ratchet that filters the master input.
class ZRGearMerrix : public MerrixBlock {
public:
    ZRGearMerrix();
    ~ZRGearMerrix() override;

    void AttachDBChildren() override;
    void AttachOnLineChildren() override;
    // The gear's own values, then the ratchet's from the source's ratchet.
    void Copy(ZRObject* source, bool withChildren) override;
    // The ratchet for its type; never makes a child.
    ZRObject* GetChild(int32_t cls) override;
    void Init() override;

    ZRRatchet* GetRatchet() const { return m_pRatchet; }

private:
    ZRRatchet* m_pRatchet; // owned by the children list once Init added it
    std::unique_ptr<ZRRatchet> m_pMade;
};
