#pragma once

#include "kitbase/model/ZRScope.h"
#include "platform/core/Observer.h"

#include <array>
#include <memory>
#include <vector>

class ZRChannelDataMerrix;
class ZRChannelOptionListMerrix;
class ZRFloatAttribute;
class ZRIndexSelection;
class ZRLongAttribute;
class ZRScopeChannelMerrix;
class ZRUlongAttribute;
class ZRUnits;

// The oscilloscope of a Merrix drive: four channels of 128 samples of regulator signals, the sweep
// and trigger settings, and the services that arm, stop and re-arm the capture. The drive's
// "Trigger Status" is the authority on the capture state: it is read again before every decision.
class ZRScopeMerrix : public ZRScope, public platform::core::Observer {
public:
    ZRScopeMerrix();
    ~ZRScopeMerrix() override;

    void Init() override;
    void AttachOnLineChildren() override;
    void AttachDBChildren() override;
    void Copy(ZRObject* source, bool withChildren) override;
    // For the channel class, hands out channels A to D, one per call (an import fills them in order).
    ZRObject* GetChild(int32_t type) override;

    void ArmTrigger() override;
    void Idle() override;
    bool ChannelEnabled(int channel) override;
    bool ChannelValid(int channel) override;
    void GetChannelData(int channel, std::vector<float>& data) override;
    std::string GetChannelLegend(int channel) override;
    double GetChannelOffset(int channel) override;
    ZRChannelOptionList* GetChannelOptionList() override;
    double GetChannelScale(int channel) override;
    std::string GetChannelUnits(int channel) override;
    double GetMsecPerSample() override;
    bool IsDataReady() override;
    bool ReadChannel(int channel) override;
    int GetTimeDivision() override;

    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    ZRScopeChannelMerrix* GetChannel(int channel) const;
    ZRChannelDataMerrix* GetDataCommand(int channel) const;
    ZRFloatAttribute* GetChannelScaleAttribute(int channel) const;
    ZRFloatAttribute* GetChannelOffsetAttribute(int channel) const;
    ZRIndexSelection* GetTriggerMode() const;
    ZRIndexSelection* GetTriggerEdge() const;
    ZRIndexSelection* GetTriggerStatus() const;
    ZRUlongAttribute* GetTriggerSource() const;
    ZRFloatAttribute* GetTriggerThreshold() const;
    // The window's one choice of "Immediate", "Falling Edge" and "Rising Edge": never stored, kept in
    // step with the stored mode and edge.
    ZRIndexSelection* GetTriggerChoice() const { return m_pTriggerChoice.get(); }

private:
    struct Channel {
        ZRScopeChannelMerrix* object = nullptr; // a child
        // The channel's input signal while it is there: a removed scope loses its channels first.
        ZRAttribute* signal = nullptr;
        std::unique_ptr<ZRScopeChannelMerrix> owned; // until Init makes it a child
        std::unique_ptr<ZRFloatAttribute> scale;
        std::unique_ptr<ZRFloatAttribute> offset;
        std::unique_ptr<ZRChannelDataMerrix> data;
        ZRUnits* units = nullptr; // the option list's
        bool valid = false;
    };

    ZRAttribute* Attribute(int32_t id) const;
    ZRCommand* Command(int32_t service) const;
    std::vector<ZRAttribute*> Observed() const;
    void SignalChanged(int channel);
    void TriggerSourceChanged();
    void ChoiceChanged();
    void ModeOrEdgeChanged();
    bool IsManualMode() const;

    std::array<Channel, kMaxChannels> m_Channels;
    std::vector<std::unique_ptr<ZRAttribute>> m_Attributes;
    std::vector<std::unique_ptr<ZRCommand>> m_Commands;
    std::unique_ptr<ZRIndexSelection> m_pTriggerChoice;
    std::unique_ptr<ZRChannelOptionListMerrix> m_pOptions;
    ZRUnits* m_pThresholdUnits = nullptr; // the option list's
    // Set while the choice writes the mode and edge, and while they set the choice.
    bool m_bChoiceGuard = false;
    bool m_bModeGuard = false;
    size_t m_ImportCursor = 0;
    bool m_bObserving = false;
};
