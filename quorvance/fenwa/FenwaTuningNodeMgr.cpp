/*
 * Presents the tuning block as a tree node with grouped properties, menu commands and command
 * rows. The two tuning commands can be reached through the command table and through DoCommand,
 * and both paths end in the same handlers, so a change in a handler holds for both. Autotuning
 * starts in the inherited handler, with RunAutotune supplying this family's step, while copying
 * gains and saving parameters are passed on to the block and its drive.
 */
#include "quorvance/fenwa/FenwaTuningNodeMgr.h"
#include "quorvance/fenwa/FenwaIds.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaTuning.h"

namespace {

// The texts here are independent of those in BuildCommandRows: the copy command is "Save As Second
// Gain Group" here and "Copy Main Gains To Alternate" there, under one id.
constexpr StxTuningNodeMgr::MenuCommand kFenwaTuningNodeMgrMenuCommands[] = {
    {ID_FENWA_START_AUTOTUNING, "Start Autotuning"},
    {ID_FENWA_COPY_MAIN_GAINS, "Save As Second Gain Group"},
};
constexpr StxTuningNodeMgr::Setup kFenwaTuningNodeMgrSetup{IDR_FENWA_NODE_MENU, kFenwaTuningMenu,
                                                           fenwa::kHelpNodeTuning, fenwa::kHelpPropsTuning,
                                                           kFenwaTuningNodeMgrMenuCommands};

} // namespace

FenwaTuningNodeMgr::FenwaTuningNodeMgr(FenwaTuning* tuning, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxTuningNodeMgr(tuning, item, view, kFenwaTuningNodeMgrSetup), m_pTuning(tuning) {}

FenwaTuningNodeMgr::~FenwaTuningNodeMgr() = default;

void FenwaTuningNodeMgr::AddPropertyGroups() {
    FenwaTuning* t = m_pTuning;
    // Added straight to the properties, so the adaptive response belongs to none of the named
    // groups.
    m_Properties.AddProperty(t->GetAdaptiveTuningResponse());
    AddGroup("Main Velocity Regulator Gains",
             {t->GetP(), t->GetIntegratorTime(), t->GetIntegratorMode(), t->GetIntegratorHoldThreshold(),
              t->GetD(), t->GetVelocityLowPass()});
    AddGroup("Main Position Regulator Gains",
             {t->GetKp(), t->GetKff(), t->GetKffLowPass(), t->GetHighErrorOutputOffset(),
              t->GetHighErrorOutputThreshold()});
    AddGroup("Main Current Regulator Gains",
             {t->GetGain(), t->GetCurrentLowPass(), t->GetResonantSuppression()});
    AddGroup("Autotuning", {t->GetAutotuningSpeed()});
    AddGroup("Alternate Gain Values", {t->GetVRegP(), t->GetVRegIntegratorTime(), t->GetVRegLowPass(),
                                       t->GetPRegKp(), t->GetIRegLowPass()});
}

const platform::ui::CommandTable* FenwaTuningNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<FenwaTuningNodeMgr>;
    // Built on the first call and then shared by all nodes of this class. That works because the
    // rows hold pointers to methods and no particular node; the tail commands are linked in behind
    // these rows.
    static const platform::ui::CommandTable table{
        {Row(ID_FENWA_START_AUTOTUNING, &FenwaTuningNodeMgr::OnStartAutotuning,
             &FenwaTuningNodeMgr::OnUpdateStartAutotuning),
         Row(ID_FENWA_COPY_MAIN_GAINS, &FenwaTuningNodeMgr::OnCopyMainGains,
             &FenwaTuningNodeMgr::OnUpdateAlwaysEnabled)},
        &TailCommands()};
    return &table;
}

// Each row carries an id and this node as its target, so an id used here also needs a case in
// DoCommand.
void FenwaTuningNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>("Start Autotuning", ID_FENWA_START_AUTOTUNING, this));
    rows.push_back(
        std::make_unique<ZRCommandRow>("Copy Main Gains To Alternate", ID_FENWA_COPY_MAIN_GAINS, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Save Parameters", ID_FENWA_SAVE_PARAMETERS, this));
}

void FenwaTuningNodeMgr::DoCommand(unsigned int id) {
    switch (id) {
    case ID_FENWA_SAVE_PARAMETERS:
        // The drive is found as the parent of the block. Without a tuning block, or under a parent
        // of another type, the cast gives null and nothing is saved.
        if (auto* drive = m_pTuning ? dynamic_cast<FenwaDrive*>(m_pTuning->GetParent()) : nullptr)
            drive->SaveParameters();
        break;
    case ID_FENWA_START_AUTOTUNING:
        OnStartAutotuning();
        break;
    case ID_FENWA_COPY_MAIN_GAINS:
        OnCopyMainGains();
        break;
    // Other ids are dropped here and are not handed to the base class.
    default:
        break;
    }
}

void FenwaTuningNodeMgr::RunAutotune() {
    // The drive answers when the run is over; a failure is the command's own message.
    platform::ui::WaitCursor wait;
    // The wait cursor lives until the end of the method, so it covers the whole run.
    m_pTuning->GetAutotuneCommand()->Execute(true);
}

// Does nothing without a tuning block. Otherwise the values in the alternate set are overwritten
// without a question to the user here.
void FenwaTuningNodeMgr::OnCopyMainGains() {
    if (m_pTuning)
        m_pTuning->CopyMainGainsToAlternate();
}
