#pragma once

#include <string>

class ZROffLineDBNodeMgr;

namespace merrix {

// Turns an older-family program script into program projects under the off-line root and shows
// the conversion log in a report window.
void ImportDrimoScript(ZROffLineDBNodeMgr& root, const std::string& path);

} // namespace merrix
