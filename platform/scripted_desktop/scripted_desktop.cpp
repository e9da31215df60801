#include "platform/scripted_desktop/scripted_desktop.h"

#include "platform/copy_out.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class ItemClass { kButton, kEdit, kStatic, kOther };

struct Item {
    ItemClass kind = ItemClass::kOther;
    std::u16string text;
};

struct Dialog {
    DesktopDialogProc proc = nullptr;
    std::u16string title;
    std::map<int32_t, Item> items;
    std::vector<int32_t> order;
    int32_t width = 0, height = 0;
    bool open = true;
    intptr_t result = 0;
    uint32_t background = 0;
    // The device context of the paint messages is this word's address; it holds the context's
    // background colour.
    uint32_t dcColour = 0;
};

struct Desktop {
    std::vector<Dialog*> dialogs;
    DesktopWatcher watcher = nullptr;
    void* watcherContext = nullptr;
    uint32_t version = 0x1DB10106;
    std::map<void*, uint32_t> brushes;
    int nextBrush = 1;
    bool controlsPresent = false;
    std::string controlsMissing;
    int libraryLoads = 0;
    int32_t depth = 0, activations = 0, deactivations = 0;
    bool failActivation = false;
    std::string log;
};

Desktop& State() {
    static Desktop desktop;
    return desktop;
}

void Log(const std::string& line) { State().log += line + "\n"; }

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(value));
    return text;
}

Dialog* Find(void* window) {
    for (Dialog* dialog : State().dialogs) {
        if (dialog == window) return dialog;
    }
    return nullptr;
}

// The in-memory template, as the system reads one (extended form only).
class TemplateReader {
public:
    explicit TemplateReader(const void* data) : at_(static_cast<const unsigned char*>(data)) {}
    uint16_t Word() {
        uint16_t value;
        std::memcpy(&value, at_, 2);
        at_ += 2;
        return value;
    }
    uint32_t Dword() {
        uint32_t value;
        std::memcpy(&value, at_, 4);
        at_ += 4;
        return value;
    }
    std::u16string Text() {
        std::u16string text;
        for (uint16_t unit = Word(); unit != 0; unit = Word()) text += static_cast<char16_t>(unit);
        return text;
    }
    // A name or, after 0xFFFF, a number.
    int32_t NameOrNumber(std::u16string* name) {
        const uint16_t first = Word();
        if (first == 0xFFFF) return Word();
        if (first == 0) return 0;
        name->assign(1, static_cast<char16_t>(first));
        *name += Text();
        return -1;
    }
    void AlignToDword(const void* base) {
        const auto offset = static_cast<size_t>(at_ - static_cast<const unsigned char*>(base));
        at_ += (4 - offset % 4) % 4;
    }

private:
    const unsigned char* at_;
};

bool ReadTemplate(const void* data, Dialog& dialog) {
    if (data == nullptr) return false;
    TemplateReader reader(data);
    if (reader.Word() != 1 || reader.Word() != 0xFFFF) return false;
    reader.Dword();  // help id
    reader.Dword();  // extended style
    const uint32_t style = reader.Dword();
    const uint16_t count = reader.Word();
    reader.Word();
    reader.Word();
    dialog.width = static_cast<int16_t>(reader.Word()) * 2;
    dialog.height = static_cast<int16_t>(reader.Word()) * 2;
    std::u16string name;
    reader.NameOrNumber(&name);  // menu
    reader.NameOrNumber(&name);  // class
    dialog.title = reader.Text();
    if ((style & 0x40) != 0) {  // a font
        reader.Word();
        reader.Word();
        reader.Word();
        reader.Text();
    }
    for (uint16_t i = 0; i < count; ++i) {
        reader.AlignToDword(data);
        reader.Dword();
        reader.Dword();
        reader.Dword();
        for (int k = 0; k < 4; ++k) reader.Word();
        const auto id = static_cast<int32_t>(reader.Dword());
        std::u16string className;
        const int32_t atom = reader.NameOrNumber(&className);
        Item item;
        item.kind = atom == 0x80 ? ItemClass::kButton
                    : atom == 0x81 ? ItemClass::kEdit
                    : atom == 0x82 ? ItemClass::kStatic
                                   : ItemClass::kOther;
        std::u16string text;
        const int32_t textNumber = reader.NameOrNumber(&text);
        if (textNumber >= 0) text.clear();
        item.text = text;
        const uint16_t extra = reader.Word();
        for (uint16_t b = 0; b < extra; b += 2) reader.Word();
        // Items without an id of their own (-1) are kept under ids of their own below zero.
        const int32_t key = id == -1 || id == 0xFFFF ? -1000 - static_cast<int32_t>(i) : id;
        dialog.items[key] = item;
        dialog.order.push_back(key);
    }
    return true;
}

intptr_t Send(Dialog& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return dialog.proc(&dialog, message, wParam, lParam);
}

void NotifyChange(Dialog& dialog, int32_t itemId) {
    Send(dialog, 0x0111, static_cast<uint16_t>(itemId) | (0x0300u << 16),
         reinterpret_cast<intptr_t>(&dialog.items[itemId]));
}

// The paint messages of a dialog that comes up: its background, then each control's colours.
void Paint(Dialog& dialog) {
    if (Send(dialog, 0x0014, reinterpret_cast<uintptr_t>(&dialog.dcColour), 0) == 0) {
        dialog.background = DesktopSystemColour(15);
    }
    for (int32_t id : dialog.order) {
        const Item& item = dialog.items[id];
        if (item.kind != ItemClass::kStatic && item.kind != ItemClass::kButton) continue;
        Send(dialog, item.kind == ItemClass::kStatic ? 0x0138 : 0x0135, reinterpret_cast<uintptr_t>(&dialog.dcColour),
             reinterpret_cast<intptr_t>(&dialog.items[id]));
    }
}

bool ParseSigned(const std::u16string& text, int32_t* value) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && text[i] == u'-') {
        negative = true;
        ++i;
    }
    const size_t digits = i;
    int64_t number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        number = number * 10 + (text[i] - u'0');
        if (number > 0x80000000LL) return false;
    }
    if (i == digits) return false;
    while (i < text.size() && text[i] == u' ') ++i;
    if (i != text.size()) return false;
    if (negative) number = -number;
    if (number > INT32_MAX || number < INT32_MIN) return false;
    *value = static_cast<int32_t>(number);
    return true;
}

int32_t CopyText(const std::u16string& text, char16_t* buffer, int32_t capacity) {
    if (buffer != nullptr && capacity > 0) {
        const size_t kept = std::min(text.size(), static_cast<size_t>(capacity - 1));
        std::memcpy(buffer, text.data(), kept * sizeof(char16_t));
        buffer[kept] = u'\0';
    }
    return static_cast<int32_t>(text.size());
}

// The 3D controls library's procedures as the fake provides them.
int FakeRegister(void*) {
    Log("Ctl3dRegister");
    return 1;
}
int FakeUnregister(void*) {
    Log("Ctl3dUnregister");
    return 1;
}
int FakeSubclass(void*, uint32_t flags) {
    Log("Ctl3dSubclassDlgEx " + Hex(flags));
    return 1;
}
int g_controlsLibrary;

// The name in capitals, as the system compares library names.
std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        out += static_cast<char>(*text < 0x80 ? std::toupper(static_cast<int>(*text)) : '?');
    }
    return out;
}

}  // namespace

DESKTOP_API intptr_t DesktopRunModal(const void* dialogTemplate, void*, DesktopDialogProc proc) {
    auto dialog = std::make_unique<Dialog>();
    if (proc == nullptr || !ReadTemplate(dialogTemplate, *dialog)) {
        Log("RunModal refused");
        return -1;
    }
    Desktop& desktop = State();
    dialog->proc = proc;
    desktop.dialogs.push_back(dialog.get());
    Log("RunModal (active " + std::to_string(desktop.depth) + ")");
    Send(*dialog, 0x0110, 0, 0);
    if (dialog->open) {
        Paint(*dialog);
        if (desktop.watcher != nullptr) desktop.watcher(desktop.watcherContext, dialog.get());
        // Nobody left to answer it: the user closes it.
        if (dialog->open) Send(*dialog, 0x0111, 2, 0);
    }
    const intptr_t result = dialog->open ? -1 : dialog->result;
    Send(*dialog, 0x0002, 0, 0);
    desktop.dialogs.erase(std::find(desktop.dialogs.begin(), desktop.dialogs.end(), dialog.get()));
    Log("RunModal ended " + std::to_string(result));
    return result;
}

DESKTOP_API void DesktopEndDialog(void* window, intptr_t result) {
    Dialog* dialog = Find(window);
    if (dialog == nullptr) return;
    Log("EndDialog " + std::to_string(result));
    dialog->open = false;
    dialog->result = result;
}

DESKTOP_API int DesktopGetItemInt(void* window, int32_t itemId, int32_t* value) {
    Dialog* dialog = Find(window);
    if (dialog == nullptr || dialog->items.count(itemId) == 0) return 0;
    return ParseSigned(dialog->items[itemId].text, value) ? 1 : 0;
}

DESKTOP_API void DesktopSetItemInt(void* window, int32_t itemId, int32_t value) {
    Dialog* dialog = Find(window);
    if (dialog == nullptr || dialog->items.count(itemId) == 0) return;
    Log("SetItemInt " + std::to_string(itemId) + " " + std::to_string(value));
    const std::string digits = std::to_string(value);
    dialog->items[itemId].text.assign(digits.begin(), digits.end());
    // As on Windows, setting an edit's text tells the dialog it changed.
    if (dialog->items[itemId].kind == ItemClass::kEdit) NotifyChange(*dialog, itemId);
}

DESKTOP_API void DesktopWatchDialogs(DesktopWatcher watcher, void* context) {
    State().watcher = watcher;
    State().watcherContext = context;
}

DESKTOP_API void DesktopTypeText(void* window, int32_t itemId, const char16_t* text) {
    Dialog* dialog = Find(window);
    if (dialog == nullptr || dialog->items.count(itemId) == 0 || !dialog->open) return;
    dialog->items[itemId].text = text != nullptr ? text : u"";
    if (dialog->items[itemId].kind == ItemClass::kEdit) NotifyChange(*dialog, itemId);
}

DESKTOP_API int32_t DesktopItemText(void* window, int32_t itemId, char16_t* buffer, int32_t capacity) {
    Dialog* dialog = Find(window);
    if (dialog == nullptr || dialog->items.count(itemId) == 0) return -1;
    return CopyText(dialog->items[itemId].text, buffer, capacity);
}

DESKTOP_API int32_t DesktopDialogTitle(void* window, char16_t* buffer, int32_t capacity) {
    Dialog* dialog = Find(window);
    return dialog != nullptr ? CopyText(dialog->title, buffer, capacity) : -1;
}

DESKTOP_API void DesktopPress(void* window, int32_t itemId) {
    Dialog* dialog = Find(window);
    if (dialog == nullptr || !dialog->open) return;
    Send(*dialog, 0x0111, static_cast<uint16_t>(itemId), 0);
}

DESKTOP_API int DesktopDialogOpen(void* window) {
    Dialog* dialog = Find(window);
    return dialog != nullptr && dialog->open ? 1 : 0;
}

DESKTOP_API uint32_t DesktopBackground(void* window) {
    Dialog* dialog = Find(window);
    return dialog != nullptr ? dialog->background : 0;
}

DESKTOP_API uint32_t DesktopSystemColour(int32_t index) {
    // Button face, and for everything else a colour that differs from it.
    return index == 15 ? 0xF0F0F0u : 0xFFFFFFu;
}

DESKTOP_API void* DesktopCreateSolidBrush(uint32_t colour) {
    Desktop& desktop = State();
    void* brush = reinterpret_cast<void*>(static_cast<uintptr_t>(0x1000 + desktop.nextBrush++));
    desktop.brushes[brush] = colour;
    Log("CreateSolidBrush " + Hex(colour));
    return brush;
}

DESKTOP_API void DesktopDeleteBrush(void* brush) {
    Desktop& desktop = State();
    const bool known = desktop.brushes.erase(brush) != 0;
    Log(known ? "DeleteObject brush" : "DeleteObject unknown");
}

DESKTOP_API int32_t DesktopLiveBrushes() { return static_cast<int32_t>(State().brushes.size()); }

DESKTOP_API void DesktopSetBackgroundMode(void*, int32_t mode) { Log("SetBkMode " + std::to_string(mode)); }

DESKTOP_API void DesktopSetBackgroundColour(void* dc, uint32_t colour) {
    Log("SetBkColor " + Hex(colour));
    for (Dialog* dialog : State().dialogs) {
        if (&dialog->dcColour == dc) dialog->dcColour = colour;
    }
}

DESKTOP_API int DesktopClientRect(void* window, int32_t* rect) {
    Dialog* dialog = Find(window);
    if (dialog == nullptr) return 0;
    rect[0] = 0;
    rect[1] = 0;
    rect[2] = dialog->width;
    rect[3] = dialog->height;
    return 1;
}

DESKTOP_API void DesktopFillOpaque(void* dc, const int32_t* rect) {
    for (Dialog* dialog : State().dialogs) {
        if (&dialog->dcColour != dc) continue;
        // The context's background colour is the last one set on it.
        dialog->background = dialog->dcColour;
        Log("ExtTextOut opaque " + std::to_string(rect[2] - rect[0]) + "x" + std::to_string(rect[3] - rect[1]) +
            " " + Hex(dialog->background));
        return;
    }
    Log("ExtTextOut opaque on no dialog");
}

DESKTOP_API uint32_t DesktopSystemVersion() { return State().version; }
DESKTOP_API void DesktopSetSystemVersion(uint32_t version) { State().version = version; }

DESKTOP_API void DesktopInstallControlsLibrary(int present, const char* missing) {
    State().controlsPresent = present != 0;
    State().controlsMissing = missing != nullptr ? missing : "";
}

DESKTOP_API void* DesktopLoadLibrary(const char16_t* name) {
    Desktop& desktop = State();
    const std::string narrow = Narrow(name);
    const bool found = narrow == "CTL3D32.DLL" && desktop.controlsPresent;
    Log("LoadLibrary " + narrow + (found ? "" : " missing") + " (active " + std::to_string(desktop.depth) + ")");
    if (!found) return nullptr;
    ++desktop.libraryLoads;
    return &g_controlsLibrary;
}

DESKTOP_API void* DesktopLibrarySymbol(void* library, const char* name) {
    if (library != &g_controlsLibrary || name == nullptr || State().controlsMissing == name) return nullptr;
    const std::string wanted = name;
    if (wanted == "Ctl3dRegister") return reinterpret_cast<void*>(&FakeRegister);
    if (wanted == "Ctl3dUnregister") return reinterpret_cast<void*>(&FakeUnregister);
    if (wanted == "Ctl3dSubclassDlgEx") return reinterpret_cast<void*>(&FakeSubclass);
    return nullptr;
}

DESKTOP_API void DesktopFreeLibrary(void* library) {
    if (library != &g_controlsLibrary) return;
    --State().libraryLoads;
    Log("FreeLibrary CTL3D32.DLL");
}

DESKTOP_API int DesktopLibraryLoaded(const char16_t* name) {
    const std::string narrow = Narrow(name);
    return narrow == "CTL3D32.DLL" && State().libraryLoads > 0 ? 1 : 0;
}

DESKTOP_API int DesktopActivate() {
    Desktop& desktop = State();
    if (desktop.failActivation) {
        desktop.failActivation = false;
        Log("Activate failed");
        return 0;
    }
    ++desktop.depth;
    ++desktop.activations;
    return 1;
}

DESKTOP_API void DesktopDeactivate() {
    Desktop& desktop = State();
    --desktop.depth;
    ++desktop.deactivations;
}

DESKTOP_API void DesktopFailNextActivation() { State().failActivation = true; }

DESKTOP_API void DesktopActivationCounts(int32_t* depth, int32_t* activations, int32_t* deactivations) {
    const Desktop& desktop = State();
    if (depth != nullptr) *depth = desktop.depth;
    if (activations != nullptr) *activations = desktop.activations;
    if (deactivations != nullptr) *deactivations = desktop.deactivations;
}

DESKTOP_API int32_t DesktopTakeLog(char* buffer, int32_t capacity) {
    std::string& log = State().log;
    const int32_t length = platform::CopyOut(log, buffer, capacity);
    log.clear();
    return length;
}
