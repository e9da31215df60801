// Dialogs and their painting. On Windows these are the system's own calls; on Linux they go to
// the scripted desktop, which runs the same dialog procedures with the same messages.
#pragma once

#include <cstdint>

#include "platform/platform.h"

#if defined(_WIN32)
#define DIALOGCALL __stdcall
#else
#define DIALOGCALL
#endif

namespace platform {

using Window = void*;
using DeviceContext = void*;
using Brush = void*;

using DialogProc = intptr_t(DIALOGCALL*)(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The messages the dialog procedures answer, with the system's values.
enum : uint32_t {
    kMessageDestroy = 0x0002,
    kMessageEraseBackground = 0x0014,
    kMessageInitDialog = 0x0110,
    kMessageCommand = 0x0111,
    kMessageColourButton = 0x0135,
    kMessageColourStatic = 0x0138,
    kMessageLeftButtonDown = 0x0201,
};

// Command ids of the standard buttons and the notification an edit sends when its text changes.
enum : int32_t { kIdOk = 1, kIdCancel = 2 };
constexpr uint16_t kNotifyEditChange = 0x0300;
constexpr uint16_t kNotifyButtonClicked = 0;

inline uint16_t CommandId(uintptr_t wParam) { return static_cast<uint16_t>(wParam & 0xFFFF); }
inline uintptr_t CommandWord(uint16_t id, uint16_t notification) {
    return static_cast<uintptr_t>(id) | (static_cast<uintptr_t>(notification) << 16);
}

constexpr int32_t kColourButtonFace = 15;
constexpr int32_t kBackgroundTransparent = 1;

struct WindowRect {
    int32_t left, top, right, bottom;
};

// Runs a modal dialog from an in-memory template, owned by `owner`, inside the module's
// activation context; the value it ended with, or -1 when none could run.
intptr_t RunModalDialog(void* instance, const void* dialogTemplate, Window owner, DialogProc proc);
void EndDialog(Window dialog, intptr_t result);

// The item's text read as a signed integer; false when it is not one.
bool GetDialogItemInt(Window dialog, int32_t itemId, int32_t* value);
void SetDialogItemInt(Window dialog, int32_t itemId, int32_t value);

// Painting.
uint32_t SystemColour(int32_t index);
Brush CreateSolidBrush(uint32_t colour);
void DeleteBrush(Brush brush);
void SetBackgroundMode(DeviceContext dc, int32_t mode);
void SetBackgroundColour(DeviceContext dc, uint32_t colour);
bool ClientRect(Window window, WindowRect* rect);
// Fills the rectangle with the background colour: an opaque text output of no text.
void FillOpaque(DeviceContext dc, const WindowRect& rect);

// The system's version word: major version in the low byte, top bit set for the old family.
uint32_t SystemVersion();

// Loads a library the system provides, by name, inside the module's activation context.
Library LoadSystemLibrary(const char16_t* name);
void* SystemLibrarySymbol(Library library, const char* name);
void FreeSystemLibrary(Library library);

}  // namespace platform
