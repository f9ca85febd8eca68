/*
 * Plugs the program editor into the shell and keeps track of the editor frame open for each file.
 * RegisterProgramEditor hands over the node makers, the hooks and the prompts; a later request to
 * open a source arrives through OpenSourceAt and ends in OpenProgramEditor. That reuses the frame
 * FindProgramEditor gives, or opens a new one and records it in the OpenEditors map.
 */
#include "quorvance/merrix/programming/ZRProgramEditor.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Modal.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandPrompt.h"
#include "platform/ui/Text.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZREditDoc.h"
#include "quorvance/merrix/programming/ZREditFrame.h"
#include "quorvance/merrix/programming/ZREditView.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRFileNodeMgr.h"
#include "quorvance/merrix/programming/ZRMotionCmdsDlgBar.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRProgramEditorHooks.h"

#include <QPointer>

#include <map>

namespace {

using platform::ui::ids::ID_EDIT_CLEAR;

// What the main frame's items and buttons say while an editor is the active window.
constexpr platform::ui::CommandPrompt kProgramEditorPrompts[] = {
    {ID_BUILD, "Build current program\nBuild"},
    {ID_EDIT_CLEAR, "Erase the selection\nErase"},
};

// The open editors by their file; an editor that closed is forgotten on the next look.
std::map<const ZRFile*, QPointer<ZREditFrame>>& OpenEditors() {
    // The file pointer serves only as a key and is not followed through the map. QPointer turns
    // null when its frame is deleted, so an entry can outlive the frame.
    static std::map<const ZRFile*, QPointer<ZREditFrame>> editors;
    return editors;
}

bool OpenSourceAt(ZRObject& object, ZRNodeMgr* node, int line) {
    auto* file = dynamic_cast<ZRFile*>(&object);
    // An object that is not a ZRFile answers false, as does an editor that could not be opened.
    return file && OpenProgramEditor(*file, node, line);
}

bool IsEditorFrame(platform::ui::ChildFrame* frame) {
    return dynamic_cast<ZREditFrame*>(frame) != nullptr;
}

QWidget* MakeMotionBar(QWidget* parent) {
    auto* bar = new ZRMotionCmdsDlgBar(parent);
    bar->LoadMotionCmds();
    return bar;
}

} // namespace

void RegisterProgramEditor(ZRFamilyRegistry& families) {
    static const ZRNodeEntry nodes[] = {
        {merrix::kSourceFileType, &ZRFileNodeMgr::Make},
        {merrix::kHeaderFileType, &ZRFileNodeMgr::Make},
    };
    families.AddNodes(nodes);
    ZRProgramEditorHooks hooks;
    hooks.openSourceAt = &OpenSourceAt;
    hooks.isEditorFrame = &IsEditorFrame;
    hooks.makeMotionBar = &MakeMotionBar;
    ZRSetProgramEditorHooks(hooks);
    platform::ui::RegisterPrompts(kProgramEditorPrompts);
}

ZREditFrame* FindProgramEditor(const ZRFile& file) {
    auto& editors = OpenEditors();
    auto found = editors.find(&file);
    if (found == editors.end())
        return nullptr;
    // A frame that is being destroyed still has a live pointer but must not be activated again;
    // dropping the entry makes OpenProgramEditor open a new one.
    if (!found->second || found->second->IsDestroying()) {
        editors.erase(found);
        return nullptr;
    }
    return found->second.data();
}

ZREditFrame* OpenProgramEditor(ZRFile& file, ZRNodeMgr* node, int line) {
    ZREditFrame* frame = FindProgramEditor(file);
    if (!frame) {
        if (!file.CreateTempFile())
            return nullptr;
        // An editor needs a device whose storage is a DBStorage; a file without a device or with
        // other storage gives null without a message.
        auto* db = file.GetDevice() ? dynamic_cast<DBStorage*>(file.GetDevice()->GetStorage()) : nullptr;
        if (!db)
            return nullptr;
        std::string path = file.GetPath();
        // The error is shown here and becomes a null result, so callers need not catch it.
        try {
            db->FormatPath(path);
        } catch (const ZRError& error) {
            platform::core::MessageBox(error.GetMessage());
            return nullptr;
        }
        frame = ZREditFrame::Open(path, &file);
        if (!frame)
            return nullptr;
        OpenEditors()[&file] = frame;
        const std::string title = frame->GetDocument()->DisplayPath();
        frame->GetDocument()->SetTitle(title);
        frame->setWindowTitle(platform::ui::ToQString(title));
        frame->SetHelpTopic(file.GetClass() == merrix::kSourceFileType ? merrix::kHelpTopicSourceEditor
                                                                       : merrix::kHelpTopicHeaderEditor);
    }
    // Applies to a frame already open as well; a null node leaves its present controller.
    if (node && frame->GetController() != node)
        frame->SetNodeMgr(node);
    frame->ActivateFrame();
    // Zero or a negative line asks for no move of the caret.
    if (line > 0)
        frame->GetActiveEditView()->GoToLine(line);
    return frame;
}
