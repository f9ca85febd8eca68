#pragma once

class ZRProjectNodeMgr;

// The project node's Build command runs what the build registers here; with nothing registered the
// command stays disabled.
using ZRProjectBuildFn = void (*)(ZRProjectNodeMgr& node);

void SetProjectBuild(ZRProjectBuildFn build);
ZRProjectBuildFn GetProjectBuild();
