/*
 * Keeps the one registered opener and calls it to open an editor.
 */
#include "quorvance/merrix/programming/ZRCamEditorHook.h"

#include <utility>

namespace {

// Built on first use, so even registration during static initialisation finds it ready.
ZRCamEditorOpener& Opener() {
    static ZRCamEditorOpener opener;
    return opener;
}

} // namespace

ZRCamEditorOpener SetCamEditorOpener(ZRCamEditorOpener opener) {
    return std::exchange(Opener(), std::move(opener));
}

ZRCamEditorWindow OpenCamEditor(ZRCamFile& file) {
    return Opener() ? Opener()(file) : ZRCamEditorWindow{};
}
