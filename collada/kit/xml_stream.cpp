/*
 * Writes a libxml2 document to a sink without building the text of its big number arrays in the
 * tree. AddFloats and AddInterleavedUInts leave a numbered placeholder in the element and keep
 * pointers to the caller's vectors in the NumberTexts attached to the document. During Write,
 * libxml2 passes its output to WriteOutput, where PlaceholderFilter replaces placeholders with
 * numbers formatted straight into BlockWriter's block. The vectors must therefore outlive the last
 * Write. If a noted value could be mistaken for a placeholder, the arrays become ordinary text
 * first and no filter is used.
 */
#include "collada/kit/xml_stream.h"

#include <libxml/encoding.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "collada/kit/xml_write.h"

namespace kit {
namespace xml {

namespace {

// PlaceholderFilter compares raw bytes with the UTF-8 forms below, so another output encoding
// would keep it from recognising them.
const char kEncoding[] = "utf-8";

// A placeholder is U+E000, the array's number, U+E001: characters of the private use area that
// no value in the tree holds (NoteValue sees to it), passed through unescaped by the writer.
const char kOpen[] = "\xEE\x80\x80";
const char kClose[] = "\xEE\x80\x81";
// The byte length of each mark in UTF-8, not a count of characters.
const size_t kMarkLength = 3;
// Ten digits hold any 32-bit index, and keep std::stoull in Decide far from overflowing.
const size_t kMaxDigits = 10;

// Array 12 gives the opening mark, the digits "12" and the closing mark, eight bytes in all.
std::string Placeholder(size_t index) { return kOpen + std::to_string(index) + kClose; }

// Bytes gathered into blocks for the sink.
class BlockWriter {
public:
    // Nothing is passed on without a last Flush.
    BlockWriter(StreamedTree::Sink sink, void* context) : sink_(sink), context_(context), block_(new char[kBlock]) {}

    // Flushing first keeps the bytes in order when a piece larger than a whole block then goes
    // straight to the sink.
    void Put(const char* bytes, size_t size) {
        if (used_ + size > kBlock) Flush();
        if (size > kBlock) {
            Pass(bytes, size);
            return;
        }
        std::memcpy(block_.get() + used_, bytes, size);
        used_ += size;
    }
    // Room for one number, committed with Commit.
    char* Room() {
        // The extra byte is for the space that Format may put before the number.
        if (used_ + kFloatTextRoom + 1 > kBlock) Flush();
        return block_.get() + used_;
    }
    // `end` must come from writing at the pointer Room last returned, with no Put or Flush in
    // between.
    void Commit(char* end) { used_ = static_cast<size_t>(end - block_.get()); }
    void Flush() {
        if (used_ > 0) Pass(block_.get(), used_);
        used_ = 0;
    }
    bool ok() const { return ok_; }

private:
    // After the first refusal the sink is not called again; later bytes are dropped and ok() stays
    // false.
    void Pass(const char* bytes, size_t size) { ok_ = ok_ && sink_(context_, bytes, size); }

    StreamedTree::Sink sink_;
    void* context_;
    bool ok_ = true;
    static const size_t kBlock = 1 << 16;
    size_t used_ = 0;
    std::unique_ptr<char[]> block_;
};

bool AppendTo(void* text, const char* bytes, size_t size) {
    static_cast<std::string*>(text)->append(bytes, size);
    return true;
}

}  // namespace

// The arrays a tree's placeholders stand for, found from any node through its document.
class NumberTexts {
public:
    // Describes either a float list or interleaved index columns; a non-null `floats` decides
    // which. The vectors are borrowed and the element belongs to the tree. `first` and `count` are
    // rows and apply to columns only.
    struct Array {
        xmlNode* element = nullptr;
        const std::vector<float>* floats = nullptr;
        std::vector<const std::vector<uint32_t>*> columns;
        size_t first = 0, count = 0;
    };

    // Trusts that a document's _private is either null or set by StreamedTree. For a node of a
    // document with a null _private the callers fall back to writing the text directly.
    static NumberTexts* Of(const xmlNode* node) {
        return node != nullptr && node->doc != nullptr ? static_cast<NumberTexts*>(node->doc->_private) : nullptr;
    }

    // The placeholder's number is the array's index, so it is made before the push. Arrays have to
    // be added in the order their elements stand in the document, because the filter expects the
    // numbers 0, 1, 2 in turn.
    xmlNode* Add(Array array) {
        xmlNode* element = array.element;
        std::string placeholder = Placeholder(arrays_.size());
        xmlNodeAddContentLen(element, reinterpret_cast<const xmlChar*>(placeholder.data()),
                             static_cast<int>(placeholder.size()));
        arrays_.push_back(std::move(array));
        return element;
    }

    void Note(const std::string& value) {
        // Looks for the two bytes both marks begin with, which is broader than a full placeholder:
        // one such character anywhere is enough to give up streaming for this tree.
        if (value.find("\xEE\x80") != std::string::npos) keepAsText_ = true;
    }

    void NoteUnholdable(size_t count) { unholdable_ += count; }
    size_t unholdable() const { return unholdable_; }

    // The text of every array put in the tree in place of its placeholder.
    void Materialise() {
        // The placeholder is cleared before the numbers are set. Emptying the list afterwards
        // makes size() 0, which is how Write knows to leave the filter out.
        for (const Array& array : arrays_) {
            xmlNodeSetContent(array.element, nullptr);
            SetText(array.element, Text(array));
        }
        arrays_.clear();
    }

    bool keepAsText() const { return keepAsText_; }
    size_t size() const { return arrays_.size(); }
    const Array& operator[](size_t index) const { return arrays_[index]; }

    static std::string Text(const Array& array) {
        std::string text;
        BlockWriter writer(AppendTo, &text);
        Format(array, writer);
        writer.Flush();
        return text;
    }

    // Used for streaming and for Text alike, so both give the same characters.
    static void Format(const Array& array, BlockWriter& out) {
        if (array.floats != nullptr) {
            for (size_t i = 0; i < array.floats->size(); ++i) {
                char* at = out.Room();
                if (i) *at++ = ' ';
                out.Commit(PutFloat(at, (*array.floats)[i]));
            }
            return;
        }
        bool spaced = false;
        // Goes row by row across the columns. A null or too short column supplies 0, so columns
        // {5, 6} and {7} with two rows give "5 7 6 0" and each row keeps its width.
        for (size_t row = array.first; row < array.first + array.count; ++row)
            for (const std::vector<uint32_t>* column : array.columns) {
                char* at = out.Room();
                if (spaced) *at++ = ' ';
                spaced = true;
                out.Commit(PutUInt(at, column != nullptr && row < column->size() ? (*column)[row] : 0));
            }
    }

private:
    std::vector<Array> arrays_;
    bool keepAsText_ = false;
    size_t unholdable_ = 0;
};

namespace {

// Passes the writer's output to the sink, each placeholder replaced by its array's numbers.
// A placeholder may be split between two pieces of output.
class PlaceholderFilter {
public:
    PlaceholderFilter(const NumberTexts& numbers, StreamedTree::Sink sink, void* context)
        : numbers_(numbers), out_(sink, context) {}

    // While nothing is pending, everything up to the next possible lead byte is copied in one go.
    // From that byte on, input is taken singly until Decide settles it, which also covers a
    // placeholder cut between two calls.
    void Feed(const char* bytes, size_t size) {
        while (size > 0) {
            if (pending_.empty()) {
                const void* lead = std::memchr(bytes, kOpen[0], size);
                size_t plain = lead == nullptr ? size : static_cast<size_t>(static_cast<const char*>(lead) - bytes);
                out_.Put(bytes, plain);
                bytes += plain;
                size -= plain;
                if (size == 0) return;
            }
            pending_.push_back(*bytes++);
            --size;
            Decide();
        }
    }

    bool ok() const { return out_.ok(); }

    // Must follow the last Feed: an unfinished start of a placeholder is plain text once no more
    // output can come, and the sink has not yet had the last block.
    bool Finish() {
        out_.Put(pending_.data(), pending_.size());
        pending_.clear();
        out_.Flush();
        return out_.ok();
    }

private:
    enum class Match { kNone, kStart, kWhole };

    // Whether the pending bytes are a placeholder, the start of one, or text after all.
    Match Check() const {
        size_t n = pending_.size(), open = std::min(n, kMarkLength);
        if (pending_.compare(0, open, kOpen, open) != 0) return Match::kNone;
        // The opening mark, whole or in part, has matched so far and no digit has arrived.
        if (n <= kMarkLength) return Match::kStart;
        size_t digits = kMarkLength;
        while (digits < n && pending_[digits] >= '0' && pending_[digits] <= '9') ++digits;
        // All the rest is digits, so the closing mark may still come, unless there are already too
        // many of them.
        if (digits == n) return digits - kMarkLength <= kMaxDigits ? Match::kStart : Match::kNone;
        if (digits == kMarkLength || digits - kMarkLength > kMaxDigits) return Match::kNone;
        size_t closed = n - digits;
        if (closed > kMarkLength || pending_.compare(digits, closed, kClose, closed) != 0) return Match::kNone;
        return closed == kMarkLength ? Match::kWhole : Match::kStart;
    }

    // Acts only when the pending bytes are settled. A complete placeholder is replaced only if its
    // number is the next one due and has an array; otherwise its bytes go out as text.
    void Decide() {
        Match match = Check();
        if (match == Match::kStart) return;
        size_t index = match == Match::kWhole ? std::stoull(pending_.substr(kMarkLength)) : 0;
        if (match == Match::kNone || index != next_ || index >= numbers_.size()) {
            Release();
            return;
        }
        ++next_;
        pending_.clear();
        NumberTexts::Format(numbers_[index], out_);
    }

    // The pending bytes were text: the first goes out, the rest is looked at again.
    void Release() {
        // Copied out before pending_ is cleared, since Feed fills pending_ again. Only one byte is
        // given up because a real placeholder may begin within the rest, and as the rest is
        // shorter each time the recursion ends.
        std::string rest = pending_.substr(1);
        out_.Put(pending_.data(), 1);
        pending_.clear();
        Feed(rest.data(), rest.size());
    }

    const NumberTexts& numbers_;
    BlockWriter out_;
    std::string pending_;
    size_t next_ = 0;
};

// The state WriteOutput gets through libxml2's context pointer. `filter` is null when the tree has
// no arrays waiting, and the bytes then go directly to the sink.
struct Output {
    PlaceholderFilter* filter = nullptr;
    StreamedTree::Sink sink = nullptr;
    void* context = nullptr;
    bool ok = true;
};

// Called by libxml2: nothing may be thrown through it.
int WriteOutput(void* context, const char* bytes, int size) {
    Output* output = static_cast<Output*>(context);
    try {
        if (output->filter != nullptr) {
            output->filter->Feed(bytes, static_cast<size_t>(size));
            output->ok = output->filter->ok();
        } else {
            output->ok = output->ok && output->sink(output->context, bytes, static_cast<size_t>(size));
        }
    } catch (const std::exception&) {
        output->ok = false;
    }
    // libxml2 takes a negative answer as a write error; the full size says that all bytes were
    // consumed, even if the filter still holds some.
    return output->ok ? size : -1;
}

// Closing the buffer reports success and does nothing more, as the sink belongs to the caller.
int LeaveOpen(void*) { return 0; }

}  // namespace

StreamedTree::StreamedTree() : numbers_(new NumberTexts) {
    document_ = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (document_ == nullptr) throw std::bad_alloc();
    // The document only points at the NumberTexts; numbers_ owns it. This is what lets
    // NumberTexts::Of find the arrays from any node of the tree.
    document_->_private = numbers_.get();
}

StreamedTree::~StreamedTree() { xmlFreeDoc(document_); }

bool StreamedTree::Write(Sink sink, void* context) {
    // A value that looks like a placeholder could be taken for one: the arrays go into the tree.
    if (numbers_->keepAsText()) numbers_->Materialise();
    Output output;
    output.sink = sink;
    output.context = context;
    PlaceholderFilter filter(*numbers_, sink, context);
    // Tested after Materialise, which empties the list.
    if (numbers_->size() > 0) output.filter = &filter;
    xmlOutputBuffer* buffer = xmlOutputBufferCreateIO(WriteOutput, LeaveOpen, &output, xmlFindCharEncodingHandler(kEncoding));
    if (buffer == nullptr) return false;
    bool written = xmlSaveFormatFileTo(buffer, document_, kEncoding, 1) >= 0;  // closes `buffer`
    // Finish stands first so that it runs even when saving failed. Its last flush may be the first
    // time the sink is called at all, so its answer counts too.
    return filter.Finish() && written && output.ok;
}

size_t StreamedTree::Unholdable() const { return numbers_->unholdable(); }

std::string StreamedTree::Text() {
    std::string text;
    // AppendTo never refuses bytes, so a failed Write is treated as running out of memory.
    if (!Write(AppendTo, &text)) throw std::bad_alloc();
    return text;
}

// With a StreamedTree's node, `values` is kept by address: it must not be a temporary, and changes
// made before Write show in the output. An empty list or another document's node gets its text at
// once.
xmlNode* AddFloats(xmlNode* parent, const char* name, const std::vector<float>& values) {
    xmlNode* element = AddChild(parent, name);
    NumberTexts* numbers = NumberTexts::Of(element);
    if (numbers == nullptr || values.empty()) {
        SetText(element, FormatFloats(values));
        return element;
    }
    NumberTexts::Array array;
    array.element = element;
    array.floats = &values;
    return numbers->Add(std::move(array));
}

// The list of column pointers is copied, but the columns themselves are borrowed until the last
// Write. Rows `first` to `first + count - 1` are written.
xmlNode* AddInterleavedUInts(xmlNode* parent, const char* name, const std::vector<const std::vector<uint32_t>*>& columns,
                             size_t first, size_t count) {
    xmlNode* element = AddChild(parent, name);
    NumberTexts::Array array;
    array.element = element;
    array.columns = columns;
    array.first = first;
    array.count = count;
    NumberTexts* numbers = NumberTexts::Of(element);
    if (numbers == nullptr || count == 0 || columns.empty()) {
        SetText(element, NumberTexts::Text(array));
        return element;
    }
    return numbers->Add(std::move(array));
}

// Has to be called for values put into the tree, as this is how Write learns that one resembles a
// placeholder. Outside a StreamedTree it does nothing.
void NoteValue(xmlNode* node, const std::string& value) {
    if (NumberTexts* numbers = NumberTexts::Of(node)) numbers->Note(value);
}

void NoteUnholdable(xmlNode* node, size_t count) {
    if (NumberTexts* numbers = NumberTexts::Of(node)) numbers->NoteUnholdable(count);
}

}  // namespace xml
}  // namespace kit
