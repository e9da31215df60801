// State the support library keeps for the host's controls.
#pragma once

#include <cstdint>
#include <string>

namespace plugin {

void Log(const std::string& line);
void ResetDialogs();
void ResetFiles();

}  // namespace plugin
