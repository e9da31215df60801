/*
 * Builds and edits descriptor trees, and turns them into text for comparison and dumping. The
 * typed Put functions each fill in a Value and pass it to Put, which keeps a key unique within its
 * descriptor and entries in the order they were first added. Comparison walks two trees in step,
 * carrying a path such as root/'Lst '[2], and stops at the first difference. Dumping walks one
 * tree and gathers its text in a single buffer. Both walks recurse from descriptor to value to
 * list and back to descriptor, so their stack use grows with the depth of the tree.
 */
#include "host/descriptor/descriptor_tree.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>

namespace host {

void DescriptorList::AppendFloat(double value) {
    ListItem item;
    item.type = ItemType::Float;
    item.number = value;
    items.push_back(std::move(item));
}

void DescriptorList::AppendObject(FourCC itemClass, Descriptor object) {
    ListItem item;
    item.type = ItemType::Object;
    item.itemClass = itemClass;
    item.object = std::move(object);
    items.push_back(std::move(item));
}

const Value* Descriptor::Find(FourCC key) const {
    for (const Entry& entry : entries)
        if (entry.key == key) return &entry.value;
    return nullptr;
}

Value* Descriptor::Find(FourCC key) {
    for (Entry& entry : entries)
        if (entry.key == key) return &entry.value;
    return nullptr;
}

// Find settles whether this is a replacement or an addition. A replaced value keeps its position:
// putting A, B and then A again leaves the order A, B. CompareTrees depends on that order.
Value& Descriptor::Put(FourCC key, Value value) {
    if (Value* existing = Find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    entries.push_back(Entry{key, std::move(value)});
    return entries.back().value;
}

void Descriptor::PutInteger(FourCC key, int32_t value) {
    Value v;
    v.type = ValueType::Integer;
    v.integer = value;
    Put(key, std::move(v));
}

void Descriptor::PutFloat(FourCC key, double value) {
    Value v;
    v.type = ValueType::Float;
    v.number = value;
    Put(key, std::move(v));
}

// The byte is stored as given, not reduced to 0 or 1, so CompareTrees reports 1 and 2 as
// different.
void Descriptor::PutBoolean(FourCC key, uint8_t value) {
    Value v;
    v.type = ValueType::Boolean;
    v.boolean = value;
    Put(key, std::move(v));
}

void Descriptor::PutString(FourCC key, std::string text) {
    Value v;
    v.type = ValueType::String;
    v.bytes = std::move(text);
    Put(key, std::move(v));
}

void Descriptor::PutData(FourCC key, std::string bytes) {
    Value v;
    v.type = ValueType::Data;
    v.bytes = std::move(bytes);
    Put(key, std::move(v));
}

void Descriptor::PutList(FourCC key, DescriptorList list) {
    Value v;
    v.type = ValueType::List;
    v.list = std::move(list);
    Put(key, std::move(v));
}

// Erasing ends the loop at once, because the iterator is no longer valid afterwards. One match is
// enough, as Put never adds a second entry for a key.
bool Descriptor::Remove(FourCC key) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->key == key) {
            entries.erase(it);
            return true;
        }
    }
    return false;
}

// The highest byte comes first: 0x4E6D2020 gives 'Nm  ', while 0 gives 0x00000000. The longer form
// takes ten characters and a terminator, so the buffer has room for both.
std::string FourCCText(FourCC code) {
    char text[16];
    bool printable = true;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned c = (code >> shift) & 0xFF;
        // An apostrophe counts as unprintable because it would be mistaken for the closing quote.
        if (c < 0x20 || c > 0x7E || c == '\'') printable = false;
    }
    if (printable) {
        std::snprintf(text, sizeof text, "'%c%c%c%c'", static_cast<char>(code >> 24),
                      static_cast<char>(code >> 16), static_cast<char>(code >> 8), static_cast<char>(code));
    } else {
        std::snprintf(text, sizeof text, "0x%08" PRIX32, code);
    }
    return text;
}

namespace {

const char* TypeName(ValueType type) {
    switch (type) {
        case ValueType::Integer: return "integer";
        case ValueType::Float: return "float";
        case ValueType::Boolean: return "boolean";
        case ValueType::String: return "string";
        case ValueType::Data: return "data";
        case ValueType::List: return "list";
    }
    // Reached only by a type byte outside the enum.
    return "unknown";
}

// Seventeen significant digits are enough to tell any two different finite doubles apart, so a
// reported difference shows in the text.
std::string FloatText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Unlike ==, this treats 0.0 and -0.0 as different, and a NaN as equal to another with the same
// bits.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Declared ahead because the comparison is mutually recursive: values call lists, lists call
// descriptors, and descriptors call values.
std::string CompareLists(const DescriptorList& expected, const DescriptorList& actual, const std::string& where);

std::string CompareValues(const Value& expected, const Value& actual, const std::string& where) {
    // The types must agree before anything else is read, since the type tells which union member
    // is valid.
    if (expected.type != actual.type)
        return where + ": " + TypeName(expected.type) + " vs " + TypeName(actual.type);
    switch (expected.type) {
        case ValueType::Integer:
            if (expected.integer != actual.integer)
                return where + ": " + std::to_string(expected.integer) + " vs " + std::to_string(actual.integer);
            break;
        case ValueType::Float:
            if (!SameBits(expected.number, actual.number))
                return where + ": " + FloatText(expected.number) + " vs " + FloatText(actual.number);
            break;
        case ValueType::Boolean:
            if (expected.boolean != actual.boolean)
                return where + ": " + std::to_string(expected.boolean) + " vs " + std::to_string(actual.boolean);
            break;
        case ValueType::String:
            if (expected.bytes != actual.bytes)
                return where + ": \"" + expected.bytes.str() + "\" vs \"" + actual.bytes.str() + "\"";
            break;
        case ValueType::Data:
            // Sizes are compared first, so the loop below can index both sides with one counter.
            if (expected.bytes.size() != actual.bytes.size())
                return where + ": " + std::to_string(expected.bytes.size()) + " bytes vs " +
                       std::to_string(actual.bytes.size());
            for (size_t i = 0; i < expected.bytes.size(); ++i)
                if (expected.bytes[i] != actual.bytes[i]) return where + ": byte " + std::to_string(i) + " differs";
            break;
        case ValueType::List: return CompareLists(expected.list, actual.list, where);
    }
    return {};
}

std::string CompareDescriptors(const Descriptor& expected, const Descriptor& actual, const std::string& where) {
    // Entries are paired by position, not looked up by key, so the same keys in another order
    // count as a difference.
    const size_t common = std::min(expected.entries.size(), actual.entries.size());
    for (size_t i = 0; i < common; ++i) {
        const Entry& e = expected.entries[i];
        const Entry& a = actual.entries[i];
        const std::string at = where + "/" + FourCCText(e.key);
        if (e.key != a.key) return at + ": key " + FourCCText(e.key) + " vs " + FourCCText(a.key);
        std::string difference = CompareValues(e.value, a.value, at);
        if (!difference.empty()) return difference;
    }
    // All shared positions matched, so the longer side has entries left over. With keys A, B
    // expected and only A present, common is 1 and entry 1, B, is reported missing.
    if (expected.entries.size() > common) return where + ": missing " + FourCCText(expected.entries[common].key);
    if (actual.entries.size() > common) return where + ": extra " + FourCCText(actual.entries[common].key);
    return {};
}

std::string CompareLists(const DescriptorList& expected, const DescriptorList& actual, const std::string& where) {
    // A different count ends the comparison before any item is looked at, so the message names the
    // list and not an item.
    if (expected.items.size() != actual.items.size())
        return where + ": " + std::to_string(expected.items.size()) + " items vs " +
               std::to_string(actual.items.size());
    for (size_t i = 0; i < expected.items.size(); ++i) {
        const ListItem& e = expected.items[i];
        const ListItem& a = actual.items[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (e.type != a.type) return at + ": item kinds differ";
        if (e.type == ItemType::Float) {
            if (!SameBits(e.number, a.number)) return at + ": " + FloatText(e.number) + " vs " + FloatText(a.number);
            continue;
        }
        // Only objects get here; the class is checked before the contents, so a wrong class is
        // reported as such.
        if (e.itemClass != a.itemClass) return at + ": class " + FourCCText(e.itemClass) + " vs " + FourCCText(a.itemClass);
        std::string difference = CompareDescriptors(e.object, a.object, at);
        if (!difference.empty()) return difference;
    }
    return {};
}

// Writes the text form into out_, one line per entry or item. The caller of ValueText writes the
// start of the line, and ValueText finishes it, including the newline.
class Dumper {
public:
    explicit Dumper(size_t dataBytesShown) : dataBytesShown_(dataBytesShown) {}

    // The method has the same name as the tree type and hides it inside the class, hence the
    // qualified parameter type.
    void Descriptor(const host::Descriptor& descriptor, int depth) {
        for (const Entry& entry : descriptor.entries) {
            Indent(depth);
            out_ += FourCCText(entry.key) + " " + TypeName(entry.value.type);
            ValueText(entry.value, depth);
        }
    }

    // Moves the text out, so it is the last call on a dumper.
    std::string Take() { return std::move(out_); }

private:
    void Indent(int depth) { out_.append(static_cast<size_t>(depth) * 2, ' '); }

    void ValueText(const Value& value, int depth) {
        switch (value.type) {
            case ValueType::Integer: out_ += " " + std::to_string(value.integer) + "\n"; break;
            case ValueType::Float: out_ += " " + FloatText(value.number) + "\n"; break;
            case ValueType::Boolean: out_ += " " + std::to_string(value.boolean) + "\n"; break;
            case ValueType::String: out_ += " \"" + Escaped(value.bytes.str()) + "\"\n"; break;
            case ValueType::Data: DataText(value.bytes.str()); break;
            case ValueType::List: List(value.list, depth); break;
        }
    }

    void List(const DescriptorList& list, int depth) {
        out_ += " (" + std::to_string(list.items.size()) + " items)\n";
        for (const ListItem& item : list.items) {
            Indent(depth + 1);
            if (item.type == ItemType::Float) {
                out_ += "float " + FloatText(item.number) + "\n";
                continue;
            }
            out_ += "object " + FourCCText(item.itemClass) + "\n";
            // Items stand one level below their list's entry, and an object's entries one level
            // below the item: for a list at the root that is 2 and then 4 spaces.
            Descriptor(item.object, depth + 2);
        }
    }

    // With a limit of 32, 40 bytes print as the length, a colon, 32 hex pairs and an ellipsis.
    // With a limit of 0 only the length and the ellipsis remain, and empty data prints just its
    // length.
    void DataText(const std::string& bytes) {
        out_ += " " + std::to_string(bytes.size()) + " bytes";
        const size_t shown = std::min(bytes.size(), dataBytesShown_);
        if (shown > 0) out_ += ":";
        for (size_t i = 0; i < shown; ++i) {
            char hex[4];
            // Without the cast a negative char would be sign-extended and print as eight digits,
            // which the buffer cannot hold.
            std::snprintf(hex, sizeof hex, " %02x", static_cast<unsigned char>(bytes[i]));
            out_ += hex;
        }
        if (shown < bytes.size()) out_ += " ...";
        out_ += "\n";
    }

    // Keeps a string on one line and in plain ASCII: a newline becomes \x0a. Backslashes are
    // escaped too, so a literal \x0a in the text stays distinguishable from an escaped byte.
    static std::string Escaped(const std::string& text) {
        std::string escaped;
        for (unsigned char c : text) {
            if (c == '"' || c == '\\') {
                escaped += '\\';
                escaped += static_cast<char>(c);
            } else if (c < 0x20 || c > 0x7E) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                escaped += hex;
            } else {
                escaped += static_cast<char>(c);
            }
        }
        return escaped;
    }

    size_t dataBytesShown_;
    std::string out_;
};

}  // namespace

std::string CompareTrees(const Descriptor& expected, const Descriptor& actual) {
    return CompareDescriptors(expected, actual, "root");
}

std::string DumpTree(const Descriptor& tree, size_t dataBytesShown) {
    Dumper dumper(dataBytesShown);
    dumper.Descriptor(tree, 0);
    return dumper.Take();
}

}  // namespace host
