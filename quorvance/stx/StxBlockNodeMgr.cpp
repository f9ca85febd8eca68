/*
 * Gives a block's tree node its menu, title, icon, help and commands, and writes the analog output
 * section of a report. SetUp finds the drive by climbing from the block and ties the title to its
 * name. BuildCommandRows hands its row the same id that DoCommand compares, so a click on the row
 * can end in SaveDriveParameters. The drive type and the save command are fixed at construction
 * and steer these steps.
 */
#include "quorvance/stx/StxBlockNodeMgr.h"

#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/core/Text.h"
#include "platform/ui/Menu.h"
#include "quorvance/shell/ZRNodeKit.h"

StxBlockNodeMgr::StxBlockNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view, int32_t driveType,
                                 unsigned saveCommand)
    : ZRNodeMgr(item, block, view), m_DriveType(driveType), m_SaveCommand(saveCommand) {}

ZRObject* StxBlockNodeMgr::DriveObjectOf(ZRObject* block, int32_t driveType) {
    // The search starts at the block itself, so a block of the drive's class is returned as its
    // own drive.
    for (ZRObject* object = block; object; object = object->GetParent())
        if (object->GetClass() == driveType)
            return object;
    return nullptr;
}

void StxBlockNodeMgr::SetUp(const Shape& shape, const platform::ui::MenuItem& popup) {
    const auto position = static_cast<size_t>(shape.position);
    if (!platform::ui::HasSubMenu(shape.menuId, position))
        platform::ui::RegisterSubMenu(shape.menuId, position, popup);
    SetMenu(shape.menuId, shape.position);
    ZRObject* drive = DriveObjectOf(GetModel(), m_DriveType);
    SetViewTitle(shape.titleFormat, drive ? &drive->GetName() : nullptr);
    SetIconID(shape.icon);
    SetHelpTopic(shape.helpTopic);
    SetPropsHelpTopic(shape.propsHelpTopic);
    SetHasCommands(m_SaveCommand != 0);
}

void StxBlockNodeMgr::DoCommand(unsigned int id) {
    // The first test keeps id 0 from saving on a node built without a save command.
    if (m_SaveCommand && id == m_SaveCommand)
        SaveDriveParameters();
}

void StxBlockNodeMgr::SaveDriveParameters() {
    ZRObject* drive = DriveObjectOf(GetModel(), m_DriveType);
    ZRDevice* device = drive ? drive->GetDevice() : nullptr;
    // A missing drive, a missing device and an off-line one all end here without a message.
    if (device && !device->IsOffLine())
        device->SavePowerUpValues();
}

const platform::ui::CommandTable* StxBlockNodeMgr::Commands() const {
    return &TailCommands();
}

void StxBlockNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    if (m_SaveCommand)
        rows.push_back(std::make_unique<ZRCommandRow>("Save Parameters", m_SaveCommand, this));
}

ZRModelDoc* StxBlockNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void StxBlockNodeMgr::DefaultAction() {
    ShowProperties();
}

namespace {

constexpr short kReportIndent = 6;
constexpr short kStxBlockNodeMgrValueColumn = 40;

// Moves the shared report indent on for its lifetime, so it comes back even when a read throws.
class StxBlockNodeMgrReportIndent {
public:
    StxBlockNodeMgrReportIndent() { ZRNodeMgr::s_Indent += kReportIndent; }
    ~StxBlockNodeMgrReportIndent() { ZRNodeMgr::s_Indent -= kReportIndent; }
    StxBlockNodeMgrReportIndent(const StxBlockNodeMgrReportIndent&) = delete;
    StxBlockNodeMgrReportIndent& operator=(const StxBlockNodeMgrReportIndent&) = delete;
};

} // namespace

// Pairs the two spans by index and stops at the shorter one, numbering the outputs from 1. The
// signal pointers are used without a null test, so each must point to an attribute. A failed read
// does not end the report when it is a ZRError; any other exception leaves the method with the
// indent restored.
void StxBlockNodeMgr::ReportAnalogOutputs(std::string& text, ZRChannelOptionList* options,
                                          std::span<ZRUlongAttribute* const> outputSignals,
                                          std::span<ZRUlongAttribute* const> outputScales) {
    text += "   Analog Outputs";
    text += ":\r\n";
    // Raised before s_Indent is used below for the gap and for BuildReportLine.
    StxBlockNodeMgrReportIndent indent;
    for (size_t i = 0; i < outputSignals.size() && i < outputScales.size(); ++i) {
        text += platform::core::Format("      Analog Output %d\n", static_cast<int>(i + 1));
        ZRUlongAttribute* signal = outputSignals[i];
        try {
            signal->Refresh(false);
        } catch (const ZRError&) {
            // The line names the signal the attribute holds after the attempt.
        }
        const std::string& name = signal->GetName();
        // Signed arithmetic lets a long name give a negative gap instead of wrapping round. With
        // s_Indent at 6, a name of 20 characters leaves 14 spaces; one of 40 gives -6, which
        // becomes a single space.
        const long gap = long(kStxBlockNodeMgrValueColumn) - long(s_Indent) - static_cast<long>(name.size());
        text += "         " + name + std::string(static_cast<size_t>(gap < 1 ? 1 : gap), ' ');
        // A signal the list does not hold is reported without a name.
        if (ZRChannelOption* option = options ? options->FindOption(signal->GetInternalValue()) : nullptr)
            text += option->GetName();
        text += "\r\n";
        text += BuildReportLine(outputScales[i], s_Indent, kStxBlockNodeMgrValueColumn, std::string());
        text += "\r\n";
    }
}
