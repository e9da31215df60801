#include <algorithm>
#include <cstring>
#include <string>

#include "host/plugin/plugin_control.h"
#include "host/plugin/plugin_state.h"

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
    const auto length = static_cast<int32_t>(log.size());
    if (buffer != nullptr && capacity > 0) {
        const size_t kept = std::min(log.size(), static_cast<size_t>(capacity - 1));
        std::memcpy(buffer, log.data(), kept);
        buffer[kept] = '\0';
    }
    log.clear();
    return length;
}

PLUGIN_API void HOSTCALL PluginReset() {
    plugin::ResetDialogs();
    plugin::ResetFiles();
    plugin::CallLog().clear();
}
