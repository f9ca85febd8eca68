#pragma once

class QWidget;
class ZRNodeMgr;
class ZRObject;
namespace platform::ui {
class ChildFrame;
}

// What the program editor offers the shell and the nodes of other folders. The editor registers it
// from its own folder, so the shell names no family; each entry may be null while nothing registered.
struct ZRProgramEditorHooks {
    // Opens the source or header file object in the program editor, bound to the file's node (or
    // none), and puts the caret at the start of the line (counted from 1; 0 leaves the caret).
    // False when the editor could not be opened.
    bool (*openSourceAt)(ZRObject& file, ZRNodeMgr* node, int line) = nullptr;
    // Whether the child frame is a program editor's.
    bool (*isEditorFrame)(platform::ui::ChildFrame* frame) = nullptr;
    // The motion library's content for the main frame's bar; its parent takes it.
    QWidget* (*makeMotionBar)(QWidget* parent) = nullptr;
};

void ZRSetProgramEditorHooks(const ZRProgramEditorHooks& hooks);
const ZRProgramEditorHooks& ZRGetProgramEditorHooks();

// False when no editor is registered or it could not open the file.
bool ZROpenSourceAt(ZRObject& file, ZRNodeMgr* node, int line);
bool ZRIsProgramEditorFrame(platform::ui::ChildFrame* frame);
