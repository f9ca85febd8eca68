#include "quorvance/merrix/programming/ZRCamTableView.h"

#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamUpdate.h"

#include <QLineEdit>
#include <QStyle>

#include <cmath>
#include <cstdlib>

namespace {

// The segment kinds by their index in the Type list.
const char* const kTypeChoices = "Linear\nPoly\n";

// Whole counts, kept as doubles: a number beyond an int's range is refused by the table, not cut.
double CamTableViewRoundHalfUp(double value) {
    return std::floor(value + 0.5);
}

// The whole text as a number.
bool CamTableViewReadNumber(const std::string& text, double& value) {
    const std::string trimmed = platform::core::Trim(text);
    if (trimmed.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(trimmed.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

} // namespace

ZRCamTableView::ZRCamTableView(QWidget* parent) : platform::ui::Grid(parent) {
    SetColCount(4);
    SetColWidth(0, 28);
    const char* headers[] = {"  Input  ", "Position", "Velocity", "Type"};
    for (int col = kInputCol; col <= kTypeCol; ++col) {
        SetValue(0, col, headers[col - 1]);
        FitColWidth(col);
    }
}

ZRCamTableView::~ZRCamTableView() {
    SetCamFile(nullptr);
}

void ZRCamTableView::SetCamFile(ZRCamFile* file) {
    if (m_pCamFile)
        static_cast<ZRMvcModel*>(m_pCamFile)->RemoveObserver(this);
    m_pCamFile = file;
    if (!m_pCamFile)
        return;
    static_cast<ZRMvcModel*>(m_pCamFile)->AddObserver(this);
    Fill();
}

void ZRCamTableView::OnCloseFrame() {
    CancelEditing();
    SetCamFile(nullptr);
}

void ZRCamTableView::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (!m_pCamFile || subject != static_cast<ZRMvcModel*>(m_pCamFile))
        return;
    if (ReasonOf(message) == ZRUpdate::Destroying) {
        m_pCamFile = nullptr;
        return;
    }
    const ZRCamUpdate* change = CamUpdateOf(message);
    if (!change)
        return;
    switch (change->m_Change) {
    case ZRCamUpdate::PointAdded:
    case ZRCamUpdate::PointDeleted:
    case ZRCamUpdate::TableRead:
        // The first and last rows' read-only cells move with the rows: the table is laid out anew.
        Fill();
        break;
    case ZRCamUpdate::PositionScaled:
        ForPoints(-1, [&](int point) {
            SetValue(point + 1, kPositionCol, platform::core::Format("%.0f", m_pCamFile->GetPosition(point)));
        });
        ForPoints(-1, [&](int point) { WriteVelocityAndType(point); });
        break;
    case ZRCamUpdate::LengthScaled:
        ForPoints(-1, [&](int point) {
            SetValue(point + 1, kInputCol, platform::core::Format("%.0f", m_pCamFile->GetInput(point)));
        });
        ForPoints(-1, [&](int point) { WriteVelocityAndType(point); });
        break;
    case ZRCamUpdate::ModeChanged:
        ApplyColumns();
        ForPoints(-1, [&](int point) { WriteVelocityAndType(point); });
        break;
    case ZRCamUpdate::PointsMoved:
        ForPoints(change->m_Value, [&](int point) { WriteInputAndPosition(point); });
        break;
    case ZRCamUpdate::VelocitiesChanged:
        ForPoints(change->m_Value, [&](int point) { WriteVelocityAndType(point); });
        break;
    default:
        break;
    }
}

template <class F> void ZRCamTableView::ForPoints(int point, F&& write) {
    const int count = m_pCamFile->GetPointCount();
    if (point >= 0) {
        if (point < count)
            write(point);
        return;
    }
    for (int i = 0; i < count; ++i)
        write(i);
}

void ZRCamTableView::Fill() {
    CancelEditing();
    const int count = m_pCamFile->GetPointCount();
    SetRowCount(count);
    const bool legacy = m_pCamFile->IsReadOnly();
    for (int point = 0; point < count; ++point) {
        const int row = point + 1;
        SetValue(row, 0, std::to_string(row));
        SetControl(row, kTypeCol, platform::ui::CellControlId::IndexTextList);
        SetChoiceList(row, kTypeCol, kTypeChoices);
        const bool first = point == 0;
        const bool last = point == count - 1;
        SetReadOnly(row, kInputCol, legacy || first || last);
        SetReadOnly(row, kPositionCol, legacy || first);
        SetReadOnly(row, kVelocityCol, legacy);
        SetReadOnly(row, kTypeCol, legacy || last);
        WriteInputAndPosition(point);
        WriteVelocityAndType(point);
    }
    ApplyColumns();
}

int ZRCamTableView::NeededWidth() const {
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int col = 0; col <= ColCount(); ++col)
        width += ColWidth(col);
    return width;
}

void ZRCamTableView::ApplyColumns() {
    const bool linear = m_pCamFile->IsLinear();
    SetColWidth(kVelocityCol, linear ? 0 : kVelocityWidth);
    if (linear)
        SetColWidth(kTypeCol, 0);
    else
        FitColWidth(kTypeCol);
}

void ZRCamTableView::WriteInputAndPosition(int point) {
    SetValue(point + 1, kInputCol, platform::core::Format("%.0f", m_pCamFile->GetInput(point)));
    SetValue(point + 1, kPositionCol, platform::core::Format("%.0f", m_pCamFile->GetPosition(point)));
}

void ZRCamTableView::WriteVelocityAndType(int point) {
    const int row = point + 1;
    SetValue(row, kVelocityCol, platform::core::Format("%g", m_pCamFile->GetVelocity(point)));
    // The last point starts no segment.
    const bool segment = point < m_pCamFile->GetPointCount() - 1;
    SetValue(row, kTypeCol,
             segment ? std::to_string(m_pCamFile->GetSegmentType(point) == ZRCamFile::kPolySegment ? 1 : 0)
                     : std::string());
}

bool ZRCamTableView::OnValidateCell(int row, int col) {
    if (!m_pCamFile || row < 1 || row > m_pCamFile->GetPointCount())
        return true;
    const std::string text = ControlText();
    if (platform::core::Trim(text).empty()) {
        platform::core::MessageBox("Value cannot be blank");
        return false;
    }
    if (col == kTypeCol) {
        // A kind the file could not hold (a curve too steep for its words) is refused like a value.
        const int point = row - 1;
        const int32_t kind = ControlValue() == "1" ? ZRCamFile::kPolySegment : ZRCamFile::kLinearSegment;
        if (point < m_pCamFile->GetPointCount() - 1 && !m_pCamFile->CanSetSegmentType(point, kind)) {
            platform::core::MessageBox("Invalid Entry");
            return false;
        }
        return true;
    }
    double value = 0.0;
    if (!CamTableViewReadNumber(text, value)) {
        platform::core::MessageBox("Invalid Entry");
        return false;
    }
    const int point = row - 1;
    ZRCamFile& file = *m_pCamFile;
    switch (col) {
    case kInputCol: {
        const double input = CamTableViewRoundHalfUp(value);
        // Inputs that would meet once written as whole counts are no place between either.
        const bool inside = point > 0 && point < file.GetPointCount() - 1 &&
                            input > file.GetInput(point - 1) && input < file.GetInput(point + 1) &&
                            file.CanSetPoint(point, input, file.GetPosition(point));
        if (!inside) {
            platform::core::MessageBox("Value must be greater than previous and less than next input");
            return false;
        }
        SetControlValue(platform::core::Format("%.0f", input));
        break;
    }
    case kPositionCol: {
        // A position or velocity the file could not hold is refused as it is typed.
        const double position = CamTableViewRoundHalfUp(value);
        if (!file.CanSetPoint(point, file.GetInput(point), position)) {
            platform::core::MessageBox("Invalid Entry");
            return false;
        }
        SetControlValue(platform::core::Format("%.0f", position));
        break;
    }
    case kVelocityCol: {
        // The cell's text is what the table takes.
        const std::string shown = platform::core::Format("%g", value);
        if (!file.CanSetVelocity(point, std::atof(shown.c_str()))) {
            platform::core::MessageBox("Invalid Entry");
            return false;
        }
        SetControlValue(shown);
        break;
    }
    default:
        break;
    }
    return true;
}

bool ZRCamTableView::OnEndEditing(int row, int col) {
    if (!m_pCamFile || row < 1 || row > m_pCamFile->GetPointCount())
        return Grid::OnEndEditing(row, col);
    ZRCamFile& file = *m_pCamFile;
    const int point = row - 1;
    // A table that became read-only while the cell was edited keeps its values.
    if (file.IsReadOnly()) {
        WriteInputAndPosition(point);
        WriteVelocityAndType(point);
        return Grid::OnEndEditing(row, col);
    }
    const double value = std::atof(Value(row, col).c_str());
    switch (col) {
    // A refused edit leaves the table as it was, and the cells show it.
    case kInputCol:
    case kPositionCol: {
        const bool input = col == kInputCol;
        if (value != (input ? file.GetInput(point) : file.GetPosition(point)) &&
            !file.SetPoint(point, input ? value : file.GetInput(point),
                           input ? file.GetPosition(point) : value))
            WriteInputAndPosition(point);
        break;
    }
    case kVelocityCol:
        if (value != file.GetVelocity(point) && !file.SetVelocity(point, value))
            WriteVelocityAndType(point);
        break;
    case kTypeCol: {
        if (point >= file.GetPointCount() - 1)
            return Grid::OnEndEditing(row, col);
        const bool poly = Value(row, col) == "1";
        const bool wasPoly = file.GetSegmentType(point) == ZRCamFile::kPolySegment;
        // Both kinds go through the table's own edits, which keep only what the file can hold; a
        // refused kind leaves the cell showing the table's.
        if (!poly) {
            if (wasPoly && !file.SetConstantVelocity(file.GetInput(point)) && m_pCamFile)
                WriteVelocityAndType(point);
            return Grid::OnEndEditing(row, col);
        }
        if (!wasPoly && !file.SetSegmentPoly(point)) {
            WriteVelocityAndType(point);
            return Grid::OnEndEditing(row, col);
        }
        break;
    }
    default:
        return Grid::OnEndEditing(row, col);
    }
    // A segment that cannot be solved is shown; the table keeps the edit.
    if (m_pCamFile) {
        m_pCamFile->CalcCurves();
        if (m_pCamFile)
            m_pCamFile->Notify(ZRCamUpdate::CurvesComputed, 0);
    }
    return Grid::OnEndEditing(row, col);
}

void ZRCamTableView::OnEditPaste() {
    if (!m_pCamFile || m_pCamFile->IsReadOnly())
        return;
    if (!IsActive() && !ActivateCurrentCell())
        return;
    if (auto* edit = dynamic_cast<QLineEdit*>(ActiveEditor()))
        edit->paste();
}

const platform::ui::CommandTable* ZRCamTableView::Commands() const {
    using Row = platform::ui::CommandRow<ZRCamTableView>;
    static const platform::ui::CommandTable table{
        Row(platform::ui::ids::ID_EDIT_PASTE, &ZRCamTableView::OnEditPaste, platform::ui::kCommandEnabled),
    };
    return &table;
}
