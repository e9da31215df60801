#include <windows.h>

#include <cwchar>

#include "platform/dialog_automation.h"

namespace platform::automation {

namespace {

struct Watch {
    HHOOK hook = nullptr;
    DialogWatcher watcher = nullptr;
    void* context = nullptr;
    HWND last = nullptr;
};

thread_local Watch t_watch;

bool IsDialogWindow(HWND window) {
    wchar_t name[16] = {};
    return GetClassNameW(window, name, 16) > 0 && std::wcscmp(name, L"#32770") == 0;
}

// The user answers once the dialog is up and its modal loop runs: the loop dispatches this
// thread timer's message when nothing else is pending.
void CALLBACK OnDialogUp(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    Watch& watch = t_watch;
    if (watch.watcher != nullptr && IsWindow(watch.last)) watch.watcher(watch.context, watch.last);
}

LRESULT CALLBACK OnWindowEvent(int code, WPARAM wParam, LPARAM lParam) {
    Watch& watch = t_watch;
    if (code == HCBT_ACTIVATE && watch.watcher != nullptr) {
        HWND window = reinterpret_cast<HWND>(wParam);
        // Once per dialog: it may be activated again while it runs.
        if (window != watch.last && IsDialogWindow(window)) {
            watch.last = window;
            SetTimer(nullptr, 0, 0, OnDialogUp);
        }
    }
    return CallNextHookEx(watch.hook, code, wParam, lParam);
}

std::u16string WindowText(HWND window) {
    if (window == nullptr) return std::u16string();
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()), static_cast<size_t>(copied));
}

}  // namespace

void WatchDialogs(DialogWatcher watcher, void* context) {
    Watch& watch = t_watch;
    if (watch.hook != nullptr) UnhookWindowsHookEx(watch.hook);
    watch = Watch{};
    if (watcher == nullptr) return;
    watch.watcher = watcher;
    watch.context = context;
    watch.hook = SetWindowsHookExW(WH_CBT, OnWindowEvent, nullptr, GetCurrentThreadId());
}

void TypeText(Window dialog, int32_t itemId, const std::u16string& text) {
    SetDlgItemTextW(static_cast<HWND>(dialog), itemId, reinterpret_cast<LPCWSTR>(text.c_str()));
}

std::u16string ItemText(Window dialog, int32_t itemId) {
    return WindowText(GetDlgItem(static_cast<HWND>(dialog), itemId));
}

std::u16string DialogTitle(Window dialog) { return WindowText(static_cast<HWND>(dialog)); }

void Press(Window dialog, int32_t itemId) {
    HWND window = static_cast<HWND>(dialog);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(itemId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, itemId)));
}

bool DialogOpen(Window dialog) {
    HWND window = static_cast<HWND>(dialog);
    return IsWindow(window) && IsWindowVisible(window);
}

uint32_t BackgroundColour(Window dialog) {
    HWND window = static_cast<HWND>(dialog);
    RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASENOW);
    RECT area;
    GetClientRect(window, &area);
    HDC dc = GetDC(window);
    // A corner clear of every control.
    const COLORREF colour = GetPixel(dc, area.right - 3, area.bottom - 3);
    ReleaseDC(window, dc);
    return colour;
}

std::u16string ActiveContextName() {
    HANDLE context = nullptr;
    if (!GetCurrentActCtx(&context) || context == nullptr) return std::u16string();
    DWORD root = 1;
    SIZE_T needed = 0;
    QueryActCtxW(0, context, &root, AssemblyDetailedInformationInActivationContext, nullptr, 0, &needed);
    std::u16string name;
    if (needed > 0) {
        std::vector<unsigned char> buffer(needed);
        if (QueryActCtxW(0, context, &root, AssemblyDetailedInformationInActivationContext, buffer.data(),
                         buffer.size(), &needed)) {
            const auto* info = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
            if (info->lpAssemblyEncodedAssemblyIdentity != nullptr) {
                std::wstring identity = info->lpAssemblyEncodedAssemblyIdentity;
                identity = identity.substr(0, identity.find(L','));
                name.assign(reinterpret_cast<const char16_t*>(identity.c_str()), identity.size());
            }
        }
    }
    ReleaseActCtx(context);
    return name.empty() ? u"(unnamed)" : name;
}

bool LibraryLoaded(const char16_t* name) { return GetModuleHandleW(reinterpret_cast<LPCWSTR>(name)) != nullptr; }

bool Capture(Window dialog, int32_t* width, int32_t* height, std::vector<uint8_t>* rgba) {
    HWND window = static_cast<HWND>(dialog);
    RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT area;
    if (!GetWindowRect(window, &area)) return false;
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return false;
    // From the screen, as the user sees it: the controls are windows of their own.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bitmap != nullptr;
    if (ok) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, w, h, screen, area.left, area.top, SRCCOPY) != 0;
        GdiFlush();
        rgba->resize(static_cast<size_t>(w) * h * 4);
        const auto* source = static_cast<const uint8_t*>(bits);
        for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
            (*rgba)[i * 4 + 0] = source[i * 4 + 2];
            (*rgba)[i * 4 + 1] = source[i * 4 + 1];
            (*rgba)[i * 4 + 2] = source[i * 4 + 0];
            (*rgba)[i * 4 + 3] = 255;
        }
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    *width = w;
    *height = h;
    return ok;
}

}  // namespace platform::automation
