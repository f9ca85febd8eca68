#include "quorvance/merrix/programming/ZRCamPropsView.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/Text.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamUpdate.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr double kMaxScale = 1.7e308;

bool CamPropsViewHasCamExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && platform::core::EqualsNoCase(name.substr(dot + 1), "cam");
}

} // namespace

ZRCamPropsView::ZRCamPropsView(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    auto addRow = [&](int row, const char* label, QLineEdit*& edit, const char* units) {
        fields->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        edit = new QLineEdit;
        // The fields give way so the form fits the editor's narrow left column.
        edit->setMinimumWidth(40);
        fields->addWidget(edit, row, 1);
        if (units)
            fields->addWidget(new QLabel(QString::fromLatin1(units)), row, 2);
        edit->installEventFilter(this);
    };
    addRow(0, "Name", m_pNameEdit, nullptr);
    addRow(1, "Length", m_pLengthEdit, "counts");
    addRow(2, "Position Scale", m_pScaleEdit, "counts");
    outer->addLayout(fields);

    auto* mode = new QGroupBox(QStringLiteral("Mode"));
    auto* modeLayout = new QHBoxLayout(mode);
    m_pLinear = new QRadioButton(QStringLiteral("Linear"));
    m_pPolynomial = new QRadioButton(QStringLiteral("Polynomial"));
    modeLayout->addWidget(m_pLinear);
    modeLayout->addWidget(m_pPolynomial);
    outer->addWidget(mode);

    // Two rows of buttons keep the form within the left column.
    auto* buttons = new QGridLayout;
    m_pSave = new QPushButton(QStringLiteral("Save"));
    m_pClose = new QPushButton(QStringLiteral("Close"));
    m_pHelp = new QPushButton(QStringLiteral("Help"));
    int index = 0;
    for (QPushButton* button : {m_pSave, m_pClose, m_pHelp}) {
        button->setAutoDefault(false);
        buttons->addWidget(button, index / 2, index % 2);
        ++index;
    }
    outer->addLayout(buttons);
    outer->addStretch(1);

    m_Items = {{merrix::IDC_CAM_NAME, m_pNameEdit},
               {merrix::IDC_CAM_LENGTH, m_pLengthEdit},
               {merrix::IDC_CAM_POSITION_SCALE, m_pScaleEdit},
               {merrix::IDC_CAM_LINEAR, m_pLinear},
               {merrix::IDC_CAM_POLYNOMIAL, m_pPolynomial},
               {merrix::IDC_CAM_SAVE, m_pSave},
               {static_cast<int>(platform::ui::ids::ID_FILE_CLOSE), m_pClose},
               {static_cast<int>(platform::ui::ids::ID_HELP), m_pHelp}};

    connect(m_pLinear, &QRadioButton::clicked, this, [this] { OnMode(true); });
    connect(m_pPolynomial, &QRadioButton::clicked, this, [this] { OnMode(false); });
    connect(m_pSave, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_pClose, &QPushButton::clicked, this, [this] { OnClose(); });
    connect(m_pHelp, &QPushButton::clicked, this, [this] { OnHelp(); });
}

ZRCamPropsView::~ZRCamPropsView() {
    StopObserving();
}

QWidget* ZRCamPropsView::Item(int id) const {
    auto found = m_Items.find(id);
    return found == m_Items.end() ? nullptr : found->second;
}

void ZRCamPropsView::StopObserving() {
    if (m_pName)
        static_cast<ZRMvcModel*>(m_pName)->RemoveObserver(this);
    if (m_pCamFile)
        static_cast<ZRMvcModel*>(m_pCamFile)->RemoveObserver(this);
    m_pName = nullptr;
    m_pCamFile = nullptr;
}

void ZRCamPropsView::SetCamFile(ZRCamFile* file) {
    StopObserving();
    m_pCamFile = file;
    if (!m_pCamFile)
        return;
    m_pName = &m_pCamFile->GetName();
    static_cast<ZRMvcModel*>(m_pCamFile)->AddObserver(this);
    static_cast<ZRMvcModel*>(m_pName)->AddObserver(this);
    ShowValues();
    const bool editable = !m_pCamFile->IsReadOnly();
    for (QWidget* item : {static_cast<QWidget*>(m_pSave), static_cast<QWidget*>(m_pLengthEdit),
                          static_cast<QWidget*>(m_pScaleEdit), static_cast<QWidget*>(m_pLinear),
                          static_cast<QWidget*>(m_pPolynomial)})
        item->setEnabled(editable);
}

void ZRCamPropsView::OnCloseFrame() {
    StopObserving();
}

void ZRCamPropsView::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    if (reason == ZRUpdate::Destroying) {
        if (subject == static_cast<ZRMvcModel*>(m_pName))
            m_pName = nullptr;
        else if (subject == static_cast<ZRMvcModel*>(m_pCamFile))
            StopObserving();
        return;
    }
    if (m_pName && subject == static_cast<ZRMvcModel*>(m_pName) && reason == ZRUpdate::ValueChanged)
        ShowName();
    // The length, scale and mode as read, when the table drops its edits for its file.
    if (const ZRCamUpdate* change = CamUpdateOf(message); change && m_pCamFile &&
                                                          subject == static_cast<ZRMvcModel*>(m_pCamFile) &&
                                                          change->m_Change == ZRCamUpdate::TableRead)
        ShowValues();
}

void ZRCamPropsView::ShowValues() {
    m_pScaleEdit->setText(
        QString::fromStdString(platform::core::Format("%g", m_pCamFile->GetPositionScale())));
    m_pLengthEdit->setText(QString::number(m_pCamFile->GetLength()));
    ShowName();
    m_pLinear->setChecked(m_pCamFile->IsLinear());
    m_pPolynomial->setChecked(!m_pCamFile->IsLinear());
}

void ZRCamPropsView::ShowName() {
    if (m_pName)
        m_pNameEdit->setText(platform::ui::ToQString(m_pName->GetValue()));
}

bool ZRCamPropsView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !m_bTaking) {
        if (watched == m_pNameEdit)
            OnKillFocusName();
        else if (watched == m_pLengthEdit)
            OnKillFocusLength();
        else if (watched == m_pScaleEdit)
            OnKillFocusPositionScale();
    }
    return QWidget::eventFilter(watched, event);
}

void ZRCamPropsView::OnKillFocusName() {
    if (!m_pName || m_bTaking)
        return;
    std::string name = platform::ui::FromQString(m_pNameEdit->text());
    if (!CamPropsViewHasCamExtension(name)) {
        name += ".cam";
        m_pNameEdit->setText(platform::ui::ToQString(name));
    }
    if (name == m_pName->GetValue())
        return;
    m_bTaking = true;
    // The attribute reports a refusal itself; the form then shows the name it kept.
    if (m_pName->Validate(name))
        m_pName->SetValue(name);
    m_bTaking = false;
    ShowName();
}

void ZRCamPropsView::OnKillFocusLength() {
    if (!m_pCamFile || m_pCamFile->IsReadOnly() || m_bTaking)
        return;
    const std::string text = platform::core::Trim(platform::ui::FromQString(m_pLengthEdit->text()));
    char* end = nullptr;
    errno = 0;
    const long long length = text.empty() ? 0 : std::strtoll(text.c_str(), &end, 10);
    constexpr int32_t longest = std::numeric_limits<int32_t>::max();
    int32_t shortest = 1;
    if (!text.empty() && errno == 0 && *end == '\0' && length >= 1 && length <= longest) {
        if (m_pCamFile->SetLength(static_cast<int32_t>(length)))
            return;
        // Points that would meet once written as whole counts: the range is the table's own.
        shortest = m_pCamFile->GetShortestLength();
    }
    Refuse(m_pLengthEdit, platform::core::Format("Enter a whole number from %d to %d.", shortest, longest));
}

void ZRCamPropsView::OnKillFocusPositionScale() {
    if (!m_pCamFile || m_pCamFile->IsReadOnly() || m_bTaking)
        return;
    const std::string text = platform::core::Trim(platform::ui::FromQString(m_pScaleEdit->text()));
    char* end = nullptr;
    errno = 0;
    const double scale = text.empty() ? 0.0 : std::strtod(text.c_str(), &end);
    // A table read with a scale below 1 may keep it, and any scale up to 1.
    const double smallest = std::min(1.0, m_pCamFile->GetPositionScale());
    double largest = kMaxScale;
    if (!text.empty() && errno == 0 && *end == '\0' && scale >= smallest && scale <= largest) {
        if (m_pCamFile->SetPositionScale(scale))
            return;
        // Positions or velocities the file could not hold: the range is the table's own.
        largest = m_pCamFile->GetLargestPositionScale(kMaxScale);
    }
    Refuse(m_pScaleEdit, platform::core::Format("Enter a number from %g to %g.", smallest, largest));
}

void ZRCamPropsView::Refuse(QLineEdit* edit, const std::string& message) {
    m_bTaking = true;
    platform::core::MessageBox(message);
    m_bTaking = false;
    edit->setFocus(Qt::OtherFocusReason);
}

void ZRCamPropsView::OnMode(bool linear) {
    if (!m_pCamFile || m_pCamFile->IsReadOnly())
        return;
    // A refused mode leaves the buttons showing the table's.
    if (!m_pCamFile->SetLinear(linear)) {
        m_pLinear->setChecked(m_pCamFile->IsLinear());
        m_pPolynomial->setChecked(!m_pCamFile->IsLinear());
    }
}

void ZRCamPropsView::OnSave() {
    if (!m_pCamFile || m_pCamFile->IsReadOnly())
        return;
    m_pCamFile->Save();
}

void ZRCamPropsView::OnClose() {
    if (auto* frame = platform::ui::ChildFrame::FrameOf(this))
        frame->close();
}

void ZRCamPropsView::OnHelp() {
    auto* frame = dynamic_cast<CSizableChildFrame*>(platform::ui::ChildFrame::FrameOf(this));
    platform::ui::ShowHelpTopic(frame ? frame->GetHelpTopic() : 0);
}
