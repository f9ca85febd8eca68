#pragma once

#include "quorvance/merrix/MerrixBlock.h"

#include <memory>
#include <vector>

class MerrixDigitalPoint;

// A bank of a Merrix drive's digital points, made by the bank: point n (from 1) is labelled with
// the bank's label and n, and sits at instance n of its class on line.
class MerrixDigitalBank : public MerrixBlock {
public:
    ~MerrixDigitalBank() override;

    void AttachDBChildren() override;
    void AttachOnLineChildren() override;
    // The bank's own values, then each point's from the source's point of the same index.
    void Copy(ZRObject* source, bool withChildren) override;
    // The next point not handed out yet, for the points' type; never makes one.
    ZRObject* GetChild(int32_t cls) override;
    void Init() override;

    int GetCount() const { return static_cast<int>(m_Points.size()); }
    // Point i + 1 ("Input 1" is i = 0); null outside the bank.
    MerrixDigitalPoint* GetPoint(int i) const;

protected:
    // label: "Input" or "Output".
    MerrixDigitalBank(int32_t type, const char* name, int32_t pointType, const char* label,
                      std::vector<std::unique_ptr<MerrixDigitalPoint>> points);

private:
    // Names a point whose name is empty after its attach.
    void NameIfEmpty(int i);

    int32_t m_PointType;
    const char* m_Label;
    std::vector<MerrixDigitalPoint*> m_Points; // owned by the children list once Init added them
    std::vector<std::unique_ptr<MerrixDigitalPoint>> m_Made;
    int m_HandedOut = 0;
};
