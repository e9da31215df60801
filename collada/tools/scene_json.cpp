/*
 * Turns a scene's record lists into one line of JSON text. Json appends to a single string and
 * holds one flag, first_, that says whether the next item goes without a comma before it. The
 * record functions walk structs and linked lists and chain calls on the same Json, so members come
 * out in call order. The caller has to pair the opening and closing calls, as nesting is not
 * tracked. SceneJson embeds the result of SceneSummaryJson as its first member.
 */
#include "collada/tools/scene_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Builds one JSON object at a time; keys in the order written.
class Json {
public:
    Json& Begin() {
        Separate();
        text_ += '{';
        first_ = true;
        return *this;
    }
    // The closed object is itself an item of the level around it, so whatever follows needs a
    // comma, even when the object was empty.
    Json& End() {
        text_ += '}';
        first_ = false;
        return *this;
    }
    Json& BeginArray(const char* key) {
        Key(key);
        text_ += '[';
        first_ = true;
        return *this;
    }
    Json& EndArray() {
        text_ += ']';
        first_ = false;
        return *this;
    }
    // Raises first_ so the value after the colon gets no comma. Field lowers it again once the
    // value is written; without that, the next key would follow with no comma.
    Json& Key(const char* key) {
        Separate();
        String(key);
        text_ += ": ";
        first_ = true;
        return *this;
    }
    Json& Field(const char* key, double value) {
        Key(key);
        Number(value);
        first_ = false;
        return *this;
    }
    // Integers have a path of their own so that large ones print exactly; a double holds every
    // integer only up to 2^53.
    Json& Field(const char* key, int64_t value) {
        Key(key);
        text_ += std::to_string(value);
        first_ = false;
        return *this;
    }
    // The length stops at the NUL or at `capacity`, so a name that fills its field without a NUL
    // is not read past its end.
    Json& Field(const char* key, const char* bytes, size_t capacity) {
        Key(key);
        size_t length = 0;
        while (length < capacity && bytes[length] != '\0') ++length;
        String(std::string(bytes, length));
        first_ = false;
        return *this;
    }
    // A null array gives [], whatever the count, and so does a count of zero or less.
    template <typename Value>
    Json& Numbers(const char* key, const Value* values, int64_t count) {
        BeginArray(key);
        for (int64_t i = 0; values != nullptr && i < count; ++i) {
            Separate();
            Number(static_cast<double>(values[i]));
            first_ = false;
        }
        return EndArray();
    }
    // Takes finished JSON and does not escape it. After Key it serves as the value, as in
    // Key("counts").Raw(...).
    Json& Raw(const std::string& json) {
        Separate();
        text_ += json;
        first_ = false;
        return *this;
    }
    std::string& text() { return text_; }

private:
    // Right after an opening bracket or a key, first_ is true and nothing is written; otherwise ",
    // " goes in. For 1, 2 and 3, Numbers thus writes [1, 2, 3].
    void Separate() {
        if (!first_) text_ += ", ";
        first_ = false;
    }
    void Number(double value) {
        // JSON has no spelling for NaN or infinity.
        if (!std::isfinite(value)) {
            text_ += "null";
            return;
        }
        // to_chars gives the shortest text that reads back as the same double, at most 24
        // characters, so 32 suffice. A float 0.1 widened to double prints as 0.10000000149011612.
        char buffer[32];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        text_.append(buffer, error == std::errc() ? end : buffer);
    }
    // Record strings are 8-bit: bytes above 0x7F are taken as Latin-1.
    void String(const std::string& bytes) {
        text_ += '"';
        for (unsigned char c : bytes) {
            if (c == '"' || c == '\\') {
                text_ += '\\';
                text_ += static_cast<char>(c);
            } else if (c < 0x20 || c >= 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                text_ += escape;
            } else {
                text_ += static_cast<char>(c);
            }
        }
        text_ += '"';
    }
    std::string text_;
    bool first_ = true;
};

template <typename Record>
int64_t Count(const Record* head) {
    int64_t count = 0;
    for (; head != nullptr; head = head->next) ++count;
    return count;
}

void Light(Json& json, const LightRecord& r) {
    // int64_t{...} picks the integer overload; a plain 32-bit integer converts equally well to
    // double and to int64_t, and the call would be ambiguous.
    json.Begin().Field("name", r.name, sizeof r.name).Field("type", int64_t{r.type});
    json.Field("positionX", r.positionX).Field("positionY", r.positionY).Field("positionZ", r.positionZ);
    json.Field("targetX", r.targetX).Field("targetY", r.targetY).Field("targetZ", r.targetZ);
    json.Field("colorRed", r.colorRed).Field("colorGreen", r.colorGreen).Field("colorBlue", r.colorBlue);
    json.Field("hotspot", r.hotspot).Field("falloff", r.falloff).Field("shadows", int64_t{r.shadows});
    json.Field("attenuationOn", int64_t{r.attenuationOn}).Field("attenuationType", int64_t{r.attenuationType});
    json.Field("outerRange", r.outerRange).Field("innerRange", r.innerRange).Field("multiplier", r.multiplier);
    json.End();
}

void Camera(Json& json, const CameraRecord& r) {
    json.Begin().Field("name", r.name, sizeof r.name);
    json.Field("positionX", r.positionX).Field("positionY", r.positionY).Field("positionZ", r.positionZ);
    json.Field("targetX", r.targetX).Field("targetY", r.targetY).Field("targetZ", r.targetZ);
    json.Field("bankAngle", r.bankAngle).Field("lens", r.lens).Field("orthographic", int64_t{r.orthographic});
    json.Field("aspectRatio", r.aspectRatio).Field("zoomFactor", r.zoomFactor);
    json.End();
}

void Mesh(Json& json, const MeshRecord& r) {
    json.Begin().Field("name", r.name, sizeof r.name);
    json.Field("vertexCount", int64_t{r.vertexCount}).Field("texcoordCount", int64_t{r.texcoordCount});
    json.Field("normalCount", int64_t{r.normalCount}).Field("faceCount", int64_t{r.faceCount});
    json.Field("lineCount", int64_t{r.lineCount}).Field("meshFlags", int64_t{r.meshFlags});
    json.Field("hasMatrix", int64_t{r.hasMatrix}).Numbers("matrix", r.matrix, 16);
    // Widened before multiplying: 800,000,000 vertices times 3 is 2,400,000,000, past the 32-bit
    // limit of 2,147,483,647.
    json.Numbers("vertices", r.vertices, int64_t{r.vertexCount} * 3);
    json.Numbers("texcoords", r.texcoords, int64_t{r.texcoordCount} * 2);
    json.Numbers("normals", r.normals, int64_t{r.normalCount} * 3);
    json.BeginArray("faces");
    // faceCount was printed as stored, so with a null face array it can be above zero while
    // "faces" is [].
    for (int32_t i = 0; r.faces != nullptr && i < r.faceCount; ++i) {
        const FaceRecord& face = r.faces[i];
        json.Begin().Field("cornerCount", int64_t{face.cornerCount}).Field("faceFlags", int64_t{face.faceFlags});
        json.Field("materialIndex", int64_t{face.materialIndex});
        // The three index lists share cornerCount; one that is null prints as [].
        json.Numbers("positionIndices", face.positionIndices, face.cornerCount);
        json.Numbers("normalIndices", face.normalIndices, face.cornerCount);
        json.Numbers("texcoordIndices", face.texcoordIndices, face.cornerCount);
        json.End();
    }
    json.EndArray().End();
}

void Material(Json& json, const MaterialRecord& r) {
    json.Begin().Field("name", r.name, sizeof r.name);
    json.Field("ambientRed", r.ambientRed).Field("ambientGreen", r.ambientGreen).Field("ambientBlue", r.ambientBlue);
    json.Field("diffuseRed", r.diffuseRed).Field("diffuseGreen", r.diffuseGreen).Field("diffuseBlue", r.diffuseBlue);
    json.Field("specularRed", r.specularRed).Field("specularGreen", r.specularGreen).Field("specularBlue", r.specularBlue);
    json.Field("emissionRed", r.emissionRed).Field("emissionGreen", r.emissionGreen).Field("emissionBlue", r.emissionBlue);
    json.Field("shininess", r.shininess).Field("shininessStrength", r.shininessStrength);
    json.Field("transparency", r.transparency).Field("reflectivity", r.reflectivity);
    json.Field("selfIllumination", int64_t{r.selfIllumination}).Field("shading", int64_t{r.shading});
    json.Field("twoSided", int64_t{r.twoSided});
    json.BeginArray("maps");
    // Slots are printed in array order, unused ones too, so an entry's position tells which slot
    // it is.
    for (const TextureMapSlot& slot : r.maps) {
        json.Begin().Field("imagePath", slot.imagePath, sizeof slot.imagePath).Field("amount", slot.amount);
        json.Field("scaleU", slot.scaleU).Field("scaleV", slot.scaleV).Field("offsetU", slot.offsetU).Field("offsetV", slot.offsetV);
        json.End();
    }
    json.EndArray().End();
}

// An empty list still prints its key with [], so the four track members of a key frame set are
// there in any case.
void Tracks(Json& json, const char* key, const KeyTrack* track) {
    json.BeginArray(key);
    for (; track != nullptr; track = track->next) {
        json.Begin().Field("name", track->name, sizeof track->name).Field("trackFlags", int64_t{track->trackFlags});
        json.Field("keyCount", int64_t{track->keyCount}).BeginArray("keys");
        for (int32_t i = 0; track->keys != nullptr && i < track->keyCount; ++i) {
            // From here `key` names the frame and hides the parameter, which was used up when the
            // outer array was opened.
            const KeyFrame& key = track->keys[i];
            json.Begin().Field("frame", key.frame).Field("tension", key.tension).Field("continuity", key.continuity);
            json.Field("bias", key.bias).Field("angle", key.angle).Field("value", key.value);
            json.Field("vectorX", key.vectorX).Field("vectorY", key.vectorY).Field("vectorZ", key.vectorZ);
            json.End();
        }
        json.EndArray().End();
    }
    json.EndArray();
}

void KeyFrames(Json& json, const KeyFrameSet& r) {
    json.Begin().Field("name", r.name, sizeof r.name).Field("instanceName", r.instanceName, sizeof r.instanceName);
    json.Field("kind", int64_t{r.kind});
    Tracks(json, "positionTracks", r.positionTracks);
    Tracks(json, "rotationTracks", r.rotationTracks);
    Tracks(json, "scaleTracks", r.scaleTracks);
    Tracks(json, "fovTracks", r.fovTracks);
    json.End();
}

}  // namespace

std::string SceneSummaryJson(const SceneRecord& scene) {
    int64_t faces = 0, vertices = 0;
    for (const MeshRecord* mesh = scene.meshes; mesh != nullptr; mesh = mesh->next) {
        // Summed in 64 bits, as totals over many meshes can pass what one 32-bit count holds.
        faces += mesh->faceCount;
        vertices += mesh->vertexCount;
    }
    Json json;
    json.Begin().Field("lights", Count(scene.lights)).Field("cameras", Count(scene.cameras));
    json.Field("meshes", Count(scene.meshes)).Field("materials", Count(scene.materials));
    json.Field("keyFrameSets", Count(scene.keyFrameSets)).Field("faces", faces).Field("vertices", vertices);
    json.End();
    return json.text();
}

std::string SceneJson(const SceneRecord& scene) {
    Json json;
    // The summary comes from a Json of its own, so its first_ does not disturb this one; Raw then
    // leaves first_ false here and the next field gets its comma.
    json.Begin().Key("counts").Raw(SceneSummaryJson(scene));
    json.Field("ambientRed", scene.ambientRed).Field("ambientGreen", scene.ambientGreen).Field("ambientBlue", scene.ambientBlue);
    json.Field("units", scene.units).Field("framesPerSecond", scene.framesPerSecond);
    json.BeginArray("lights");
    for (const LightRecord* r = scene.lights; r != nullptr; r = r->next) Light(json, *r);
    json.EndArray().BeginArray("cameras");
    for (const CameraRecord* r = scene.cameras; r != nullptr; r = r->next) Camera(json, *r);
    json.EndArray().BeginArray("meshes");
    for (const MeshRecord* r = scene.meshes; r != nullptr; r = r->next) Mesh(json, *r);
    json.EndArray().BeginArray("materials");
    for (const MaterialRecord* r = scene.materials; r != nullptr; r = r->next) Material(json, *r);
    json.EndArray().BeginArray("keyFrameSets");
    for (const KeyFrameSet* r = scene.keyFrameSets; r != nullptr; r = r->next) KeyFrames(json, *r);
    json.EndArray().End();
    return json.text();
}
