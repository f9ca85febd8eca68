// The motor values a Zelna drive's models read ("Motor Type", both "Maximum Speed"s): the motor
// block's own where it defines them, else stand-ins bound into the block under the same ids.
#pragma once

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaMotor.h"

#include <gtest/gtest.h>

#include <memory>

class ZelnaMotorValues {
public:
    // Before the drive's Init is fine too: the models are connected again here.
    explicit ZelnaMotorValues(ZelnaDrive& drive) {
        using namespace fenwa::attr;
        ZRObject* motor = drive.GetMotor();
        type = dynamic_cast<ZRIndexSelection*>(block::FindAttribute(motor, kMotorTypeId));
        if (!type) {
            m_Type = std::make_unique<ZRIndexSelection>(m_None);
            auto options = std::make_unique<ZRLongOptions>(motor, 2);
            options->Add(0, "Rotary");
            options->Add(1, "Linear");
            options->Add(2, "Induction");
            m_Type->SetOptions(std::move(options));
            block::Bind(*m_Type, motor, kMotorTypeId, "Motor Type");
            motor->AddMiscAttribute(m_Type.get());
            type = m_Type.get();
        }
        rpm = Speed(motor, kMaximumSpeedRotary, m_Rpm);
        linear = Speed(motor, kMaximumSpeedLinear, m_Linear);
        drive.ConnectScales();
    }

    void Set(const char* motorType, double maximumRpm, double maximumMetersPerSecond = 1) {
        ASSERT_TRUE(type->SetAsString(motorType)) << motorType;
        rpm->SetValue(maximumRpm);
        linear->SetValue(maximumMetersPerSecond);
    }

    ZRIndexSelection* type = nullptr;
    ZRValAttribute* rpm = nullptr;
    ZRValAttribute* linear = nullptr;

private:
    ZRValAttribute* Speed(ZRObject* motor, int32_t id, std::unique_ptr<ZRUlongAttribute>& standIn) {
        if (auto* own = dynamic_cast<ZRValAttribute*>(block::FindAttribute(motor, id)))
            return own;
        standIn = std::make_unique<ZRUlongAttribute>(m_None, 4);
        block::Bind(*standIn, motor, id, "Maximum Speed");
        motor->AddMiscAttribute(standIn.get());
        return standIn.get();
    }

    ZRDevice* m_None = nullptr;
    std::unique_ptr<ZRIndexSelection> m_Type;
    std::unique_ptr<ZRUlongAttribute> m_Rpm;
    std::unique_ptr<ZRUlongAttribute> m_Linear;
};
