#pragma once

#include "kitbase/ui/ZRPaneLinks.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <string>

class QAbstractButton;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class ZRChartWindow;
class ZRSwatchButton;

// The pane under a chart window's plot: the window's own command buttons, the "y-axis Labels:"
// choice and a legend with a colour swatch per channel.
class ZRChartServices : public QWidget, public platform::ui::View {
public:
    static constexpr int kChannels = 4;

    // The control ids of the legend and the y-label choice, and the channels' colours.
    struct Legend {
        int firstLabelId;  // channel labels firstLabelId .. + 3
        int firstSwatchId; // swatches firstSwatchId .. + 3
        int yLabelComboId;
        std::array<QColor, kChannels> colours;
    };

    ~ZRChartServices() override;

    // Not owned; replotted when the y-label choice changes.
    void SetChartWindow(ZRChartWindow* window) { m_pChartWindow = window; }
    // The check box that mirrors whether the pane is shown (not owned).
    void SetShowButton(QAbstractButton* button) { m_pShowButton = button; }
    void SetPanes(QWidget* next, QWidget* previous) { m_Panes.Set(next, previous); }

    // Null outside channels 0 to 3.
    ZRSwatchButton* GetLabelColorCtrl(int channel) const;
    // A text shows the channel's label and swatch; an empty one hides both.
    void SetLabelText(int channel, const std::string& text);
    std::string GetLabelText(int channel) const;
    bool IsLabelShown(int channel) const;
    QComboBox* GetYLabelCombo() const { return m_pYLabelCombo; }
    // A control by id; null for an unknown id.
    virtual QWidget* Item(int id) const;

    // Before the y-label list opens, so that its entries can follow the channels; nothing by default.
    virtual void OnCbnDropdownCboYlabel() {}
    // Entry i labels the vertical axis with channel i - 1 (0: each channel its own line); replots.
    void OnSelchangeCboYlabel();
    void OnNextPaneCmd();
    void OnPrevPaneCmd();

protected:
    ZRChartServices(QWidget* parent, const Legend& legend);
    // Puts a command button into the row, after the ones added before.
    void AddCommand(QPushButton* button);
    void resizeEvent(QResizeEvent* event) override;

    int m_YLabelIndex = 0;

private:
    Legend m_Legend;
    ZRPaneLinks m_Panes;
    QAbstractButton* m_pShowButton = nullptr;
    ZRChartWindow* m_pChartWindow = nullptr;
    std::array<QLabel*, kChannels> m_Labels{};
    std::array<ZRSwatchButton*, kChannels> m_Swatches{};
    QComboBox* m_pYLabelCombo = nullptr;
    QHBoxLayout* m_pCommands = nullptr;
    int m_Commands = 0;
};
