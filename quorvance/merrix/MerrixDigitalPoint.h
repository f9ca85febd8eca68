#pragma once

#include "platform/core/Observer.h"
#include "quorvance/merrix/MerrixBlock.h"

class ZRBoolAttribute;
class ZRIndexSelection;

// One digital input or output of a Merrix drive: its state and its polarity. The state is shown
// under the point's name and follows its renames.
class MerrixDigitalPoint : public platform::core::Observer, public MerrixBlock {
public:
    ~MerrixDigitalPoint() override;

    void Init() override;
    // The state first: it is what the user watches.
    void Refresh() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    ZRBoolAttribute* GetState() const;
    ZRIndexSelection* GetPolarity() const;

protected:
    MerrixDigitalPoint(int32_t type, std::span<const merrix::CommandRow> commands);
};
