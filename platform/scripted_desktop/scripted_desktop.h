// The Linux build's desktop: a process-wide, scripted stand-in for the system's window manager,
// shared by the module and its host as the system's own is on Windows. Dialogs run from their
// in-memory templates, get the same messages as on Windows, keep their items' texts, and are
// answered by whoever watches for them (a test, or dae-host's scripted user). Painting, the
// system version, libraries the system provides and the activation context are recorded.
#pragma once

#include <cstddef>
#include <cstdint>

#define DESKTOP_API extern "C" __attribute__((visibility("default")))

using DesktopDialogProc = intptr_t (*)(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
using DesktopWatcher = void (*)(void* context, void* dialog);

// Dialogs. RunModal answers the value the dialog ended with, or -1 when the template is not one.
DESKTOP_API intptr_t DesktopRunModal(const void* dialogTemplate, void* owner, DesktopDialogProc proc);
DESKTOP_API void DesktopEndDialog(void* dialog, intptr_t result);
DESKTOP_API int DesktopGetItemInt(void* dialog, int32_t itemId, int32_t* value);
DESKTOP_API void DesktopSetItemInt(void* dialog, int32_t itemId, int32_t value);

// The user's side: watched dialogs, typing into an item, pressing a button, reading back.
DESKTOP_API void DesktopWatchDialogs(DesktopWatcher watcher, void* context);
DESKTOP_API void DesktopTypeText(void* dialog, int32_t itemId, const char16_t* text);
// Copies the item's text with its NUL (cut to fit); answers its length, or -1 without the item.
DESKTOP_API int32_t DesktopItemText(void* dialog, int32_t itemId, char16_t* buffer, int32_t capacity);
DESKTOP_API int32_t DesktopDialogTitle(void* dialog, char16_t* buffer, int32_t capacity);
DESKTOP_API void DesktopPress(void* dialog, int32_t itemId);
DESKTOP_API int DesktopDialogOpen(void* dialog);
// The colour the dialog's client area was last filled with.
DESKTOP_API uint32_t DesktopBackground(void* dialog);

// Painting.
DESKTOP_API uint32_t DesktopSystemColour(int32_t index);
DESKTOP_API void* DesktopCreateSolidBrush(uint32_t colour);
DESKTOP_API void DesktopDeleteBrush(void* brush);
DESKTOP_API int32_t DesktopLiveBrushes();
DESKTOP_API void DesktopSetBackgroundMode(void* dc, int32_t mode);
DESKTOP_API void DesktopSetBackgroundColour(void* dc, uint32_t colour);
DESKTOP_API int DesktopClientRect(void* window, int32_t* rect);
DESKTOP_API void DesktopFillOpaque(void* dc, const int32_t* rect);

// The system version word, 0x1DB10106 until a test sets another.
DESKTOP_API uint32_t DesktopSystemVersion();
DESKTOP_API void DesktopSetSystemVersion(uint32_t version);

// Libraries the system provides: only the 3D controls library, when a test installs it, with
// every procedure or one of them missing (`missing` names it).
DESKTOP_API void DesktopInstallControlsLibrary(int present, const char* missing);
DESKTOP_API void* DesktopLoadLibrary(const char16_t* name);
DESKTOP_API void* DesktopLibrarySymbol(void* library, const char* name);
DESKTOP_API void DesktopFreeLibrary(void* library);
DESKTOP_API int DesktopLibraryLoaded(const char16_t* name);

// The module's activation context: activations nest; a test can make the next one fail.
DESKTOP_API int DesktopActivate();
DESKTOP_API void DesktopDeactivate();
DESKTOP_API void DesktopFailNextActivation();
DESKTOP_API void DesktopActivationCounts(int32_t* depth, int32_t* activations, int32_t* deactivations);

// Every call above that a module makes, one per line, since the last take (cut to fit).
DESKTOP_API int32_t DesktopTakeLog(char* buffer, int32_t capacity);
