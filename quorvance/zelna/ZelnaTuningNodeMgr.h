#pragma once

#include "quorvance/stx/StxTuningNodeMgr.h"

class ZelnaTuning;

// The "Tuning" node under a Zelna drive, with autotuning, the copies of the main gains into the
// three alternate sets and "Save Parameters".
class ZelnaTuningNodeMgr : public StxTuningNodeMgr {
public:
    ZelnaTuningNodeMgr(ZelnaTuning* tuning, ZRTreeItem* item, ZRWorkspaceView* view);
    ~ZelnaTuningNodeMgr() override;

    void DoCommand(unsigned int id) override;

    ZelnaTuning* GetTuning() const { return m_pTuning; }

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    void AddPropertyGroups() override;
    void RunAutotune() override;

private:
    void OnCopyTo2nd();
    void OnCopyTo3rd();
    void OnCopyTo4th();
    void OnCopyToAll();
    void SaveParameters();

    ZelnaTuning* m_pTuning;
};
