#include "collada/kit/geometry.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "collada/kit/document.h"

namespace kit {

void FCDGeometrySource::SetDaeId(const std::string& wanted) {
    IdTable& ids = parent_->GetParent()->GetDocument()->GetIds();
    id_ = ids.Claim(wanted);
    // The writer names the source's array after it; no later id may take that name.
    while (ids.Contains(id_ + "-array")) id_ = ids.Claim(wanted);
    ids.Reserve(id_ + "-array");
}

void FCDGeometrySource::SetData(const std::vector<float>& values, uint32_t stride) {
    data_ = values;
    stride_ = stride == 0 ? 1 : stride;
}

void FCDGeometrySource::SetData(std::vector<float>&& values, uint32_t stride) {
    data_ = std::move(values);
    stride_ = stride == 0 ? 1 : stride;
}

FCDGeometryPolygonsInput::FCDGeometryPolygonsInput(FCDGeometryPolygons* parent, FCDGeometrySource* source, uint32_t offset)
    : parent_(parent), source_(source), offset_(offset), indices_(std::make_shared<std::vector<uint32_t>>()) {}

InputSemantic FCDGeometryPolygonsInput::GetSemantic() const {
    return source_ ? source_->GetType() : InputSemantic::kUnknown;
}

FCDGeometryPolygonsInput* FCDGeometryPolygons::FindInput(InputSemantic semantic) const {
    for (const auto& input : inputs_)
        if (input->GetSemantic() == semantic) return input.get();
    return nullptr;
}

FCDGeometryPolygonsInput* FCDGeometryPolygons::FindInput(const FCDGeometrySource* source) const {
    for (const auto& input : inputs_)
        if (input->GetSource() == source) return input.get();
    return nullptr;
}

FCDGeometryPolygonsInput* FCDGeometryPolygons::AddInput(FCDGeometrySource* source, uint32_t offset) {
    auto input = std::make_unique<FCDGeometryPolygonsInput>(this, source, offset);
    for (const auto& other : inputs_)
        if (other->GetOffset() == offset) {
            input->ShareIndices(other->GetIndexList());
            break;
        }
    inputs_.push_back(std::move(input));
    return inputs_.back().get();
}

void FCDGeometryPolygons::ReleaseInput(FCDGeometryPolygonsInput* input) {
    inputs_.erase(std::remove_if(inputs_.begin(), inputs_.end(), [&](const auto& i) { return i.get() == input; }),
                  inputs_.end());
}

size_t FCDGeometryPolygons::GetFaceCount() const { return faceVertexCounts_.size() - holeFaces_.size(); }

size_t FCDGeometryPolygons::GetFaceOffset() const {
    size_t offset = 0;
    for (size_t i = 0; i < parent_->GetPolygonsCount() && parent_->GetPolygons(i) != this; ++i)
        offset += parent_->GetPolygons(i)->GetFaceCount();
    return offset;
}

uint32_t FCDGeometryPolygons::GetFaceVertexCount(size_t face) const {
    std::vector<uint32_t> counts = GetFaceCornerCounts();
    return face < counts.size() ? counts[face] : 0;
}

std::vector<uint32_t> FCDGeometryPolygons::GetFaceCornerCounts() const {
    std::vector<uint32_t> counts;
    counts.reserve(GetFaceCount());
    size_t hole = 0;
    for (size_t i = 0; i < faceVertexCounts_.size(); ++i) {
        bool isHole = hole < holeFaces_.size() && holeFaces_[hole] == i;
        if (isHole) ++hole;
        if (isHole && !counts.empty())
            counts.back() += faceVertexCounts_[i];
        else
            counts.push_back(faceVertexCounts_[i]);
    }
    return counts;
}

size_t FCDGeometryPolygons::GetCornerCount() const {
    size_t corners = 0;
    for (uint32_t count : faceVertexCounts_) corners += count;
    return corners;
}

FCDGeometryPolygons* FCDGeometryMesh::AddPolygons() {
    polygons_.push_back(std::make_unique<FCDGeometryPolygons>(this));
    FCDGeometryPolygons* polygons = polygons_.back().get();
    for (FCDGeometrySource* source : vertexSources_) polygons->AddInput(source, 0);
    return polygons;
}

FCDGeometrySource* FCDGeometryMesh::FindSourceByType(InputSemantic semantic) const {
    for (const auto& source : sources_)
        if (source->GetType() == semantic) return source.get();
    return nullptr;
}

void FCDGeometryMesh::FindSourcesByType(InputSemantic semantic, std::vector<FCDGeometrySource*>& sources) const {
    for (const auto& source : sources_)
        if (source->GetType() == semantic) sources.push_back(source.get());
}

FCDGeometrySource* FCDGeometryMesh::FindSourceById(const std::string& id) const {
    for (const auto& source : sources_)
        if (source->GetDaeId() == id) return source.get();
    return nullptr;
}

FCDGeometrySource* FCDGeometryMesh::AddVertexSource(InputSemantic semantic) {
    FCDGeometrySource* source = AddSource(semantic);
    vertexSources_.push_back(source);
    for (const auto& polygons : polygons_) polygons->AddInput(source, 0);
    return source;
}

bool FCDGeometryMesh::IsVertexSource(const FCDGeometrySource* source) const {
    return std::find(vertexSources_.begin(), vertexSources_.end(), source) != vertexSources_.end();
}

void FCDGeometryMesh::MarkVertexSource(FCDGeometrySource* source) {
    if (!IsVertexSource(source)) vertexSources_.push_back(source);
}

FCDGeometrySource* FCDGeometryMesh::AddSource(InputSemantic semantic) {
    sources_.push_back(std::make_unique<FCDGeometrySource>(this));
    sources_.back()->SetType(semantic);
    return sources_.back().get();
}

void FCDGeometryMesh::ReleaseSource(FCDGeometrySource* source) {
    for (const auto& polygons : polygons_)
        while (FCDGeometryPolygonsInput* input = polygons->FindInput(source)) polygons->ReleaseInput(input);
    vertexSources_.erase(std::remove(vertexSources_.begin(), vertexSources_.end(), source), vertexSources_.end());
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [&](const auto& s) { return s.get() == source; }),
                   sources_.end());
}

size_t FCDGeometryMesh::GetFaceCount() const {
    size_t count = 0;
    for (const auto& polygons : polygons_) count += polygons->GetFaceCount();
    return count;
}

namespace {

using IndexList = std::vector<uint32_t>;

uint32_t IndexAt(const IndexList& list, size_t corner) { return corner < list.size() ? list[corner] : 0; }

// The distinct index lists of a set: inputs at one offset share theirs, and lists of equal
// content (inputs at different offsets with the same indices, as many exporters write them)
// number the corners alike, so one of them stands for all.
std::vector<IndexList*> DistinctLists(const FCDGeometryPolygons& polygons) {
    std::vector<IndexList*> lists;
    for (size_t i = 0; i < polygons.GetInputCount(); ++i) {
        IndexList* list = polygons.GetInput(i)->GetIndexList().get();
        bool seen = std::any_of(lists.begin(), lists.end(), [&](const IndexList* other) { return other == list || *other == *list; });
        if (!seen) lists.push_back(list);
    }
    return lists;
}

// Numbers the corners in order of first appearance of their tuples, through an open-addressing
// table of first corners; a first corner's own number is the one its tuple carries.
template <typename Hash, typename Same>
void NumberByHash(size_t corners, uint32_t base, IndexList& numbers, IndexList& firstCorners, Hash hashAt, Same sameTuple) {
    size_t capacity = 16;
    while (capacity < corners * 2) capacity *= 2;
    IndexList slots(capacity, UINT32_MAX);  // the first corner of a tuple
    for (size_t c = 0; c < corners; ++c) {
        size_t slot = hashAt(c) & (capacity - 1);
        while (slots[slot] != UINT32_MAX && !sameTuple(slots[slot], c)) slot = (slot + 1) & (capacity - 1);
        if (slots[slot] == UINT32_MAX) {
            slots[slot] = static_cast<uint32_t>(c);
            numbers[c] = base + static_cast<uint32_t>(firstCorners.size());
            firstCorners.push_back(static_cast<uint32_t>(c));
        } else {
            numbers[c] = numbers[slots[slot]];
        }
    }
}

template <size_t N>
void NumberFixedTuples(const std::vector<IndexList*>& lists, size_t corners, uint32_t base, IndexList& numbers,
                       IndexList& firstCorners) {
    const uint32_t* at[N];
    for (size_t i = 0; i < N; ++i) at[i] = lists[i]->data();
    auto hashAt = [&](size_t c) {
        uint32_t h = 2166136261u;
        for (size_t i = 0; i < N; ++i) h = (h ^ at[i][c]) * 16777619u;
        return h ^ (h >> 15);
    };
    auto sameTuple = [&](size_t a, size_t b) {
        for (size_t i = 0; i < N; ++i)
            if (at[i][a] != at[i][b]) return false;
        return true;
    };
    NumberByHash(corners, base, numbers, firstCorners, hashAt, sameTuple);
}

// Numbers the indices of a set read through one list where they stand, from `base` in order of
// first appearance (the list's memory is reused, not a fresh list's); `firstIndices` receives
// the index each new number stands for. `byIndex` is a map from index to number that the sets
// of a mesh share: all UINT32_MAX between calls, so a set costs its corners, not the size of
// the sources.
void NumberIndicesInPlace(IndexList& list, uint32_t base, IndexList& firstIndices, IndexList& byIndex) {
    uint32_t largest = 0;
    for (uint32_t index : list) largest = std::max(largest, index);
    if (byIndex.size() <= largest) byIndex.resize(size_t(largest) + 1, UINT32_MAX);
    for (uint32_t& entry : list) {
        uint32_t& number = byIndex[entry];
        if (number == UINT32_MAX) {
            number = base + static_cast<uint32_t>(firstIndices.size());
            firstIndices.push_back(entry);
        }
        entry = number;
    }
    for (uint32_t first : firstIndices) byIndex[first] = UINT32_MAX;
}

// Gives every corner the number of its tuple of indices over several lists, numbers from
// `base` in order of first appearance; `firstCorners` receives the first corner of each number.
void NumberTuples(const std::vector<IndexList*>& lists, size_t corners, uint32_t base, IndexList& numbers,
                  IndexList& firstCorners) {
    numbers.resize(corners);
    // Several lists: open addressing over corners, keyed by the tuple at the corner. Two or
    // three whole lists (the usual meshes) are read without the checks of a short list.
    bool whole = std::all_of(lists.begin(), lists.end(), [&](const IndexList* list) { return list->size() >= corners; });
    if (whole && lists.size() == 2)
        return NumberFixedTuples<2>(lists, corners, base, numbers, firstCorners);
    if (whole && lists.size() == 3)
        return NumberFixedTuples<3>(lists, corners, base, numbers, firstCorners);
    auto hashAt = [&](size_t c) {
        uint32_t h = 2166136261u;
        for (const IndexList* list : lists) h = (h ^ IndexAt(*list, c)) * 16777619u;
        return h ^ (h >> 15);
    };
    auto sameTuple = [&](size_t a, size_t b) {
        for (const IndexList* list : lists)
            if (IndexAt(*list, a) != IndexAt(*list, b)) return false;
        return true;
    };
    NumberByHash(corners, base, numbers, firstCorners, hashAt, sameTuple);
}

}  // namespace

void FCDGeometryMesh::UnifyIndices() {
    std::vector<std::shared_ptr<IndexList>> numbers(polygons_.size());
    // The first of each new number: an index for a set read through one list, else a corner.
    std::vector<IndexList> firsts(polygons_.size());
    std::vector<bool> firstsAreIndices(polygons_.size());
    std::vector<uint32_t> bases(polygons_.size());
    uint64_t total = 0;
    IndexList byIndex;
    for (size_t k = 0; k < polygons_.size(); ++k) {
        const FCDGeometryPolygons& polygons = *polygons_[k];
        if (total > UINT32_MAX) throw std::bad_alloc();
        bases[k] = static_cast<uint32_t>(total);
        numbers[k] = std::make_shared<IndexList>();
        std::vector<IndexList*> lists = DistinctLists(polygons);
        const size_t corners = polygons.GetCornerCount();
        if (lists.size() <= 1) {
            // Every input reads the same indices; a corner past a short list reads index 0.
            if (!lists.empty()) *numbers[k] = std::move(*lists[0]);
            numbers[k]->resize(corners, 0);
            NumberIndicesInPlace(*numbers[k], bases[k], firsts[k], byIndex);
            firstsAreIndices[k] = true;
        } else {
            NumberTuples(lists, corners, bases[k], *numbers[k], firsts[k]);
        }
        total += firsts[k].size();
    }

    for (const auto& source : sources_) {
        const uint32_t stride = source->GetStride();
        const std::vector<float>& old = source->GetData();
        std::vector<float> rewritten(size_t(total) * stride, 0.0f);
        for (size_t k = 0; k < polygons_.size(); ++k) {
            const FCDGeometryPolygonsInput* input = polygons_[k]->FindInput(source.get());
            if (input == nullptr) continue;  // its vertices keep zeros
            const IndexList& list = input->GetIndices();  // moved out when firsts are indices
            for (size_t j = 0; j < firsts[k].size(); ++j) {
                size_t from = size_t(firstsAreIndices[k] ? firsts[k][j] : IndexAt(list, firsts[k][j])) * stride;
                if (from + stride > old.size()) continue;
                std::copy_n(old.begin() + from, stride, rewritten.begin() + (size_t(bases[k]) + j) * stride);
            }
        }
        source->GetData() = std::move(rewritten);
    }

    // A set keeps its own sources first, in its order, so its first input of a semantic stays
    // the one it had; the others follow in mesh order.
    for (size_t k = 0; k < polygons_.size(); ++k) {
        FCDGeometryPolygons& polygons = *polygons_[k];
        std::vector<FCDGeometrySource*> order;
        for (size_t i = 0; i < polygons.GetInputCount(); ++i) {
            FCDGeometrySource* source = polygons.GetInput(i)->GetSource();
            if (std::find(order.begin(), order.end(), source) == order.end()) order.push_back(source);
        }
        for (const auto& source : sources_)
            if (std::find(order.begin(), order.end(), source.get()) == order.end()) order.push_back(source.get());
        while (polygons.GetInputCount() > 0) polygons.ReleaseInput(polygons.GetInput(0));
        for (FCDGeometrySource* source : order) polygons.AddInput(source, 0)->ShareIndices(numbers[k]);
    }
}

FCDGeometry::FCDGeometry(FCDocument* document) : FCDEntity(document, EntityType::kGeometry) {}
FCDGeometry::~FCDGeometry() = default;

FCDGeometryMesh* FCDGeometry::CreateMesh() {
    mesh_ = std::make_unique<FCDGeometryMesh>(this);
    return mesh_.get();
}

}  // namespace kit
