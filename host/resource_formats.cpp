/*
 * Decodes resource bytes into structs through one bounds-checked little-endian cursor whose first
 * failed read makes the later ones fail as well. The readers can therefore take several fields in
 * a row and ask ok() afterwards. The property helpers search the list that ReadPropertyList fills,
 * and DeclaresDaeFormatModule combines them into a yes or a reason. A reader that answers false
 * may leave its output partly filled, so the result has to be tested first.
 */
#include "host/resource_formats.h"

#include <cstring>

namespace host {

namespace {

// Reads little-endian values from a byte range; every read past the end fails and sticks.
class ByteReader {
public:
    // A null pointer counts as zero bytes, so reading a number from it fails instead of
    // dereferencing it.
    ByteReader(const uint8_t* data, uint32_t size) : data_(data), size_(data != nullptr ? size : 0) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == size_; }
    // `at_` never passes `size_`, so this cannot wrap. Counts are compared with it rather than
    // added to `at_`, where a huge count could overflow.
    size_t left() const { return size_ - at_; }

    uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
    // A count of zero succeeds with an empty `out`; on failure `out` keeps what it held.
    bool Bytes(size_t count, std::vector<uint8_t>* out) {
        if (!ok_ || count > left()) return ok_ = false;
        out->assign(data_ + at_, data_ + at_ + count);
        at_ += count;
        return true;
    }
    bool Skip(size_t count) {
        if (!ok_ || count > left()) return ok_ = false;
        at_ += count;
        return true;
    }
    // Text with a 16-bit length before it.
    std::string CountedText() {
        std::vector<uint8_t> bytes;
        const uint16_t length = U16();
        if (!Bytes(length, &bytes)) return std::string();
        return std::string(bytes.begin(), bytes.end());
    }
    // Consumes the NUL without storing it. When there is none, the read past the end stops the
    // loop and the text so far comes back with ok() false.
    std::string TextToNul() {
        std::string text;
        for (;;) {
            const uint8_t c = U8();
            if (!ok_ || c == 0) return text;
            text += static_cast<char>(c);
        }
    }

private:
    // A failed read moves nothing and yields 0, which only ok() tells apart from a stored zero.
    uint64_t Take(size_t width) {
        if (!ok_ || width > left()) {
            ok_ = false;
            return 0;
        }
        uint64_t value = 0;
        // The first byte is the lowest: the bytes 34 12 give 0x1234.
        for (size_t i = 0; i < width; ++i) value |= static_cast<uint64_t>(data_[at_ + i]) << (8 * i);
        at_ += width;
        return value;
    }

    const uint8_t* data_;
    uint32_t size_;
    uint32_t at_ = 0;
    bool ok_ = true;
};

constexpr uint32_t kMaxProperties = 1024;

}  // namespace

// Expects a 16-bit zero, a 32-bit count, then for each property a key, a length, the value and its
// padding. Bytes left over after the last property also make the answer false.
bool ReadPropertyList(const uint8_t* data, uint32_t size, std::vector<Property>* properties) {
    ByteReader reader(data, size);
    properties->clear();
    // A range too short for this field reads as 0 and passes here; the ok() test below catches it.
    if (reader.U16() != 0) return false;
    const uint32_t count = reader.U32();
    if (!reader.ok() || count > kMaxProperties) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Property property;
        // MakeFourCC puts the first character highest, so in these little-endian bytes the key
        // "kind" is stored as "dnik".
        property.key = reader.U32();
        const uint32_t length = reader.U32();
        // Values are padded to a multiple of four: a length of 5 skips (4 - 1) % 4 = 3 bytes. The
        // outer % 4 makes a length of 8 skip none instead of 4.
        if (!reader.ok() || !reader.Bytes(length, &property.value) || !reader.Skip((4 - length % 4) % 4)) {
            properties->clear();
            return false;
        }
        properties->push_back(std::move(property));
    }
    return reader.atEnd();
}

// The first match wins when a key is repeated. The pointer leads into `properties` and holds only
// while that vector is unchanged.
const Property* FindProperty(const std::vector<Property>& properties, FourCC key) {
    for (const Property& property : properties) {
        if (property.key == key) return &property;
    }
    return nullptr;
}

bool PropertyWord(const Property& property, size_t offset, uint32_t* value) {
    if (offset + 4 > property.value.size()) return false;
    ByteReader reader(property.value.data() + offset, 4);
    *value = reader.U32();
    return true;
}

// A value without a NUL is refused, which keeps the text inside the value; bytes after the NUL are
// ignored.
bool PropertyText(const Property& property, std::string* text) {
    const auto* begin = reinterpret_cast<const char*>(property.value.data());
    const void* nul = std::memchr(begin, 0, property.value.size());
    if (nul == nullptr) return false;
    text->assign(begin, static_cast<const char*>(nul));
    return true;
}

// The checks run in the order kind, file type and extension, entry point, so `problem` names the
// first that fails. It is not written on success.
bool DeclaresDaeFormatModule(const std::vector<Property>& properties, std::string* entryName, std::string* problem) {
    constexpr FourCC kFormatKind = MakeFourCC("QZLF");
    constexpr FourCC kDaeType = MakeFourCC("DAE ");
    uint32_t kind = 0, fileType = 0, extension = 0;
    const Property* kindProperty = FindProperty(properties, MakeFourCC("kind"));
    const Property* type = FindProperty(properties, MakeFourCC("fmTC"));
    const Property* readExtension = FindProperty(properties, MakeFourCC("RdEx"));
    const Property* entry = FindProperty(properties, MakeFourCC("wx86"));
    if (kindProperty == nullptr || !PropertyWord(*kindProperty, 0, &kind) || kind != kFormatKind) {
        *problem = "the module is no format module";
        return false;
    }
    if (type == nullptr || !PropertyWord(*type, 0, &fileType) || fileType != kDaeType || readExtension == nullptr ||
        !PropertyWord(*readExtension, 0, &extension) || extension != kDaeType) {
        *problem = "the module does not read DAE files";
        return false;
    }
    if (entry == nullptr || !PropertyText(*entry, entryName) || entryName->empty()) {
        *problem = "the module names no entry point";
        return false;
    }
    return true;
}

bool ReadExtensionList(const uint8_t* data, uint32_t size, std::string* extension) {
    ByteReader reader(data, size);
    const uint16_t length = reader.U16();
    std::vector<uint8_t> bytes;
    // The length leaves out the NUL that must follow the text. The last ok() tells a stored NUL
    // from the 0 that a read past the end yields.
    if (!reader.ok() || !reader.Bytes(length, &bytes) || reader.U8() != 0 || !reader.ok()) return false;
    extension->assign(bytes.begin(), bytes.end());
    return true;
}

bool ReadDialogLayout(const uint8_t* data, uint32_t size, DialogLayout* layout) {
    ByteReader reader(data, size);
    *layout = DialogLayout{};
    std::vector<uint8_t> magic;
    // Bytes has to succeed before memcmp, which needs four bytes in `magic`.
    if (!reader.Bytes(4, &magic) || std::memcmp(magic.data(), "LAYT", 4) != 0 || reader.U16() != 1) return false;
    layout->flags = reader.U16();
    layout->width = static_cast<int16_t>(reader.U16());
    layout->height = static_cast<int16_t>(reader.U16());
    const uint16_t count = reader.U16();
    layout->title = reader.CountedText();
    // ok() ends the loop at the first control cut short, so a count of 65535 over a few bytes does
    // not run its full length.
    for (uint16_t i = 0; i < count && reader.ok(); ++i) {
        LayoutControl control;
        control.id = static_cast<int16_t>(reader.U16());
        const uint8_t kind = reader.U8();
        control.flags = reader.U8();
        control.x = static_cast<int16_t>(reader.U16());
        control.y = static_cast<int16_t>(reader.U16());
        control.width = static_cast<int16_t>(reader.U16());
        control.height = static_cast<int16_t>(reader.U16());
        control.text = reader.CountedText();
        // Tested before the cast so that `controls` holds no kind outside the enumerators. A kind
        // read past the end is 0 and fails here too.
        if (kind < 1 || kind > 4) return false;
        control.kind = static_cast<ControlKind>(kind);
        layout->controls.push_back(std::move(control));
    }
    return reader.ok() && reader.atEnd();
}

std::string DisplayText(const std::string& text) {
    // rfind from position 0 can match only at the start of the text.
    if (text.rfind("$$$/", 0) != 0) return text;
    const size_t equals = text.find('=');
    // Cuts at the first '=', so "$$$/a/b=x=y" shows "x=y"; a key without '=' shows nothing.
    return equals == std::string::npos ? std::string() : text.substr(equals + 1);
}

bool ReadTerminology(const uint8_t* data, uint32_t size, Terminology* terminology) {
    ByteReader reader(data, size);
    *terminology = Terminology{};
    if (reader.U16() != 1) return false;
    terminology->classId = reader.U32();
    const uint16_t count = reader.U16();
    for (uint16_t i = 0; i < count && reader.ok(); ++i) {
        TerminologyProperty property;
        property.key = reader.U32();
        property.type = reader.U32();
        property.name = reader.TextToNul();
        terminology->properties.push_back(std::move(property));
    }
    // Names are packed without padding, so one wrong length shifts all that follows; requiring the
    // exact end helps to catch that.
    return reader.ok() && reader.atEnd();
}

}  // namespace host
