#pragma once

#include "quorvance/stx/StxTuningNodeMgr.h"

class FenwaTuning;

// The "Tuning" node under a Fenwa drive, with the commands that start autotuning and copy the
// main gains into the alternate set.
class FenwaTuningNodeMgr : public StxTuningNodeMgr {
public:
    FenwaTuningNodeMgr(FenwaTuning* tuning, ZRTreeItem* item, ZRWorkspaceView* view);
    ~FenwaTuningNodeMgr() override;

    void DoCommand(unsigned int id) override;

    FenwaTuning* GetTuning() const { return m_pTuning; }

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    void AddPropertyGroups() override;
    void RunAutotune() override;

private:
    void OnCopyMainGains();

    FenwaTuning* m_pTuning;
};
