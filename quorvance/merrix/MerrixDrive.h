#pragma once

#include "kitbase/model/ZRObject.h"

#include <memory>

class ZRIndexSelection;

// The drive settings of a Merrix drive (its "Drive" object): the drive's series.
class MerrixDrive : public ZRObject {
public:
    MerrixDrive();
    ~MerrixDrive() override;

    void Init() override;

    ZRIndexSelection& GetSeries() const { return *m_pSeries; }

private:
    std::unique_ptr<ZRIndexSelection> m_pSeries;
};
