// The user's side of dialogs, for hosts and tests that answer them from a script: a watcher
// called on this thread as each dialog comes up (a hook on Windows), typing into items,
// pressing buttons, reading back what the dialog shows, and what was active while it ran.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog_layer.h"

namespace platform::automation {

using DialogWatcher = void (*)(void* context, Window dialog);

// Calls `watcher` once for each dialog that comes up on this thread; null stops watching.
void WatchDialogs(DialogWatcher watcher, void* context);

// Replaces the item's text as typing would: the dialog hears of the change.
void TypeText(Window dialog, int32_t itemId, const std::u16string& text);
std::u16string ItemText(Window dialog, int32_t itemId);
std::u16string DialogTitle(Window dialog);
void Press(Window dialog, int32_t itemId);
// Still shown: not ended by its procedure.
bool DialogOpen(Window dialog);

// The colour of the dialog's client area just after it repainted its background.
uint32_t BackgroundColour(Window dialog);

// The identity of the activation context active now (empty for none): its root assembly's name
// on Windows, "module" on the scripted desktop.
std::u16string ActiveContextName();

// Whether a library of that name is loaded in this process now.
bool LibraryLoaded(const char16_t* name);

// The dialog as shown, as rows of RGBA pixels; false where the desktop has no pixels.
bool Capture(Window dialog, int32_t* width, int32_t* height, std::vector<uint8_t>* rgba);

}  // namespace platform::automation
