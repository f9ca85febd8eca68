#pragma once

#include "quorvance/merrix/MerrixBlock.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZRIRegMerrix;
class ZRPRegMerrix;
class ZRVRegMerrix;

// The axis of a Merrix drive, its tuning hub: the enable state, the enable, disable and autotune
// services, the autotune settings the user picks before a run (kept in the object only) and the
// three regulators it owns.
class MerrixAxis : public MerrixBlock {
public:
    MerrixAxis();
    ~MerrixAxis() override;

    void Init() override;
    ZRObject* GetChild(int32_t type) override;
    void AttachOnLineChildren() override;
    void AttachDBChildren() override;
    void Copy(ZRObject* source, bool withChildren) override;

    ZRPRegMerrix* GetPReg() const { return m_pPReg; }
    ZRVRegMerrix* GetVReg() const { return m_pVReg; }
    ZRIRegMerrix* GetIReg() const { return m_pIReg; }

    // The autotune flags: 2 with the bandwidth filter, plus 1 with the velocity integral gain.
    int32_t GetAutotuneFlags() const;
    // The autotune service's data: the response as a float, then the flags, little-endian.
    std::vector<uint8_t> GetAutotuneData() const;

protected:
    // The settings without an attribute id follow the object version too.
    void UpdatePropertiesOnline() override;

private:
    // Made by the constructor; the axis takes them as children in Init.
    std::unique_ptr<ZRPRegMerrix> m_pOwnedPReg;
    std::unique_ptr<ZRVRegMerrix> m_pOwnedVReg;
    std::unique_ptr<ZRIRegMerrix> m_pOwnedIReg;
    ZRPRegMerrix* m_pPReg;
    ZRVRegMerrix* m_pVReg;
    ZRIRegMerrix* m_pIReg;
};
