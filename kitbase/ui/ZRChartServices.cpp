/*
 * Builds a chart's side controls: a row of command buttons with the y-axis label choice, and below
 * it a legend with a colour swatch and a label per channel. A choice in the combo goes to the
 * chart window, if there is one, which then replots. Legend entries stay hidden until they are
 * given a text. Item finds the controls by the numeric ids in the legend description, and the pane
 * commands move the focus to the next or previous pane.
 */
#include "kitbase/ui/ZRChartServices.h"

#include "kitbase/ui/ZRChartWindow.h"
#include "kitbase/ui/ZRSwatchButton.h"
#include "kitbase/ui/ZRViewControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Tells the pane before its list opens.
class YLabelCombo : public QComboBox {
public:
    YLabelCombo(ZRChartServices& view, QWidget* parent) : QComboBox(parent), m_view(view) {}

    void showPopup() override {
        // The handler runs before the base call, so it can act while the list is still closed.
        platform::ui::Guard("y-axis labels", [&] { m_view.OnCbnDropdownCboYlabel(); });
        QComboBox::showPopup();
    }

private:
    ZRChartServices& m_view;
};

} // namespace

ZRChartServices::ZRChartServices(QWidget* parent, const Legend& legend) : QWidget(parent), m_Legend(legend) {
    m_pYLabelCombo = new YLabelCombo(*this, this);
    for (const char* entry : {"Default", "Channel A", "Channel B", "Channel C", "Channel D"})
        m_pYLabelCombo->addItem(QString::fromLatin1(entry));
    m_pYLabelCombo->setCurrentIndex(m_YLabelIndex);
    // The activated signal comes only from a user's choice, so setting the index in code does not
    // reach the chart. Picking the current entry again does, and replots it.
    connect(m_pYLabelCombo, &QComboBox::activated, this,
            [this] { platform::ui::Guard("y-axis labels", [&] { OnSelchangeCboYlabel(); }); });

    m_pCommands = new QHBoxLayout;
    // The stretch takes up the spare width and so pushes the label and the combo to the right
    // edge.
    m_pCommands->addStretch(1);
    m_pCommands->addWidget(new QLabel(QStringLiteral("y-axis Labels:"), this));
    m_pCommands->addWidget(m_pYLabelCombo);

    auto* row = new QHBoxLayout;
    for (int c = 0; c < kChannels; ++c) {
        auto* swatch = new ZRSwatchButton(legend.colours[static_cast<size_t>(c)], this);
        // Channel 0 becomes "Channel A" and channel 2 "Channel C".
        auto* label = new QLabel(QString::fromLatin1("Channel %1").arg(QChar('A' + c)), this);
        swatch->hide();
        label->hide();
        row->addWidget(swatch);
        row->addWidget(label);
        row->addSpacing(12);
        m_Swatches[static_cast<size_t>(c)] = swatch;
        m_Labels[static_cast<size_t>(c)] = label;
    }
    row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(m_pCommands);
    layout->addLayout(row);
    layout->addStretch(1);
}

ZRChartServices::~ZRChartServices() = default;

void ZRChartServices::AddCommand(QPushButton* button) {
    // The counter is the insert position and grows with each button, so the buttons stand in the
    // order they were added.
    m_pCommands->insertWidget(m_Commands++, button);
}

QWidget* ZRChartServices::Item(int id) const {
    if (id == m_Legend.yLabelComboId)
        return m_pYLabelCombo;
    // The ids of a group run on from its first one: firstLabelId + 2 gives index 2, the label of
    // channel C. An id outside the groups gives null.
    if (id >= m_Legend.firstLabelId && id < m_Legend.firstLabelId + kChannels)
        return m_Labels[static_cast<size_t>(id - m_Legend.firstLabelId)];
    if (id >= m_Legend.firstSwatchId && id < m_Legend.firstSwatchId + kChannels)
        return m_Swatches[static_cast<size_t>(id - m_Legend.firstSwatchId)];
    return nullptr;
}

ZRSwatchButton* ZRChartServices::GetLabelColorCtrl(int channel) const {
    if (channel < 0 || channel >= kChannels)
        return nullptr;
    return m_Swatches[static_cast<size_t>(channel)];
}

void ZRChartServices::SetLabelText(int channel, const std::string& text) {
    if (channel < 0 || channel >= kChannels)
        return;
    QLabel* label = m_Labels[static_cast<size_t>(channel)];
    label->setText(platform::ui::ToQString(text));
    // An empty text hides the label and its swatch together, so an unused channel leaves no colour
    // without a name.
    label->setVisible(!text.empty());
    m_Swatches[static_cast<size_t>(channel)]->setVisible(!text.empty());
}

std::string ZRChartServices::GetLabelText(int channel) const {
    if (channel < 0 || channel >= kChannels)
        return {};
    return platform::ui::FromQString(m_Labels[static_cast<size_t>(channel)]->text());
}

bool ZRChartServices::IsLabelShown(int channel) const {
    if (channel < 0 || channel >= kChannels)
        return false;
    // isHidden looks at the label's own state. isVisible would also be false whenever the pane
    // itself is not on the screen.
    return !m_Labels[static_cast<size_t>(channel)]->isHidden();
}

void ZRChartServices::OnSelchangeCboYlabel() {
    // The choice is remembered even when there is no chart window to receive it.
    m_YLabelIndex = m_pYLabelCombo->currentIndex();
    if (!m_pChartWindow)
        return;
    // Entry 0, "Default", becomes -1, and "Channel A" to "Channel D" become 0 to 3.
    m_pChartWindow->SetYLabels(m_YLabelIndex - 1);
    m_pChartWindow->Replot();
}

void ZRChartServices::OnNextPaneCmd() {
    ZRViewControls::FocusPane(m_Panes.Next());
}

void ZRChartServices::OnPrevPaneCmd() {
    ZRViewControls::FocusPane(m_Panes.Previous());
}

void ZRChartServices::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Losing either dimension counts as collapsed: a size of 0 by 300 unchecks the show button,
    // and 200 by 300 checks it again.
    const bool collapsed = event->size().width() <= 0 || event->size().height() <= 0;
    if (m_pShowButton)
        m_pShowButton->setChecked(!collapsed);
}
