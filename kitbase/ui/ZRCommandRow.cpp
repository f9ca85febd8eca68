#include "kitbase/ui/ZRCommandRow.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/Colour.h"
#include "platform/ui/Events.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Hold.h"

#include <QAction>
#include <QPointer>

ZRCommandRow::ZRCommandRow(std::string caption, unsigned int command, ZRNodeMgr* owner, Kind kind)
    : m_Caption(std::move(caption)), m_Command(command), m_pOwner(owner), m_Kind(kind) {
    if (kind == Kind::Plain)
        return;
    m_pStop = std::make_unique<QAction>();
    // Kept while the line is busy, a Stop goes on the line at once all the same; its press, which
    // the drive answers, follows once the line is free. A hold's let-go does so through its hold.
    if (kind == Kind::HoldToRun)
        platform::ui::MarkStopControl(m_pStop.get());
    else
        platform::ui::MarkStopControl(m_pStop.get(), [this] { StopMotionAtOnce(); });
    if (kind == Kind::HoldToRun) {
        QObject::connect(m_pStop.get(), &QAction::triggered, [this] {
            // However it was let go of, the hold is over before the drive is told, and the grid's
            // button no longer shows held.
            platform::ui::Hold::Ended(m_pStop.get());
            if (auto* services = dynamic_cast<ZRServicesGrid*>(GetGrid()))
                services->LetGoOf(GetRow());
            OnLButtonUp(1);
        });
        return;
    }
    QObject::connect(m_pStop.get(), &QAction::triggered, [this] {
        // As the services grid hands a click on: press, release, click. A step may close the
        // window and so end the row.
        QPointer<QAction> alive(m_pStop.get());
        OnLButtonDown(1);
        if (alive)
            OnLButtonUp(1);
        if (alive)
            OnClickedButton(1);
    });
}

ZRCommandRow::~ZRCommandRow() = default;

void ZRCommandRow::SetRow(int row) {
    ZRGridRow::SetRow(row);
    if (!IsPlaced())
        return;
    GetGrid()->SetControl(row, 1, platform::ui::CellControlId::PushButton);
    GetGrid()->SetValue(row, 1, m_Caption);
    if (IsRefused()) {
        GetGrid()->SetReadOnly(row, 1, true);
        GetGrid()->SetTextColour(row, 1, platform::ui::Colour::System(platform::ui::Colour::GrayText));
    }
}

bool ZRCommandRow::IsRefused() {
    ZRObject* model = m_pOwner ? m_pOwner->GetModel() : nullptr;
    ZRDevice* device = model ? model->GetDevice() : nullptr;
    if (!device || !device->IsOffLine())
        return false;
    platform::ui::CommandState state;
    return m_pOwner->OnUpdateCommand(m_Command, state) && !state.enabled;
}

void ZRCommandRow::OnClickedButton(unsigned long) {
    if (m_pOwner && !IsRefused())
        m_pOwner->DoCommand(m_Command);
}

void ZRCommandRow::OnLButtonDown(unsigned long) {
    if (m_pOwner && !IsRefused())
        m_pOwner->DoCommand2(m_Command, 0);
}

void ZRCommandRow::OnLButtonUp(unsigned long) {
    if (m_pOwner && !IsRefused())
        m_pOwner->DoCommand2(m_Command, 1);
}

void ZRCommandRow::StopAtOnce() {
    if (m_pOwner && m_Kind == Kind::HoldToRun)
        m_pOwner->DoCommand2(m_Command, kStopAtOnce);
}

void ZRCommandRow::StopMotionAtOnce() {
    ZRObject* model = m_pOwner ? m_pOwner->GetModel() : nullptr;
    ZRDevice* device = model ? model->GetDevice() : nullptr;
    if (device && !device->IsOffLine() && device->GetStorage())
        device->GetStorage()->StopMotionAtOnce();
}

int ZRCommandRow::LButtonUp(unsigned int, const QPoint&, unsigned int) {
    return 0;
}

void ZRCommandRow::Refresh() {}
