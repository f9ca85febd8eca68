#pragma once

#include "quorvance/merrix/programming/ZRCamEditorHook.h"

class ZRCamFile;

// The cam editor's registration: the cam file node opens the editor through it, and the position
// chart's context menu.
void RegisterCamEditor();

// A new editor of the file in a frame of the main window (not yet activated), bound to the file.
ZRCamEditorWindow MakeCamEditor(ZRCamFile& file);
