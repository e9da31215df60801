// A scene with every record kind, all seven map slots and all ten track kinds, every carried
// field set to a value of its own, for the descriptor exchange tests and the benchmark.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "scene/scene_operations.h"

namespace fixture {

// Distinct values, one after another.
class Values {
public:
    // The sum grows before it is returned, so the run is 0.375, 0.75, 1.125 and never 0, which a
    // zeroed field would hold. The step is 1/4 + 1/8, exact in binary, so these small sums carry
    // no rounding and can be compared with ==.
    double Next() { return value_ += 0.375; }
    // Counts apart from Next() and gives 7, 14, 21 and so on. Values are distinct within each run,
    // not across both: the 56th Next() is 21.0 and the third NextInt() is 21.
    int32_t NextInt() { return ++integer_ * 7; }

private:
    double value_ = 0;
    int32_t integer_ = 0;
};

// No constructor runs; the record is simply a zeroed block, so T has to be a plain struct for
// which all-zero bytes are a valid start.
template <typename T>
T* Alloc() {
    return static_cast<T*>(CheckedAlloc(sizeof(T)));
}

template <typename T>
T* Array(int32_t count) {
    // The size is worked out in 32 bits, so sizeof(T) * count must stay below 2^31; the largest
    // vertex array here is 24 doubles, 192 bytes.
    return static_cast<T*>(CheckedAlloc(static_cast<int32_t>(sizeof(T)) * count));
}

// Copies the terminator too, hence size() + 1. The length of the field is not known here, so the
// caller must pick a text that fits with its terminator.
inline void SetName(char* field, const std::string& text) { std::memcpy(field, text.c_str(), text.size() + 1); }

inline void FillMatrix(double* matrix, Values& v) {
    for (int i = 0; i < 16; ++i) matrix[i] = v.Next();
}

// The returned track is linked to nothing; the caller appends it to a list, which then owns it.
// With a keyCount of 0 the loop does not run and only the flags and the name are set.
inline KeyTrack* Track(const std::string& name, int32_t keyCount, Values& v) {
    KeyTrack* track = NewKeyTrack(v.NextInt(), keyCount);
    SetName(track->name, name);
    for (int32_t i = 0; i < keyCount; ++i) {
        KeyFrame& k = track->keys[i];
        k.frame = v.Next();
        k.keyFlags = v.NextInt();
        k.tension = v.Next();
        k.continuity = v.Next();
        k.bias = v.Next();
        k.easeTo = v.Next();
        k.easeFrom = v.Next();
        k.angle = v.Next();
        k.value = v.Next();
        k.vectorX = v.Next();
        k.vectorY = v.Next();
        k.vectorZ = v.Next();
        // Gives 1, 2, 3 rather than a plain 1, so an exchange that turned the byte into 0 or 1
        // would show from the second key on.
        k.useQuaternion = static_cast<uint8_t>(i + 1);
        k.quatW = v.Next();
        k.quatX = v.Next();
        k.quatY = v.Next();
        k.quatZ = v.Next();
    }
    return track;
}

// A mesh of `faceCount` faces of `corners` corners each over `vertexCount` vertices; every list
// holds valid indices.
inline MeshRecord* Mesh(SceneRecord* scene, const std::string& name, int32_t vertexCount, int32_t faceCount,
                        int32_t corners, Values& v) {
    // NewMeshRecord links the mesh into the scene at once, so callers must not append the result
    // again.
    MeshRecord* mesh = NewMeshRecord(scene);
    SetName(mesh->name, name);
    mesh->vertexCount = vertexCount;
    // vertexCount counts points, not doubles: 8 vertices take 24 doubles.
    mesh->vertices = Array<double>(3 * vertexCount);
    for (int32_t i = 0; i < 3 * vertexCount; ++i) mesh->vertices[i] = v.Next();
    mesh->normalCount = 2;
    mesh->normals = Array<double>(6);
    for (int i = 0; i < 6; ++i) mesh->normals[i] = v.Next();
    // Three pairs and the two normal triples above both come to six doubles, so the counts 2 and 3
    // are what tells the layouts apart.
    mesh->texcoordCount = 3;
    mesh->texcoords = Array<double>(6);
    for (int i = 0; i < 6; ++i) mesh->texcoords[i] = v.Next();
    mesh->lineCount = 2;
    mesh->lnclList = Array<uint8_t>(2 * kLineElementBytes);
    mesh->lnflList = Array<uint8_t>(2 * kLineElementBytes);
    mesh->lnmtList = Array<int32_t>(2);
    // One list climbs from 1 and the other falls from 200. At each position the two numbers add up
    // to 201, which is odd, so they can never be equal and swapped lists would be noticed.
    for (int i = 0; i < 2 * kLineElementBytes; ++i) {
        mesh->lnclList[i] = static_cast<uint8_t>(i + 1);
        mesh->lnflList[i] = static_cast<uint8_t>(200 - i);
    }
    mesh->lnmtList[0] = v.NextInt();
    mesh->lnmtList[1] = v.NextInt();
    mesh->vnvlCount = 1;
    mesh->vnvlList = Array<uint8_t>(kVnvlElementBytes);
    for (int i = 0; i < kVnvlElementBytes; ++i) mesh->vnvlList[i] = static_cast<uint8_t>(3 * i + 5);
    mesh->faceCount = faceCount;
    mesh->faces = Array<FaceRecord>(faceCount);
    for (int32_t f = 0; f < faceCount; ++f) {
        FaceRecord& face = mesh->faces[f];
        face.cornerCount = corners;
        face.faceFlags = 0x57;
        // With up to 12 faces this field runs from 11 to 22 and reserved32 from 33 to 44, so the
        // two ranges never meet.
        face.reserved12 = f + 11;
        // FullScene adds two materials, so 0 and 1 exist there and -1 refers to none.
        face.materialIndex = f % 3 - 1;  // -1, 0 and 1
        face.reserved32 = f + 33;
        face.positionIndices = Array<int32_t>(corners);
        face.normalIndices = Array<int32_t>(corners);
        face.texcoordIndices = Array<int32_t>(corners);
        face.extraIndices = Array<int32_t>(corners);
        for (int32_t k = 0; k < corners; ++k) {
            // The modulo keeps the index inside the vertex list: for the box, face 7 and corner 2
            // give 9 % 8 = 1.
            face.positionIndices[k] = (f + k) % vertexCount;
            face.normalIndices[k] = (f + k) % 2;
            // Stepping by 2 * k makes the order differ from the positions: face 1 of the box reads
            // 1, 0, 2 here and 1, 2, 3 there.
            face.texcoordIndices[k] = (f + 2 * k) % 3;
            // The value spells out its place: face 11, corner 2 gives 1112. This stays unique
            // while a face has at most ten corners.
            face.extraIndices[k] = 1000 + f * 10 + k;
        }
    }
    mesh->meshFlags = v.NextInt();
    mesh->hidden = v.NextInt();
    mesh->shadows = v.NextInt();
    FillMatrix(mesh->matrix, v);
    // Set to 3 so that a conversion to 0 or 1 on the way would change it.
    mesh->hasMatrix = 3;
    mesh->hsmtFlag = 1;
    return mesh;
}

// The counter is local, so two calls build equal scenes in separate memory. Values depend on the
// order of the statements: one more Next() in the middle shifts all the doubles after it. The
// caller owns the result and releases it with FreeScene.
inline SceneRecord* FullScene() {
    Values v;
    SceneRecord* scene = Alloc<SceneRecord>();
    scene->ambientRed = v.Next();
    scene->ambientGreen = v.Next();
    scene->ambientBlue = v.Next();
    scene->units = v.Next();
    // 70 characters need 71 bytes with the terminator.
    SetName(scene->name, std::string(70, 's'));
    scene->gast = v.NextInt();
    scene->gfrm = v.NextInt();
    scene->framesPerSecond = v.Next();

    for (int i = 0; i < 2; ++i) {
        LightRecord* light = NewLightRecord(scene);
        SetName(light->name, i == 0 ? "Sun" : std::string(60, 'L'));
        light->type = i == 0 ? kLightDirectional : kLightSpot;
        // The table lets one loop give each listed field its own value. A double missing from it
        // would stay zero and go untested.
        double* doubles[] = {&light->positionX, &light->positionY, &light->positionZ, &light->targetX,
                             &light->targetY, &light->targetZ, &light->colorRed, &light->colorGreen,
                             &light->colorBlue, &light->hotspot, &light->falloff, &light->attenuationA,
                             &light->attenuationB, &light->attenuationC, &light->outerRange, &light->innerRange,
                             &light->multiplier};
        for (double* d : doubles) *d = v.Next();
        light->shadows = v.NextInt();
        light->attenuationOn = 5;
        light->attenuationType = v.NextInt();
    }

    CameraRecord* camera = NewCameraRecord(scene);
    SetName(camera->name, "Camera");
    double* cameraDoubles[] = {&camera->positionX, &camera->positionY, &camera->positionZ, &camera->targetX,
                               &camera->targetY, &camera->targetZ, &camera->bankAngle, &camera->lens,
                               &camera->aspectRatio, &camera->zoomFactor};
    for (double* d : cameraDoubles) *d = v.Next();
    camera->orthographic = 1;

    // Twelve triangles over eight vertices, then six quads over four, so both corner counts appear
    // in one scene.
    Mesh(scene, "Box", 8, 12, 3, v);
    Mesh(scene, std::string(60, 'M'), 4, 6, 4, v);

    for (int m = 0; m < 2; ++m) {
        MaterialRecord* material = NewMaterialRecord();
        SetName(material->name, m == 0 ? "Red" : std::string(79, 'm'));
        double* doubles[] = {&material->ambientRed, &material->ambientGreen, &material->ambientBlue,
                             &material->diffuseRed, &material->diffuseGreen, &material->diffuseBlue,
                             &material->specularRed, &material->specularGreen, &material->specularBlue,
                             &material->emissionRed, &material->emissionGreen, &material->emissionBlue,
                             &material->shininess, &material->shininessStrength, &material->transparency,
                             &material->reflectivity, &material->wireSize};
        for (double* d : doubles) *d = v.Next();
        material->selfIllumination = v.NextInt();
        material->shading = kShadingBlinn;
        material->twoSided = 2;
        material->wireframe = 1;
        material->decal = 9;
        for (int s = 0; s < kMapSlotCount; ++s) {
            TextureMapSlot& slot = material->maps[s];
            // Slot 2 gets a path of 300 characters, the others short ones such as maps/slot0.png.
            SetName(slot.imagePath, s == 2 ? std::string(300, 'p') : "maps/slot" + std::to_string(s) + ".png");
            slot.amount = v.Next();
            slot.scaleU = v.Next();
            slot.scaleV = v.Next();
            slot.offsetU = v.Next();
            slot.offsetV = v.Next();
            slot.angle = v.Next();
            slot.mapFlags = v.NextInt();
            // The slot number itself, so the first slot carries 0 and the later ones show whether
            // slots were mixed up.
            slot.mstyFlag = static_cast<uint8_t>(s);
        }
        // Unlike lights, cameras and meshes, a new material comes unlinked and has to be appended
        // here, or FreeScene would not find it.
        AppendToList(&scene->materials, material);
    }

    KeyFrameSet* set = NewKeyFrameSet();
    SetName(set->name, "Box-node");
    SetName(set->instanceName, "Box");
    set->nodeId = v.NextInt();
    set->parentId = v.NextInt();
    set->flgO = v.NextInt();
    set->flgT = v.NextInt();
    set->pivotX = v.Next();
    set->pivotY = v.Next();
    set->pivotZ = v.Next();
    set->hasPivot = 4;
    set->lcmtFlag = 1;
    FillMatrix(set->matrix, v);
    set->rgblFlag = 1;
    // The kind names a single use, yet the set below gets tracks in all ten lists, so an exchange
    // that picks lists by kind would lose some.
    set->kind = kKeyFrameSetCameraFov;
    KeyTrack** lists[] = {&set->positionTracks, &set->rotationTracks, &set->scaleTracks, &set->colorTracks,
                          &set->fovTracks,      &set->hotspotTracks,  &set->falloffTracks, &set->rollTracks,
                          &set->hideTracks,     &set->morphTracks};
    int n = 0;
    // The position in the table gives the name: positionTracks gets track0 and morphTracks track9.
    for (KeyTrack** list : lists) AppendToList(list, Track("track" + std::to_string(n++), 2, v));
    // Makes this list two tracks long with different key counts, 2 and 3, so following next is
    // tested too.
    AppendToList(&set->rotationTracks, Track("second rotation", 3, v));
    AppendToList(&set->morphTracks, Track("no keys", 0, v));
    AppendToList(&scene->keyFrameSets, set);

    // Keeps the defaults of NewKeyFrameSet and has no tracks, so the empty lists are covered
    // beside the full ones.
    KeyFrameSet* empty = NewKeyFrameSet();
    SetName(empty->name, "still");
    AppendToList(&scene->keyFrameSets, empty);
    return scene;
}

}  // namespace fixture
