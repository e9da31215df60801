/*
 * Translates image references to file paths and back. Reading trims the text, strips a file:
 * scheme and its host, percent-decodes once, and only then decides whether the path stands alone
 * or is joined to the base folder. Network and device forms are tested before and after decoding,
 * since escapes and file URIs can hide the leading slashes. Writing escapes '%' itself, so that
 * decoding gives back the same bytes.
 */
#include "collada/kit/image_uri.h"

#include "collada/kit/xml_read.h"

namespace kit {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" becomes its byte; a '%' without two hex digits stays as it is.
std::string PercentDecode(const std::string& text) {
    // Decoded bytes are not scanned again: "%2541" becomes "%41", not "A".
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        int high = -1, low = -1;
        if (text[i] == '%' && i + 2 < text.size() && (high = HexValue(text[i + 1])) >= 0 &&
            (low = HexValue(text[i + 2])) >= 0) {
            bytes.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    return bytes;
}

// The length of a URI scheme at the start ("file" of "file:..."), or 0.
size_t SchemeLength(const std::string& text) {
    if (text.empty() || !IsAsciiLetter(text[0])) return 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == ':') return i;
        if (!(IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return 0;
    }
    return 0;
}

// Only `a` is lowered, so `b` must be given in lower case. The final test refuses a mere prefix.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != y) return false;
    }
    return i == a.size() && b[i] == '\0';
}

bool HasDrive(const std::string& path) { return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':'; }
bool IsAbsolute(const std::string& path) { return HasDrive(path) || (!path.empty() && IsSeparator(path[0])); }
bool IsNetworkOrDevice(const std::string& path) { return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]); }

// The path part of a file: URI; false for one naming another host.
bool FileUriPath(const std::string& rest, std::string& path, std::string& why) {
    // `rest` is what follows "file:". "///C:/a.png" has an empty host and gives "C:/a.png";
    // "//localhost/tmp/a.png" gives "/tmp/a.png".
    std::string local = rest;
    if (local.compare(0, 2, "//") == 0) {
        size_t end = local.find('/', 2);
        std::string host = local.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        if (!host.empty() && !EqualsIgnoringCase(host, "localhost")) {
            why = "names a file on another host";
            return false;
        }
        // A host with no slash after it leaves an empty path, which the caller refuses as not
        // absolute.
        local = end == std::string::npos ? std::string() : local.substr(end);
    }
    // "/C:/x" is the drive path "C:/x".
    if (local.size() >= 3 && local[0] == '/' && IsAsciiLetter(local[1]) && (local[2] == ':' || local[2] == '|')) {
        local = local.substr(1);
        local[1] = ':';
    }
    path = local;
    return true;
}

// Covers controls, space, DEL and every non-ASCII byte. '%' must be here or decoding would change
// a name that holds one; a bare '#' or '?' would start a fragment or a query.
bool NeedsEscape(unsigned char c) {
    if (c < 0x21 || c >= 0x7F) return true;
    switch (c) {
        case '%': case '#': case '?': case '"': case '<': case '>': case '\\': case '^': case '`': case '{':
        case '|': case '}':
            return true;
        default:
            return false;
    }
}

}  // namespace

// `path` is cleared first and set only at the end, so it is empty after every refusal; `why` is
// written only on a refusal.
bool ImageReferenceToPath(const std::string& reference, const std::u16string& baseFolder, std::u16string& path,
                          std::string& why) {
    path.clear();
    size_t start = reference.find_first_not_of(" \t\r\n");
    size_t end = reference.find_last_not_of(" \t\r\n");
    if (start == std::string::npos) {
        why = "names no file";
        return false;
    }
    std::string text = reference.substr(start, end - start + 1);
    if (IsNetworkOrDevice(text)) {
        why = "names a network share or a device";
        return false;
    }
    std::string encoded = text;
    // "C:/a.png" gives length 1 and goes on as a plain path, while "http:" gives 4 and is refused.
    size_t scheme = SchemeLength(text);
    if (scheme == 1) {
        // A drive letter, not a scheme.
    } else if (scheme > 1) {
        if (!EqualsIgnoringCase(text.substr(0, scheme), "file")) {
            why = "is not a local file reference";
            return false;
        }
        if (!FileUriPath(text.substr(scheme + 1), encoded, why)) return false;
        if (!IsAbsolute(encoded)) {
            why = "is a file URI without a path";
            return false;
        }
    }
    std::string decoded = PercentDecode(encoded);
    // "%00" decodes to a NUL, which would cut the path short in an API that takes C strings.
    if (decoded.find('\0') != std::string::npos || decoded.empty()) {
        why = "is not a usable file name";
        return false;
    }
    if (IsNetworkOrDevice(decoded)) {
        why = "names a network share or a device";
        return false;
    }
    // Drive paths are Windows paths, and a relative one takes the separators of its folder.
    bool windowsFolder = baseFolder.find(u'\\') != std::u16string::npos;
    if (HasDrive(decoded) || (!IsAbsolute(decoded) && windowsFolder))
        for (char& c : decoded)
            if (c == '/') c = '\\';
    path = xml::ToUtf16(decoded);
    // Plain concatenation, so the base folder must end in a separator: "C:\scene\" and
    // "tex/a%20b.png" give "C:\scene\tex\a b.png".
    if (!IsAbsolute(decoded)) path = baseFolder + path;
    return true;
}

std::string ImagePathToReference(const std::u16string& path) {
    std::string bytes = xml::ToUtf8(path);
    for (char& c : bytes)
        if (c == '\\') c = '/';
    std::string reference;
    if (HasDrive(bytes))
        reference = "file:///";
    else if (!bytes.empty() && bytes[0] == '/')
        reference = "file://";
    static const char kHex[] = "0123456789ABCDEF";
    bool relative = reference.empty();
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Unsigned, since a negative char would give a negative index into kHex.
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        // The drive's colon stays; a colon in the first segment of a relative reference would
        // read as a scheme.
        bool driveColon = i == 1 && HasDrive(bytes);
        // "a:b.png" becomes "a%3Ab.png", while the colon of "dir/a:b.png" stays, coming after the
        // first slash.
        bool leadingColon = c == ':' && relative && bytes.find('/') > i;
        if (!driveColon && (NeedsEscape(c) || leadingColon)) {
            reference += '%';
            reference += kHex[c >> 4];
            reference += kHex[c & 15];
        } else {
            reference += static_cast<char>(c);
        }
    }
    return reference;
}

}  // namespace kit
