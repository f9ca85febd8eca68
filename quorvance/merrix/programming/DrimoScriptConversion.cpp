/*
 * Runs one converter over the script and folds both ways of failing, an exception or the
 * converter's own failure flag, into a single true result, with an outcome line appended to the
 * converter's log.
 */
#include "quorvance/merrix/programming/DrimoScriptConversion.h"

#include "quorvance/merrix/programming/ZRDrimoConverter.h"

#include <memory>

namespace merrix {

bool ConvertDrimoScript(const std::string& path, std::string& log, ZRObject* parent) {
    auto converter = std::make_unique<ZRDrimoConverter>(parent);
    try {
        converter->Convert(path);
    } catch (...) {
        // Whatever stopped it, the projects it had begun are gone again.
        log = converter->GetLog() + "\nConversion failed.";
        return true;
    }
    const bool failed = converter->HasFailed();
    log =
        converter->GetLog() + (failed ? "\nConversion failed.\n" : "\nConversion completed successfully.\n");
    return failed;
}

} // namespace merrix
