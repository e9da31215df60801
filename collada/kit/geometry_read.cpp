// Reading geometries: sources through their accessors, <vertices>, and every primitive element
// as a polygon set (strips and fans as triangles; lines are not polygons and are left out).
// Every count, stride, offset and index from the file is checked here, so nothing later reads
// outside an array; a violation is an error and the mesh is not used.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "collada/kit/document.h"
#include "collada/kit/geometry.h"
#include "collada/kit/geometry_semantics.h"
#include "collada/kit/number_capture.h"
#include "collada/kit/xml_read.h"

namespace kit {

namespace {

using IndexList = std::vector<uint32_t>;

// Values per element of a source; real ones hold two to four.
constexpr uint32_t kMaxColumns = 64;

// The element's text, without a copy when it is one text node (large arrays are). Consumed
// text is freed once used: the tree is thrown away after the load, and a large document's
// numbers would otherwise be held twice.
template <typename Use>
void WithText(const xmlNode* element, Use use, bool consume = false) {
    // The tree is changed through a const element when `consume` is set. The view handed to `use`
    // points into the node's own content, so it must not be kept: it dies with the node, or with
    // the local copy in the other branch. Only the single text node is ever freed; text made of
    // several nodes stays in the tree.
    xmlNode* child = element ? element->children : nullptr;
    if (child != nullptr && child->next == nullptr && child->type == XML_TEXT_NODE && child->content != nullptr) {
        use(std::string_view(reinterpret_cast<const char*>(child->content)));
        if (consume) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        return;
    }
    std::string text = xml::Text(element);
    use(std::string_view(text));
}

// The four characters XML counts as white space; StreamIndices cuts its pieces only at these.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// An absent attribute gives the fallback and succeeds; only one that is present and does not parse
// gives false. Callers can so tell a default from a broken file.
bool ReadCount(const xmlNode* element, const char* name, uint32_t fallback, uint32_t& value) {
    if (!xml::HasAttribute(element, name)) {
        value = fallback;
        return true;
    }
    return xml::ParseUInt(xml::Attribute(element, name), value);
}

// The indices in the order of the text again.
void Interleave(NumberCapture::IndicesByOffset& split, IndexList& values) {
    // The number of lists is the width of a corner, and list `at` supplies every stride-th value
    // from position `at`. With the lists 0 1 2 and 5 6 7 the result is 0 5 1 6 2 7. The split form
    // is emptied at the end, so the numbers are not held twice.
    const size_t stride = split.lists.size();
    values.assign(split.total, 0);
    for (size_t at = 0; at < stride; ++at) {
        const IndexList& list = split.Held(at);
        for (size_t j = 0; j < split.CountAt(at); ++j) values[j * stride + at] = list[j];
    }
    split = NumberCapture::IndicesByOffset();
}

// Reads one <mesh> and is then done with: the maps hold ids of that mesh only, so a reference
// never reaches an array of another geometry. Errors travel up as false, from Fail through each
// Read method to ReadGeometryLibrary, which drops the mesh.
class MeshReader {
public:
    MeshReader(FCDocument& document, FCDGeometryMesh& mesh) : document_(document), mesh_(mesh) {}

    // False after an error has been reported.
    bool Read(const xmlNode* meshElement);

private:
    bool Fail(const xmlNode* where, const std::string& text) {
        document_.Report(ErrorLevel::kError, where, text);
        return false;
    }
    // The numbers of the mesh's <float_array> of that id, parsed once, or null.
    std::vector<float>* FloatArray(const std::string& id);
    bool ReadSource(const xmlNode* element);
    bool ReadVertices(const xmlNode* element);
    bool ReadPrimitive(const xmlNode* element);
    bool ReadIndices(const xmlNode* element, IndexList& values);
    // Hands the element's indices to `take` piece by piece, so a long <p> is never held whole.
    template <typename Prepare, typename Take>
    bool StreamIndices(const xmlNode* element, Prepare prepare, Take take);
    // Appends the corners of `p` (tuples of `stride_` indices) at the given tuple positions.
    void AppendCorners(const IndexList& p, const uint32_t* tuples, size_t count);
    bool CheckIndices(const xmlNode* element, const FCDGeometryPolygons& polygons);

    FCDocument& document_;
    FCDGeometryMesh& mesh_;
    // Filled by Read before any source is read; FloatArray looks up here what it has not parsed
    // yet.
    std::unordered_map<std::string, const xmlNode*> arrayElements_;
    // Entries stay in place when others are added, since an unordered_map keeps references to its
    // elements valid, so the pointers FloatArray returns survive later calls.
    std::unordered_map<std::string, std::vector<float>> arrays_;
    std::unordered_map<std::string, int> arrayUsers_;  // accessors reading each array
    // Null until ReadVertices has run; a VERTEX input met before that is an error.
    const xmlNode* verticesElement_ = nullptr;
    // What a VERTEX input stands for: ReadPrimitive adds one input for each of these sources, all
    // at the offset of the VERTEX input.
    std::vector<FCDGeometrySource*> vertexSources_;
    // Sources found to hold no numbers. Inputs that name them are skipped rather than failed.
    std::unordered_set<const FCDGeometrySource*> textSources_;

    // The primitive being read: its index lists by offset, and the width of a corner in <p>.
    std::vector<IndexList*> listsByOffset_;
    // Largest input offset plus one, set by ReadPrimitive before any index is handed out. It is at
    // least 1, so dividing by it is defined.
    uint32_t stride_ = 1;
};

std::vector<float>* MeshReader::FloatArray(const std::string& id) {
    // The lookup must come first: parsing consumes the element's text, so a second parse would
    // find nothing. It also means the warnings below come once per array, however many accessors
    // read it.
    auto parsed = arrays_.find(id);
    if (parsed != arrays_.end()) return &parsed->second;
    auto element = arrayElements_.find(id);
    if (element == arrayElements_.end()) return nullptr;
    std::vector<float>& values = arrays_[id];
    uint32_t declared = 0;
    ReadCount(element->second, "count", 0, declared);
    size_t bad = 0;
    NumberCapture* captured = document_.GetCapturedNumbers();
    // Numbers captured earlier are taken when there are any for this element; otherwise its text
    // is parsed. Both ways fill `values` and `bad`, so the checks after this serve both.
    if (captured == nullptr || !captured->TakeFloats(element->second, values, bad))
        WithText(
            element->second,
            [&](std::string_view text) {
                // A number takes two characters at least, so a false count reserves no more than that.
                values.reserve(std::min<size_t>(declared, text.size() / 2 + 1));
                bad = xml::ParseFloatList(text, values);
            },
            true);
    if (bad != 0)
        document_.Report(ErrorLevel::kWarning, element->second, std::to_string(bad) + " unreadable numbers read as 0");
    // A wrong count is only a warning, because what follows relies on the real size of the vector
    // and not on the declared one.
    if (values.size() != declared)
        document_.Report(ErrorLevel::kWarning, element->second,
                         "<float_array> holds " + std::to_string(values.size()) + " numbers, not " + std::to_string(declared));
    return &values;
}

bool MeshReader::ReadSource(const xmlNode* element) {
    // The semantic is unknown here, since a <source> does not state it; the first input that uses
    // the source sets it.
    FCDGeometrySource* source = mesh_.AddSource(InputSemantic::kUnknown);
    source->SetReadDaeId(xml::Attribute(element, "id"));
    const xmlNode* own = xml::FirstChild(element, "float_array");
    const xmlNode* accessor = xml::FirstChild(xml::FirstChild(element, "technique_common"), "accessor");
    if (accessor == nullptr) {
        if (own == nullptr) return true;  // nothing to read; an input using it fails its index check
        // Without an accessor there is no stride to go by, so each number becomes an element of
        // its own.
        if (std::vector<float>* values = FloatArray(xml::Attribute(own, "id"))) source->SetData(*values, 1);
        return true;
    }

    std::string arrayId = xml::UrlFragment(xml::Attribute(accessor, "source"));
    std::vector<float>* array = arrayId.empty() ? nullptr : FloatArray(arrayId);
    if (array == nullptr && own != nullptr) {
        // A reference that misses while the source holds its own numbers can only mean those.
        document_.Report(ErrorLevel::kWarning, accessor, "the accessor's array is not in this mesh; the source's own is read");
        arrayId = xml::Attribute(own, "id");
        array = FloatArray(arrayId);
    }
    if (array == nullptr) {
        for (const xmlNode* child : xml::Children(element)) {
            std::string_view name = xml::Name(child);
            if (name.size() > 6 && name.substr(name.size() - 6) == "_array") {
                // Names, booleans or integers: no place in a mesh, and inputs of it are left out.
                document_.Report(ErrorLevel::kWarning, element, "a geometry source without numbers is ignored");
                textSources_.insert(source);
                return true;
            }
        }
        return Fail(accessor, "the accessor's array \"" + xml::Attribute(accessor, "source") + "\" is not in this mesh");
    }

    uint32_t stride = 1, offset = 0, count = 0;
    if (!ReadCount(accessor, "stride", 1, stride) || !ReadCount(accessor, "offset", 0, offset))
        return Fail(accessor, "the accessor's stride or offset is not a count");
    if (stride == 0) return Fail(accessor, "the accessor's stride is 0");
    // An offset past the end leaves 0 available instead of wrapping around. The result is the
    // default count: 10 numbers with offset 1 and stride 3 leave 9, which is 3 elements.
    uint64_t available = array->size() > offset ? array->size() - offset : 0;
    if (!ReadCount(accessor, "count", static_cast<uint32_t>(available / stride), count))
        return Fail(accessor, "the accessor's count is not a count");

    // Named parameters pick the columns; unnamed ones are skipped, unless none has a name.
    std::vector<uint32_t> columns;
    std::vector<uint32_t> all;
    uint32_t column = 0;
    // Params past the stride are ignored, as they would reach into the next element. With stride 3
    // and the params X, unnamed, Z the columns are 0 and 2, and the source ends up with 2 values
    // per element.
    for (const xmlNode* param : xml::Children(accessor, "param")) {
        if (column >= stride) break;
        if (!xml::Attribute(param, "name").empty()) columns.push_back(column);
        all.push_back(column++);
    }
    if (columns.empty()) columns = all;
    // No <param> at all means that the whole element is read. The limit is tested before the loop,
    // so a huge stride from the file cannot fill the list; it leaves the list empty and fails just
    // below.
    if (columns.empty() && stride <= kMaxColumns)
        for (uint32_t c = 0; c < stride; ++c) columns.push_back(c);
    if (columns.empty() || columns.size() > kMaxColumns)
        return Fail(accessor, "the accessor reads more than " + std::to_string(kMaxColumns) + " values per element");

    // One past the last number read, in 64 bits so that large counts cannot wrap. The last element
    // needs to reach only its last used column, not a full stride: offset 2, count 3, stride 4 and
    // columns 0 and 2 need 2 + 2 * 4 + 2 + 1 = 13 numbers. `columns` is not empty here, so back()
    // is valid.
    uint64_t needed = count == 0 ? 0 : uint64_t(offset) + uint64_t(count - 1) * stride + columns.back() + 1;
    if (needed > array->size())
        return Fail(accessor, "the accessor reads " + std::to_string(needed) + " numbers of an array of " +
                                  std::to_string(array->size()));

    std::vector<float> values;
    // Columns are collected in rising order below the stride, so as many columns as the stride
    // means all of them in place. With offset 0 and a count that covers the array, say 4 elements
    // of stride 3 in 12 numbers, the copy would equal the array. Moving empties the cached array,
    // which is why the number of users must be 1.
    if (columns.size() == stride && offset == 0 && uint64_t(count) * stride == array->size() && arrayUsers_[arrayId] == 1) {
        values = std::move(*array);  // the whole array, and no other source reads it
    } else {
        values.reserve(size_t(count) * columns.size());
        for (uint32_t i = 0; i < count; ++i)
            for (uint32_t c : columns) values.push_back((*array)[offset + size_t(i) * stride + c]);
    }
    source->SetData(std::move(values), static_cast<uint32_t>(columns.size()));
    return true;
}

// Only sources read before this element can be found, as Read goes through the children in
// document order.
bool MeshReader::ReadVertices(const xmlNode* element) {
    verticesElement_ = element;
    mesh_.SetVerticesId(xml::Attribute(element, "id"));
    for (const xmlNode* input : xml::Children(element, "input")) {
        std::string url = xml::Attribute(input, "source");
        FCDGeometrySource* source = mesh_.FindSourceById(xml::UrlFragment(url));
        if (source == nullptr) return Fail(input, "the vertex input's source \"" + url + "\" is not in this mesh");
        if (textSources_.count(source) != 0) continue;
        // The first input to use a source decides its semantic; a later one leaves it as it is.
        if (source->GetType() == InputSemantic::kUnknown) source->SetType(SemanticFromName(xml::Attribute(input, "semantic")));
        vertexSources_.push_back(source);
    }
    return true;
}

bool MeshReader::ReadIndices(const xmlNode* element, IndexList& values) {
    // The result has the order of the text whichever way the numbers come, so callers can address
    // corner i at i times the stride. A single unreadable index fails the primitive, unlike a bad
    // float: an index read as 0 would silently point at another element.
    values.clear();
    size_t bad = 0;
    NumberCapture::IndicesByOffset split;
    NumberCapture* captured = document_.GetCapturedNumbers();
    if (captured != nullptr && captured->TakeIndices(element, split, bad))
        Interleave(split, values);
    else
        WithText(element, [&](std::string_view text) { bad = xml::ParseUIntList(text, values); });
    if (bad != 0) return Fail(element, std::to_string(bad) + " indices are not counts");
    return true;
}

// `prepare` learns first how many indices there are at most.
template <typename Prepare, typename Take>
bool MeshReader::StreamIndices(const xmlNode* element, Prepare prepare, Take take) {
    size_t bad = 0;
    IndexList piece;
    WithText(
        element,
        [&](std::string_view text) {
            prepare(text.size() / 2 + 1);  // an index takes two characters at least
            size_t at = 0;
            while (at < text.size()) {
                // A piece ends at the first white space at or after 65536 characters, so no number
                // is cut in two. The next piece starts with that white space. Pieces hold whatever
                // number of indices fits, so `take` has to cope with a corner split between two of
                // them.
                size_t end = std::min(text.size(), at + 65536);
                while (end < text.size() && !IsSpace(text[end])) ++end;
                piece.clear();
                bad += xml::ParseUIntList(text.substr(at, end - at), piece);
                take(piece);
                at = end;
            }
        },
        true);
    if (bad != 0) return Fail(element, std::to_string(bad) + " indices are not counts");
    return true;
}

// Each tuple must be below p.size() / stride_; nothing is checked here. With a stride of 3, tuple
// 4 at offset 1 is p[13]. Offsets without a list are passed over, so indices of skipped inputs are
// dropped while the others keep their places.
void MeshReader::AppendCorners(const IndexList& p, const uint32_t* tuples, size_t count) {
    for (uint32_t offset = 0; offset < listsByOffset_.size(); ++offset) {
        IndexList* list = listsByOffset_[offset];
        if (list == nullptr) continue;
        for (size_t i = 0; i < count; ++i) list->push_back(p[size_t(tuples[i]) * stride_ + offset]);
    }
}

// Run once all indices of the primitive are in. Inputs that share a list are each checked, because
// their sources can differ in length: index 5 may fit the positions and be past the normals. A
// source with no elements fails on any index, but passes when the primitive has none.
bool MeshReader::CheckIndices(const xmlNode* element, const FCDGeometryPolygons& polygons) {
    for (size_t i = 0; i < polygons.GetInputCount(); ++i) {
        const FCDGeometryPolygonsInput* input = polygons.GetInput(i);
        size_t elements = input->GetSource()->GetValueCount();
        for (uint32_t index : input->GetIndices())
            if (index >= elements)
                return Fail(element, "the index " + std::to_string(index) + " is past the " + std::to_string(elements) +
                                         " elements of \"" + input->GetSource()->GetDaeId() + "\"");
    }
    return true;
}

bool MeshReader::ReadPrimitive(const xmlNode* element) {
    std::string_view kind = xml::Name(element);
    FCDGeometryPolygons* polygons = mesh_.AddPolygons();
    if (xml::HasAttribute(element, "material"))
        polygons->SetMaterialSemantic(xml::ToUtf16(xml::Attribute(element, "material")));

    uint32_t maxOffset = 0;
    for (const xmlNode* input : xml::Children(element, "input")) {
        uint32_t offset = 0;
        int32_t set = -1;
        if (!ReadCount(input, "offset", 0, offset)) return Fail(input, "the input's offset is not a count");
        // Keeps stride_ at 65536 or less, which bounds the list by offset and stops maxOffset + 1
        // from wrapping to 0.
        if (offset > 0xFFFF) return Fail(input, "the input's offset is too large");
        // A set that does not parse counts as no set, which is -1, and is not an error.
        if (xml::HasAttribute(input, "set") && !xml::ParseInt(xml::Attribute(input, "set"), set)) set = -1;
        // Counted before the input may be skipped: a source without numbers still takes up its
        // place in <p>. Inputs at offsets 0 and 2 give a corner width of 3 even when one of them
        // is left out.
        maxOffset = std::max(maxOffset, offset);
        std::string semantic = xml::Attribute(input, "semantic");
        std::string url = xml::Attribute(input, "source");
        if (semantic == "VERTEX") {
            if (verticesElement_ == nullptr) return Fail(input, "the VERTEX input \"" + url + "\" has no vertices in this mesh");
            // A mesh has one <vertices>: a reference to another is a slip, and this one is meant.
            if (xml::UrlFragment(url) != mesh_.GetVerticesId())
                document_.Report(ErrorLevel::kWarning, input,
                                 "the VERTEX input \"" + url + "\" is not this mesh's vertices; the mesh's own are read");
            for (FCDGeometrySource* source : vertexSources_) polygons->AddInput(source, offset)->SetSet(set);
            continue;
        }
        FCDGeometrySource* source = mesh_.FindSourceById(xml::UrlFragment(url));
        if (source == nullptr) return Fail(input, "the input's source \"" + url + "\" is not in this mesh");
        if (textSources_.count(source) != 0) continue;
        if (source->GetType() == InputSemantic::kUnknown) source->SetType(SemanticFromName(semantic));
        polygons->AddInput(source, offset)->SetSet(set);
    }
    stride_ = maxOffset + 1;
    // Offsets that no kept input uses stay null, and their indices are thrown away. This waits
    // until all inputs are added, since only then is the width known.
    listsByOffset_.assign(stride_, nullptr);
    for (size_t i = 0; i < polygons->GetInputCount(); ++i) {
        FCDGeometryPolygonsInput* input = polygons->GetInput(i);
        listsByOffset_[input->GetOffset()] = &input->GetIndices();
    }

    uint32_t count = 0;
    if (!ReadCount(element, "count", 0, count)) return Fail(element, "the primitive's count is not a count");
    IndexList p;
    std::vector<uint32_t> tuples;
    // Gives the number of corners in `p`, or fails when the last corner is incomplete. An empty
    // list gives 0 corners, and the callers make no face of it.
    auto corners = [&](const xmlNode* where, uint64_t& n) {
        if (p.size() % stride_ != 0)
            return Fail(where, "<p> holds " + std::to_string(p.size()) + " indices, not a multiple of " + std::to_string(stride_));
        n = p.size() / stride_;
        return true;
    };
    // Appends the corners and their count together. The rest of the kit finds a face by summing
    // the counts before it, so the sum of the counts has to match the length of each index list.
    auto addFace = [&](uint64_t first, uint64_t n) {
        tuples.resize(size_t(n));
        for (uint64_t i = 0; i < n; ++i) tuples[size_t(i)] = static_cast<uint32_t>(first + i);
        AppendCorners(p, tuples.data(), tuples.size());
        polygons->AddFaceVertexCount(static_cast<uint32_t>(n));
    };

    if (kind == "triangles" || kind == "polylist") {
        // Triangles keep their count (never a list made from it); a polylist's vcount is text.
        const bool triangles = kind == "triangles";
        std::vector<uint32_t> vcount;
        // 64 bits, because three times a 32-bit count, or a sum of such counts, can pass 32 bits
        // and would then slip through the comparison with what <p> holds.
        uint64_t sum = uint64_t(count) * 3;
        if (!triangles) {
            const xmlNode* vcountElement = xml::FirstChild(element, "vcount");
            if (vcountElement != nullptr && !ReadIndices(vcountElement, vcount)) return false;
            // Checked before <p> is touched, so a wrong face list ends the read before the long
            // part.
            if (vcount.size() != count)
                return Fail(element, "<vcount> holds " + std::to_string(vcount.size()) + " faces, not " + std::to_string(count));
            sum = 0;
            for (uint32_t n : vcount) sum += n;
        }
        std::vector<IndexList*> lists;
        for (IndexList* list : listsByOffset_)
            if (list != nullptr && std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
        auto reserve = [&](size_t indices) {
            // What <p> holds bounds what a false count reserves.
            size_t corners = size_t(std::min<uint64_t>(sum, indices / uint64_t(stride_) + 1));
            for (IndexList* list : lists) list->reserve(corners);
        };
        // Index k of <p> belongs to offset k modulo the corner width.
        uint64_t total = 0;
        // The offset that the next index belongs to, carried from piece to piece. With a width of
        // 2, a piece of 5 indices goes to offsets 0 1 0 1 0, and the next piece starts at offset
        // 1.
        uint32_t offset = 0;
        auto take = [&](const IndexList& piece) {
            // One offset's list at a time (offsets never share one), its indices a stride apart.
            for (size_t k = 0; k < std::min<size_t>(stride_, piece.size()); ++k)
                if (IndexList* list = listsByOffset_[(offset + k) % stride_])
                    for (size_t j = k; j < piece.size(); j += stride_) list->push_back(piece[j]);
            offset = static_cast<uint32_t>((offset + piece.size()) % stride_);
            total += piece.size();
        };
        const xmlNode* pElement = xml::FirstChild(element, "p");
        NumberCapture::IndicesByOffset split;
        size_t bad = 0;
        NumberCapture* captured = document_.GetCapturedNumbers();
        // Three ways in: captured and split as needed, captured but split by another width, or
        // still text. All of them leave the lists filled and `total` set, and the checks on the
        // faces follow after.
        if (pElement != nullptr && captured != nullptr && captured->TakeIndices(pElement, split, bad)) {
            if (bad != 0) return Fail(pElement, std::to_string(bad) + " indices are not counts");
            if (split.lists.size() == stride_) {
                // Already split as the inputs' offsets split them. Inputs whose offset repeats the
                // first offset's indices read its list (without an input there, a copy of it).
                FCDGeometryPolygonsInput* first = nullptr;
                for (size_t i = 0; i < polygons->GetInputCount() && first == nullptr; ++i)
                    if (polygons->GetInput(i)->GetOffset() == 0) first = polygons->GetInput(i);
                for (uint32_t at = 0; at < stride_; ++at) {
                    if (listsByOffset_[at] == nullptr) continue;
                    if (first == nullptr) split.Separate(at);
                    if (!split.repeatsFirst[at]) *listsByOffset_[at] = std::move(split.lists[at]);
                }
                for (size_t i = 0; i < polygons->GetInputCount(); ++i) {
                    FCDGeometryPolygonsInput* input = polygons->GetInput(i);
                    if (split.repeatsFirst[input->GetOffset()]) input->ShareIndices(first->GetIndexList());
                }
                // The lists are gathered anew because sharing can change which list an input
                // reads. Each distinct list is entered once, and the trimming further down works
                // on these.
                lists.clear();
                for (size_t i = 0; i < polygons->GetInputCount(); ++i) {
                    FCDGeometryPolygonsInput* input = polygons->GetInput(i);
                    IndexList* list = &input->GetIndices();
                    listsByOffset_[input->GetOffset()] = list;
                    if (std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
                }
                total = split.total;
            } else {
                IndexList all;
                // The capture was split by a width other than the one the inputs ask for, so the
                // lists do not match the offsets. Putting the text order back and dealing the
                // indices out again corrects that.
                Interleave(split, all);
                reserve(all.size());
                take(all);
            }
        } else if (pElement != nullptr && !StreamIndices(pElement, reserve, take)) {
            return false;
        }
        const xmlNode* where = pElement ? pElement : element;
        // From here on every filled list has exactly total / stride_ entries, because no corner is
        // incomplete.
        if (total % stride_ != 0)
            return Fail(where, "<p> holds " + std::to_string(total) + " indices, not a multiple of " + std::to_string(stride_));
        uint64_t available = total / stride_;
        // Without the attribute `count` is 0 so far. For 20 indices of width 2 there are 10
        // corners, which make 3 triangles; the sum becomes 9 and the corner left over is trimmed
        // below.
        if (triangles && !xml::HasAttribute(element, "count")) {
            count = static_cast<uint32_t>(std::min<uint64_t>(available / 3, UINT32_MAX));  // as many as <p> holds
            sum = uint64_t(count) * 3;
        }
        // The main bound for this branch: no face may need a corner that the lists do not have.
        if (sum > available)
            return Fail(element, "the faces need " + std::to_string(sum) + " corners and <p> holds " + std::to_string(available));
        if (kind == "polylist" && sum != available)
            return Fail(element, "the <vcount> sum " + std::to_string(sum) + " differs from the " + std::to_string(available) +
                                     " corners of <p>");
        // Only triangles come this far with corners left over, as a polylist has failed above. The
        // lists are cut so that their length again equals the sum of the face counts.
        if (sum < available) {
            document_.Report(ErrorLevel::kWarning, element, "indices past the last face are ignored");
            for (IndexList* list : lists) list->resize(size_t(sum));
        }
        if (triangles)
            polygons->GetFaceVertexCounts().assign(count, 3);  // at most the corners <p> holds, checked above
        // Faces without corners are dropped and later ones move up: 3 0 4 becomes 3 4. The sum
        // stays 7, so the corners still line up.
        for (uint32_t n : vcount)
            if (n != 0) polygons->AddFaceVertexCount(n);
    } else if (kind == "polygons") {
        for (const xmlNode* child : xml::Children(element)) {
            std::string_view name = xml::Name(child);
            uint64_t n = 0;
            // Each <p> is one face of its own, and `p` is overwritten every time, so addFace
            // starts from tuple 0.
            if (name == "p") {
                if (!ReadIndices(child, p) || !corners(child, n)) return false;
                if (n != 0) addFace(0, n);
            } else if (name == "ph") {
                const xmlNode* outer = xml::FirstChild(child, "p");
                if (outer == nullptr || !ReadIndices(outer, p) || !corners(outer, n)) return outer ? false : Fail(child, "<ph> without <p>");
                // An outline without corners skips its holes too, as they would have no face to
                // belong to.
                if (n == 0) continue;
                addFace(0, n);
                for (const xmlNode* hole : xml::Children(child, "h")) {
                    if (!ReadIndices(hole, p) || !corners(hole, n)) return false;
                    if (n == 0) continue;
                    // A hole is stored as an ordinary face right after its outline, and its face
                    // number is noted here. This must come before addFace, while the number of
                    // faces is still the index of the new one: a first <ph> with an outline and
                    // one hole gives faces 0 and 1, and notes 1.
                    polygons->GetHoleFaces().push_back(static_cast<uint32_t>(polygons->GetFaceVertexCounts().size()));
                    addFace(0, n);
                }
            }
        }
    } else {  // tristrips, trifans: each <p> becomes triangles
        bool strip = kind == "tristrips";
        for (const xmlNode* pElement : xml::Children(element, "p")) {
            uint64_t n = 0;
            if (!ReadIndices(pElement, p) || !corners(pElement, n)) return false;
            // Written as i + 2 < n because n - 2 would wrap for fewer than two corners. Five
            // corners give three triangles.
            for (uint64_t i = 0; i + 2 < n; ++i) {
                uint32_t a = static_cast<uint32_t>(i);
                uint32_t triangle[3] = {strip ? a : 0, a + 1, a + 2};
                // Every second triangle of a strip runs the other way round, so its first two
                // corners change places: corners 0 1 2 3 give 0 1 2 and then 2 1 3. A fan needs no
                // swap, as all its triangles start at corner 0.
                if (strip && (i & 1)) std::swap(triangle[0], triangle[1]);
                AppendCorners(p, triangle, 3);
                polygons->AddFaceVertexCount(3);
            }
        }
    }
    return CheckIndices(element, *polygons);
}

bool MeshReader::Read(const xmlNode* meshElement) {
    // A pass over all sources before any is read: an accessor may name an array that sits in a
    // later source, and ReadSource may move an array out only if it knows how many accessors use
    // it.
    for (const xmlNode* source : xml::Children(meshElement, "source")) {
        const xmlNode* accessor = xml::FirstChild(xml::FirstChild(source, "technique_common"), "accessor");
        ++arrayUsers_[xml::UrlFragment(xml::Attribute(accessor, "source"))];
        for (const xmlNode* array : xml::Children(source, "float_array")) {
            std::string id = xml::Attribute(array, "id");
            // The first array keeps an id that occurs twice, since emplace does not replace.
            arrayElements_.emplace(id.empty() ? "#" + std::to_string(arrayElements_.size()) : id, array);
        }
    }
    // Document order matters: vertices find only sources already read, and primitives need both.
    // Unknown elements are passed over.
    for (const xmlNode* child : xml::Children(meshElement)) {
        std::string_view name = xml::Name(child);
        bool ok = true;
        if (name == "source") {
            ok = ReadSource(child);
        } else if (name == "vertices") {
            ok = ReadVertices(child);
        } else if (name == "triangles" || name == "polylist" || name == "polygons" || name == "tristrips" ||
                   name == "trifans") {
            ok = ReadPrimitive(child);
        } else if (name == "lines" || name == "linestrips") {
            document_.Report(ErrorLevel::kWarning, child, "<" + std::string(name) + "> are not polygons and are left out");
        }
        if (!ok) return false;
    }
    // Reached only when the whole mesh was read. The writer relies on these marks to fold the
    // sources back into one VERTEX input.
    for (FCDGeometrySource* source : vertexSources_) mesh_.MarkVertexSource(source);
    return true;
}

}  // namespace

void ReadGeometryLibrary(FCDocument& document, const xmlNode* library) {
    for (const xmlNode* element : xml::Children(library, "geometry")) {
        FCDGeometry* geometry = document.GetGeometryLibrary().AddEntity();
        geometry->SetReadDaeId(xml::Attribute(element, "id"));
        geometry->SetName(xml::ToUtf16(xml::Attribute(element, "name")));
        if (const xmlNode* meshElement = xml::FirstChild(element, "mesh")) {
            FCDGeometryMesh* mesh = geometry->CreateMesh();
            MeshReader reader(document, *mesh);
            // The geometry itself stays in the library without a mesh, and its extras are still
            // read below.
            if (!reader.Read(meshElement)) geometry->ReleaseMesh();  // reported; the load fails
        }
        ReadExtras(document, element, *geometry->GetExtra());
    }
}

}  // namespace kit
