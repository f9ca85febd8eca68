#pragma once

#include "quorvance/merrix/MerrixBlock.h"

#include "platform/core/Observer.h"

#include <memory>
#include <string>

class ZRBoolAttribute;
class ZRCommutationRS;
class ZRFluxRS;
class ZRIndexSelection;
class ZRLinearMotorRS;
class ZRMotorRS;
class ZRRotaryMotorRS;
class ZRStringAttribute;

// The motor of a Merrix drive: model, type, electrical, mechanical, feedback and thermal data.
// Choosing a model fills every value from the motor catalogue, unless the drive is on line and
// identifies the motor itself from an intelligent encoder ("Auto Motor Iden").
class ZRMotorMerrix : public MerrixBlock, public platform::core::Observer {
public:
    ZRMotorMerrix();
    ~ZRMotorMerrix() override;

    void Init() override;
    void Attach(ZRDevice* device, int32_t instance) override;
    void Copy(ZRObject* source, bool withChildren) override;
    bool Import(std::istream& in) override;
    void Refresh() override;

    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // What the motor-model choice offers: the catalogue's motors under this filter.
    ZRMotorRS* GetMotorRS() const { return m_pMotorRS.get(); }
    std::string GetMotorFilter() const;

    ZRBoolAttribute* GetAutoMotorIden() const;
    ZRStringAttribute* GetMotorModel() const;
    ZRIndexSelection* GetMotorType() const;
    ZRIndexSelection* GetEncoder() const;
    ZRIndexSelection* GetSinusoidalStartup() const;
    ZRAttribute* GetTotalInertia() const;
    ZRAttribute* GetTotalMovingMass() const;

private:
    class Loading;

    void LoadCommutationOptions();
    void LookUpMotor();
    void CopyMotorRecord();
    void CopyFlux(int32_t motorId);
    void CopyRotaryRecord(const std::string& model);
    void CopyLinearRecord(const std::string& model);
    void ApplyMotorType();
    void ApplyEncoder();
    void OnAutoIdenChanged();
    // Sends the identification service; a failure is shown with our own text.
    void ReadIntelligentEncoder();
    bool IsOnLine() const;

    std::unique_ptr<ZRMotorRS> m_pMotorRS;
    std::unique_ptr<ZRRotaryMotorRS> m_pRotaryRS;
    std::unique_ptr<ZRLinearMotorRS> m_pLinearRS;
    std::unique_ptr<ZRCommutationRS> m_pCommutationRS;
    std::unique_ptr<ZRFluxRS> m_pFluxRS;
    // Values from the drive, the project, a copy or an exchange file never look the model up.
    bool m_bLoading = false;
    bool m_bObserving = false;
};
