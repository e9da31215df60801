// The scalar keys of each object of the scene tree, in the order the writer puts them and the
// reader reads them, with the record field each one carries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scene/descriptor_owned.h"
#include "scene/scene_records.h"

enum class FieldKind : uint8_t { Integer, Float, Boolean, String };

struct FieldSpec {
    FourCC key;
    FieldKind kind;
    uint16_t offset;     // of the field in its record
    uint16_t width;      // of a string field, terminator included
    uint16_t readBytes;  // a string read back keeps at most this many bytes, terminator included
};

struct FieldTable {
    const FieldSpec* fields;
    size_t count;
};

extern const FieldTable kSceneFields;       // root, after 'VrsM' and 'VrsN'
extern const FieldTable kLightFields;       // 'litc'
extern const FieldTable kCameraFields;      // 'camc'
extern const FieldTable kMeshNameFields;    // 'msho', before the data values
extern const FieldTable kMeshFlagFields;    // 'msho', after 'Mtrx'
extern const FieldTable kMaterialFields;    // 'mtlo', before 'mapl'
extern const FieldTable kMapSlotFields;     // 'mapo', after 'Type'
extern const FieldTable kKeyFrameSetHeadFields;  // 'KeCS', before 'PvLs'
extern const FieldTable kPivotFields;       // 'PvtO', fields of the KeyFrameSet
extern const FieldTable kKeyFrameSetFlagFields;  // 'KeCS', after 'Mtrx'
extern const FieldTable kKeyTrackFields;    // track objects, before 'KAFL'
extern const FieldTable kKeyFrameFields;    // 'KAFC'

// Strings go out bounded by their field width, whatever the record holds.
void PutFields(const DescriptorSuite& suite, DescriptorRef descriptor, const void* record, const FieldTable& table);
// Absent keys leave their fields as they are; booleans come back as 0 or 1, strings cut and
// terminated within their read length.
void GetFields(const DescriptorSuite& suite, DescriptorRef descriptor, void* record, const FieldTable& table);

// The keys that are not plain fields.
namespace keys {
constexpr FourCC kVersionMajor = MakeFourCC("VrsM");
constexpr FourCC kVersionMinor = MakeFourCC("VrsN");
constexpr FourCC kPolygonCount = MakeFourCC("plyc");
constexpr FourCC kLights = MakeFourCC("lite");
constexpr FourCC kLightClass = MakeFourCC("litc");
constexpr FourCC kCameras = MakeFourCC("caml");
constexpr FourCC kCameraClass = MakeFourCC("camc");
constexpr FourCC kMeshes = MakeFourCC("mshl");
constexpr FourCC kMeshClass = MakeFourCC("msho");
constexpr FourCC kMaterials = MakeFourCC("mtll");
constexpr FourCC kMaterialClass = MakeFourCC("mtlo");
constexpr FourCC kKeyFrameSets = MakeFourCC("KeFL");
constexpr FourCC kKeyFrameSetClass = MakeFourCC("KeCS");
constexpr FourCC kFaces = MakeFourCC("facl");
constexpr FourCC kCorners = MakeFourCC("faci");
constexpr FourCC kMatrix = MakeFourCC("Mtrx");
constexpr FourCC kMaps = MakeFourCC("mapl");
constexpr FourCC kMapClass = MakeFourCC("mapo");
constexpr FourCC kMapType = MakeFourCC("Type");
constexpr FourCC kPivots = MakeFourCC("PvLs");
constexpr FourCC kPivotClass = MakeFourCC("PvtO");
constexpr FourCC kKeys = MakeFourCC("KAFL");
constexpr FourCC kKeyClass = MakeFourCC("KAFC");
}  // namespace keys

constexpr int kMatrixElements = 16;
constexpr int32_t kFaceBytes = 36;
constexpr int32_t kCornerBytes = 16;  // position, normal, texture-coordinate and fourth index

// The data values of a mesh, in writing and reading order.
struct MeshArraySpec {
    FourCC key;
    int32_t elementBytes;
    int32_t MeshRecord::*count;
    uint16_t arrayOffset;  // of the array pointer in MeshRecord
    bool isLineList;       // one of the three lists that share lineCount
};
extern const MeshArraySpec kMeshArrays[7];

// The track lists of a key-frame set, in writing and reading order.
struct TrackListSpec {
    FourCC key;
    FourCC itemClass;
    KeyTrack* KeyFrameSet::*tracks;
};
extern const TrackListSpec kTrackLists[10];
