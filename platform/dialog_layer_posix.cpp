#include "platform/dialog_layer.h"
#include "platform/module_activation.h"
#include "platform/scripted_desktop/scripted_desktop.h"

namespace platform {

intptr_t RunModalDialog(void*, const void* dialogTemplate, Window owner, DialogProc proc) {
    ModuleActivation activation;
    if (activation.failed()) return -1;
    return DesktopRunModal(dialogTemplate, owner, proc);
}

void EndDialog(Window dialog, intptr_t result) { DesktopEndDialog(dialog, result); }

bool GetDialogItemInt(Window dialog, int32_t itemId, int32_t* value) {
    return DesktopGetItemInt(dialog, itemId, value) != 0;
}

void SetDialogItemInt(Window dialog, int32_t itemId, int32_t value) { DesktopSetItemInt(dialog, itemId, value); }

uint32_t SystemColour(int32_t index) { return DesktopSystemColour(index); }
Brush CreateSolidBrush(uint32_t colour) { return DesktopCreateSolidBrush(colour); }
void DeleteBrush(Brush brush) { DesktopDeleteBrush(brush); }
void SetBackgroundMode(DeviceContext dc, int32_t mode) { DesktopSetBackgroundMode(dc, mode); }
void SetBackgroundColour(DeviceContext dc, uint32_t colour) { DesktopSetBackgroundColour(dc, colour); }

bool ClientRect(Window window, WindowRect* rect) {
    int32_t edges[4] = {};
    if (DesktopClientRect(window, edges) == 0) return false;
    *rect = {edges[0], edges[1], edges[2], edges[3]};
    return true;
}

void FillOpaque(DeviceContext dc, const WindowRect& rect) {
    const int32_t edges[4] = {rect.left, rect.top, rect.right, rect.bottom};
    DesktopFillOpaque(dc, edges);
}

uint32_t SystemVersion() { return DesktopSystemVersion(); }

Library LoadSystemLibrary(const char16_t* name) {
    ModuleActivation activation;
    if (activation.failed()) return nullptr;
    return DesktopLoadLibrary(name);
}

void* SystemLibrarySymbol(Library library, const char* name) { return DesktopLibrarySymbol(library, name); }
void FreeSystemLibrary(Library library) { DesktopFreeLibrary(library); }

}  // namespace platform
