/*
 * Presents one ZelnaTuning as a tree node with property groups, menu commands and command rows.
 * The menu table feeds both the base-class setup and the rows. A command id is bound to its
 * handler in two places, the table from Commands() and the list in DoCommand, and both lead to the
 * same members. The copy handlers forward to the tuning object, while saving goes through the
 * tuning's parent to the drive.
 */
#include "quorvance/zelna/ZelnaTuningNodeMgr.h"
#include "quorvance/zelna/ZelnaIds.h"

#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaTuning.h"

namespace {

// A new entry shows up in the setup and the rows by itself, but it also needs a row in Commands()
// and an entry in DoCommand before its id does anything there. "Save Parameters" is kept apart in
// kSave because it is offered as a row and is not part of this list.
constexpr StxTuningNodeMgr::MenuCommand kZelnaTuningNodeMgrMenuCommands[] = {
    {ID_ZELNA_START_AUTOTUNING, "Start Autotuning"},
    {ID_ZELNA_COPY_GAINS_TO_2ND, "Copy Main Gains To 2nd Gains"},
    {ID_ZELNA_COPY_GAINS_TO_3RD, "Copy Main Gains To 3rd Gains"},
    {ID_ZELNA_COPY_GAINS_TO_4TH, "Copy Main Gains To 4th Gains"},
    {ID_ZELNA_COPY_GAINS_TO_ALL, "Copy Main Gains To all Gains"},
};
constexpr StxTuningNodeMgr::Setup kZelnaTuningNodeMgrSetup{IDR_ZELNA_NODE_MENU, kZelnaTuningMenu,
                                                           zelna::kHelpNodeTuning, zelna::kHelpPropsTuning,
                                                           kZelnaTuningNodeMgrMenuCommands};

// The command rows: the menu's commands, then "Save Parameters".
constexpr StxTuningNodeMgr::MenuCommand kSave{ID_ZELNA_SAVE_PARAMETERS, "Save Parameters"};

} // namespace

// The same tuning object goes to the base class and into m_pTuning, which keeps the Zelna type so
// that the Zelna getters and copy calls need no cast.
ZelnaTuningNodeMgr::ZelnaTuningNodeMgr(ZelnaTuning* tuning, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxTuningNodeMgr(tuning, item, view, kZelnaTuningNodeMgrSetup), m_pTuning(tuning) {}

ZelnaTuningNodeMgr::~ZelnaTuningNodeMgr() = default;

// Needs a non-null tuning object. The order of the calls is the order in which the properties and
// groups are added.
void ZelnaTuningNodeMgr::AddPropertyGroups() {
    ZelnaTuning* t = m_pTuning;
    // These three are added straight to m_Properties, outside any named group. The casts give the
    // braced list a single element type, which the range-for needs to deduce it.
    for (ZRAttribute* a :
         {static_cast<ZRAttribute*>(t->GetResponseLevel()), static_cast<ZRAttribute*>(t->GetSystemGain()),
          static_cast<ZRAttribute*>(t->GetAdaptiveTuningResponse())})
        m_Properties.AddProperty(a);
    AddGroup("Main Velocity Regulator Gains",
             {t->GetP(), t->GetIntegratorGain(), t->GetIntegratorMode(), t->GetIGainDisableThreshold(),
              t->GetD(), t->GetVelocityLowPass(), t->GetErrorFilter()});
    AddGroup("Main Position Regulator Gains",
             {t->GetKp(), t->GetKff(), t->GetKffLowPass(), t->GetPositionLowPass(),
              t->GetHighErrorOutputOffset(), t->GetHighErrorOutputThreshold()});
    AddGroup("Main Current Regulator Gains",
             {t->GetGain(), t->GetCurrentLowPass(), t->GetResonantFilter1(), t->GetResonantFilter2(),
              t->GetResonantWidth1(), t->GetResonantWidth2(), t->GetResonantDepth2()});
    AddGroup("Autotuning",
             {t->GetAutotuningSpeed(), t->GetOffLineTuningMode(), t->GetOvsModeSelection(), t->GetOvsGain()});
    AddGroup("Velocity Regulator Configuration", {t->GetVelocityCommandFilter()});
    AddGroup("Gain Switching",
             {t->GetGainChangeEnable(), t->GetGainSwitchingMode(), t->GetGainSwitchDelay(),
              t->GetGainSwitchLevel(), t->GetGainSwitchHysteresis(), t->GetPositionGainSwitchTime()});
    const char* names[] = {"2nd Regulator Gains", "3rd Regulator Gains", "4th Regulator Gains"};
    // Set numbers start at 0 for the first alternate set: 0 goes with "2nd Regulator Gains" and 2
    // with "4th Regulator Gains". The bound must match the length of names.
    for (int set = 0; set < 3; ++set) {
        const ZelnaTuning::GainSet g = t->GetGainSet(set);
        AddGroup(names[set], {g.p, g.integratorGain, g.velocityLowPass, g.kp, g.currentLowPass});
    }
}

const platform::ui::CommandTable* ZelnaTuningNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZelnaTuningNodeMgr>;
    using Self = ZelnaTuningNodeMgr;
    // Built on the first call and shared by every instance, which works because the rows hold
    // member pointers and no object. Being static, it outlives the call that returns its address.
    // The last member links on to the table from TailCommands().
    static const platform::ui::CommandTable table{
        {Row(ID_ZELNA_START_AUTOTUNING, &Self::OnStartAutotuning, &Self::OnUpdateStartAutotuning),
         Row(ID_ZELNA_COPY_GAINS_TO_2ND, &Self::OnCopyTo2nd, &Self::OnUpdateAlwaysEnabled),
         Row(ID_ZELNA_COPY_GAINS_TO_3RD, &Self::OnCopyTo3rd, &Self::OnUpdateAlwaysEnabled),
         Row(ID_ZELNA_COPY_GAINS_TO_4TH, &Self::OnCopyTo4th, &Self::OnUpdateAlwaysEnabled),
         Row(ID_ZELNA_COPY_GAINS_TO_ALL, &Self::OnCopyToAll, &Self::OnUpdateAlwaysEnabled)},
        &TailCommands()};
    return &table;
}

// Each row carries a command id and this node manager, so the ids used here must be ones that
// DoCommand handles.
void ZelnaTuningNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    for (const MenuCommand& command : kZelnaTuningNodeMgrMenuCommands)
        rows.push_back(std::make_unique<ZRCommandRow>(command.text, command.id, this));
    rows.push_back(std::make_unique<ZRCommandRow>(kSave.text, kSave.id, this));
}

void ZelnaTuningNodeMgr::DoCommand(unsigned int id) {
    using Action = void (ZelnaTuningNodeMgr::*)();
    // The older copy command (no menu or row offers it) copies to the 2nd gains too.
    static constexpr struct {
        unsigned id;
        // OnStartAutotuning is inherited; its member pointer converts to this derived-class type,
        // so it can stand in the same list as the class's own handlers.
        Action action;
    } kActions[] = {
        {ID_ZELNA_SAVE_PARAMETERS, &ZelnaTuningNodeMgr::SaveParameters},
        {ID_ZELNA_START_AUTOTUNING, &ZelnaTuningNodeMgr::OnStartAutotuning},
        {ID_ZELNA_COPY_MAIN_GAINS, &ZelnaTuningNodeMgr::OnCopyTo2nd},
        {ID_ZELNA_COPY_GAINS_TO_2ND, &ZelnaTuningNodeMgr::OnCopyTo2nd},
        {ID_ZELNA_COPY_GAINS_TO_3RD, &ZelnaTuningNodeMgr::OnCopyTo3rd},
        {ID_ZELNA_COPY_GAINS_TO_4TH, &ZelnaTuningNodeMgr::OnCopyTo4th},
        {ID_ZELNA_COPY_GAINS_TO_ALL, &ZelnaTuningNodeMgr::OnCopyToAll},
    };
    // The first matching entry runs and ends the search; an id that is not listed does nothing.
    for (const auto& entry : kActions)
        if (entry.id == id) {
            (this->*entry.action)();
            return;
        }
}

void ZelnaTuningNodeMgr::RunAutotune() {
    // The drive answers when the run is over; a failure is the command's own message.
    platform::ui::WaitCursor wait;
    // The wait cursor is a local object, so it lives until this call has returned.
    m_pTuning->GetAutotuneCommand()->Execute(true);
}

// Does nothing when there is no tuning object or when DriveOf finds no drive for its parent.
void ZelnaTuningNodeMgr::SaveParameters() {
    if (ZelnaDrive* drive = m_pTuning ? zelna::DriveOf(m_pTuning->GetParent()) : nullptr)
        drive->SaveParameters();
}

// Like the other copy handlers, it does nothing without a tuning object.
void ZelnaTuningNodeMgr::OnCopyTo2nd() {
    if (m_pTuning)
        m_pTuning->CopyMainGainsTo2nd();
}

void ZelnaTuningNodeMgr::OnCopyTo3rd() {
    if (m_pTuning)
        m_pTuning->CopyMainGainsTo3rd();
}

void ZelnaTuningNodeMgr::OnCopyTo4th() {
    if (m_pTuning)
        m_pTuning->CopyMainGainsTo4th();
}

// Uses the tuning's own copy-to-all call instead of running the three single copies in turn.
void ZelnaTuningNodeMgr::OnCopyToAll() {
    if (m_pTuning)
        m_pTuning->CopyMainGainsToAll();
}
