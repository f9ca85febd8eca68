/*
 * Keeps the program's single set of editor callbacks. Setting them replaces the whole struct, and
 * the two wrappers answer false while their callback is null.
 */
#include "quorvance/shell/ZRProgramEditorHooks.h"

namespace {

ZRProgramEditorHooks& Hooks() {
    static ZRProgramEditorHooks hooks;
    return hooks;
}

} // namespace

void ZRSetProgramEditorHooks(const ZRProgramEditorHooks& hooks) {
    Hooks() = hooks;
}

const ZRProgramEditorHooks& ZRGetProgramEditorHooks() {
    return Hooks();
}

bool ZROpenSourceAt(ZRObject& file, ZRNodeMgr* node, int line) {
    return Hooks().openSourceAt && Hooks().openSourceAt(file, node, line);
}

bool ZRIsProgramEditorFrame(platform::ui::ChildFrame* frame) {
    return frame && Hooks().isEditorFrame && Hooks().isEditorFrame(frame);
}
