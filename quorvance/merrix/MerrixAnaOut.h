#pragma once

#include "quorvance/merrix/MerrixBlock.h"

#include "platform/core/Observer.h"

class ZRChannelOptionList;

// One analog output of a Merrix drive: it follows a drive signal (its "Source", a channel of the
// drive's oscilloscope) or holds a manual voltage. In "Auto" mode its scale is in volts per unit of
// the source's signal.
class MerrixAnaOut : public MerrixBlock, public platform::core::Observer {
public:
    MerrixAnaOut();
    ~MerrixAnaOut() override;

    void Init() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // The signals of the drive's oscilloscope, which "Source" names; null while the output hangs
    // under no drive with an oscilloscope.
    ZRChannelOptionList* GetChannelOptionList();

private:
    void ApplyScaleUnits();

    ZRAttribute* m_pMode = nullptr;
    ZRAttribute* m_pScale = nullptr;
    ZRAttribute* m_pSource = nullptr;
};
