#include "host/plugin/dialog_template.h"

#include <cstring>

namespace plugin {

namespace {

// Window and control styles with the system's values.
constexpr uint32_t kPopup = 0x80000000u, kVisible = 0x10000000u, kCaption = 0x00C00000u, kSystemMenu = 0x00080000u;
constexpr uint32_t kChild = 0x40000000u, kBorder = 0x00800000u, kTabStop = 0x00010000u;
constexpr uint32_t kSetFont = 0x40, kModalFrame = 0x80, kCentre = 0x800;
constexpr uint32_t kEditAutoScroll = 0x80, kDefaultPushButton = 1;
constexpr uint16_t kButtonClass = 0x80, kEditClass = 0x81, kStaticClass = 0x82;

class TemplateWriter {
public:
    void Word(uint16_t value) { Append(&value, 2); }
    void Dword(uint32_t value) { Append(&value, 4); }
    void Text(const std::string& text) {
        // Layout texts are 8-bit; each byte is its own character.
        for (unsigned char c : text) Word(c);
        Word(0);
    }
    void Align() {
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    }
    std::vector<uint32_t> Words() {
        Align();
        std::vector<uint32_t> words(bytes_.size() / 4);
        std::memcpy(words.data(), bytes_.data(), bytes_.size());
        return words;
    }

private:
    void Append(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), bytes, bytes + size);
    }
    std::vector<uint8_t> bytes_;
};

uint32_t ControlStyle(const host::LayoutControl& control) {
    uint32_t style = kChild | kVisible | ((control.flags & host::kControlTabStop) != 0 ? kTabStop : 0);
    switch (control.kind) {
        // No digits-only style: the dialog corrects a typed minus sign itself.
        case host::ControlKind::kEdit: return style | kBorder | kEditAutoScroll;
        case host::ControlKind::kDefaultButton: return style | kDefaultPushButton;
        default: return style;
    }
}

uint16_t ControlClass(host::ControlKind kind) {
    switch (kind) {
        case host::ControlKind::kEdit: return kEditClass;
        case host::ControlKind::kButton:
        case host::ControlKind::kDefaultButton: return kButtonClass;
        default: return kStaticClass;
    }
}

}  // namespace

std::vector<uint32_t> BuildDialogTemplate(const host::DialogLayout& layout) {
    TemplateWriter out;
    out.Word(1);
    out.Word(0xFFFF);
    out.Dword(0);  // help id
    out.Dword(0);  // extended style
    uint32_t style = kPopup | kVisible | kCaption | kSystemMenu | kModalFrame | kSetFont;
    if ((layout.flags & host::kLayoutCentred) != 0) style |= kCentre;
    out.Dword(style);
    out.Word(static_cast<uint16_t>(layout.controls.size()));
    out.Word(0);
    out.Word(0);
    out.Word(static_cast<uint16_t>(layout.width));
    out.Word(static_cast<uint16_t>(layout.height));
    out.Word(0);  // no menu
    out.Word(0);  // the standard dialog class
    out.Text(host::DisplayText(layout.title));
    out.Word(8);  // point size, weight, italic and character set, typeface
    out.Word(400);
    out.Word(0x0100);
    out.Text("MS Shell Dlg");
    for (const host::LayoutControl& control : layout.controls) {
        out.Align();
        out.Dword(0);
        out.Dword(0);
        out.Dword(ControlStyle(control));
        out.Word(static_cast<uint16_t>(control.x));
        out.Word(static_cast<uint16_t>(control.y));
        out.Word(static_cast<uint16_t>(control.width));
        out.Word(static_cast<uint16_t>(control.height));
        out.Dword(static_cast<uint32_t>(static_cast<int32_t>(control.id)));
        out.Word(0xFFFF);
        out.Word(ControlClass(control.kind));
        out.Text(host::DisplayText(control.text));
        out.Word(0);  // no creation data
    }
    return out.Words();
}

}  // namespace plugin
