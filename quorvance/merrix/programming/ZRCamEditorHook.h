#pragma once

#include <functional>

class CSizableChildFrame;
class ZRCamFile;
namespace platform::core {
class Subject;
}

// What the cam editor opens for a cam file: its frame, and its view, which tells its observers
// (reason 3) when it goes.
struct ZRCamEditorWindow {
    CSizableChildFrame* frame = nullptr;
    platform::core::Subject* view = nullptr;
};

// Makes the editor's document, view and frame, and binds the view to the cam file. The editor
// registers it; the cam file node calls it.
using ZRCamEditorOpener = std::function<ZRCamEditorWindow(ZRCamFile& file)>;
// Answers the opener registered before.
ZRCamEditorOpener SetCamEditorOpener(ZRCamEditorOpener opener);
// The editor opened for the file; empty when no editor is registered.
ZRCamEditorWindow OpenCamEditor(ZRCamFile& file);
