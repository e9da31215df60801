#include "platform/platform.h"

namespace platform {

std::string ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i++]);
        uint32_t c = lead;
        size_t extra = 0;
        if (lead >= 0xF0 && lead <= 0xF4) {
            c = lead & 0x07, extra = 3;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            c = lead & 0x0F, extra = 2;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            c = lead & 0x1F, extra = 1;
        } else if (lead >= 0x80) {
            extra = 0, c = 0xFFFD;
        }
        // A broken sequence becomes one replacement character for all the bytes it took.
        size_t taken = 0;
        while (taken < extra && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
            ++taken;
        }
        if (taken < extra || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

}  // namespace platform
