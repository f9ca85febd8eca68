#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

#include <cstdint>

class ZelnaChannelOptionList;
class ZRChannelOptionList;
class ZRUlongAttribute;

// A Zelna drive block: the two analog outputs, the signal each carries and its scale in signal units
// per volt. A Scale takes the scale of its output's signal; its units object (the drive's, one per
// output) follows the signal by itself.
class ZelnaAnalogOut : public ZelnaTableBlock, public platform::core::Observer {
public:
    static constexpr int kOutputs = 2;

    ZelnaAnalogOut();
    ~ZelnaAnalogOut() override;

    // The rows, then each scale takes the drive's units object of its output and the scale of its
    // signal.
    void Init() override;
    // A Signal's new value gives its Scale the signal's scale.
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // Output 1 or 2; null otherwise.
    ZRUlongAttribute* GetSignal(int output) const;
    ZRUlongAttribute* GetScale(int output) const;
    // The signals an output can carry: made for the drive on the first call, then kept.
    ZRChannelOptionList* GetChannelOptionList();

private:
    void TakeSignal(int output);

    std::unique_ptr<ZelnaChannelOptionList> m_pChannelOptions;
};
