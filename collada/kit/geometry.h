// Geometries, meshes, sources and polygon sets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collada/kit/entity.h"

namespace kit {

class FCDGeometryMesh;
class FCDGeometryPolygons;

class FCDGeometrySource {
public:
    explicit FCDGeometrySource(FCDGeometryMesh* parent) : parent_(parent) {}

    FCDGeometryMesh* GetParent() const { return parent_; }
    const std::string& GetDaeId() const { return id_; }
    // Stores the cleaned, unique form of `wanted`; its array's id (the id and "-array") is taken too.
    void SetDaeId(const std::string& wanted);
    void SetReadDaeId(const std::string& id) { id_ = id; }

    InputSemantic GetType() const { return semantic_; }
    void SetType(InputSemantic semantic) { semantic_ = semantic; }
    // Never 0.
    uint32_t GetStride() const { return stride_; }
    const std::vector<float>& GetData() const { return data_; }
    std::vector<float>& GetData() { return data_; }
    // Elements of `stride` values.
    size_t GetValueCount() const { return data_.size() / stride_; }
    void SetData(const std::vector<float>& values, uint32_t stride);
    void SetData(std::vector<float>&& values, uint32_t stride);

private:
    FCDGeometryMesh* parent_;
    std::string id_;
    InputSemantic semantic_ = InputSemantic::kUnknown;
    uint32_t stride_ = 1;
    std::vector<float> data_;
};

class FCDGeometryPolygonsInput {
public:
    FCDGeometryPolygonsInput(FCDGeometryPolygons* parent, FCDGeometrySource* source, uint32_t offset);

    FCDGeometryPolygons* GetParent() const { return parent_; }
    FCDGeometrySource* GetSource() const { return source_; }
    InputSemantic GetSemantic() const;
    uint32_t GetOffset() const { return offset_; }
    int32_t GetSet() const { return set_; }
    void SetSet(int32_t set) { set_ = set; }
    // One index per corner; inputs at one offset share one list, and so may inputs at offsets
    // that hold the same indices.
    std::vector<uint32_t>& GetIndices() { return *indices_; }
    const std::vector<uint32_t>& GetIndices() const { return *indices_; }
    void ShareIndices(std::shared_ptr<std::vector<uint32_t>> indices) { indices_ = std::move(indices); }
    const std::shared_ptr<std::vector<uint32_t>>& GetIndexList() const { return indices_; }
    void AddIndex(uint32_t index) { indices_->push_back(index); }

private:
    FCDGeometryPolygons* parent_;
    FCDGeometrySource* source_;
    uint32_t offset_;
    int32_t set_ = -1;
    std::shared_ptr<std::vector<uint32_t>> indices_;
};

class FCDGeometryPolygons {
public:
    explicit FCDGeometryPolygons(FCDGeometryMesh* parent) : parent_(parent) {}

    FCDGeometryMesh* GetParent() const { return parent_; }
    const std::u16string& GetMaterialSemantic() const { return symbol_; }
    void SetMaterialSemantic(const std::u16string& symbol) {
        symbol_ = symbol;
        hasSymbol_ = true;
    }
    // False for a set that names no material at all (not even the empty symbol).
    bool HasMaterialSemantic() const { return hasSymbol_; }

    size_t GetInputCount() const { return inputs_.size(); }
    FCDGeometryPolygonsInput* GetInput(size_t index) const { return index < inputs_.size() ? inputs_[index].get() : nullptr; }
    // The first input whose source has that semantic, or null.
    FCDGeometryPolygonsInput* FindInput(InputSemantic semantic) const;
    FCDGeometryPolygonsInput* FindInput(const FCDGeometrySource* source) const;
    // Its own index list unless another input already has that offset.
    FCDGeometryPolygonsInput* AddInput(FCDGeometrySource* source, uint32_t offset);
    void ReleaseInput(FCDGeometryPolygonsInput* input);

    // Face-vertex counts, holes included as their own entries.
    const std::vector<uint32_t>& GetFaceVertexCounts() const { return faceVertexCounts_; }
    std::vector<uint32_t>& GetFaceVertexCounts() { return faceVertexCounts_; }
    void AddFaceVertexCount(uint32_t count) { faceVertexCounts_.push_back(count); }
    // Positions in the face-vertex counts that are holes of the face before them.
    const std::vector<uint32_t>& GetHoleFaces() const { return holeFaces_; }
    std::vector<uint32_t>& GetHoleFaces() { return holeFaces_; }

    // Faces without holes counted.
    size_t GetFaceCount() const;
    // The position of the set's first face among the mesh's faces.
    size_t GetFaceOffset() const;
    // The face's entry plus the entries of its holes.
    uint32_t GetFaceVertexCount(size_t face) const;
    // Every face's corner count, holes included, in order.
    std::vector<uint32_t> GetFaceCornerCounts() const;
    // Corners over all faces and holes.
    size_t GetCornerCount() const;

private:
    FCDGeometryMesh* parent_;
    std::u16string symbol_;
    bool hasSymbol_ = false;
    std::vector<std::unique_ptr<FCDGeometryPolygonsInput>> inputs_;
    std::vector<uint32_t> faceVertexCounts_;
    std::vector<uint32_t> holeFaces_;
};

class FCDGeometry;

class FCDGeometryMesh {
public:
    explicit FCDGeometryMesh(FCDGeometry* parent) : parent_(parent) {}

    FCDGeometry* GetParent() const { return parent_; }

    size_t GetPolygonsCount() const { return polygons_.size(); }
    FCDGeometryPolygons* GetPolygons(size_t index) const { return index < polygons_.size() ? polygons_[index].get() : nullptr; }
    // A new set with offset-0 inputs for every per-vertex source, sharing one index list.
    FCDGeometryPolygons* AddPolygons();

    size_t GetSourceCount() const { return sources_.size(); }
    FCDGeometrySource* GetSource(size_t index) const { return index < sources_.size() ? sources_[index].get() : nullptr; }
    FCDGeometrySource* FindSourceByType(InputSemantic semantic) const;
    void FindSourcesByType(InputSemantic semantic, std::vector<FCDGeometrySource*>& sources) const;
    FCDGeometrySource* FindSourceById(const std::string& id) const;
    // A source of <vertices>: every set, now or later, gets an offset-0 input for it.
    FCDGeometrySource* AddVertexSource(InputSemantic semantic);
    bool IsVertexSource(const FCDGeometrySource* source) const;
    // Makes an existing source one of <vertices> without adding inputs (the reader places them).
    void MarkVertexSource(FCDGeometrySource* source);
    // A source no set uses yet.
    FCDGeometrySource* AddSource(InputSemantic semantic);
    // Deletes the source and every input that refers to it; an index list such an input owned
    // passes to another input at its offset, or goes.
    void ReleaseSource(FCDGeometrySource* source);

    // Faces over all sets, holes not counted.
    size_t GetFaceCount() const;

    // One vertex number per distinct tuple of indices within a set; every source rewritten to
    // one element per vertex number and used by every set through a single index list.
    void UnifyIndices();

    const std::string& GetVerticesId() const { return verticesId_; }
    void SetVerticesId(const std::string& id) { verticesId_ = id; }

private:
    FCDGeometry* parent_;
    std::vector<std::unique_ptr<FCDGeometrySource>> sources_;
    std::vector<FCDGeometrySource*> vertexSources_;
    std::vector<std::unique_ptr<FCDGeometryPolygons>> polygons_;
    std::string verticesId_;
};

class FCDGeometry : public FCDEntity {
public:
    explicit FCDGeometry(FCDocument* document);
    ~FCDGeometry() override;

    bool IsMesh() const { return mesh_ != nullptr; }
    // The mesh, or null (convex meshes and splines have none).
    FCDGeometryMesh* GetMesh() const { return mesh_.get(); }
    FCDGeometryMesh* CreateMesh();
    void ReleaseMesh() { mesh_.reset(); }

private:
    std::unique_ptr<FCDGeometryMesh> mesh_;
};

}  // namespace kit
