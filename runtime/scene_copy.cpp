/*
 * Copies a linked scene description into the flat arrays of a render model, checking it as it
 * goes. Materials come first, because they collect the texture list and fix the range of valid
 * material indices; meshes, lights, cameras and the key-frame range follow, and the animation is
 * copied last with the filled model at hand. Bad numbers get fallbacks where one makes sense,
 * while faces, meshes, lights and cameras whose geometry is unusable are left out. Lost faces and
 * corner attributes are counted in the report.
 */
#include <algorithm>
#include <cstring>

#include "runtime/animation_playback.h"
#include "runtime/record_text.h"
#include "runtime/render_model.h"
#include "scene/scene_records.h"

namespace rt {
namespace {

double Finite(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

Vec3 FiniteColor(double r, double g, double b, Vec3 fallback) {
    // One bad channel replaces the whole colour, so no odd tint arises from a partly valid one.
    Vec3 c{r, g, b};
    return IsFinite(c) ? c : fallback;
}

// A count that is negative, or whose array is missing, counts as zero.
int32_t UsableCount(int32_t count, const void* array) { return count > 0 && array != nullptr ? count : 0; }

// Gives each distinct path one index and gathers the map slots that use it as bits: a path used in
// slots 0 and 3 gets 1 | 8 = 9. The two lists grow together and must stay the same length.
int32_t TextureIndex(Model& model, const std::string& path, int32_t slot) {
    auto found = std::find(model.texturePaths.begin(), model.texturePaths.end(), path);
    // Worked out before the push, which may invalidate the iterator. For a new path it equals the
    // old size, which is where the path is then placed.
    size_t index = found - model.texturePaths.begin();
    if (found == model.texturePaths.end()) {
        model.texturePaths.push_back(path);
        model.textureSlots.push_back(0);
    }
    model.textureSlots[index] |= 1 << slot;
    return static_cast<int32_t>(index);
}

MapSlot CopySlot(const TextureMapSlot& map, int32_t texture) {
    MapSlot slot;
    slot.texture = texture;
    slot.amount = std::clamp(Finite(map.amount, 1.0), 0.0, 1.0);
    slot.scaleU = Finite(map.scaleU, 1.0);
    slot.scaleV = Finite(map.scaleV, 1.0);
    slot.offsetU = Finite(map.offsetU, 0.0);
    slot.offsetV = Finite(map.offsetV, 0.0);
    return slot;
}

// The fallbacks are mostly the values a fresh Material starts with, read from m before they are
// overwritten.
Material CopyMaterial(const MaterialRecord& record, Model& model) {
    Material m;
    m.ambient = FiniteColor(record.ambientRed, record.ambientGreen, record.ambientBlue, m.ambient);
    m.diffuse = FiniteColor(record.diffuseRed, record.diffuseGreen, record.diffuseBlue, m.diffuse);
    m.specular = FiniteColor(record.specularRed, record.specularGreen, record.specularBlue, m.specular);
    m.emission = FiniteColor(record.emissionRed, record.emissionGreen, record.emissionBlue, Vec3{});
    m.shininess = Finite(record.shininess, m.shininess);
    m.shininessStrength = Finite(record.shininessStrength, m.shininessStrength);
    m.selfIllumination = record.selfIllumination;
    m.shading = record.shading;
    m.twoSided = record.twoSided != 0;
    // A material no one could see is far more often one whose file wrote its transparency the
    // other way round (as common exporters do) than one meant to vanish: it is drawn opaque.
    double transparency = std::clamp(Finite(record.transparency, 0.0), 0.0, 1.0);
    // A transparency of 0.25 gives an opacity of 0.75, and 0.99 still gives 0.01; 1, or more
    // before clamping, gives 1.
    m.opacity = transparency < 1 ? 1 - transparency : 1.0;
    for (int32_t slot = 0; slot < kMapSlotCount; ++slot) {
        std::string path = BoundedString(record.maps[slot].imagePath);
        if (path.empty()) continue;
        // Runs for each slot that has a path, so the texture list also names maps that the two
        // lines below do not copy.
        int32_t texture = TextureIndex(model, path, slot);
        if (slot == kMapDiffuse) m.diffuseMap = CopySlot(record.maps[slot], texture);
        if (slot == kMapTransparency) m.opacityMap = CopySlot(record.maps[slot], texture);
    }
    return m;
}

Light CopyLight(const LightRecord& record) {
    Light light;
    light.name = BoundedString(record.name);
    // An unknown type becomes a point light.
    light.kind = record.type == kLightSpot          ? LightKind::kSpot
                 : record.type == kLightDirectional ? LightKind::kDirectional
                                                    : LightKind::kPoint;
    light.position = {record.positionX, record.positionY, record.positionZ};
    light.target = {record.targetX, record.targetY, record.targetZ};
    double multiplier = Finite(record.multiplier, 1.0);
    light.color = FiniteColor(record.colorRed, record.colorGreen, record.colorBlue, Vec3{}) * multiplier;
    light.hotspot = Finite(record.hotspot, 0);
    light.falloff = Finite(record.falloff, 0);
    light.innerRange = Finite(record.innerRange, 0);
    light.outerRange = Finite(record.outerRange, 0);
    // Without a span between the ranges there is nothing to fade over, so equal or reversed ranges
    // turn attenuation off; so do two bad ranges, which both became 0.
    light.attenuated = record.attenuationOn != 0 && light.outerRange > light.innerRange;
    return light;
}

// Tells whether a corner has a usable index. The caller must keep corner below the face's corner
// count, as the array's length is not known here.
bool CornerInRange(const int32_t* indices, int32_t corner, int32_t count) {
    return indices != nullptr && indices[corner] >= 0 && indices[corner] < count;
}

// Expects the mesh to hold its positions, normals and texture coordinates already, since the
// indices are checked against their sizes.
void CopyFaces(const MeshRecord& record, int32_t materialCount, Mesh& mesh, CopyReport& report) {
    int32_t faceCount = UsableCount(record.faceCount, record.faces);
    int32_t positionCount = static_cast<int32_t>(mesh.positions.size());
    int32_t normalCount = static_cast<int32_t>(mesh.normals.size());
    // Texture coordinates are stored as flat pairs, hence the division by two.
    int32_t texcoordCount = static_cast<int32_t>(mesh.texcoords.size() / 2);
    bool meshSingleSided = (record.meshFlags & kMeshSingleSided) != 0;
    for (int32_t f = 0; f < faceCount; ++f) {
        const FaceRecord& face = record.faces[f];
        bool usable = face.cornerCount >= 3 && face.positionIndices != nullptr;
        for (int32_t k = 0; usable && k < face.cornerCount; ++k) {
            // A single bad corner drops the whole face. This is settled before any corner is
            // added, so each polygon's corners stay one unbroken run from firstCorner.
            usable = CornerInRange(face.positionIndices, k, positionCount) &&
                     IsFinite(mesh.positions[face.positionIndices[k]]);
        }
        if (!usable) {
            ++report.droppedFaces;
            continue;
        }
        Polygon polygon;
        polygon.firstCorner = static_cast<int32_t>(mesh.corners.size());
        polygon.cornerCount = face.cornerCount;
        // A face with a bad material index is kept and marked -1.
        polygon.material = face.materialIndex >= 0 && face.materialIndex < materialCount ? face.materialIndex : -1;
        // The face's own two-sided bit overrides the single-sided flag of its mesh.
        polygon.singleSided = meshSingleSided && (face.faceFlags & kFaceTwoSidedBit) == 0;
        for (int32_t k = 0; k < face.cornerCount; ++k) {
            Corner corner;
            corner.position = face.positionIndices[k];
            // A bad normal or texture coordinate costs the corner that attribute, not the face. It
            // is counted when the mesh has such data at all, so a mesh without normals reports no
            // loss.
            if (CornerInRange(face.normalIndices, k, normalCount)) corner.normal = face.normalIndices[k];
            else if (normalCount > 0) ++report.droppedAttributes;
            if (CornerInRange(face.texcoordIndices, k, texcoordCount)) corner.texcoord = face.texcoordIndices[k];
            else if (texcoordCount > 0) ++report.droppedAttributes;
            mesh.corners.push_back(corner);
        }
        mesh.polygons.push_back(polygon);
    }
}

void CopyMesh(const MeshRecord& record, int32_t materialCount, Model& model, CopyReport& report) {
    Mesh mesh;
    mesh.name = BoundedString(record.name);
    if (record.hasMatrix) std::copy(record.matrix, record.matrix + 16, mesh.matrix.m);
    // A mesh that cannot be placed is left out whole, and its faces are counted as dropped.
    if (!IsFinite(mesh.matrix)) {
        report.droppedFaces += UsableCount(record.faceCount, record.faces);
        return;
    }
    int32_t vertexCount = UsableCount(record.vertexCount, record.vertices);
    mesh.positions.reserve(vertexCount);
    // Non-finite positions are copied too: leaving one out would shift every later index.
    // CopyFaces drops the faces that use them.
    for (int32_t i = 0; i < vertexCount; ++i)
        mesh.positions.push_back({record.vertices[3 * i], record.vertices[3 * i + 1], record.vertices[3 * i + 2]});
    int32_t normalCount = UsableCount(record.normalCount, record.normals);
    for (int32_t i = 0; i < normalCount; ++i)
        mesh.normals.push_back({record.normals[3 * i], record.normals[3 * i + 1], record.normals[3 * i + 2]});
    int32_t texcoordCount = UsableCount(record.texcoordCount, record.texcoords);
    mesh.texcoords.reserve(2 * static_cast<size_t>(texcoordCount));
    // A bad value becomes 0 instead of being skipped, which keeps the pairs aligned.
    for (int32_t i = 0; i < 2 * texcoordCount; ++i) mesh.texcoords.push_back(Finite(record.texcoords[i], 0));
    CopyFaces(record, materialCount, mesh, report);
    model.meshes.push_back(std::move(mesh));
}

void NoteFrames(const KeyTrack* tracks, Model& model) {
    for (const KeyTrack* track = tracks; track != nullptr; track = track->next) {
        int32_t keyCount = UsableCount(track->keyCount, track->keys);
        for (int32_t i = 0; i < keyCount; ++i) {
            double frame = track->keys[i].frame;
            if (!std::isfinite(frame)) continue;
            // The first usable key sets both ends, so keys at 10 and 40 give 10 to 40 whatever the
            // model's initial values were. Later tracks then widen the same range.
            if (!model.hasKeys) model.firstFrame = model.lastFrame = frame;
            model.firstFrame = std::min(model.firstFrame, frame);
            model.lastFrame = std::max(model.lastFrame, frame);
            model.hasKeys = true;
        }
    }
}

}  // namespace

// The report may be null. Its counts are added to, not reset, so a caller who wants figures for
// one scene passes a fresh one.
Model CopyScene(const SceneRecord& scene, CopyReport* report) {
    CopyReport local;
    CopyReport& r = report != nullptr ? *report : local;
    Model model;
    model.ambient = FiniteColor(scene.ambientRed, scene.ambientGreen, scene.ambientBlue, Vec3{});
    // A zero, negative or non-finite rate becomes 30, which keeps later divisions by it finite.
    model.framesPerSecond = scene.framesPerSecond > 0 && std::isfinite(scene.framesPerSecond) ? scene.framesPerSecond : 30;
    // No material is skipped, since faces refer to them by their place in this list.
    for (const MaterialRecord* m = scene.materials; m != nullptr; m = m->next)
        model.materials.push_back(CopyMaterial(*m, model));
    int32_t materialCount = static_cast<int32_t>(model.materials.size());
    // Hidden meshes are passed over without being counted, so a mesh's index in the model can
    // differ from its place in the scene.
    for (const MeshRecord* mesh = scene.meshes; mesh != nullptr; mesh = mesh->next)
        if (mesh->hidden == 0) CopyMesh(*mesh, materialCount, model, r);
    for (const LightRecord* record = scene.lights; record != nullptr; record = record->next) {
        Light light = CopyLight(*record);
        if (IsFinite(light.position) && IsFinite(light.target)) model.lights.push_back(light);
    }
    for (const CameraRecord* c = scene.cameras; c != nullptr; c = c->next) {
        Camera camera;
        camera.name = BoundedString(c->name);
        camera.position = {c->positionX, c->positionY, c->positionZ};
        camera.target = {c->targetX, c->targetY, c->targetZ};
        camera.bankDegrees = Finite(c->bankAngle, 0);
        camera.lensDegrees = Finite(c->lens, 0);
        // A bad ratio leaves the value a fresh Camera starts with.
        if (c->aspectRatio > 0 && std::isfinite(c->aspectRatio)) camera.aspectRatio = c->aspectRatio;
        camera.orthographic = c->orthographic != 0;
        if (IsFinite(camera.position) && IsFinite(camera.target)) model.cameras.push_back(camera);
    }
    for (const KeyFrameSet* set = scene.keyFrameSets; set != nullptr; set = set->next) {
        // Every track kind listed here counts towards the range, so a scene that animates just a
        // light's falloff still gets a start and an end.
        for (const KeyTrack* tracks : {set->positionTracks, set->rotationTracks, set->scaleTracks, set->colorTracks,
                                       set->fovTracks, set->hotspotTracks, set->falloffTracks, set->rollTracks,
                                       set->hideTracks, set->morphTracks})
            NoteFrames(tracks, model);
    }
    // Comes last because it is given the model with its meshes, lights, cameras and frame range
    // filled in.
    model.animation = CopyAnimation(scene, model);
    return model;
}

}  // namespace rt
