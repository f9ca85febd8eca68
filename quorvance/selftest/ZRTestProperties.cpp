/*
 * Plays a script of property values against an on-line drive through the property sheet. Init
 * finds the drive, Run opens the script, and RunScript walks its blocks, each of which names a
 * tree node and lists properties with their test lines. TestRows finds the rows for a property,
 * and TestProperty enters each value and compares the drive's terminal answer with the expected
 * one. The methods share the script's read position, so each must leave it just after the part it
 * handled. ZRTestEx's response queue supplies answers to the boxes that a value brings up.
 */
#include "quorvance/selftest/ZRTestProperties.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRCheckListRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Directories.h"
#include "platform/core/FileStream.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/selftest/ZRTestSteps.h"
#include "quorvance/shell/ZRNoxelChannelRow.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// The three markers nest: EndT closes a property's test lines, EndP a block of properties, and
// EndB the script.
constexpr const char* kEndScript = "EndB";
constexpr const char* kEndBlock = "EndP";
constexpr const char* kEndTests = "EndT";
// In the place of an expected answer, this word means that the sheet must refuse the value.
constexpr const char* kRefused = "Error";
constexpr int kTestPropertiesValueColumn = 2;
constexpr int kUnitsColumn = 3;

// Trimming lets the markers match in indented lines. Only the ends of a line are trimmed; blanks
// beside an inner '?' stay part of their piece.
bool ReadStripped(std::istream& in, std::string& line) {
    if (!platform::core::ReadLine(in, line))
        return false;
    line = platform::core::Trim(line);
    return true;
}

// Other kinds of row fail the cast and a null row does too, so callers may pass anything the grid
// holds. A true result also makes their static_cast to ZRAttributeRow valid.
bool IsNamed(ZRGridRow* row, const std::string& name) {
    auto* attributeRow = dynamic_cast<ZRAttributeRow*>(row);
    return attributeRow && attributeRow->GetAttribute() && attributeRow->GetAttribute()->GetName() == name;
}

ZRPropertiesGrid* GridOf(ZRNodeMgr* node) {
    ZRPropertiesView* view = node ? node->GetPropsView() : nullptr;
    return view ? view->m_pPropertiesGrid : nullptr;
}

// The row is only compared by address and not dereferenced, so a pointer to a row that has since
// been deleted may be passed.
bool Holds(ZRPropertiesGrid* grid, ZRGridRow* row) {
    if (!grid)
        return false;
    const auto& rows = grid->GetRows();
    return std::any_of(rows.begin(), rows.end(), [row](const auto& held) { return held.get() == row; });
}

// A member of a folded group has no height and takes no edit: the group opens, as a user's click
// would open it.
void OpenGroupOf(ZRPropertiesGrid* grid, ZRGridRow* row) {
    for (const auto& held : grid->GetRows()) {
        auto* group = dynamic_cast<ZRGroupRow*>(held.get());
        // The collapsed test matters because a click toggles the group: clicking an open one would
        // fold it.
        if (group && group->IsCollapsed() &&
            std::find(group->GetRows().begin(), group->GetRows().end(), row) != group->GetRows().end())
            group->OnClicked(0);
    }
}

// Types the value into the active control as a user would; false when the control cannot show it
// (a list without that entry, a cell that takes no typing).
bool TypeInto(platform::ui::Grid& grid, const std::string& value) {
    QWidget* editor = grid.ActiveEditor();
    const QString text = QString::fromStdString(value);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // setEditText does not emit textEdited, which Qt reserves for the user's typing, so the
        // signal is sent by hand for whatever listens to it.
        if (combo->isEditable() && combo->lineEdit()) {
            combo->setEditText(text);
            emit combo->lineEdit()->textEdited(text);
            return true;
        }
        // findText matches the whole entry and its case by default, so the script must spell a
        // list value exactly as shown.
        const int index = combo->findText(text);
        if (index < 0)
            return false;
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, the signal of a user's choice, so it is emitted
        // here.
        emit combo->activated(index);
        return true;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    // The editor may be a composite widget with the line edit inside it.
    if (!line && editor)
        line = editor->findChild<QLineEdit*>();
    if (!line)
        return false;
    line->setText(text);
    emit line->textEdited(text);
    return true;
}

// Enters the value in the row's value cell and leaves the cell for the units; false when the sheet
// refused it, the cell then showing what it showed before.
bool EnterValue(ZRPropertiesGrid& grid, ZRAttributeRow& row, const std::string& value) {
    if (dynamic_cast<ZRCheckListRow*>(&row) || dynamic_cast<ZRNoxelChannelRow*>(&row)) {
        // These cells open a chooser rather than take typing: the attribute judges the value.
        ZRAttribute* attribute = row.GetAttribute();
        // Validate comes first, so a value it rejects is not set; either call returning false
        // counts as a refusal.
        return attribute && attribute->Validate(value) && attribute->SetAsString(value);
    }
    OpenGroupOf(&grid, &row);
    const int number = row.GetRow();
    if (!grid.SetCurrentCell(number, kTestPropertiesValueColumn))
        return false;
    // Moving to the units cell is what submits the typed value, so a failed move means that the
    // sheet refused it. The order counts: the cell must be active before typing and filled before
    // leaving.
    if (grid.ActivateCurrentCell() && TypeInto(grid, value) && grid.SetCurrentCell(number, kUnitsColumn))
        return true;
    // Back to what the cell showed.
    grid.CancelEditing();
    // With the edit cancelled, the move no longer submits a value; it only leaves the value cell.
    grid.SetCurrentCell(number, kUnitsColumn);
    return false;
}

} // namespace

ZRTestProperties::ZRTestProperties(const std::string& name, const std::string& script)
    : ZRTestQuorvance(name), m_Script(script) {}

bool ZRTestProperties::Init(std::ostream& log) {
    m_pOnLine = ZRTestSteps::FirstOnLineNode();
    if (!m_pOnLine) {
        log << "Error: Online drive is not found\n";
        return false;
    }
    return true;
}

// Catches whatever the script run throws, including its own error for an unreadable script, and
// turns it into a message box and a failed test.
bool ZRTestProperties::Run(std::ostream& log) {
    try {
        const std::string path = platform::core::JoinPath(
            platform::core::JoinPath(ZRTestEx::GetInstallPath(), "Databases"), m_Script);
        std::ifstream script = platform::core::OpenInputFile(path);
        if (!script)
            throw std::runtime_error("cannot read " + path);
        if (ZRQuorvanceApp* app = ZRQuorvanceApp::Instance())
            app->OnCloseAll();
        return RunScript(script, log);
    } catch (...) {
        // The answers were meant for boxes that will not come now.
        ZRTestEx::Instance()->EmptyRespQue();
        ZRMsgBox().Show("Programming Error?");
        return false;
    }
}

bool ZRTestProperties::RunScript(std::istream& script, std::ostream& log) {
    bool result = true;
    std::string line;
    // Reading stops at EndB or at the end of the input.
    while (ReadStripped(script, line) && line != kEndScript) {
        // A block then starts from what the last one left (a Tarvik drive refuses while enabled).
        if (!ResetDrive())
            log << "Warning: The drive was not reset to its factory settings before block " << line << ".\n";
        // The node is looked up after the reset, so it reflects the tree as the reset left it. A
        // failed reset is only a warning and does not change the result.
        ZRWorkspaceView* tree = GetWorkspaceTree();
        ZRNodeMgr* node = tree ? tree->GetNodeMgr(line) : nullptr;
        if (!node) {
            log << "Error: Couldn't find NodeMgr: " << line << "\n";
            result = false;
            // The rest of the block is read away; otherwise its property lines would be taken for
            // node names.
            if (!SkipToLine(script, kEndBlock, log))
                return false;
            continue;
        }
        node->ShowProperties();
        while (ReadStripped(script, line) && line != kEndBlock) {
            if (line.find('?') == std::string::npos) {
                log << "Error: Syntax error parsing property: " << line << "\n";
                // TestRows reads up to EndT when it finds the property. In the two error cases the
                // test lines are still unread, so the SkipToLine below must pass them before the
                // next property.
                result = false;
            } else if (TestRows(script, node, line, result, log)) {
                continue;
            } else {
                log << "Error: Unable to find property: " << line << "\n";
                result = false;
            }
            if (!SkipToLine(script, kEndTests, log))
                return false;
        }
    }
    return result;
}

// The return value tells whether the property was found and its test lines consumed; failed values
// are reported through result instead. On false, nothing has been read from the script.
bool ZRTestProperties::TestRows(std::istream& script, ZRNodeMgr* node, const std::string& line, bool& result,
                                std::ostream& log) {
    // The last '?' cuts off the command and the first one left cuts off the caption.
    // "Limits?Speed?GET" gives the command GET, the caption Limits and the name Speed; "Speed?GET"
    // has no caption, so the whole sheet is searched.
    const size_t last = line.rfind('?');
    const std::string command = line.substr(last + 1);
    const std::string property = line.substr(0, last);
    const size_t first = property.find('?');
    const bool grouped = first != std::string::npos;
    const std::string caption = grouped ? property.substr(0, first) : std::string();
    const std::string name = grouped ? property.substr(first + 1) : property;

    ZRPropertiesGrid* grid = GridOf(node);
    if (!grid)
        return false;
    std::vector<ZRAttributeRow*> targets;
    for (const auto& held : grid->GetRows()) {
        // Without a caption, the first row of that name is the only target. With one, each group
        // under that caption adds its first match.
        if (!grouped) {
            if (IsNamed(held.get(), name)) {
                targets.push_back(static_cast<ZRAttributeRow*>(held.get()));
                break;
            }
            continue;
        }
        auto* group = dynamic_cast<ZRGroupRow*>(held.get());
        if (!group || !group->GetStaticHeader() || group->GetStaticHeader()->GetHeaderName() != caption)
            continue;
        for (ZRGridRow* member : group->GetRows())
            if (IsNamed(member, name)) {
                targets.push_back(static_cast<ZRAttributeRow*>(member));
                break;
            }
    }
    if (targets.empty())
        return false;
    // Every row of the caption takes the same test lines: they are read once and played to each.
    std::string tests;
    std::string testLine;
    while (ReadStripped(script, testLine)) {
        tests += testLine + "\n";
        if (testLine == kEndTests)
            break;
    }
    for (ZRAttributeRow* row : targets) {
        // A fresh stream for each row, since the previous row has read its own to the end.
        std::istringstream lines(tests);
        if (!TestProperty(lines, row, name, command, node, log))
            result = false;
    }
    return true;
}

// Consumes the marker too, so reading goes on with the line after it. Running out of script is
// logged, and callers give up on it.
bool ZRTestProperties::SkipToLine(std::istream& script, const std::string& marker, std::ostream& log) {
    std::string line;
    while (ReadStripped(script, line))
        if (line == marker)
            return true;
    log << "Error: Failed to find " << marker << ".\n";
    return false;
}

bool ZRTestProperties::ResetDrive() {
    if (!m_pOnLine)
        return false;
    // The family's reset answers its own questions: a drive of no known family is not reset.
    const ZRPropertyScriptDrive* family = ZRFamilyRegistry::Instance().FindPropertyScriptDrive(*m_pOnLine);
    const bool reset = family && family->reset(*m_pOnLine);
    // The drive is renamed whether or not the reset worked, so later blocks find it under the same
    // name.
    if (ZRObject* drive = m_pOnLine->GetModel())
        drive->GetName().SetAsString("Drive");
    return reset;
}

// Each line reads value?expected, optionally followed by ?answers. "50?Error?1" enters 50, expects
// a refusal, and queues OK and then 1; "50?50" expects the sheet to take 50 and the drive to
// answer 50.
bool ZRTestProperties::TestProperty(std::istream& script, ZRAttributeRow* row, const std::string& name,
                                    const std::string& command, ZRNodeMgr* node, std::ostream& log) {
    ZRTestEx* tests = ZRTestEx::Instance();
    bool result = true;
    std::string line;
    while (ReadStripped(script, line)) {
        // Drops answers the previous value did not use, so they cannot reach a box of the next
        // one. It comes before the EndT test, so the queue is also emptied at the end.
        tests->EmptyRespQue();
        if (line == kEndTests)
            break;
        const size_t split = line.find('?');
        if (split == std::string::npos) {
            log << "Error: Syntax error parsing property " << name << ", test values " << line << ".\n";
            result = false;
            continue;
        }
        const std::string value = line.substr(0, split);
        const std::string rest = line.substr(split + 1);
        const size_t answersAt = rest.find('?');
        // Without a second '?', answersAt is npos and substr takes the whole rest.
        const std::string expected = rest.substr(0, answersAt);
        const bool mustRefuse = expected == kRefused;
        // OK for the box that tells of the refusal.
        if (mustRefuse)
            tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDOK);
        // Queued after the OK, so the box about the refusal takes the first answer and the
        // script's own answers follow.
        if (answersAt != std::string::npos)
            QueueResponses(rest.substr(answersAt + 1));

        // A sheet that rebuilt its rows after an earlier value has a new row for the property.
        ZRPropertiesGrid* grid = GridOf(node);
        if (!Holds(grid, row)) {
            row = nullptr;
            if (grid)
                for (const auto& held : grid->GetRows())
                    if (IsNamed(held.get(), name)) {
                        row = static_cast<ZRAttributeRow*>(held.get());
                        break;
                    }
        }
        // A null grid makes Holds false and leaves row null, so grid is dereferenced only when it
        // exists.
        const bool accepted = row && EnterValue(*grid, *row, value);
        if (!accepted) {
            // The number in the log tells the cases apart: 3 is an unexpected refusal, 1 a value
            // taken that should have been refused, 2 a value taken but answered differently by the
            // drive.
            if (!mustRefuse) {
                log << "Error 3: Property: " << name << " failed test for value " << value << ".\n";
                result = false;
            }
        } else if (mustRefuse) {
            log << "Error 1: Property: " << name << " failed test for value " << value << ".\n";
            // The terminal is asked only after an expected acceptance; a refused value has no
            // answer to compare.
            result = false;
        } else if (platform::core::Trim(SendTerminalCommand(command)) != expected) {
            log << "Error 2: Property: " << name << " failed test for value " << value << ".\n";
            result = false;
        }
    }
    return result;
}

void ZRTestProperties::QueueResponses(const std::string& answers) {
    ZRTestEx* tests = ZRTestEx::Instance();
    size_t start = 0;
    for (;;) {
        const size_t end = answers.find('?', start);
        const std::string piece =
            answers.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only pieces of one character count. "1?x?12" queues 1 for the digit and 0 for the
        // letter, and skips 12; empty pieces are skipped too.
        if (piece.size() == 1) {
            const char c = piece[0];
            tests->AddResponseToQue(ZRTestEx::NumberResponse, c >= '0' && c <= '9' ? unsigned(c - '0') : 0u);
        }
        if (end == std::string::npos)
            return;
        start = end + 1;
    }
}

// Without a drive or a known family the answer is empty, which a test line with a non-empty
// expected answer reports as error 2.
std::string ZRTestProperties::SendTerminalCommand(const std::string& command) {
    if (!m_pOnLine)
        return {};
    const ZRPropertyScriptDrive* family = ZRFamilyRegistry::Instance().FindPropertyScriptDrive(*m_pOnLine);
    return family ? family->terminal(*m_pOnLine, command) : std::string();
}
