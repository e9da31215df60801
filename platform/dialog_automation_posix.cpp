#include "platform/dialog_automation.h"

#include "platform/scripted_desktop/scripted_desktop.h"

namespace platform::automation {

namespace {
std::u16string Text(int32_t (*read)(void*, int32_t, char16_t*, int32_t), Window dialog, int32_t itemId) {
    const int32_t length = read(dialog, itemId, nullptr, 0);
    if (length <= 0) return std::u16string();
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    read(dialog, itemId, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}
int32_t Title(void* dialog, int32_t, char16_t* buffer, int32_t capacity) {
    return DesktopDialogTitle(dialog, buffer, capacity);
}
}  // namespace

void WatchDialogs(DialogWatcher watcher, void* context) { DesktopWatchDialogs(watcher, context); }
void TypeText(Window dialog, int32_t itemId, const std::u16string& text) {
    DesktopTypeText(dialog, itemId, text.c_str());
}
std::u16string ItemText(Window dialog, int32_t itemId) { return Text(DesktopItemText, dialog, itemId); }
std::u16string DialogTitle(Window dialog) { return Text(Title, dialog, 0); }
void Press(Window dialog, int32_t itemId) { DesktopPress(dialog, itemId); }
bool DialogOpen(Window dialog) { return DesktopDialogOpen(dialog) != 0; }
uint32_t BackgroundColour(Window dialog) { return DesktopBackground(dialog); }

std::u16string ActiveContextName() {
    int32_t depth = 0;
    DesktopActivationCounts(&depth, nullptr, nullptr);
    return depth > 0 ? u"module" : u"";
}

bool LibraryLoaded(const char16_t* name) { return DesktopLibraryLoaded(name) != 0; }

bool Capture(Window, int32_t*, int32_t*, std::vector<uint8_t>*) { return false; }

}  // namespace platform::automation
