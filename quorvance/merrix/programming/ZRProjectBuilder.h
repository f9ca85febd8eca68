#pragma once

#include "quorvance/merrix/programming/ZRProjectBuild.h"

#include <string>

class ZRNodeMgr;
class ZRObject;
class ZROutputView;
class ZRProject;
class ZRProjectNodeMgr;

// The Build command in the program's windows: the Output window is cleared and shown, the tools'
// output streams into it while windows keep repainting and timers keep running, and the project
// becomes the latest built one, whose files a double click on a message "file:line:" opens.
class ZRProjectBuilder {
public:
    // Makes the project nodes' Build command run BuildFromNode.
    static void Register();
    // The Build command of a project node.
    static void BuildFromNode(ZRProjectNodeMgr& node);
    // The project's own settings, the install directory and the "Compile Options" setting; the
    // application's Output window. node: the project's node, whose file nodes the editor binds.
    static bool Build(ZRProject& project, ZRNodeMgr* node);
    // view: the Output window (null: output goes nowhere).
    static bool Build(ZRObject& project, ZRNodeMgr* node, const ZRProjectBuild::Settings& settings,
                      ZROutputView* view);
    // A later double click finds no project.
    static void Forget(const ZRObject* project);
    static ZRObject* GetLatestProject();
    // Opens the latest built project's source or header of that name (without regard to case) at the
    // line; false when there is none or no editor opened it.
    static bool GoToSourceLine(const std::string& file, int line);
};
