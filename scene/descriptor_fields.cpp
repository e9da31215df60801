/*
 * Carries record fields to and from host descriptors by table instead of by hand-written calls.
 * Each row pairs a key with a kind and a byte offset; PutFields and GetFields walk the rows in
 * order and make one suite call per row, so row order is call order. Both see the record as raw
 * bytes, so the caller must pass the table that belongs to the record's type. Values that are no
 * plain fields, the mesh arrays and the track lists, have tables of their own for the caller to
 * loop over.
 */
#include "scene/descriptor_fields.h"

#include <cstring>

namespace {

// The kind fixes how many bytes are copied: 4 for Integer, 8 for Float, 1 for Boolean. Nothing
// compares that with the member's type, so a FLOAT row on a 4-byte member would also read and
// overwrite the 4 bytes after it. Offsets are held in 16 bits; a constant too large for that is a
// narrowing error inside the braces.
#define INTEGER(Record, key, field) FieldSpec{MakeFourCC(key), FieldKind::Integer, offsetof(Record, field), 0, 0}
#define FLOAT(Record, key, field) FieldSpec{MakeFourCC(key), FieldKind::Float, offsetof(Record, field), 0, 0}
#define BOOLEAN(Record, key, field) FieldSpec{MakeFourCC(key), FieldKind::Boolean, offsetof(Record, field), 0, 0}
// The member must be a char array, since sizeof of a pointer would give the pointer's size as the
// width. readBytes must lie between 1 and that width, because GetFields writes a terminator at
// readBytes - 1.
#define STRING(Record, key, field, readBytes) \
    FieldSpec{MakeFourCC(key), FieldKind::String, offsetof(Record, field), sizeof(Record::field), readBytes}
#define TABLE(name, fields) const FieldTable name = {fields, sizeof(fields) / sizeof(fields[0])}

const FieldSpec sceneFields[] = {
    FLOAT(SceneRecord, "GamR", ambientRed),     FLOAT(SceneRecord, "GamG", ambientGreen),
    FLOAT(SceneRecord, "GamB", ambientBlue),    FLOAT(SceneRecord, "Gunt", units),
    INTEGER(SceneRecord, "Gast", gast),         INTEGER(SceneRecord, "Gfrm", gfrm),
    FLOAT(SceneRecord, "Gfps", framesPerSecond), STRING(SceneRecord, "GRNm", name, 40),
};

// Names shorter than four characters are padded with spaces, and the spaces are part of the key:
// "X" alone would not match "X   ".
const FieldSpec lightFields[] = {
    STRING(LightRecord, "Nm  ", name, 40),
    FLOAT(LightRecord, "X   ", positionX),      FLOAT(LightRecord, "Y   ", positionY),
    FLOAT(LightRecord, "Z   ", positionZ),      FLOAT(LightRecord, "tarx", targetX),
    FLOAT(LightRecord, "tary", targetY),        FLOAT(LightRecord, "tarz", targetZ),
    FLOAT(LightRecord, "Rd  ", colorRed),       FLOAT(LightRecord, "Grn ", colorGreen),
    FLOAT(LightRecord, "Bl  ", colorBlue),      FLOAT(LightRecord, "hots", hotspot),
    FLOAT(LightRecord, "FlOf", falloff),        INTEGER(LightRecord, "shdw", shadows),
    BOOLEAN(LightRecord, "attn", attenuationOn), INTEGER(LightRecord, "attt", attenuationType),
    FLOAT(LightRecord, "atta", attenuationA),   FLOAT(LightRecord, "attb", attenuationB),
    FLOAT(LightRecord, "attc", attenuationC),   FLOAT(LightRecord, "orad", outerRange),
    FLOAT(LightRecord, "irad", innerRange),     FLOAT(LightRecord, "mult", multiplier),
    INTEGER(LightRecord, "Type", type),
};

const FieldSpec cameraFields[] = {
    STRING(CameraRecord, "Nm  ", name, 40),
    FLOAT(CameraRecord, "X   ", positionX),     FLOAT(CameraRecord, "Y   ", positionY),
    FLOAT(CameraRecord, "Z   ", positionZ),     FLOAT(CameraRecord, "tarx", targetX),
    FLOAT(CameraRecord, "tary", targetY),       FLOAT(CameraRecord, "tarz", targetZ),
    FLOAT(CameraRecord, "bank", bankAngle),     FLOAT(CameraRecord, "Lns ", lens),
    BOOLEAN(CameraRecord, "orth", orthographic), FLOAT(CameraRecord, "aspr", aspectRatio),
    FLOAT(CameraRecord, "zmfc", zoomFactor),
};

// Kept apart from the flags below because ReadMesh reads the arrays, the faces and the matrix
// between the two tables.
const FieldSpec meshNameFields[] = {STRING(MeshRecord, "Nm  ", name, 40)};

const FieldSpec meshFlagFields[] = {
    INTEGER(MeshRecord, "flag", meshFlags), INTEGER(MeshRecord, "hidn", hidden),
    INTEGER(MeshRecord, "shdw", shadows),   BOOLEAN(MeshRecord, "hmat", hasMatrix),
    BOOLEAN(MeshRecord, "hsmt", hsmtFlag),
};

const FieldSpec materialFields[] = {
    STRING(MaterialRecord, "Nm  ", name, 80),
    FLOAT(MaterialRecord, "ared", ambientRed),   FLOAT(MaterialRecord, "agrn", ambientGreen),
    FLOAT(MaterialRecord, "ablu", ambientBlue),  FLOAT(MaterialRecord, "dred", diffuseRed),
    FLOAT(MaterialRecord, "dgrn", diffuseGreen), FLOAT(MaterialRecord, "dblu", diffuseBlue),
    FLOAT(MaterialRecord, "sred", specularRed),  FLOAT(MaterialRecord, "sgrn", specularGreen),
    FLOAT(MaterialRecord, "sblu", specularBlue), FLOAT(MaterialRecord, "ered", emissionRed),
    FLOAT(MaterialRecord, "egrn", emissionGreen), FLOAT(MaterialRecord, "eblu", emissionBlue),
    FLOAT(MaterialRecord, "shin", shininess),    FLOAT(MaterialRecord, "shi2", shininessStrength),
    FLOAT(MaterialRecord, "Trns", transparency), FLOAT(MaterialRecord, "refl", reflectivity),
    INTEGER(MaterialRecord, "self", selfIllumination), INTEGER(MaterialRecord, "shad", shading),
    BOOLEAN(MaterialRecord, "twos", twoSided),   BOOLEAN(MaterialRecord, "wire", wireframe),
    BOOLEAN(MaterialRecord, "decl", decal),      FLOAT(MaterialRecord, "wfsz", wireSize),
};

// 'Type' has no row here: ReadMaterial fetches it into a local and picks the slot by the object's
// position in the list. 'flag' also occurs in meshes and tracks without a clash, as each object
// has its own descriptor.
const FieldSpec mapSlotFields[] = {
    STRING(TextureMapSlot, "Nm  ", imagePath, 256),
    FLOAT(TextureMapSlot, "srgh", amount),   FLOAT(TextureMapSlot, "uscl", scaleU),
    FLOAT(TextureMapSlot, "vscl", scaleV),   FLOAT(TextureMapSlot, "uoff", offsetU),
    FLOAT(TextureMapSlot, "voff", offsetV),  FLOAT(TextureMapSlot, "Angl", angle),
    INTEGER(TextureMapSlot, "flag", mapFlags), BOOLEAN(TextureMapSlot, "msty", mstyFlag),
};

// 'flgT' goes out twice with the same value; read twice it fills the same field.
const FieldSpec keyFrameSetHeadFields[] = {
    STRING(KeyFrameSet, "Nm  ", name, 80),  STRING(KeyFrameSet, "InsN", instanceName, 80),
    INTEGER(KeyFrameSet, "flgO", flgO),     INTEGER(KeyFrameSet, "flgT", flgT),
    INTEGER(KeyFrameSet, "NoID", nodeId),   INTEGER(KeyFrameSet, "PrID", parentId),
    INTEGER(KeyFrameSet, "tYpE", kind),     INTEGER(KeyFrameSet, "flgT", flgT),
};

const FieldSpec pivotFields[] = {
    FLOAT(KeyFrameSet, "PvtX", pivotX), FLOAT(KeyFrameSet, "PvtY", pivotY), FLOAT(KeyFrameSet, "PvtZ", pivotZ),
};

const FieldSpec keyFrameSetFlagFields[] = {
    BOOLEAN(KeyFrameSet, "PvPr", hasPivot), BOOLEAN(KeyFrameSet, "LcMt", lcmtFlag),
    BOOLEAN(KeyFrameSet, "RgBl", rgblFlag),
};

// These rows must be read before the keys themselves: DescriptorToKeyTrack sizes the key array
// from the keyCount that 'KeyS' fills.
const FieldSpec keyTrackFields[] = {
    STRING(KeyTrack, "FlNn", name, 80), INTEGER(KeyTrack, "flag", trackFlags), INTEGER(KeyTrack, "KeyS", keyCount),
};

// One layout serves the keys of all ten track lists, whatever the track animates.
const FieldSpec keyFrameFields[] = {
    FLOAT(KeyFrame, "KAfn", frame),      INTEGER(KeyFrame, "KAff", keyFlags),
    FLOAT(KeyFrame, "KAft", tension),    FLOAT(KeyFrame, "KAfc", continuity),
    FLOAT(KeyFrame, "KAfb", bias),       FLOAT(KeyFrame, "KAet", easeTo),
    FLOAT(KeyFrame, "KAef", easeFrom),   FLOAT(KeyFrame, "KAro", angle),
    FLOAT(KeyFrame, "KAvl", value),      FLOAT(KeyFrame, "KAvx", vectorX),
    FLOAT(KeyFrame, "KAvy", vectorY),    FLOAT(KeyFrame, "KAvz", vectorZ),
    BOOLEAN(KeyFrame, "KAuq", useQuaternion), FLOAT(KeyFrame, "KAqw", quatW),
    FLOAT(KeyFrame, "KAqx", quatX),      FLOAT(KeyFrame, "KAqy", quatY),
    FLOAT(KeyFrame, "KAqz", quatZ),
};

// The longest string field is a texture path.
constexpr size_t kLongestString = sizeof(TextureMapSlot::imagePath);

}  // namespace

// The tables stand outside the unnamed namespace because the header declares them extern, while
// the row arrays stay private. The count comes from the array, so a new row needs no other change
// here.
TABLE(kSceneFields, sceneFields);
TABLE(kLightFields, lightFields);
TABLE(kCameraFields, cameraFields);
TABLE(kMeshNameFields, meshNameFields);
TABLE(kMeshFlagFields, meshFlagFields);
TABLE(kMaterialFields, materialFields);
TABLE(kMapSlotFields, mapSlotFields);
TABLE(kKeyFrameSetHeadFields, keyFrameSetHeadFields);
TABLE(kPivotFields, pivotFields);
TABLE(kKeyFrameSetFlagFields, keyFrameSetFlagFields);
TABLE(kKeyTrackFields, keyTrackFields);
TABLE(kKeyFrameFields, keyFrameFields);

#undef INTEGER
#undef FLOAT
#undef BOOLEAN
#undef STRING
#undef TABLE

// ReadArray divides a value's length by the element size: 'verl' with 240 bytes gives 10 vertices,
// and so does one with 250. ReadMesh numbers the isLineList rows as it meets them and has room for
// exactly three counts, so a fourth such row would write past its array. Counts of 10, 8 and 9 are
// reconciled to a lineCount of 8.
const MeshArraySpec kMeshArrays[7] = {
    {MakeFourCC("verl"), 24, &MeshRecord::vertexCount, offsetof(MeshRecord, vertices), false},
    {MakeFourCC("nrml"), 24, &MeshRecord::normalCount, offsetof(MeshRecord, normals), false},
    {MakeFourCC("lncl"), kLineElementBytes, &MeshRecord::lineCount, offsetof(MeshRecord, lnclList), true},
    {MakeFourCC("lnfl"), kLineElementBytes, &MeshRecord::lineCount, offsetof(MeshRecord, lnflList), true},
    {MakeFourCC("lnmt"), 4, &MeshRecord::lineCount, offsetof(MeshRecord, lnmtList), true},
    {MakeFourCC("vnvl"), kVnvlElementBytes, &MeshRecord::vnvlCount, offsetof(MeshRecord, vnvlList), false},
    {MakeFourCC("uvl "), 16, &MeshRecord::texcoordCount, offsetof(MeshRecord, texcoords), false},
};

// Each row joins a list's key, the class of its objects and the list head in KeyFrameSet. The
// pointer to member lets ReadKeyFrameSet fill every list with the same loop.
const TrackListSpec kTrackLists[10] = {
    {MakeFourCC("PosL"), MakeFourCC("acPs"), &KeyFrameSet::positionTracks},
    {MakeFourCC("SclL"), MakeFourCC("acSc"), &KeyFrameSet::scaleTracks},
    {MakeFourCC("RotL"), MakeFourCC("acRt"), &KeyFrameSet::rotationTracks},
    {MakeFourCC("FOVl"), MakeFourCC("acFV"), &KeyFrameSet::fovTracks},
    {MakeFourCC("RolL"), MakeFourCC("acRl"), &KeyFrameSet::rollTracks},
    {MakeFourCC("ColL"), MakeFourCC("acCl"), &KeyFrameSet::colorTracks},
    {MakeFourCC("HotL"), MakeFourCC("acHt"), &KeyFrameSet::hotspotTracks},
    {MakeFourCC("FalL"), MakeFourCC("acFo"), &KeyFrameSet::falloffTracks},
    {MakeFourCC("HidL"), MakeFourCC("acHd"), &KeyFrameSet::hideTracks},
    {MakeFourCC("MorL"), MakeFourCC("acMp"), &KeyFrameSet::morphTracks},
};

void PutFields(const DescriptorSuite& suite, DescriptorRef descriptor, const void* record, const FieldTable& table) {
    const char* base = static_cast<const char*>(record);
    for (size_t i = 0; i < table.count; ++i) {
        const FieldSpec& f = table.fields[i];
        const char* field = base + f.offset;
        switch (f.kind) {
            case FieldKind::Integer: {
                int32_t value;
                // Copied out instead of dereferenced, so the field's alignment within the record
                // does not matter.
                std::memcpy(&value, field, sizeof value);
                suite.SetInteger(descriptor, f.key, value);
                break;
            }
            case FieldKind::Float: {
                double value;
                std::memcpy(&value, field, sizeof value);
                suite.SetFloat(descriptor, f.key, value);
                break;
            }
            // The byte goes out as stored, so a 2 is sent as 2; only GetFields reduces it to 0 or
            // 1.
            case FieldKind::Boolean: suite.SetBoolean(descriptor, f.key, static_cast<uint8_t>(*field)); break;
            case FieldKind::String: {
                // A field without a terminator within its width goes out cut at the width.
                char text[kLongestString + 1];
                // The search stops at the width, so it never runs into the next field. "Lamp"
                // gives length 4; a 40-byte field with no terminator gives 40, and its terminator
                // goes to text[40], which is why the buffer has one byte more than the longest
                // field. A wider string field needs kLongestString raised with it.
                const void* end = std::memchr(field, '\0', f.width);
                const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - field) : f.width;
                std::memcpy(text, field, length);
                text[length] = '\0';
                suite.SetString(descriptor, f.key, text);
                break;
            }
        }
    }
}

void GetFields(const DescriptorSuite& suite, DescriptorRef descriptor, void* record, const FieldTable& table) {
    char* base = static_cast<char*>(record);
    for (size_t i = 0; i < table.count; ++i) {
        const FieldSpec& f = table.fields[i];
        char* field = base + f.offset;
        switch (f.kind) {
            case FieldKind::Integer: {
                int32_t value;
                // Loaded with the current field first, because the suite's error word is not
                // tested. If the call leaves the value alone, the copy back restores what was
                // there; without the preload it would store an indeterminate value.
                std::memcpy(&value, field, sizeof value);
                suite.GetInteger(descriptor, f.key, &value);
                std::memcpy(field, &value, sizeof value);
                break;
            }
            case FieldKind::Float: {
                double value;
                std::memcpy(&value, field, sizeof value);
                suite.GetFloat(descriptor, f.key, &value);
                std::memcpy(field, &value, sizeof value);
                break;
            }
            case FieldKind::Boolean: {
                uint8_t value = static_cast<uint8_t>(*field);
                // The result is normalised even when the key is absent, so a field that already
                // held 5 becomes 1.
                suite.GetBoolean(descriptor, f.key, &value);
                *field = value != 0 ? 1 : 0;
                break;
            }
            case FieldKind::String:
                suite.GetString(descriptor, f.key, field, f.readBytes);
                // Written whether or not the host supplied a string. With readBytes 40 it clears
                // byte 39, so older text that reached that far is cut to 39 characters.
                field[f.readBytes - 1] = '\0';
                break;
        }
    }
}
