#pragma once

#include "kitbase/model/ZRSubjectList.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/stx/StxScaleInputs.h"

#include <vector>

class StxDrive;

// A scale or units model of an STX/ETX drive: made with the drive, bound to its inputs by Connect once
// the drive's blocks exist, and passing each change of an input on to its own observers (as Reason)
// so that the attributes bound to it redisplay. Nothing is cached: every answer reads the inputs.
// Until connected, and for good once an input has gone, it answers as not connected.
template <class Base, ZRUpdate::Reasons Reason> class StxConnectedModel : public Base {
public:
    // Not owned.
    explicit StxConnectedModel(StxDrive* drive) : m_pDrive(drive) {
        this->m_pObject = stx::units::ObjectOf(drive);
    }
    ~StxConnectedModel() override { m_list.Detach(this); }

    // Observes the drive's inputs and its motor block's.
    virtual void Connect() { Connect(StxScaleInputs::Of(m_pDrive)); }
    void Connect(const StxScaleInputs& inputs) {
        m_inputs = inputs;
        m_list.Attach(this, Observed(m_inputs));
    }
    bool IsConnected() const { return m_list.IsAttached(); }

    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override {
        if (!m_list.IsAttached() || !m_list.Contains(subject))
            return;
        switch (ReasonOf(message)) {
        case ZRUpdate::ValueChanged:
            this->Notify(Reason);
            break;
        case ZRUpdate::Destroying:
            m_list.Detach(this);
            m_inputs = {};
            break;
        default:
            break;
        }
    }

    StxDrive* GetDrive() const { return m_pDrive; }

protected:
    // The inputs whose changes alter this model's answers, in the order they are observed.
    virtual std::vector<ZRAttribute*> Observed(const StxScaleInputs& in) const = 0;
    const StxScaleInputs& Inputs() const { return m_inputs; }
    int32_t Units() const { return stx::units::OptionValue(m_inputs.displayedUnits); }

private:
    StxDrive* m_pDrive;
    StxScaleInputs m_inputs;
    ZRSubjectList m_list;
};
