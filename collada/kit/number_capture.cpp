/*
 * Takes the text of a mesh's number lists away from libxml2's tree building and parses it into
 * vectors as it arrives. Static SAX handlers stand in front of the parser's own: a start event
 * picks the element and opens a list, text events feed it, and the end event files it under the
 * node's address, where a Take call collects it once. Events other than captured text still reach
 * the saved handlers, and one that adds content inside a captured element also marks the capture
 * as tainted. Running out of memory is caught inside the handlers, because an exception must not
 * unwind through the C parser.
 */
#include "collada/kit/number_capture.h"

#include <libxml/SAX2.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "collada/kit/xml_read.h"

namespace kit {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The type is tested before the name, so the parent chain can be walked without checks: the parent
// of a root element is the document node, which is not an element.
bool Named(const xmlNode* node, const char* name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// A <p> under any other primitive, such as lines, is not captured and keeps its text in the tree.
bool IsPrimitive(const xmlNode* node) {
    for (const char* kind : {"triangles", "polylist", "polygons", "tristrips", "trifans"})
        if (Named(node, kind)) return true;
    return false;
}

}  // namespace

// The handler table is copied into original_ before any entry is replaced, or the forwarding calls
// would come back here. The parser keeps a bare pointer to this object, so it must outlive the
// parse.
NumberCapture::NumberCapture(xmlParserCtxtPtr parser, size_t textSize)
    : parser_(parser), textSize_(textSize), original_(*parser->sax) {
    // Only a namespace-aware tree builder is taken over; any other parse keeps its own events.
    if (original_.characters == nullptr || original_.startElementNs == nullptr || original_.endElementNs == nullptr)
        return;
    parser->_private = this;
    xmlSAXHandler& sax = *parser->sax;
    // Both text events keep one function, as the parser compares them to tell blanks apart.
    sax.characters = Characters;
    if (original_.ignorableWhitespace == original_.characters) sax.ignorableWhitespace = Characters;
    sax.startElementNs = StartElement;
    sax.endElementNs = EndElement;
    sax.comment = Comment;
    sax.processingInstruction = Instruction;
    sax.reference = Reference;
}

NumberCapture* NumberCapture::From(void* context) {
    return static_cast<NumberCapture*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// The parser's own handlers; an entity's parse may run without the capture.
const xmlSAXHandler& NumberCapture::Original(void* context) {
    if (NumberCapture* capture = From(context)) return capture->original_;
    static const xmlSAXHandler defaults = [] {
        // Version 2 fills the table with libxml2's default tree-building handlers. The static is
        // initialised once, on first need.
        xmlSAXHandler handler{};
        xmlSAXVersion(&handler, 2);
        return handler;
    }();
    return defaults;
}

void NumberCapture::Characters(void* context, const xmlChar* text, int length) {
    NumberCapture* capture = From(context);
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    // The parser's node is the innermost open element, so it equals current_ only for text
    // directly inside the captured element.
    if (capture == nullptr || capture->current_ == nullptr || parser->node != capture->current_) {
        if (capture != nullptr) capture->Taint();  // text of a descendant: the tree's text of the element counts it
        Original(context).characters(context, text, length);
        return;
    }
    try {
        // The piece is not forwarded, which is what keeps the text out of the tree.
        capture->Feed(reinterpret_cast<const char*>(text), length > 0 ? size_t(length) : 0);
    } catch (const std::bad_alloc&) {
        capture->outOfMemory_ = true;
        xmlStopParser(parser);
    }
}

void NumberCapture::StartElement(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
                                 int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
                                 const xmlChar** attributes) {
    NumberCapture* capture = From(context);
    // Tainting comes before a capture can begin below, so an element does not taint itself; only a
    // start tag inside an open capture does.
    if (capture != nullptr) capture->Taint();
    Original(context).startElementNs(context, name, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount,
                                     attributes);
    // Read after the forwarded call, since that call creates the node, with its attributes, and
    // makes it the current one.
    const xmlNode* element = static_cast<xmlParserCtxtPtr>(context)->node;
    if (capture == nullptr || capture->current_ != nullptr || element == nullptr || element->parent == nullptr) return;
    const xmlNode* parent = element->parent;
    // The whole path mesh, source, float_array is required, so float arrays elsewhere, as in
    // animations, stay in the tree.
    bool floats = Named(element, "float_array") && Named(parent, "source") && Named(parent->parent, "mesh");
    bool indices = Named(element, "p") && IsPrimitive(parent) && Named(parent->parent, "mesh");
    if (!floats && !indices) return;
    try {
        // Set first, because Begin chooses the kind of list by it.
        capture->floats_ = floats;
        capture->Begin(element);
    } catch (const std::bad_alloc&) {
        capture->outOfMemory_ = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
    }
}

void NumberCapture::EndElement(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri) {
    NumberCapture* capture = From(context);
    // The forwarded call moves the parser's node back to the parent, so the comparison and Finish
    // must come before it. The end of a descendant does not match and leaves the capture open.
    if (capture != nullptr && capture->current_ != nullptr && static_cast<xmlParserCtxtPtr>(context)->node == capture->current_) {
        try {
            capture->Finish();
        } catch (const std::bad_alloc&) {
            capture->outOfMemory_ = true;
            capture->current_ = nullptr;
            xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
        }
    }
    Original(context).endElementNs(context, name, prefix, uri);
}

void NumberCapture::Comment(void* context, const xmlChar* text) {
    if (NumberCapture* capture = From(context)) capture->Taint();
    if (Original(context).comment) Original(context).comment(context, text);
}

void NumberCapture::Instruction(void* context, const xmlChar* target, const xmlChar* data) {
    if (NumberCapture* capture = From(context)) capture->Taint();
    if (Original(context).processingInstruction) Original(context).processingInstruction(context, target, data);
}

void NumberCapture::Reference(void* context, const xmlChar* name) {
    if (NumberCapture* capture = From(context)) capture->Taint();
    if (Original(context).reference) Original(context).reference(context, name);
}

void NumberCapture::Begin(const xmlNode* element) {
    current_ = element;
    carry_.clear();
    // Finish moved the previous lists out, so both start again from an empty state with a bad
    // count of zero.
    floatList_ = Floats();
    indexList_ = Indices();
    if (!floats_) return BeginIndices(element->parent);
    // The declared count, within what the text can hold (a number takes two characters).
    xmlChar* count = xmlGetProp(element, reinterpret_cast<const xmlChar*>("count"));
    uint32_t declared = 0;
    if (count != nullptr && xml::ParseUInt(reinterpret_cast<const char*>(count), declared)) {
        // A failed reservation is swallowed here: it is only a head start, and letting it escape
        // would stop the parse and skip the xmlFree below. With a text of 5 characters the limit
        // is 5 / 2 + 1 = 3 numbers, however large the declared count.
        try {
            floatList_.numbers.reserve(std::min<size_t>(declared, textSize_ / 2 + 1));
        } catch (const std::bad_alloc&) {
            // the list grows as it is read instead
        }
    }
    xmlFree(count);
}

// The corner width as the reader takes it, from the offsets of the inputs before <p>; an
// unreadable offset fails the mesh later, and any width reads the same numbers meanwhile.
void NumberCapture::BeginIndices(const xmlNode* primitive) {
    uint32_t stride = 1;
    for (const xmlNode* input = primitive->children; input != nullptr; input = input->next) {
        if (!Named(input, "input")) continue;
        xmlChar* text = xmlGetProp(input, reinterpret_cast<const xmlChar*>("offset"));
        uint32_t offset = 0;
        bool read = text == nullptr || xml::ParseUInt(reinterpret_cast<const char*>(text), offset);
        xmlFree(text);
        if (!read || offset > 0xFFFF) {
            stride = 1;
            break;
        }
        // Inputs may share an offset, so the width comes from the largest one and not from their
        // number: offsets 0, 1 and 1 give 2. A missing offset counts as 0.
        stride = std::max(stride, offset + 1);
    }
    indexList_.numbers = IndicesByOffset(stride);
    // Triangles declare their corners; the text bounds what a false count reserves.
    xmlChar* count = Named(primitive, "triangles") ? xmlGetProp(primitive, reinterpret_cast<const xmlChar*>("count")) : nullptr;
    uint32_t faces = 0;
    if (count != nullptr && xml::ParseUInt(reinterpret_cast<const char*>(count), faces)) {
        // The product is taken in 64 bits because three times a 32-bit count can overflow. For 100
        // triangles of width 3 in a text of 1200 characters, the smaller of 300 and 1200 / 6 + 1 =
        // 201 is reserved.
        size_t corners = size_t(std::min<uint64_t>(uint64_t(faces) * 3, textSize_ / (2 * uint64_t(stride)) + 1));
        try {
            indexList_.numbers.lists[0].reserve(corners);  // a list that stops repeating it takes as much
        } catch (const std::bad_alloc&) {
            // the lists grow as they are read instead
        }
    }
    xmlFree(count);
}

// Expects whole tokens only, as a number cut in two would be read as two. The bad count adds up
// over all pieces of the element.
void NumberCapture::Read(const char* text, size_t length) {
    std::string_view piece(text, length);
    if (floats_) {
        floatList_.bad += xml::ParseFloatList(piece, floatList_.numbers);
        return;
    }
    // Straight into the lists of their offsets.
    indexList_.bad += xml::ParseUIntListSplit(piece, indexList_.numbers);
}

// Pieces may end in the middle of a number. From "1.0 2." the part "1.0 " is read and "2." is
// carried; when "5 3.0 " follows, the carry becomes "2.5" and is read first, then the rest, so the
// numbers keep their order.
void NumberCapture::Feed(const char* text, size_t length) {
    size_t at = 0;
    if (!carry_.empty()) {
        while (at < length && !IsSpace(text[at])) ++at;
        carry_.append(text, at);
        if (at == length) return;  // the token goes on in the next piece
        Read(carry_.data(), carry_.size());
        carry_.clear();
    }
    // Steps back to just after the last white space. If there is none, cut meets at, nothing is
    // read, and the whole remainder is carried.
    size_t cut = length;
    while (cut > at && !IsSpace(text[cut - 1])) --cut;
    if (cut > at) Read(text + at, cut - at);
    carry_.assign(text + cut, length - cut);
}

// The last token often has no white space after it: "0 1 2" leaves "2" in the carry until here. An
// empty element is filed too, with an empty list, so a later Take still finds it.
void NumberCapture::Finish() {
    if (!carry_.empty()) Read(carry_.data(), carry_.size());
    carry_.clear();
    if (floats_)
        floatLists_[current_] = std::move(floatList_);
    else
        indexLists_[current_] = std::move(indexList_);
    current_ = nullptr;
}

namespace {

// When the element is not found, out and bad are left untouched. The entry is erased after the
// move, so a second call for the same element returns false.
template <typename Lists, typename Out>
bool TakeList(Lists& lists, const xmlNode* element, Out& out, size_t& bad) {
    auto found = lists.find(element);
    if (found == lists.end()) return false;
    out = std::move(found->second.numbers);
    bad = found->second.bad;
    lists.erase(found);
    return true;
}

}  // namespace

bool NumberCapture::TakeFloats(const xmlNode* element, std::vector<float>& values, size_t& bad) {
    return TakeList(floatLists_, element, values, bad);
}

bool NumberCapture::TakeIndices(const xmlNode* element, IndicesByOffset& indices, size_t& bad) {
    return TakeList(indexLists_, element, indices, bad);
}

}  // namespace kit
