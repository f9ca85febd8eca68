#pragma once

#include "platform/core/Observer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/View.h"

class ZRCamFile;

// The cam editor's table of points: one row per point (row i shows point i - 1) with its input,
// position, velocity and the kind of the segment that starts at it. Edits go through the cam
// file's operations; the rows follow the file's changes.
class ZRCamTableView : public platform::ui::Grid, public platform::ui::View, public platform::core::Observer {
public:
    enum Column { kInputCol = 1, kPositionCol = 2, kVelocityCol = 3, kTypeCol = 4 };
    static constexpr int kVelocityWidth = 49;

    explicit ZRCamTableView(QWidget* parent = nullptr);
    ~ZRCamTableView() override;

    // Observes the file (not owned) and fills the rows; null lets go.
    void SetCamFile(ZRCamFile* file);
    ZRCamFile* GetCamFile() const { return m_pCamFile; }
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    void OnCloseFrame() override;

    // The width that shows every column whole beside the vertical scroll bar.
    int NeededWidth() const;
    // Pastes the clipboard's text into the current cell.
    void OnEditPaste();

protected:
    bool OnValidateCell(int row, int col) override;
    bool OnEndEditing(int row, int col) override;
    const platform::ui::CommandTable* Commands() const override;

private:
    void Fill();
    void ApplyColumns();
    void WriteInputAndPosition(int point);
    void WriteVelocityAndType(int point);
    // Every point when point is -1.
    template <class F> void ForPoints(int point, F&& write);

    ZRCamFile* m_pCamFile = nullptr;
};
