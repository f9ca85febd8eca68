#pragma once

#include "kitbase/model/ZRMvcModel.h"
#include "platform/ui/View.h"

#include <QRect>
#include <QWidget>

#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class ZRGraphControl;
class ZRPropertiesGrid;
struct ZRScopeAxis;
class ZRSwatchButton;

namespace platform::ui {
class Splitter;
}

// A window that plots captured channels: the chart above a row of commands on the left, a property
// grid on the right, the pane switches "Show Properties" and "Show Commands" and a row of buttons
// ("Save...", an optional "Revert", "Close", "Help"). The scope window and the fault-detail window
// are both one; each brings its own command row and says what to plot and save.
class ZRChartWindow : public QWidget,
                      public platform::ui::View,
                      public ZRMvcModel,
                      public platform::core::Observer {
public:
    // -1: every channel labels its own grid line; n: channel n labels the vertical axis.
    void SetYLabels(int yLabels) { m_YLabels = yLabels; }
    int GetYLabels() const { return m_YLabels; }

    // Plots again what the window holds (the y-label choice changed).
    virtual void Replot() = 0;
    virtual void OnSaveData() = 0;
    void OnRevert();
    void OnShowCommands();
    void OnShowProperties();
    void OnNextPaneCmd();
    virtual void OnPrevPaneCmd() = 0;

    const platform::ui::CommandTable* Commands() const override;

    ZRPropertiesGrid* GetPropertyGrid() const { return m_pPropertyGrid; }
    ZRGraphControl* GetGraphControl() const { return m_pChart; }
    platform::ui::Splitter* GetOuterSplitter() const { return m_pOuterSplitter; }
    platform::ui::Splitter* GetInnerSplitter() const { return m_pInnerSplitter; }
    // A control by id; null for an unknown id.
    QAbstractButton* Item(int id) const;
    // The samples of the last plot.
    const std::vector<float>& GetSamples() const { return m_Samples; }

protected:
    // where names the window in control errors; withRevert adds the "Revert" button.
    ZRChartWindow(QWidget* parent, const char* where, bool withRevert);
    // The command row under the chart, made by the derived window with the inner splitter as its
    // parent; the check box "Show Commands" mirrors it. Called once, from the derived constructor.
    void SetServices(QWidget* services);

    // One channel's trace as display k, in the colour of its swatch, at dt ms per sample from
    // firstTime (negative for samples before the trigger); answers the range of the samples for the
    // axis.
    struct TraceRange {
        double lowest = 0.0;
        double highest = 0.0;
        double firstTime = 0.0;
        double lastTime = 0.0;
    };
    TraceRange PlotTrace(int k, int channel, int count, double dt, ZRSwatchButton* swatch,
                         double firstTime = 0.0);
    // The display's time and value ranges; its vertical labels carry the units.
    void PlaceAxis(int k, double dt, double timeDivision, const TraceRange& range, const ZRScopeAxis& axis,
                   const std::string& units);
    // Drops displays k >= plotted left over from a pass with more channels (channels at most), then
    // redraws.
    void FinishPlot(int plotted, int channels);

    // The save dialog with its file name and filter, then the columns as tab-separated text with a
    // time column at dt ms per line; "No data to save" without columns, a message when the file
    // cannot be written.
    static void SaveColumns(const char* fileName, const char* filter, const std::vector<std::string>& titles,
                            const std::vector<std::vector<float>>& columns, int lines, double dt);

    void resizeEvent(QResizeEvent* event) override;

    ZRPropertiesGrid* m_pPropertyGrid = nullptr;
    ZRGraphControl* m_pChart = nullptr;
    QCheckBox* m_pShowProperties = nullptr;
    QPushButton* m_pHelp = nullptr;
    std::vector<float> m_Samples;

private:
    void OnSize(int cx, int cy);

    const char* m_Where;
    int m_ServicesHeight = 0; // kept while the services row is hidden
    int m_PropertyWidth = 0;  // kept while the property column is hidden
    int m_YLabels = -1;
    platform::ui::Splitter* m_pOuterSplitter = nullptr; // left part, property grid
    platform::ui::Splitter* m_pInnerSplitter = nullptr; // chart above services
    QPushButton* m_pSave = nullptr;
    QCheckBox* m_pShowCommands = nullptr;
    QPushButton* m_pRevert = nullptr; // null without
    QPushButton* m_pClose = nullptr;
    QRect m_LastClient;
    bool m_bLaidOut = false;
};
