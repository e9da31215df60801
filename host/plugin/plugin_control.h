// The host's own controls of its support library: scripting failures and reading what the
// module asked of it. The module never calls these.
#pragma once

#include <cstdint>
#include <string>

#include "shell/plugin_library.h"

// Forgets the log, the counters and the scripted failures, and closes every file.
PLUGIN_API void HOSTCALL PluginReset();

// The Nth InitializePIExpressDialogs from now (1 = the next) answers `code`; 0 turns it off.
PLUGIN_API void HOSTCALL PluginFailDialogInitAt(int32_t n, int16_t code);
PLUGIN_API int32_t HOSTCALL PluginDialogInitCount();
// The Nth PIDMWinExpressDialog from now gives no template; 0 turns it off.
PLUGIN_API void HOSTCALL PluginFailDialogTemplateAt(int32_t n);
// Successful initialisations not yet released.
PLUGIN_API int32_t HOSTCALL PluginDialogDepth();

// Opens a real file for the file functions; its reference (> 0), or 0 when it cannot be opened.
PLUGIN_API int16_t HOSTCALL PluginOpenFile(const char16_t* path);
PLUGIN_API void HOSTCALL PluginCloseFile(int16_t fileRef);
// The Nth file-function call from now fails with `code`; 0 turns it off.
PLUGIN_API void HOSTCALL PluginFailFileCallAt(int32_t n, int16_t code);

// The calls made since the last take, one per line; answers the full length (the text is cut
// to fit `capacity` bytes with its NUL).
PLUGIN_API int32_t HOSTCALL PluginTakeLog(char* buffer, int32_t capacity);

// The log as text, taken (its first 64 KiB).
inline std::string TakePluginLog() {
    std::string text(65536, '\0');
    const int32_t length = PluginTakeLog(&text[0], static_cast<int32_t>(text.size()));
    text.resize(length < static_cast<int32_t>(text.size()) ? static_cast<size_t>(length) : text.size() - 1);
    return text;
}
