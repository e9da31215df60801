#include <windows.h>

#include "platform/dialog_layer.h"
#include "platform/module_activation.h"

namespace platform {

intptr_t RunModalDialog(void* instance, const void* dialogTemplate, Window owner, DialogProc proc) {
    if (dialogTemplate == nullptr) return -1;
    ModuleActivation activation;
    if (activation.failed()) return -1;
    return DialogBoxIndirectParamW(static_cast<HINSTANCE>(instance),
                                   static_cast<LPCDLGTEMPLATEW>(dialogTemplate), static_cast<HWND>(owner),
                                   reinterpret_cast<DLGPROC>(proc), 0);
}

void EndDialog(Window dialog, intptr_t result) { ::EndDialog(static_cast<HWND>(dialog), result); }

bool GetDialogItemInt(Window dialog, int32_t itemId, int32_t* value) {
    BOOL translated = FALSE;
    const UINT number = GetDlgItemInt(static_cast<HWND>(dialog), itemId, &translated, TRUE);
    if (!translated) return false;
    *value = static_cast<int32_t>(number);
    return true;
}

void SetDialogItemInt(Window dialog, int32_t itemId, int32_t value) {
    SetDlgItemInt(static_cast<HWND>(dialog), itemId, static_cast<UINT>(value), TRUE);
}

uint32_t SystemColour(int32_t index) { return GetSysColor(index); }
Brush CreateSolidBrush(uint32_t colour) { return ::CreateSolidBrush(colour); }
void DeleteBrush(Brush brush) { DeleteObject(static_cast<HGDIOBJ>(brush)); }
void SetBackgroundMode(DeviceContext dc, int32_t mode) { SetBkMode(static_cast<HDC>(dc), mode); }
void SetBackgroundColour(DeviceContext dc, uint32_t colour) { SetBkColor(static_cast<HDC>(dc), colour); }

bool ClientRect(Window window, WindowRect* rect) {
    RECT area;
    if (!GetClientRect(static_cast<HWND>(window), &area)) return false;
    *rect = {area.left, area.top, area.right, area.bottom};
    return true;
}

void FillOpaque(DeviceContext dc, const WindowRect& rect) {
    const RECT area = {rect.left, rect.top, rect.right, rect.bottom};
    ExtTextOutW(static_cast<HDC>(dc), 0, 0, ETO_OPAQUE, &area, L"", 0, nullptr);
}

uint32_t SystemVersion() {
    // The version word the old way: major in the low byte, top bit for the old family.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return GetVersion();
#pragma GCC diagnostic pop
}

Library LoadSystemLibrary(const char16_t* name) {
    ModuleActivation activation;
    if (activation.failed()) return nullptr;
    return LoadLibraryW(reinterpret_cast<LPCWSTR>(name));
}

void* SystemLibrarySymbol(Library library, const char* name) {
    return library != nullptr ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name)) : nullptr;
}

void FreeSystemLibrary(Library library) {
    if (library != nullptr) ::FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace platform
