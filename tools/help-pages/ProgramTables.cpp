#include "ProgramTables.h"

#include "HelpPageWriter.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZROptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Command.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MainWindow.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRHelpTags.h"
#include "quorvance/shell/ZRMainFrame.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "tools/common/HeadlessProgram.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

QAction* FindAction(QMenu& menu, unsigned id) {
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindAction(*sub, id))
                return found;
        } else if (platform::ui::CommandId(*action) == id) {
            return action;
        }
    }
    return nullptr;
}

std::string Plain(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    if (const qsizetype tab = plain.indexOf(QLatin1Char('\t')); tab >= 0)
        plain.truncate(tab);
    return plain.trimmed().toStdString();
}

// The commands of the node's menu that insert something into it, by their texts.
std::vector<unsigned> Inserts(ZRNodeMgr& node) {
    std::vector<unsigned> ids;
    std::unique_ptr<QMenu> holder;
    if (QMenu* menu = node.CreateContextMenu(holder))
        for (QAction* action : menu->actions())
            if (Plain(action->text()).starts_with("Insert "))
                ids.push_back(platform::ui::CommandId(*action));
    return ids;
}

// Answers the dialogs as `dialogs` says, every other box as `rest` does.
class DialogAnswers : public platform::core::ModalHook {
public:
    using Answer = std::function<int(platform::core::ModalRequest&)>;
    DialogAnswers(platform::core::ModalHook& rest, Answer dialogs)
        : m_Rest(rest), m_Dialogs(std::move(dialogs)), m_pPrevious(platform::core::SetModalHook(this)) {}
    ~DialogAnswers() override { platform::core::SetModalHook(m_pPrevious); }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;
    int Run(platform::core::ModalRequest& request) override {
        return request.kind == platform::core::ModalKind::Dialog ? m_Dialogs(request) : m_Rest.Run(request);
    }

private:
    platform::core::ModalHook& m_Rest;
    Answer m_Dialogs;
    platform::core::ModalHook* m_pPrevious;
};

// A command's first dialog gets OK and any further one Cancel, so that a dialog that refuses its
// defaults does not ask for ever.
DialogAnswers::Answer FirstDialogOnly() {
    return [asked = false](platform::core::ModalRequest& request) mutable {
        const int button = asked ? platform::core::IDCANCEL : platform::core::IDOK;
        asked = true;
        return platform::ui::PressDialogButton(button)(request);
    };
}

// The last entry of each of the dialog's lists, and OK.
DialogAnswers::Answer LastModel() {
    return platform::ui::PressDialogButton(platform::core::IDOK, [](platform::ui::Dialog& dialog) {
        for (QListWidget* list : dialog.findChildren<QListWidget*>())
            list->setCurrentRow(list->count() - 1);
        for (QComboBox* combo : dialog.findChildren<QComboBox*>())
            combo->setCurrentIndex(combo->count() - 1);
    });
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string Range(ZRAttribute& attribute) {
    // A choice lists its options (the placeholder for an unknown stored value is no option).
    if (auto* choice = dynamic_cast<ZRIndexSelection*>(&attribute); choice && choice->GetOptions()) {
        std::string options;
        for (const std::string& option : choice->GetOptions()->GetStrings())
            if (option != ZROptions::InvalidText)
                options += (options.empty() ? "" : ", ") + option;
        return options;
    }
    if (!attribute.GetRangeValidation())
        return {};
    const double min = attribute.GetMin(), max = attribute.GetMax();
    if (min <= -DBL_MAX && max >= DBL_MAX)
        return {};
    if (min <= -DBL_MAX)
        return "up to " + Number(max);
    if (max >= DBL_MAX)
        return "from " + Number(min);
    return Number(min) + " to " + Number(max);
}

// One table row per attribute row of the grid, in the sheet's order.
void RowsOf(ZRPropertiesGrid* grid, bool readOnly, std::set<ZRAttribute*>& seen, std::string& rows) {
    if (!grid)
        return;
    for (const auto& row : grid->GetRows()) {
        auto* attributeRow = dynamic_cast<ZRAttributeRow*>(row.get());
        ZRAttribute* attribute = attributeRow ? attributeRow->GetAttribute() : nullptr;
        if (!attribute || attribute->GetName().empty() || !seen.insert(attribute).second)
            continue;
        const std::string units = attribute->GetUnits();
        rows += "<tr><td>" + HelpPageWriter::Escape(attribute->GetName()) + "</td><td>" +
                HelpPageWriter::Escape(units) + "</td><td>" + HelpPageWriter::Escape(Range(*attribute)) +
                "</td><td>" + (readOnly ? "read only" : "setting") + "</td></tr>\n";
    }
}

// The rows of the node's property sheet, opened for the purpose and closed again. A node whose
// settings are in a window of their own (an oscilloscope's chart, a monitor) gives the rows of
// that window's grids, opened as a double click opens it.
std::string PropertySection(ZRNodeMgr& node, platform::ui::MainWindow* frame) {
    node.ShowProperties();
    QCoreApplication::processEvents();
    ZRPropertiesView* view = node.GetPropsView();
    std::string rows;
    std::set<ZRAttribute*> seen;
    if (view) {
        RowsOf(view->m_pPropertiesGrid, false, seen, rows);
        RowsOf(view->m_pStatusGrid, true, seen, rows);
    } else if (frame) {
        const std::vector<platform::ui::ChildFrame*> before = frame->ChildFrames();
        node.OnLButtonDblClk(0, QPoint());
        QCoreApplication::processEvents();
        for (platform::ui::ChildFrame* opened : frame->ChildFrames())
            if (std::find(before.begin(), before.end(), opened) == before.end())
                // The grid classes carry no meta-object of their own: findChildren cannot tell them.
                for (QWidget* widget : opened->findChildren<QWidget*>())
                    RowsOf(dynamic_cast<ZRPropertiesGrid*>(widget), false, seen, rows);
    }
    node.CloseWindows();
    QCoreApplication::processEvents();
    if (rows.empty())
        return {};
    return "<h4>Rows of the sheet</h4>\n<p>Settings are changed in the sheet; read-only rows show "
           "with \"Show Status\".</p>\n<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">\n"
           "<tr><th>Row</th><th>Units</th><th>Range or choices</th><th>Kind</th></tr>\n" +
           rows + "</table>\n";
}

std::string Link(unsigned long topic, const std::string& text) {
    const ZRHelpTag* row = ZRHelpTags::Find(topic);
    const std::string escaped = HelpPageWriter::Escape(text);
    return row ? "<a href=\"" + ZRHelpTags::PageFile(row->tag) + "\">" + escaped + "</a>" : escaped;
}

std::string NodeSection(ZRNodeMgr& node, ZRWorkspaceView& view) {
    std::string text;
    std::vector<std::string> commands;
    std::set<unsigned> listed;
    std::unique_ptr<QMenu> holder;
    if (QMenu* menu = node.CreateContextMenu(holder)) {
        std::vector<QMenu*> menus{menu};
        while (!menus.empty()) {
            QMenu* current = menus.front();
            menus.erase(menus.begin());
            for (QAction* action : current->actions()) {
                if (QMenu* sub = action->menu())
                    menus.push_back(sub);
                else if (unsigned id = platform::ui::CommandId(*action); id && listed.insert(id).second)
                    commands.push_back("<li>" + Link(id, Plain(action->text())) + "</li>");
            }
        }
    }
    if (!commands.empty()) {
        text += "<h4>Commands</h4>\n<p>On the node's menu (right-click it) and on the Commands menu while "
                "it is selected:</p>\n<ul>\n";
        for (const std::string& command : commands)
            text += command + "\n";
        text += "</ul>\n";
    }
    std::set<std::string> children;
    std::string below;
    for (platform::ui::TreeItem item : view.Children(node.GetNode()))
        if (ZRNodeMgr* child = view.NodeOf(item))
            if (const std::string label = view.ItemText(item); children.insert(label).second)
                below += "<li>" + Link(child->GetHelpTopic(), label) + "</li>\n";
    if (!below.empty())
        text += "<h4>Below it</h4>\n<ul>\n" + below + "</ul>\n";
    if (node.GetPropsHelpTopic())
        text += "<p>" + Link(node.GetPropsHelpTopic(), "Its property sheet") +
                " holds its settings; open it with a double-click or Properties.</p>\n";
    return text;
}

// One line per node that has a help topic: its path of tree labels joined by '?', then the titles
// of its node's page and, when it has one, of its property sheet's page. A label that holds a comma
// or a '?' cannot be written on such a line and is left out with its subtree.
std::string HelpList(ZRWorkspaceView& view, platform::ui::TreeItem item, const std::string& parent) {
    const std::string label = view.ItemText(item);
    if (label.find_first_of(",?") != std::string::npos)
        return {};
    const std::string path = parent.empty() ? label : parent + "?" + label;
    std::string lines;
    ZRNodeMgr* node = view.NodeOf(item);
    const ZRHelpTag* branch = node ? ZRHelpTags::Find(node->GetHelpTopic()) : nullptr;
    if (branch) {
        lines = path + "," + branch->title;
        if (const ZRHelpTag* sheet = ZRHelpTags::Find(node->GetPropsHelpTopic()))
            lines += std::string(",") + sheet->title;
        lines += "\n";
    }
    for (platform::ui::TreeItem child : view.Children(item))
        lines += HelpList(view, child, path);
    return lines;
}

} // namespace

bool ProgramTables::Collect(int argc, char** argv, const std::filesystem::path& databases,
                            std::map<unsigned long, std::string>& sections, std::string& error) {
    platform::ui::Application qtApp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return headless::RunOnNewProject(
        [&](headless::NewProjectApp& app, headless::AnswerAll& answers, std::string& why) {
            auto* frame = dynamic_cast<ZRMainFrame*>(app.GetMainWindow());
            std::vector<unsigned> inserts{ID_INSERT_PROJECT};
            for (const ZRMenuEntry& entry : ZRFamilyRegistry::Instance().MenuEntries(ZRFamilyMenu::Insert))
                inserts.push_back(entry.id);
            const auto insert = [&](unsigned id, const std::string& suffix) {
                for (QAction* top : frame ? frame->menuBar()->actions() : QList<QAction*>())
                    if (QMenu* menu = top->menu())
                        if (QAction* action = FindAction(*menu, id)) {
                            const size_t count = app.GetOffLineRoot()->GetChildren().size();
                            action->trigger();
                            // Named after its Insert item, so that each drive has a path of its own.
                            if (const auto& added = app.GetOffLineRoot()->GetChildren(); added.size() > count)
                                added.back()->GetName().SetAsString(Plain(action->text()) + suffix);
                        }
            };
            for (unsigned id : inserts)
                insert(id, {});
            {
                // Each drive again as the last model its list offers, which carries the blocks
                // the first model lacks (an indexing drive with its DeviceNet block).
                DialogAnswers last(answers, LastModel());
                for (unsigned id : inserts)
                    if (id != ID_INSERT_PROJECT)
                        insert(id, " 2");
            }
            for (ZRHelpSampleFn sample : ZRFamilyRegistry::Instance().HelpSamples())
                sample(*app.GetOffLineRoot());
            ZRWorkspaceView* view = app.GetWorkspaceView();
            // Each kind of node below the drives and projects gets what its menu inserts once (a
            // source file, a cam table, a variable), so that those have their sheets too.
            if (ZRNodeMgr* offLine = app.GetOffLineNodeMgr()) {
                std::vector<platform::ui::TreeItem> below = view->Children(offLine->GetNode());
                std::set<std::pair<unsigned long, unsigned>> inserted;
                while (!below.empty()) {
                    platform::ui::TreeItem item = below.front();
                    below.erase(below.begin());
                    ZRNodeMgr* node = view->NodeOf(item);
                    for (unsigned id : node ? Inserts(*node) : std::vector<unsigned>())
                        if (inserted.emplace(node->GetHelpTopic(), id).second) {
                            DialogAnswers once(answers, FirstDialogOnly());
                            node->OnCommand(id);
                        }
                    const auto children = view->Children(item);
                    below.insert(below.end(), children.begin(), children.end());
                }
            }
            std::vector<platform::ui::TreeItem> items = view->Children(nullptr);
            std::set<unsigned long> seenNodes, seenSheets;
            while (!items.empty()) {
                platform::ui::TreeItem item = items.front();
                items.erase(items.begin());
                const auto children = view->Children(item);
                items.insert(items.end(), children.begin(), children.end());
                ZRNodeMgr* node = view->NodeOf(item);
                if (!node)
                    continue;
                // The first node of a topic speaks for every node that shares it.
                if (unsigned long topic = node->GetHelpTopic(); topic && seenNodes.insert(topic).second)
                    sections[topic] += NodeSection(*node, *view);
                if (unsigned long topic = node->GetPropsHelpTopic(); topic && seenSheets.insert(topic).second)
                    sections[topic] += PropertySection(*node, frame);
            }
            // The project is kept for the help test, with the list of its nodes and their titles.
            std::error_code failed;
            std::filesystem::create_directories(databases, failed);
            answers.m_SaveAs = (databases / "Test_Help.qdb").string();
            std::filesystem::remove(answers.m_SaveAs, failed);
            if (!app.SaveAsDatabase()) {
                why = "cannot save " + answers.m_SaveAs;
                return false;
            }
            std::string list;
            for (platform::ui::TreeItem root : view->Children(nullptr))
                list += HelpList(*view, root, {});
            std::ofstream out(databases / "Propertieshelp.txt", std::ios::binary);
            out << list;
            out.close();
            if (!out)
                why = "cannot write the help list";
            return static_cast<bool>(out);
        },
        error);
}
