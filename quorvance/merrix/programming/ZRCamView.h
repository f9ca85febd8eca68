#pragma once

#include "kitbase/model/ZRMvcModel.h"
#include "platform/ui/View.h"

#include <QWidget>

class QSplitter;
class ZRCamAccelView;
class ZRCamFile;
class ZRCamPositionView;
class ZRCamPropsView;
class ZRCamTableView;
class ZRCamVelocityView;

// The cam editor: the form and the table of points on the left, the position, velocity and
// acceleration charts on the right, all showing one cam file. Its observers hear (reason
// Destroying) when it closes, which is when the cam file's node asks whether to save.
class ZRCamView : public QWidget,
                  public platform::ui::View,
                  public ZRMvcModel,
                  public platform::core::Observer {
public:
    static constexpr int kLinearColumnWidth = 220;
    static constexpr int kPolyColumnWidth = 225;
    static constexpr int kPaneWidth = 200;
    static constexpr int kPaneHeight = 180;
    // The charts' shares of the height move in steps of 2 %.
    static constexpr double kShareSteps = 50.0;

    explicit ZRCamView(QWidget* parent = nullptr);
    ~ZRCamView() override;

    // Observes the file (not owned) and binds every pane to it.
    void SetCamFile(ZRCamFile* file);
    ZRCamFile* GetCamFile() const { return m_pCamFile; }
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    void OnCloseFrame() override;

    ZRCamPropsView* GetPropsView() const { return m_pProps; }
    ZRCamTableView* GetTableView() const { return m_pTable; }
    ZRCamPositionView* GetPositionView() const { return m_pPosition; }
    ZRCamVelocityView* GetVelocityView() const { return m_pVelocity; }
    ZRCamAccelView* GetAccelView() const { return m_pAccel; }
    QSplitter* GetOuterSplitter() const { return m_pOuter; }
    QSplitter* GetLeftSplitter() const { return m_pLeft; }
    QSplitter* GetRightSplitter() const { return m_pRight; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetLeftColumnWidth(int width);
    // Tells the observers once that the editor goes.
    void Closing();

    ZRCamFile* m_pCamFile = nullptr;
    QSplitter* m_pOuter;
    QSplitter* m_pLeft;
    QSplitter* m_pRight;
    ZRCamPropsView* m_pProps;
    ZRCamTableView* m_pTable;
    ZRCamPositionView* m_pPosition;
    ZRCamVelocityView* m_pVelocity;
    ZRCamAccelView* m_pAccel;
    int m_LastHeight = 0;
    int m_LeftWidth = kPolyColumnWidth; // the column's own width, kept through small sizes
    double m_Shares[2] = {0.4, 0.3};
    bool m_bClosed = false;
};
