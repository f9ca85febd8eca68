/*
 * Builds the blocks and the scale and units models of a drive from one list of class names, so
 * that a family states its types once and gets typed access to them. The constructor makes the
 * blocks first and the models after them, each model with a pointer to the drive. ConnectScales is
 * a separate, later step that links the models when all of them exist. GetModels then answers
 * which scale and units belong to a given kind of value. The blocks are held as plain pointers and
 * the models as owned ones.
 */
#pragma once

#include "quorvance/stx/StxDrive.h"

#include <memory>

// What the Fenwa and Zelna drives make alike, each of its own family's classes: the ten blocks (owned
// through the child list once Init has run) and the scale and units models the blocks bind. Parts
// names the family's classes: OperMode, DigIn, DigOut, Scope, Motor, Encoder, Tuning, AnalogOut,
// Faults, ServiceInfo, VelocityScale, PositionScale, AccelScale, CurrentScale, VelocityUnits,
// PositionUnits, AccelUnits, AccelUserUnits, VelocityUserUnits, AnalogVelocityScale and
// AnalogVelocityUnits. The family instantiates it where its classes are complete.
template <class Parts> class StxFamilyDrive : public StxDrive {
public:
    // Each getter returns the family's own class, so callers need no cast. The pointer is
    // borrowed: the drive's child list owns the block, and callers must not delete it.
    typename Parts::OperMode* GetOperMode() const { return m_pOperMode; }
    typename Parts::DigIn* GetDigIn() const { return m_pDigIn; }
    typename Parts::DigOut* GetDigOut() const { return m_pDigOut; }
    typename Parts::Scope* GetScope() const { return m_pScope; }
    typename Parts::Motor* GetMotor() const { return m_pMotor; }
    typename Parts::Encoder* GetEncoder() const { return m_pEncoder; }
    typename Parts::Tuning* GetTuning() const { return m_pTuning; }
    typename Parts::AnalogOut* GetAnalogOut() const { return m_pAnalogOut; }
    typename Parts::Faults* GetFaults() const { return m_pFaults; }
    typename Parts::ServiceInfo* GetServiceInfo() const { return m_pServiceInfo; }

    // The models belong to the drive and live as long as it does; whoever keeps one of these
    // pointers must let go of it before the drive is destroyed.
    typename Parts::VelocityScale* GetVelocityScale() const { return m_pVelocityScale.get(); }
    typename Parts::PositionScale* GetPositionScale() const { return m_pPositionScale.get(); }
    typename Parts::AccelScale* GetAccelScale() const { return m_pAccelScale.get(); }
    typename Parts::CurrentScale* GetCurrentScale() const { return m_pCurrentScale.get(); }
    typename Parts::VelocityUnits* GetVelocityUnits() const { return m_pVelocityUnits.get(); }
    typename Parts::PositionUnits* GetPositionUnits() const { return m_pPositionUnits.get(); }
    typename Parts::AccelUnits* GetAccelUnits() const { return m_pAccelUnits.get(); }
    typename Parts::AccelUserUnits* GetAccelUserUnits() const { return m_pAccelUserUnits.get(); }
    typename Parts::VelocityUserUnits* GetVelocityUserUnits() const { return m_pVelocityUserUnits.get(); }
    typename Parts::AnalogVelocityScale* GetAnalogVelocityScale() const {
        return m_pAnalogVelocityScale.get();
    }
    typename Parts::AnalogVelocityUnits* GetAnalogVelocityUnits() const {
        return m_pAnalogVelocityUnits.get();
    }

    // Gives the scale and units pair for one kind of value. Either part can be null, so callers
    // test both before binding them to an attribute.
    block::ScaleUnits GetModels(stx::Model model) const override;
    // Call it after construction, when every model can be reached through the getters.
    void ConnectScales() override;

protected:
    // Both numbers are only passed on to the base; the family's constructor supplies them.
    StxFamilyDrive(int32_t type, uint32_t version);
    // Protected, so that outside code cannot delete a drive through a pointer to this template.
    ~StxFamilyDrive() override;

private:
    // Members are initialised in the order of their declaration, whatever the constructor's list
    // says. These ten therefore come to life before the models below, and moving a line here
    // changes the order in which the blocks are made.
    typename Parts::OperMode* m_pOperMode;
    typename Parts::DigIn* m_pDigIn;
    typename Parts::DigOut* m_pDigOut;
    typename Parts::Scope* m_pScope;
    typename Parts::Motor* m_pMotor;
    typename Parts::Encoder* m_pEncoder;
    typename Parts::Tuning* m_pTuning;
    typename Parts::AnalogOut* m_pAnalogOut;
    typename Parts::Faults* m_pFaults;
    typename Parts::ServiceInfo* m_pServiceInfo;

    // Destroyed before the attributes bound to them (the base's); each tells its attributes.
    std::unique_ptr<typename Parts::VelocityScale> m_pVelocityScale;
    // Members are destroyed in reverse order: the analog velocity units go first and the velocity
    // scale last. The block pointers above are plain, so nothing is deleted through them here.
    std::unique_ptr<typename Parts::PositionScale> m_pPositionScale;
    std::unique_ptr<typename Parts::AccelScale> m_pAccelScale;
    std::unique_ptr<typename Parts::CurrentScale> m_pCurrentScale;
    std::unique_ptr<typename Parts::VelocityUnits> m_pVelocityUnits;
    std::unique_ptr<typename Parts::PositionUnits> m_pPositionUnits;
    std::unique_ptr<typename Parts::AccelUnits> m_pAccelUnits;
    std::unique_ptr<typename Parts::AccelUserUnits> m_pAccelUserUnits;
    std::unique_ptr<typename Parts::VelocityUserUnits> m_pVelocityUserUnits;
    std::unique_ptr<typename Parts::AnalogVelocityScale> m_pAnalogVelocityScale;
    std::unique_ptr<typename Parts::AnalogVelocityUnits> m_pAnalogVelocityUnits;
};

// The members below need the family's classes complete: the family instantiates them in its
// drive's source.
template <class Parts>
StxFamilyDrive<Parts>::StxFamilyDrive(int32_t type, uint32_t version)
    : StxDrive(type, version), m_pOperMode(MakeBlock<typename Parts::OperMode>(OperMode)),
      m_pDigIn(MakeBlock<typename Parts::DigIn>(DigIn)), m_pDigOut(MakeBlock<typename Parts::DigOut>(DigOut)),
      m_pScope(MakeBlock<typename Parts::Scope>(Scope)), m_pMotor(MakeBlock<typename Parts::Motor>(Motor)),
      m_pEncoder(MakeBlock<typename Parts::Encoder>(Encoder)),
      m_pTuning(MakeBlock<typename Parts::Tuning>(Tuning)),
      m_pAnalogOut(MakeBlock<typename Parts::AnalogOut>(AnalogOut)),
      m_pFaults(MakeBlock<typename Parts::Faults>(Faults)),
      m_pServiceInfo(MakeBlock<typename Parts::ServiceInfo>(ServiceInfo)),
      m_pVelocityScale(std::make_unique<typename Parts::VelocityScale>(this)),
      m_pPositionScale(std::make_unique<typename Parts::PositionScale>(this)),
      m_pAccelScale(std::make_unique<typename Parts::AccelScale>(this)),
      m_pCurrentScale(std::make_unique<typename Parts::CurrentScale>(this)),
      m_pVelocityUnits(std::make_unique<typename Parts::VelocityUnits>(this)),
      m_pPositionUnits(std::make_unique<typename Parts::PositionUnits>(this)),
      m_pAccelUnits(std::make_unique<typename Parts::AccelUnits>(this)),
      m_pAccelUserUnits(std::make_unique<typename Parts::AccelUserUnits>(this)),
      m_pVelocityUserUnits(std::make_unique<typename Parts::VelocityUserUnits>(this)),
      m_pAnalogVelocityScale(std::make_unique<typename Parts::AnalogVelocityScale>(this)),
      m_pAnalogVelocityUnits(std::make_unique<typename Parts::AnalogVelocityUnits>(this)) {}

// Defaulted here and not in the class body, because deleting the models through their unique_ptrs
// needs their full definitions.
template <class Parts> StxFamilyDrive<Parts>::~StxFamilyDrive() = default;

template <class Parts> block::ScaleUnits StxFamilyDrive<Parts>::GetModels(stx::Model model) const {
    // The drive is passed as this template type and not as its base, which keeps the typed getters
    // above within reach of the function that picks the pair.
    return ModelsOf(*this, model);
}

template <class Parts> void StxFamilyDrive<Parts>::ConnectScales() {
    // All eleven models were made by the constructor, so one being connected can already find any
    // other through the drive. A new model needs a line here as well as its field, its getter and
    // its place in the constructor's list.
    m_pVelocityScale->Connect();
    m_pVelocityUnits->Connect();
    m_pPositionScale->Connect();
    m_pAccelScale->Connect();
    m_pCurrentScale->Connect();
    m_pPositionUnits->Connect();
    m_pAccelUnits->Connect();
    m_pAccelUserUnits->Connect();
    m_pVelocityUserUnits->Connect();
    m_pAnalogVelocityScale->Connect();
    m_pAnalogVelocityUnits->Connect();
}
