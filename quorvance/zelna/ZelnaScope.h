#pragma once

#include "quorvance/stx/StxScope.h"

class ZRSnapShot;

// The oscilloscope of a Zelna drive. A channel on "Digital I/O" can show one bit of the drive's
// input/output word ("I/O Monitoring Type"), and the last complete capture opens in a snapshot.
class ZelnaScope : public StxScope {
public:
    // The signal of the input/output word.
    static constexpr uint32_t kDigitalIo = 15;

    ZelnaScope();
    ~ZelnaScope() override;

    void Init() override;
    std::string GetChannelLegend(int channel) override;

    // Opens the two traces of the last complete capture against each other; nothing off line or
    // before both channels hold a full trace.
    void ShowSnapShot();
    bool CanShowSnapShot();
    ZRIndexSelection* GetMonitoringType(int channel) const;
    ZRSnapShot* GetSnapShot() const { return m_pSnapShot.get(); }

protected:
    uint32_t SampleMask(int channel) override;
    void OnSignalChanged(int channel) override;

private:
    bool OnDigitalIo(int channel) const;

    std::array<std::unique_ptr<ZRIndexSelection>, kChannels> m_MonitoringType;
    std::unique_ptr<ZRSnapShot> m_pSnapShot;
};
