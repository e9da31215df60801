// The module's scene model. The 3D runtime reads these records in memory, so every offset,
// width and reserved byte is an interface: the static_asserts below hold in both builds.
#pragma once

#include <cstddef>
#include <cstdint>

// With 8-byte pointers the five list heads of SceneRecord would take 40 bytes instead of 20 and
// push ambientRed from offset 24 to 44; the other records that hold pointers would shift likewise.
static_assert(sizeof(void*) == 4, "the scene layouts need 32-bit pointers");

#pragma pack(push, 4)

struct LightRecord;
struct CameraRecord;
struct MeshRecord;
struct MaterialRecord;
struct KeyFrameSet;

// Root of the scene and owner of what its five list heads lead to. FreeScene releases it all with
// free, so the scene, its records and their arrays have to come from CheckedAlloc or another
// malloc-family call.
struct SceneRecord {
    LightRecord* lights;
    CameraRecord* cameras;
    MeshRecord* meshes;
    MaterialRecord* materials;
    KeyFrameSet* keyFrameSets;
    // Packing is 4, so without these bytes the compiler would put ambientRed at offset 20; they
    // bring it to 24, a multiple of 8. Several small reserved fields in the other records do the
    // same for their doubles.
    uint8_t reserved20[4];
    double ambientRed, ambientGreen, ambientBlue;
    double units;
    char name[80];
    int32_t gast;
    int32_t gfrm;
    double framesPerSecond;
    uint8_t reserved152[512];
};

// Light types.
enum : int32_t { kLightSpot = 1, kLightPoint = 2, kLightDirectional = 4 };

struct LightRecord {
    char name[80];
    LightRecord* next;
    // One of the kLight values 1, 2 or 4; a new zero-filled record holds 0, which is none of them.
    int32_t type;
    double positionX, positionY, positionZ;
    double targetX, targetY, targetZ;
    double colorRed, colorGreen, colorBlue;
    double hotspot;
    double falloff;
    int32_t shadows;
    uint8_t attenuationOn;
    uint8_t reserved181[3];
    int32_t attenuationType;
    uint8_t reserved188[4];
    double attenuationA, attenuationB, attenuationC;
    double outerRange;
    double innerRange;
    double multiplier;
    uint8_t reserved240[512];
};

struct CameraRecord {
    char name[80];
    CameraRecord* next;
    uint8_t reserved84[4];
    double positionX, positionY, positionZ;
    double targetX, targetY, targetZ;
    double bankAngle;  // degrees
    double lens;
    uint8_t orthographic;
    uint8_t reserved153[7];
    double aspectRatio;
    double zoomFactor;
    uint8_t reserved176[512];
};

// One polygon, stored by value in the mesh's faces array. The position, normal and
// texture-coordinate index arrays are parallel: entry k of each belongs to corner k, so all three
// need cornerCount entries.
struct FaceRecord {
    int32_t cornerCount;
    int32_t* positionIndices;
    int32_t faceFlags;
    int32_t reserved12;
    // Zero-based place in the scene's material list, so 2 means the third material; inserting or
    // removing a material ahead of it makes the index point to another one.
    int32_t materialIndex;  // -1 for none
    // An entry is negative for a corner without a normal, and texcoordIndices works the same way;
    // a negative position index fails CheckSceneIndices.
    int32_t* normalIndices;
    int32_t* extraIndices;
    int32_t* texcoordIndices;
    int32_t reserved32;
};

// Face flags written by the import: bit 0x10 marks a two-sided face.
enum : int32_t { kFaceFlagsSingleSided = 0x47, kFaceFlagsTwoSided = 0x57, kFaceTwoSidedBit = 0x10 };
enum : int32_t { kMeshSingleSided = 1 };

struct MeshRecord {
    char name[80];
    MeshRecord* next;
    int32_t vertexCount;
    // vertexCount counts vertices, not doubles: 4 vertices take 12 doubles, and vertex 2 sits at
    // elements 6, 7 and 8.
    double* vertices;  // x, y, z per vertex
    int32_t texcoordCount;
    double* texcoords;  // u, v per pair
    int32_t faceCount;
    // FreeMeshArrays reads faceCount entries, so faceCount must not exceed the records allocated
    // here. Entries not yet filled have to be zero, as their pointers are freed too.
    FaceRecord* faces;
    int32_t lineCount;      // shared by the three line lists
    uint8_t* lnclList;      // 24 bytes per element, carried as a blob
    uint8_t* lnflList;      // 24 bytes per element, carried as a blob
    // One int32_t per line, against 24 bytes per line in the two lists above: 10 lines take 40
    // bytes here and 240 in each of those.
    int32_t* lnmtList;
    int32_t meshFlags;
    int32_t hidden;
    int32_t shadows;
    // A point x, y, z gets its new x as x * matrix[0] + y * matrix[4] + z * matrix[8] +
    // matrix[12]; y and z use the next two columns.
    double matrix[16];  // row-major, row vectors, translation in 12..14
    // A new record has 0 here and an all-zero matrix, not an identity.
    uint8_t hasMatrix;
    uint8_t hsmtFlag;
    uint8_t reserved266[2];
    int32_t normalCount;
    double* normals;  // x, y, z per normal
    int32_t vnvlCount;
    uint8_t* vnvlList;  // 24 bytes per element, carried as a blob
    uint8_t reserved284[508];
};

// The blob lists in MeshRecord are uint8_t pointers and carry no element size, so element i has to
// be reached at byte 24 * i.
enum { kLineElementBytes = 24, kVnvlElementBytes = 24 };

// Texture map slots, in their fixed order inside a material.
enum : int32_t {
    // These values index MaterialRecord::maps, so kMapGlow is 6 and kMapSlotCount 7. Reordering
    // them changes which settings an index reaches, and an added slot also grows MaterialRecord
    // and trips its size check.
    kMapDiffuse = 0, kMapReflection, kMapBump, kMapSpecular, kMapTransparency, kMapShininess,
    kMapGlow, kMapSlotCount
};

struct TextureMapSlot {
    char imagePath[2048];  // empty = no map
    double amount;
    double scaleU, scaleV;
    double offsetU, offsetV;
    double angle;
    int32_t mapFlags;
    uint8_t mstyFlag;
    uint8_t reserved2101[515];
};

// Shading models.
enum : int32_t { kShadingConstant = 2, kShadingLambert = 3, kShadingPhong = 4, kShadingBlinn = 5 };

struct MaterialRecord {
    char name[80];
    MaterialRecord* next;
    uint8_t reserved84[4];
    double ambientRed, ambientGreen, ambientBlue;
    double diffuseRed, diffuseGreen, diffuseBlue;
    double specularRed, specularGreen, specularBlue;
    double emissionRed, emissionGreen, emissionBlue;
    double shininess;
    double shininessStrength;
    double transparency;
    double reflectivity;
    int32_t selfIllumination;
    int32_t shading;
    TextureMapSlot maps[kMapSlotCount];
    uint8_t twoSided;
    uint8_t wireframe;
    uint8_t decal;
    uint8_t reserved18539[5];
    double wireSize;
    uint8_t reserved18552[520];
};

// One key of a track, held by value in the keys array. The same layout serves all track lists,
// with separate fields for a scalar value, a vector, an angle and a quaternion.
struct KeyFrame {
    double frame;
    int32_t keyFlags;
    uint8_t reserved12[4];
    double tension, continuity, bias;
    double easeTo, easeFrom;
    double angle;  // radians
    double value;
    double vectorX, vectorY, vectorZ;
    uint8_t useQuaternion;
    uint8_t reserved97[7];
    // Stored w first, where many libraries put w last, so copy component by component rather than
    // as a block.
    double quatW, quatX, quatY, quatZ;
    uint8_t reserved136[512];
};

struct KeyTrack {
    char name[80];
    KeyTrack* next;
    int32_t trackFlags;
    int32_t keyCount;
    // A block of keyCount * 648 bytes owned by the track, or null when it has no keys; 10 keys
    // take 6480 bytes.
    KeyFrame* keys;
    uint8_t reserved96[512];
};

// What a key-frame set animates.
enum : int32_t { kKeyFrameSetNode = 1, kKeyFrameSetCameraFov = 2 };

// Gathers ten separate track lists, each owned by the set and null when empty.
struct KeyFrameSet {
    char name[80];
    KeyFrameSet* next;
    char instanceName[80];
    int32_t nodeId;
    int32_t parentId;
    int32_t flgO;
    int32_t flgT;
    uint8_t reserved180[4];
    double pivotX, pivotY, pivotZ;
    uint8_t hasPivot;
    uint8_t lcmtFlag;
    uint8_t reserved210[6];
    double matrix[16];
    uint8_t rgblFlag;
    uint8_t reserved345[3];
    // NewKeyFrameSet starts this as kKeyFrameSetNode, so a set meant as kKeyFrameSetCameraFov has
    // to overwrite it.
    int32_t kind;
    uint8_t reserved352[48];
    // The ten heads fill offsets 400 to 439. Their order here is part of the layout, unlike the
    // order in which FreeScene visits them.
    KeyTrack* positionTracks;
    KeyTrack* rotationTracks;
    KeyTrack* scaleTracks;
    KeyTrack* colorTracks;
    KeyTrack* fovTracks;
    KeyTrack* hotspotTracks;
    KeyTrack* falloffTracks;
    KeyTrack* rollTracks;
    KeyTrack* hideTracks;
    KeyTrack* morphTracks;
    uint8_t reserved440[512];
};

#pragma pack(pop)

// Checked while compiling, so a moved field stops the build with a message such as
// LightRecord.next. The macro is undefined at the end to keep its name out of files that include
// this header.
#define SCENE_AT(type, field, offset) static_assert(offsetof(type, field) == (offset), #type "." #field)

// The size check catches what the offsets cannot: shrinking reserved152 by 8 moves no field, yet
// the record drops from 664 to 656 bytes.
static_assert(sizeof(SceneRecord) == 664);
SCENE_AT(SceneRecord, lights, 0);
SCENE_AT(SceneRecord, cameras, 4);
SCENE_AT(SceneRecord, meshes, 8);
SCENE_AT(SceneRecord, materials, 12);
SCENE_AT(SceneRecord, keyFrameSets, 16);
SCENE_AT(SceneRecord, reserved20, 20);
SCENE_AT(SceneRecord, ambientRed, 24);
SCENE_AT(SceneRecord, ambientGreen, 32);
SCENE_AT(SceneRecord, ambientBlue, 40);
SCENE_AT(SceneRecord, units, 48);
SCENE_AT(SceneRecord, name, 56);
SCENE_AT(SceneRecord, gast, 136);
SCENE_AT(SceneRecord, gfrm, 140);
SCENE_AT(SceneRecord, framesPerSecond, 144);
SCENE_AT(SceneRecord, reserved152, 152);

static_assert(sizeof(LightRecord) == 752);
SCENE_AT(LightRecord, name, 0);
// AppendToList, AppendAtTail and FreeList assert this same offset, so next cannot move in a linked
// record without changing them.
SCENE_AT(LightRecord, next, 80);
SCENE_AT(LightRecord, type, 84);
SCENE_AT(LightRecord, positionX, 88);
SCENE_AT(LightRecord, positionY, 96);
SCENE_AT(LightRecord, positionZ, 104);
SCENE_AT(LightRecord, targetX, 112);
SCENE_AT(LightRecord, targetY, 120);
SCENE_AT(LightRecord, targetZ, 128);
SCENE_AT(LightRecord, colorRed, 136);
SCENE_AT(LightRecord, colorGreen, 144);
SCENE_AT(LightRecord, colorBlue, 152);
SCENE_AT(LightRecord, hotspot, 160);
SCENE_AT(LightRecord, falloff, 168);
SCENE_AT(LightRecord, shadows, 176);
SCENE_AT(LightRecord, attenuationOn, 180);
SCENE_AT(LightRecord, reserved181, 181);
SCENE_AT(LightRecord, attenuationType, 184);
SCENE_AT(LightRecord, reserved188, 188);
SCENE_AT(LightRecord, attenuationA, 192);
SCENE_AT(LightRecord, attenuationB, 200);
SCENE_AT(LightRecord, attenuationC, 208);
SCENE_AT(LightRecord, outerRange, 216);
SCENE_AT(LightRecord, innerRange, 224);
SCENE_AT(LightRecord, multiplier, 232);
SCENE_AT(LightRecord, reserved240, 240);

static_assert(sizeof(CameraRecord) == 688);
SCENE_AT(CameraRecord, name, 0);
SCENE_AT(CameraRecord, next, 80);
SCENE_AT(CameraRecord, reserved84, 84);
SCENE_AT(CameraRecord, positionX, 88);
SCENE_AT(CameraRecord, positionY, 96);
SCENE_AT(CameraRecord, positionZ, 104);
SCENE_AT(CameraRecord, targetX, 112);
SCENE_AT(CameraRecord, targetY, 120);
SCENE_AT(CameraRecord, targetZ, 128);
SCENE_AT(CameraRecord, bankAngle, 136);
SCENE_AT(CameraRecord, lens, 144);
SCENE_AT(CameraRecord, orthographic, 152);
SCENE_AT(CameraRecord, reserved153, 153);
SCENE_AT(CameraRecord, aspectRatio, 160);
SCENE_AT(CameraRecord, zoomFactor, 168);
SCENE_AT(CameraRecord, reserved176, 176);

static_assert(sizeof(FaceRecord) == 36);
SCENE_AT(FaceRecord, cornerCount, 0);
SCENE_AT(FaceRecord, positionIndices, 4);
SCENE_AT(FaceRecord, faceFlags, 8);
SCENE_AT(FaceRecord, reserved12, 12);
SCENE_AT(FaceRecord, materialIndex, 16);
SCENE_AT(FaceRecord, normalIndices, 20);
SCENE_AT(FaceRecord, extraIndices, 24);
SCENE_AT(FaceRecord, texcoordIndices, 28);
SCENE_AT(FaceRecord, reserved32, 32);

static_assert(sizeof(MeshRecord) == 792);
SCENE_AT(MeshRecord, name, 0);
SCENE_AT(MeshRecord, next, 80);
SCENE_AT(MeshRecord, vertexCount, 84);
SCENE_AT(MeshRecord, vertices, 88);
SCENE_AT(MeshRecord, texcoordCount, 92);
SCENE_AT(MeshRecord, texcoords, 96);
SCENE_AT(MeshRecord, faceCount, 100);
SCENE_AT(MeshRecord, faces, 104);
SCENE_AT(MeshRecord, lineCount, 108);
SCENE_AT(MeshRecord, lnclList, 112);
SCENE_AT(MeshRecord, lnflList, 116);
SCENE_AT(MeshRecord, lnmtList, 120);
SCENE_AT(MeshRecord, meshFlags, 124);
SCENE_AT(MeshRecord, hidden, 128);
SCENE_AT(MeshRecord, shadows, 132);
SCENE_AT(MeshRecord, matrix, 136);
SCENE_AT(MeshRecord, hasMatrix, 264);
SCENE_AT(MeshRecord, hsmtFlag, 265);
SCENE_AT(MeshRecord, reserved266, 266);
SCENE_AT(MeshRecord, normalCount, 268);
SCENE_AT(MeshRecord, normals, 272);
SCENE_AT(MeshRecord, vnvlCount, 276);
SCENE_AT(MeshRecord, vnvlList, 280);
SCENE_AT(MeshRecord, reserved284, 284);

// The path takes 2048 bytes, the six doubles 48, mapFlags 4, mstyFlag 1 and the reserve 515. The
// sum is a multiple of 8, which keeps the doubles of each slot in maps equally aligned.
static_assert(sizeof(TextureMapSlot) == 2616);
SCENE_AT(TextureMapSlot, imagePath, 0);
SCENE_AT(TextureMapSlot, amount, 2048);
SCENE_AT(TextureMapSlot, scaleU, 2056);
SCENE_AT(TextureMapSlot, scaleV, 2064);
SCENE_AT(TextureMapSlot, offsetU, 2072);
SCENE_AT(TextureMapSlot, offsetV, 2080);
SCENE_AT(TextureMapSlot, angle, 2088);
SCENE_AT(TextureMapSlot, mapFlags, 2096);
SCENE_AT(TextureMapSlot, mstyFlag, 2100);
SCENE_AT(TextureMapSlot, reserved2101, 2101);

static_assert(sizeof(MaterialRecord) == 19072);
SCENE_AT(MaterialRecord, name, 0);
SCENE_AT(MaterialRecord, next, 80);
SCENE_AT(MaterialRecord, reserved84, 84);
SCENE_AT(MaterialRecord, ambientRed, 88);
SCENE_AT(MaterialRecord, ambientGreen, 96);
SCENE_AT(MaterialRecord, ambientBlue, 104);
SCENE_AT(MaterialRecord, diffuseRed, 112);
SCENE_AT(MaterialRecord, diffuseGreen, 120);
SCENE_AT(MaterialRecord, diffuseBlue, 128);
SCENE_AT(MaterialRecord, specularRed, 136);
SCENE_AT(MaterialRecord, specularGreen, 144);
SCENE_AT(MaterialRecord, specularBlue, 152);
SCENE_AT(MaterialRecord, emissionRed, 160);
SCENE_AT(MaterialRecord, emissionGreen, 168);
SCENE_AT(MaterialRecord, emissionBlue, 176);
SCENE_AT(MaterialRecord, shininess, 184);
SCENE_AT(MaterialRecord, shininessStrength, 192);
SCENE_AT(MaterialRecord, transparency, 200);
SCENE_AT(MaterialRecord, reflectivity, 208);
SCENE_AT(MaterialRecord, selfIllumination, 216);
SCENE_AT(MaterialRecord, shading, 220);
SCENE_AT(MaterialRecord, maps, 224);
// Checks the stride from one slot to the next: slot 1 starts at 2840.
SCENE_AT(MaterialRecord, maps[1], 224 + 2616);
SCENE_AT(MaterialRecord, maps[6], 224 + 6 * 2616);
SCENE_AT(MaterialRecord, twoSided, 18536);
SCENE_AT(MaterialRecord, wireframe, 18537);
SCENE_AT(MaterialRecord, decal, 18538);
SCENE_AT(MaterialRecord, reserved18539, 18539);
SCENE_AT(MaterialRecord, wireSize, 18544);
SCENE_AT(MaterialRecord, reserved18552, 18552);

static_assert(sizeof(KeyFrameSet) == 952);
SCENE_AT(KeyFrameSet, name, 0);
SCENE_AT(KeyFrameSet, next, 80);
SCENE_AT(KeyFrameSet, instanceName, 84);
SCENE_AT(KeyFrameSet, nodeId, 164);
SCENE_AT(KeyFrameSet, parentId, 168);
SCENE_AT(KeyFrameSet, flgO, 172);
SCENE_AT(KeyFrameSet, flgT, 176);
SCENE_AT(KeyFrameSet, reserved180, 180);
SCENE_AT(KeyFrameSet, pivotX, 184);
SCENE_AT(KeyFrameSet, pivotY, 192);
SCENE_AT(KeyFrameSet, pivotZ, 200);
SCENE_AT(KeyFrameSet, hasPivot, 208);
SCENE_AT(KeyFrameSet, lcmtFlag, 209);
SCENE_AT(KeyFrameSet, reserved210, 210);
SCENE_AT(KeyFrameSet, matrix, 216);
SCENE_AT(KeyFrameSet, rgblFlag, 344);
SCENE_AT(KeyFrameSet, reserved345, 345);
SCENE_AT(KeyFrameSet, kind, 348);
SCENE_AT(KeyFrameSet, reserved352, 352);
SCENE_AT(KeyFrameSet, positionTracks, 400);
SCENE_AT(KeyFrameSet, rotationTracks, 404);
SCENE_AT(KeyFrameSet, scaleTracks, 408);
SCENE_AT(KeyFrameSet, colorTracks, 412);
SCENE_AT(KeyFrameSet, fovTracks, 416);
SCENE_AT(KeyFrameSet, hotspotTracks, 420);
SCENE_AT(KeyFrameSet, falloffTracks, 424);
SCENE_AT(KeyFrameSet, rollTracks, 428);
SCENE_AT(KeyFrameSet, hideTracks, 432);
SCENE_AT(KeyFrameSet, morphTracks, 436);
SCENE_AT(KeyFrameSet, reserved440, 440);

static_assert(sizeof(KeyTrack) == 608);
SCENE_AT(KeyTrack, name, 0);
SCENE_AT(KeyTrack, next, 80);
SCENE_AT(KeyTrack, trackFlags, 84);
SCENE_AT(KeyTrack, keyCount, 88);
SCENE_AT(KeyTrack, keys, 92);
SCENE_AT(KeyTrack, reserved96, 96);

// A changed key size also moves the key limit in NewKeyTrack, which divides by sizeof(KeyFrame).
static_assert(sizeof(KeyFrame) == 648);
SCENE_AT(KeyFrame, frame, 0);
SCENE_AT(KeyFrame, keyFlags, 8);
SCENE_AT(KeyFrame, reserved12, 12);
SCENE_AT(KeyFrame, tension, 16);
SCENE_AT(KeyFrame, continuity, 24);
SCENE_AT(KeyFrame, bias, 32);
SCENE_AT(KeyFrame, easeTo, 40);
SCENE_AT(KeyFrame, easeFrom, 48);
SCENE_AT(KeyFrame, angle, 56);
SCENE_AT(KeyFrame, value, 64);
SCENE_AT(KeyFrame, vectorX, 72);
SCENE_AT(KeyFrame, vectorY, 80);
SCENE_AT(KeyFrame, vectorZ, 88);
SCENE_AT(KeyFrame, useQuaternion, 96);
SCENE_AT(KeyFrame, reserved97, 97);
SCENE_AT(KeyFrame, quatW, 104);
SCENE_AT(KeyFrame, quatX, 112);
SCENE_AT(KeyFrame, quatY, 120);
SCENE_AT(KeyFrame, quatZ, 128);
SCENE_AT(KeyFrame, reserved136, 136);

#undef SCENE_AT
