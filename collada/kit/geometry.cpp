#include "collada/kit/geometry.h"

#include <algorithm>

#include "collada/kit/document.h"

namespace kit {

void FCDGeometrySource::SetDaeId(const std::string& wanted) {
    FCDocument* document = parent_->GetParent()->GetDocument();
    id_ = document->GetIds().Claim(wanted);
}

void FCDGeometrySource::SetData(const std::vector<float>& values, uint32_t stride) {
    data_ = values;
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
    return face < faceVertexCounts_.size() ? faceVertexCounts_[face] : 0;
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

void FCDGeometryMesh::UnifyIndices() {}

FCDGeometry::FCDGeometry(FCDocument* document) : FCDEntity(document, EntityType::kGeometry) {}
FCDGeometry::~FCDGeometry() = default;

FCDGeometryMesh* FCDGeometry::CreateMesh() {
    mesh_ = std::make_unique<FCDGeometryMesh>(this);
    return mesh_.get();
}

void ReadGeometryLibrary(FCDocument&, const xmlNode*) {}
void WriteGeometryLibrary(const FCDocument&, xmlNode*) {}

}  // namespace kit
