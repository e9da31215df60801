/*
 * Turns a descriptor tree into one flat block of bytes in a handle, and back. Writing takes two
 * passes: the size functions add up the exact length, then Writer fills a handle of that size
 * without bounds checks, so both must agree byte for byte. Reader walks the same layout in the
 * same order. Numbers are stored low byte first, whatever the platform.
 */
#include "host/descriptor/descriptor_handle_format.h"

#include <cstring>
#include <limits>

#include "host/host_handles.h"

namespace host {

namespace {

constexpr char kMagic[4] = {'D', 'T', 'R', 'E'};
constexpr uint64_t kHeaderBytes = 8;
constexpr uint64_t kMinEntryBytes = 4 + 1 + 1;  // key, type, the smallest value (a boolean)
constexpr uint64_t kMinItemBytes = 1 + 8;       // kind, a float (an object is larger)

// Declared ahead because lists hold objects, whose descriptors can hold lists again.
uint64_t DescriptorSize(const Descriptor& descriptor);

// A count, then a kind byte per item, followed by 8 bytes for a float or by a 4-byte class and a
// descriptor. A list of one float takes 4 + 1 + 8 = 13 bytes; one object without entries also
// takes 4 + 1 + 4 + 4 = 13.
uint64_t ListSize(const DescriptorList& list) {
    uint64_t size = 4;
    for (const ListItem& item : list.items)
        size += 1 + (item.type == ItemType::Float ? 8 : 4 + DescriptorSize(item.object));
    return size;
}

uint64_t ValueSize(const Value& value) {
    switch (value.type) {
        case ValueType::Integer: return 4;
        case ValueType::Float: return 8;
        case ValueType::Boolean: return 1;
        case ValueType::String:
        case ValueType::Data: return 4 + static_cast<uint64_t>(value.bytes.size());
        case ValueType::List: return ListSize(value.list);
    }
    return 0;
}

// One integer entry gives 4 + 4 + 1 + 4 = 13 bytes, so with the header the handle holds 21. The
// sum is 64-bit so that it does not wrap before TreeToHandle compares it with the limit.
uint64_t DescriptorSize(const Descriptor& descriptor) {
    uint64_t size = 4;
    for (const Entry& entry : descriptor.entries) size += 4 + 1 + ValueSize(entry.value);
    return size;
}

// Writes at a moving pointer with no end to compare against. A change of layout here needs the
// same change in the size functions and in Reader.
class Writer {
public:
    explicit Writer(char* out) : out_(out) {}

    // Inside the class the method names hide the types of the same name, hence the host::
    // qualifier.
    void Descriptor(const host::Descriptor& descriptor) {
        U32(static_cast<uint32_t>(descriptor.entries.size()));
        for (const Entry& entry : descriptor.entries) {
            U32(entry.key);
            U8(static_cast<uint8_t>(entry.value.type));
            Value(entry.value);
        }
    }

    void Bytes(const void* bytes, size_t size) {
        // Empty data may come with a null pointer, which memcpy must not be given even for 0
        // bytes.
        if (size > 0) std::memcpy(out_, bytes, size);
        out_ += size;
    }

    void U32(uint32_t value) {
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        Bytes(bytes, 4);
    }

private:
    void U8(uint8_t value) { *out_++ = static_cast<char>(value); }

    // Copies the bit pattern, low half first: 1.0 becomes six zero bytes, then F0 3F.
    void F64(double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        U32(static_cast<uint32_t>(bits));
        U32(static_cast<uint32_t>(bits >> 32));
    }

    void Value(const host::Value& value) {
        switch (value.type) {
            case ValueType::Integer: U32(static_cast<uint32_t>(value.integer)); break;
            case ValueType::Float: F64(value.number); break;
            case ValueType::Boolean: U8(value.boolean); break;
            case ValueType::String:
            case ValueType::Data:
                U32(static_cast<uint32_t>(value.bytes.size()));
                Bytes(value.bytes.data(), value.bytes.size());
                break;
            case ValueType::List: List(value.list); break;
        }
    }

    void List(const DescriptorList& list) {
        U32(static_cast<uint32_t>(list.items.size()));
        for (const ListItem& item : list.items) {
            U8(static_cast<uint8_t>(item.type));
            if (item.type == ItemType::Float) {
                F64(item.number);
            } else {
                U32(item.itemClass);
                Descriptor(item.object);
            }
        }
    }

    char* out_;
};

// Every read is checked against the bytes left; any inconsistency fails the whole parse.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : at_(bytes), end_(bytes + size) {}

    bool Descriptor(host::Descriptor* descriptor, int depth) {
        uint32_t count;
        // The count is held against the bytes left before the resize, so a wrong count cannot
        // demand huge memory: with 20 bytes left, 20 / 6 allows at most 3 entries. The depth limit
        // bounds the recursion.
        if (depth > kTreeMaxDepth || !U32(&count) || count > Left() / kMinEntryBytes) return false;
        descriptor->entries.resize(count);
        for (Entry& entry : descriptor->entries) {
            uint8_t type;
            if (!U32(&entry.key) || !U8(&type) || !Value(type, &entry.value, depth)) return false;
        }
        return true;
    }

    bool Header() {
        uint32_t version;
        // The length test comes first, so memcmp does not read past a short block.
        if (Left() < kHeaderBytes || std::memcmp(at_, kMagic, 4) != 0) return false;
        at_ += 4;
        return U32(&version) && version == kTreeFormatVersion;
    }

    bool AtEnd() const { return at_ == end_; }

private:
    size_t Left() const { return static_cast<size_t>(end_ - at_); }

    bool U8(uint8_t* value) {
        if (Left() < 1) return false;
        *value = *at_++;
        return true;
    }

    // Each byte is widened to unsigned before its shift; otherwise it would be promoted to a
    // signed int, and << 24 could reach the sign bit.
    bool U32(uint32_t* value) {
        if (Left() < 4) return false;
        *value = static_cast<uint32_t>(at_[0]) | static_cast<uint32_t>(at_[1]) << 8 |
                 static_cast<uint32_t>(at_[2]) << 16 | static_cast<uint32_t>(at_[3]) << 24;
        at_ += 4;
        return true;
    }

    bool F64(double* value) {
        uint32_t low, high;
        if (!U32(&low) || !U32(&high)) return false;
        const uint64_t bits = static_cast<uint64_t>(high) << 32 | low;
        std::memcpy(value, &bits, 8);
        return true;
    }

    bool Bytes(SharedBytes* bytes) {
        uint32_t length;
        // Compares the length with what is left instead of moving the pointer first, so a large
        // length cannot carry it past the end.
        if (!U32(&length) || length > Left()) return false;
        bytes->assign(reinterpret_cast<const char*>(at_), length);
        at_ += length;
        return true;
    }

    // The type byte is cast unchecked; a value outside the enum matches no case and fails at the
    // final return.
    bool Value(uint8_t type, host::Value* value, int depth) {
        value->type = static_cast<ValueType>(type);
        switch (value->type) {
            case ValueType::Integer: {
                uint32_t bits;
                if (!U32(&bits)) return false;
                value->integer = static_cast<int32_t>(bits);
                return true;
            }
            case ValueType::Float: return F64(&value->number);
            case ValueType::Boolean: return U8(&value->boolean);
            case ValueType::String:
                // A string with a zero byte inside is refused, while data may hold one.
                return Bytes(&value->bytes) && value->bytes.find('\0') == std::string::npos;
            case ValueType::Data: return Bytes(&value->bytes);
            case ValueType::List: return List(&value->list, depth);
        }
        return false;
    }

    bool List(DescriptorList* list, int depth) {
        uint32_t count;
        if (depth > kTreeMaxDepth || !U32(&count) || count > Left() / kMinItemBytes) return false;
        list->items.resize(count);
        for (ListItem& item : list->items) {
            uint8_t kind;
            if (!U8(&kind)) return false;
            item.type = static_cast<ItemType>(kind);
            if (item.type == ItemType::Float) {
                if (!F64(&item.number)) return false;
            } else if (item.type == ItemType::Object) {
                // Only an object adds a level; a list keeps the depth of the descriptor it belongs
                // to.
                if (!U32(&item.itemClass) || !Descriptor(&item.object, depth + 1)) return false;
            } else {
                return false;
            }
        }
        return true;
    }

    const uint8_t* at_;
    const uint8_t* end_;
};

}  // namespace

Handle TreeToHandle(const Descriptor& tree, const char* owner) {
    const uint64_t size = kHeaderBytes + DescriptorSize(tree);
    // NewHandle takes a signed 32-bit size. Passing this check also means the counts and lengths
    // that Writer narrows to 32 bits fit.
    if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return nullptr;
    Handle handle = NewHandle(static_cast<int32_t>(size), owner);
    if (handle == nullptr) return nullptr;
    Writer writer(*handle);
    writer.Bytes(kMagic, 4);
    writer.U32(kTreeFormatVersion);
    writer.Descriptor(tree);
    return handle;
}

bool ParseTree(const void* bytes, size_t size, Descriptor* tree) {
    if (bytes == nullptr || tree == nullptr) return false;
    Reader reader(static_cast<const uint8_t*>(bytes), size);
    Descriptor parsed;
    // Bytes left over after the tree fail the parse too. Parsing into a local leaves the caller's
    // tree unchanged on failure.
    if (!reader.Header() || !reader.Descriptor(&parsed, 0) || !reader.AtEnd()) return false;
    *tree = std::move(parsed);
    return true;
}

bool TreeFromHandle(Handle handle, Descriptor* tree) {
    const int32_t size = HandleSize(handle);
    // The size is tested first, so a handle with a negative size is not dereferenced.
    if (size < 0 || *handle == nullptr) return false;
    return ParseTree(*handle, static_cast<size_t>(size), tree);
}

}  // namespace host
