// Writing a tree out as indented UTF-8 without keeping its large number arrays in it as text.
// An array added through AddFloats or AddUInts is a placeholder in the tree; its numbers are
// formatted as the document is written, in the same text FormatFloats and FormatUInts give, so the
// output is the one the tree would give with the text in it.
#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {
namespace xml {

class NumberTexts;

// A tree and the arrays its placeholders stand for. The arrays are read when the tree is written:
// they must stay unchanged until then.
class StreamedTree {
public:
    StreamedTree();
    ~StreamedTree();
    StreamedTree(const StreamedTree&) = delete;
    StreamedTree& operator=(const StreamedTree&) = delete;

    xmlDoc* document() const { return document_; }

    // Writes the document as indented UTF-8; false when a write of `sink` failed.
    using Sink = bool (*)(void* context, const char* bytes, size_t size);
    bool Write(Sink sink, void* context);
    // The whole text; throws when memory runs out.
    std::string Text();
    // How many characters XML cannot hold were written as '_'.
    size_t Unholdable() const;

private:
    xmlDoc* document_ = nullptr;
    std::unique_ptr<NumberTexts> numbers_;
};

// A child element of `parent` whose text is `values`, as FormatFloats gives it.
xmlNode* AddFloats(xmlNode* parent, const char* name, const std::vector<float>& values);

// A child element of `parent` whose text is, for every row in [first, first + count), one number of
// each column in turn (0 where a column is null or has no such row), as FormatUInts gives them.
xmlNode* AddInterleavedUInts(xmlNode* parent, const char* name, const std::vector<const std::vector<uint32_t>*>& columns,
                             size_t first, size_t count);

// Called for every other text and attribute value the tree takes: a value that could be taken
// for a placeholder makes the tree keep its arrays as text.
void NoteValue(xmlNode* node, const std::string& value);

// Counts `count` characters of a value that XML cannot hold, for the tree `node` belongs to.
void NoteUnholdable(xmlNode* node, size_t count);

}  // namespace xml
}  // namespace kit
