/*
 * Gathers logged calls as lines of one shared string, which PluginTakeLog copies out and empties
 * and PluginReset drops along with the dialog and file state.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "host/plugin/plugin_control.h"
#include "host/plugin/plugin_state.h"
#include "platform/copy_out.h"

namespace plugin {

namespace {
std::string& CallLog() {
    static std::string log;
    return log;
}
}  // namespace

void Log(const std::string& line) { CallLog() += line + "\n"; }

}  // namespace plugin

PLUGIN_API int32_t HOSTCALL PluginTakeLog(char* buffer, int32_t capacity) {
    std::string& log = plugin::CallLog();
    const int32_t length = platform::CopyOut(log, buffer, capacity);
    // Text beyond `capacity` is lost too.
    log.clear();
    return length;
}

PLUGIN_API void HOSTCALL PluginReset() {
    plugin::ResetDialogs();
    plugin::ResetFiles();
    plugin::CallLog().clear();
}
