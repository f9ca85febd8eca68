#pragma once

#include "kitbase/model/ZRScope.h"
#include "platform/core/Observer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class StxCommand;
class ZRChannelOption;
class ZRChannelOptionList;
class ZRDevice;
class ZRCompositeAttribute;
class ZRLongAttribute;
class ZRScale;
class ZRUlongAttribute;
class ZRUnits;

// The oscilloscope both STX families share: two channels (A and B) and the sweep and trigger
// settings. Every setting is a field of one of the drive's two 32-character scope parameters, the
// set-up (958) and the scales (959), which are the block's only stored properties.
class StxScope : public platform::core::Observer, public ZRScope {
public:
    static constexpr int kChannels = 2;

    // What tells the two families' scopes apart.
    struct Spec {
        int32_t type;
        uint32_t version;
        const char* setupText;
        const char* scalesText;
        std::unique_ptr<StxCommand> (*makeCommand)(ZRDevice*& device);
        // The channels' signals, or the trigger's.
        std::unique_ptr<ZRChannelOptionList> (*makeChannelList)(ZRObject* block, bool trigger);
        // Raised while a scope of the family tells its rows about new units.
        bool* updating;
    };

    ~StxScope() override;

    void Init() override;
    // The scope has no stored children.
    void AttachDBChildren() override;
    // Reads the set-up parameter from the drive.
    void AttachOnLineChildren() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    void ArmTrigger() override;
    bool ChannelEnabled(int channel) override;
    bool ChannelValid(int channel) override;
    void GetChannelData(int channel, std::vector<float>& data) override;
    std::string GetChannelLegend(int channel) override;
    double GetChannelOffset(int channel) override;
    ZRChannelOptionList* GetChannelOptionList() override;
    double GetChannelScale(int channel) override;
    std::string GetChannelUnits(int channel) override;
    double GetMsecPerSample() override;
    void Idle() override;
    bool IsDataReady() override;
    bool ReadChannel(int channel) override;
    int GetTimeDivision() override;
    double GetTriggerPercent() override;

    ZRChannelOptionList* GetTriggerOptionList();
    // Stops a running capture and arms it again when the current settings arm it differently.
    void Rearm();
    // Makes polls and uploads answer "not ready" until the next arm.
    void Abort() { m_bAbort = true; }
    enum class Block { More, Complete, Bad };
    // Adds one uploaded block of "&"-separated hexadecimal numbers to the traces; a token that is
    // no number spoils the block.
    Block ParseDataBlock(const std::string& reply);

    ZRCompositeAttribute* GetSetupParameter() const { return m_pSetup.get(); }
    ZRCompositeAttribute* GetScaleParameter() const { return m_pScales.get(); }
    ZRUlongAttribute* GetInputSignal(int channel) const { return At(channel).inputSignal.get(); }
    ZRUlongAttribute* GetScale(int channel) const { return At(channel).scale.get(); }
    ZRLongAttribute* GetOffset(int channel) const { return At(channel).offset.get(); }
    ZRUlongAttribute* GetSamplesPerDivision() const { return m_pSamplesPerDivision.get(); }
    ZRUlongAttribute* GetSamplePeriod() const { return m_pSamplePeriod.get(); }
    ZRUlongAttribute* GetTriggerSource() const { return m_pTriggerSource.get(); }
    ZRIndexSelection* GetTriggerMode() const { return m_pTriggerMode.get(); }
    ZRLongAttribute* GetTriggerThreshold() const { return m_pTriggerThreshold.get(); }
    ZRUlongAttribute* GetTriggerPosition() const { return m_pTriggerPosition.get(); }
    ZRIndexSelection* GetTriggerStatus() const { return m_pTriggerStatus.get(); }
    StxCommand& GetArmCommand() { return *m_pArm; }
    StxCommand& GetQueryCommand() { return *m_pQuery; }
    StxCommand& GetStopCommand() { return *m_pStop; }

protected:
    explicit StxScope(const Spec& spec); // kept by reference

    // The bits of an uploaded word the channel shows (1 when any is set); 0 shows the number.
    virtual uint32_t SampleMask(int) { return 0; }
    // The channel's input signal changed.
    virtual void OnSignalChanged(int) {}
    ZRChannelOption* OptionOf(int channel);

private:
    struct Channel {
        std::unique_ptr<ZRUlongAttribute> inputSignal;
        std::unique_ptr<ZRUlongAttribute> scale;
        std::unique_ptr<ZRLongAttribute> offset;
        ZRScale* scaleObject = nullptr;
        ZRUnits* unitsObject = nullptr;
        std::vector<float> trace;
        bool dataValid = false;
    };

    const Channel& At(int channel) const { return m_Channels.at(static_cast<size_t>(channel)); }
    void SignalChanged(int channel);
    void TriggerSourceChanged();
    std::vector<ZRAttribute*> Observed();
    void ClearTraces();
    bool StatusIsIdle() const;
    // What "MOT" takes to arm a capture of the current settings.
    std::string ArmArgument();

    // Declared first: the attributes below hold their scales and units and go before them.
    const Spec& m_Spec;
    std::unique_ptr<ZRChannelOptionList> m_pChannelList;
    std::unique_ptr<ZRChannelOptionList> m_pTriggerList;
    std::unique_ptr<ZRCompositeAttribute> m_pSetup;
    std::unique_ptr<ZRCompositeAttribute> m_pScales;
    std::array<Channel, kChannels> m_Channels;
    std::unique_ptr<ZRUlongAttribute> m_pSamplesPerDivision;
    std::unique_ptr<ZRUlongAttribute> m_pSamplePeriod;
    std::unique_ptr<ZRUlongAttribute> m_pTriggerSource;
    std::unique_ptr<ZRIndexSelection> m_pTriggerMode;
    std::unique_ptr<ZRLongAttribute> m_pTriggerThreshold;
    std::unique_ptr<ZRUlongAttribute> m_pTriggerPosition;
    std::unique_ptr<ZRIndexSelection> m_pTriggerStatus;
    std::unique_ptr<StxCommand> m_pArm;
    std::unique_ptr<StxCommand> m_pQuery;
    std::unique_ptr<StxCommand> m_pStop;
    // The argument of the last capture armed.
    std::string m_Armed;
    bool m_bImmediate = false;
    bool m_bAbort = false;
};
