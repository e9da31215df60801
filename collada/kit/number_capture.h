// The numbers of a mesh's big lists (<float_array> of a <source>, <p> of a primitive), read from
// the parser's text as it arrives, so the tree never holds those texts: they are most of a
// large document.
#pragma once

#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "collada/kit/xml_read.h"

namespace kit {

class NumberCapture {
public:
    // A <p>'s indices split by the offset they belong to (the primitive's inputs give the
    // width of a corner): index k of the text is in lists[k % lists.size()], or repeats the
    // first list's.
    using IndicesByOffset = xml::SplitIndices;

    // Takes over the parser's text and element events; `textSize` bounds what a count reserves.
    NumberCapture(xmlParserCtxtPtr parser, size_t textSize);
    NumberCapture(const NumberCapture&) = delete;
    NumberCapture& operator=(const NumberCapture&) = delete;

    // False when a captured element held anything besides text (an element, a comment, a
    // reference ...): its numbers may then differ from its text's, and the document must be
    // parsed again without capture.
    bool Complete() const { return !tainted_; }
    // True when memory ran out during the parse (the parser was stopped).
    bool OutOfMemory() const { return outOfMemory_; }

    // Moves out the element's numbers and the count of unreadable tokens; false when the
    // element was not captured (its text is in the tree).
    bool TakeFloats(const xmlNode* element, std::vector<float>& values, size_t& bad);
    bool TakeIndices(const xmlNode* element, IndicesByOffset& indices, size_t& bad);

private:
    template <typename Numbers>
    struct List {
        Numbers numbers;
        size_t bad = 0;
    };
    using Floats = List<std::vector<float>>;
    using Indices = List<IndicesByOffset>;

    static NumberCapture* From(void* context);
    static const xmlSAXHandler& Original(void* context);
    static void Characters(void* context, const xmlChar* text, int length);
    static void StartElement(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri, int namespaceCount,
                             const xmlChar** namespaces, int attributeCount, int defaultedCount, const xmlChar** attributes);
    static void EndElement(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri);
    static void Comment(void* context, const xmlChar* text);
    static void Instruction(void* context, const xmlChar* target, const xmlChar* data);
    static void Reference(void* context, const xmlChar* name);

    void Begin(const xmlNode* element);
    void BeginIndices(const xmlNode* primitive);
    void Feed(const char* text, size_t length);
    void Read(const char* text, size_t length);
    void Finish();
    void Taint() { tainted_ = tainted_ || current_ != nullptr; }

    xmlParserCtxtPtr parser_;
    size_t textSize_;
    xmlSAXHandler original_;
    const xmlNode* current_ = nullptr;  // the element being captured
    bool floats_ = false;               // its kind
    std::string carry_;                 // a token cut by the end of a piece of text
    Floats floatList_;
    Indices indexList_;
    bool tainted_ = false;
    bool outOfMemory_ = false;
    std::unordered_map<const xmlNode*, Floats> floatLists_;
    std::unordered_map<const xmlNode*, Indices> indexLists_;
};

}  // namespace kit
