#pragma once

#include <string>

class ZRObject;

namespace merrix {

// Converts a ".qps" script into projects under the parent and hands back the conversion log with
// its outcome line. Answers true when the conversion failed; then no project was added.
bool ConvertDrimoScript(const std::string& path, std::string& log, ZRObject* parent);

} // namespace merrix
