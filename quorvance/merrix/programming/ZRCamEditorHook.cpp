#include "quorvance/merrix/programming/ZRCamEditorHook.h"

#include <utility>

namespace {

ZRCamEditorOpener& Opener() {
    static ZRCamEditorOpener opener;
    return opener;
}

} // namespace

void SetCamEditorOpener(ZRCamEditorOpener opener) {
    Opener() = std::move(opener);
}

ZRCamEditorWindow OpenCamEditor(ZRCamFile& file) {
    return Opener() ? Opener()(file) : ZRCamEditorWindow{};
}
