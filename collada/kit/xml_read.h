// Reading helpers over libxml2 trees: element iteration by name, attributes, text and
// locale-independent number lists. Names compare by local name, so a namespace prefix or none
// reads the same.
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class FCDocument;

namespace xml {

bool IsElement(const xmlNode* node, const char* name);
// The first element child (named `name`, any name for null), or null.
const xmlNode* FirstChild(const xmlNode* parent, const char* name = nullptr);
// The next element sibling (named `name`, any name for null), or null.
const xmlNode* NextSibling(const xmlNode* node, const char* name = nullptr);

// for (const xmlNode* input : xml::Children(mesh, "input")) ...
class Children {
public:
    class Iterator {
    public:
        Iterator(const xmlNode* node, const char* name) : node_(node), name_(name) {}
        const xmlNode* operator*() const { return node_; }
        Iterator& operator++() {
            node_ = NextSibling(node_, name_);
            return *this;
        }
        bool operator!=(const Iterator& other) const { return node_ != other.node_; }

    private:
        const xmlNode* node_;
        const char* name_;
    };
    explicit Children(const xmlNode* parent, const char* name = nullptr) : parent_(parent), name_(name) {}
    Iterator begin() const { return Iterator(parent_ ? FirstChild(parent_, name_) : nullptr, name_); }
    Iterator end() const { return Iterator(nullptr, name_); }

private:
    const xmlNode* parent_;
    const char* name_;
};

std::string_view Name(const xmlNode* node);
bool HasAttribute(const xmlNode* node, const char* name);
// The attribute's value, or an empty string.
std::string Attribute(const xmlNode* node, const char* name);
// The text content of the element and its descendants.
std::string Text(const xmlNode* node);
int32_t Line(const xmlNode* node);

// Numbers, with an optional leading '+', in the C locale whatever the process's locale.
bool ParseFloat(std::string_view token, float& value);
bool ParseInt(std::string_view token, int32_t& value);
bool ParseUInt(std::string_view token, uint32_t& value);
// Whitespace-separated lists. An unparsable token reads as 0; the answer is how many there were.
size_t ParseFloatList(std::string_view text, std::vector<float>& values);
size_t ParseUIntList(std::string_view text, std::vector<uint32_t>& values);
// Indices split by position, index k of the text in lists[k % lists.size()]. A list after the
// first that has held exactly the first's indices so far (the usual corner gives every input one
// index) is not kept: it stays empty, marked in `repeatsFirst`, until an index differs.
struct SplitIndices {
    std::vector<std::vector<uint32_t>> lists;
    std::vector<char> repeatsFirst;
    size_t total = 0;

    explicit SplitIndices(size_t width = 1) : lists(width), repeatsFirst(width, 1) { repeatsFirst[0] = 0; }
    // How many of the indices are list k's.
    size_t CountAt(size_t k) const { return total / lists.size() + (k < total % lists.size() ? 1 : 0); }
    // List k's indices, held or repeated.
    const std::vector<uint32_t>& Held(size_t k) const { return repeatsFirst[k] ? lists[0] : lists[k]; }
    // Gives a repeating list its own copy of its indices.
    void Separate(size_t k);
};
// Adds the text's indices to `split` after the `split.total` it holds.
size_t ParseUIntListSplit(std::string_view text, SplitIndices& split);
// Whitespace-separated words.
std::vector<std::string> SplitWords(std::string_view text);

// The element's text as a list, with a warning to the document for every bad token.
std::vector<float> ReadFloats(FCDocument& document, const xmlNode* element);
std::vector<uint32_t> ReadUInts(FCDocument& document, const xmlNode* element);
// One number of the element's text (the first of a list); `fallback` when absent or bad.
float ReadFloat(FCDocument& document, const xmlNode* element, float fallback);

// UTF-8 text from the document to the kit's 16-bit strings, and back.
std::u16string ToUtf16(const std::string& utf8);
std::string ToUtf8(const std::u16string& text);

// "#id" gives "id"; anything else (an external or empty reference) gives an empty string.
std::string UrlFragment(const std::string& url);

}  // namespace xml
}  // namespace kit
