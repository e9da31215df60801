/*
 * Keeps one loaded scene together with the properties, viewport and textures that decide how it is
 * drawn, and renders it on request. Properties are held as raw record bytes keyed by number: a
 * load fills them with defaults, callers get and set them, and drawing decodes them into settings,
 * replacing many unusable numbers on the way. A new scene or a changed stored record raises a
 * version counter, and a render rebuilds its frame geometry when that counter or the full image
 * size differs from the last build.
 */
#include "runtime/runtime_state.h"

#include <algorithm>
#include <cstring>

#include "runtime/animation_playback.h"
#include "runtime/document_loader.h"
#include "runtime/light_placement.h"
#include "runtime/stream_bytes.h"
#include "runtime/supersample_resolve.h"
#include "runtime/texture_export.h"
#include "runtime/view_setup.h"
#include "scene/scene_records.h"

namespace rt {
namespace {

struct RendererEntry {
    const char* name;
    int32_t id;
    uint8_t software;
};
// Both draw with the same deterministic rasterizer; the first is the default, and supersamples.
const RendererEntry kRenderers[] = {{"Raster", 1, 0}, {"Software", 2, 1}};
// Must match the number of rows above, as it bounds both the index check and the search for the
// current renderer.
const int32_t kRendererCount = 2;
// Must be the id of a row above; Render compares it with the selected id.
const int32_t kSupersampledRenderer = 1;

// The runtime's own bytes of the render-mode record.
const uint8_t kRenderModeTag[4] = {'Z', 'Q', 'R', 'M'};

// The size of a property the runtime stores; 0 for an unknown or a computed one.
size_t RecordSize(int32_t property) {
    // SetProperty refuses a size of 0, which makes these two read-only.
    if (property == PropTimeRange || property == PropBounds) return 0;
    return PropertyRecordSize(property);
}

bool FillRenderer(int32_t index, RendererInfo* info) {
    if (info == nullptr || index < 0 || index >= kRendererCount) return false;
    // Zeroing the whole record first also supplies the terminator, because the copy below stops
    // one character short of the field.
    std::memset(info, 0, sizeof *info);
    std::strncpy(info->name, kRenderers[index].name, sizeof info->name - 1);
    info->id = kRenderers[index].id;
    info->software = kRenderers[index].software;
    return true;
}

// The module reads the lights by first setting the record's defaults with the first flag raised:
// its own sets never send that record, as they always lower the third flag. So that set only
// marks the read, whatever the first flag means in a set.
bool IsLightsQuery(const void* record) {
    RuntimeLightRecord query;
    query.SetDefaults();
    query.lightFlag1 = 1;
    // The whole record is compared, so one that differs in a single byte is stored as an ordinary
    // set.
    return std::memcmp(record, &query, sizeof query) == 0;
}

bool EndsWith(const std::u16string& text, const std::u16string& tail) {
    // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The separator stays on the result, so "a/b/c.p3d" gives "a/b/" and a file name can be appended
// directly; a bare name gives an empty folder.
std::u16string FolderOf(const std::u16string& path) {
    size_t cut = path.find_last_of(u"/\\");
    return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

std::u16string Number(int32_t value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// One non-finite component replaces the whole vector, so a result does not mix given and fallback
// values.
Vec3 Finite3(const double* v, Vec3 fallback) {
    Vec3 r{v[0], v[1], v[2]};
    return IsFinite(r) ? r : fallback;
}

RuntimeCameraRecord CameraRecordOf(const View& view, const Bounds& bounds) {
    RuntimeCameraRecord record;
    record.SetDefaults();
    std::copy(view.cameraToWorld.m, view.cameraToWorld.m + 16, record.cameraMatrix);
    record.projection = view.orthographic ? 1 : 0;
    record.fovRadians = view.fovRadians;
    record.inverseZoom = view.inverseZoom;
    // The translation of the camera matrix sits in elements 12 to 14.
    Vec3 eye{view.cameraToWorld.m[12], view.cameraToWorld.m[13], view.cameraToWorld.m[14]};
    // An empty scene has no usable corners, so the distance is then measured to the origin.
    Vec3 centre = bounds.empty ? Vec3{} : (bounds.min + bounds.max) * 0.5;
    record.targetDistance = Length(centre - eye);
    return record;
}

}  // namespace

// Stores the default records at once, so properties can be read and an empty scene drawn before
// the first load.
Runtime::Runtime() { SetDefaults(); }

// Depends on model_, modelMatrix_ and loadCentre_, so a load must set those before calling it.
void Runtime::SetDefaults() {
    RuntimeBackgroundColor background{};
    Store(PropBackgroundColor, &background, sizeof background);
    int32_t lightMode = kLightsFromFile;
    Store(PropLightMode, &lightMode, sizeof lightMode);
    RuntimeLightRecord lights;
    lights.SetDefaults();
    // Centred on the scene, as the module's first light matrix is: the rig starts directional.
    lights.lightMatrix[12] = loadCentre_.x;
    lights.lightMatrix[13] = loadCentre_.y;
    lights.lightMatrix[14] = loadCentre_.z;
    // Settings reads the first value back as the rig intensity, and lightFactor as the ambient
    // fraction.
    lights.lightValues[0] = 1.0;
    for (int i = 1; i < 6; ++i) lights.lightValues[i] = 0.0;
    lights.lightFactor = kLoadLightFactor;
    Store(PropLights, &lights, sizeof lights);
    RuntimeRenderModeRecord mode{};
    mode.renderModeValue = kRenderDefault;
    std::memcpy(mode.runtime004, kRenderModeTag, sizeof mode.runtime004);
    for (int i = 0; i < 3; ++i) mode.renderColor1[i] = 1.0;
    // Settings decodes these three as a line width of 1, an opacity of 1 - 0.5 * 1 = 0.5 for the
    // transparent modes, and a crease angle of 80 degrees.
    mode.renderValue1 = 1.0;
    mode.renderValue2 = 1.0;
    mode.renderValue3 = 80.0;
    Store(PropRenderMode, &mode, sizeof mode);
    double time = 0;
    Store(PropTime, &time, sizeof time);
    // Store does not pose the model, so it is done here, and before the bounds and default view
    // below are worked out from the model.
    PoseModel(model_, time);
    uint8_t bandFlag = 0;
    Store(PropBandFlag, &bandFlag, sizeof bandFlag);
    Bounds bounds = rt::ComputeBounds(model_, modelMatrix_);
    View view = DefaultView(model_, bounds);
    // Gives Settings a usable zoom to fall back on if a later camera record has none.
    inverseZoom_ = view.inverseZoom;
    RuntimeCameraRecord camera = CameraRecordOf(view, bounds);
    Store(PropCamera, &camera, sizeof camera);
}

// The returned pointer is good until properties_ grows, so it must not be held across a Store of a
// new property number.
Runtime::StoredProperty* Runtime::Find(int32_t property) {
    for (StoredProperty& p : properties_)
        if (p.number == property) return &p;
    return nullptr;
}

// Replaces a property's bytes and raises the version if they differ. Callers pass the size that
// Stored and GetProperty will later expect; bytes of another size are treated by both as absent.
void Runtime::Store(int32_t property, const void* record, size_t size) {
    if (property == PropLights) {
        // Setting the lights also records where the model stood at that moment. This has to happen
        // before the early return below: the same light record sent again after the model moved
        // has equal bytes but still changes the lighting.
        bool moved = std::memcmp(lightsModelMatrix_.m, modelMatrix_.m, sizeof modelMatrix_.m) != 0;
        lightsModelMatrix_ = modelMatrix_;
        if (moved) ++version_;
    }
    StoredProperty* stored = Find(property);
    if (stored == nullptr) {
        properties_.push_back({property, {}});
        stored = &properties_.back();
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    // Equal bytes leave the version alone, so a caller that sends the same properties before each
    // render keeps the built frame.
    if (stored->bytes.size() == size && std::equal(bytes, bytes + size, stored->bytes.begin())) return;
    stored->bytes.assign(bytes, bytes + size);
    ++version_;
}

// Returns a copy of the stored bytes as a Record, or a value-initialised one when the property is
// absent or has another size. Record must be trivially copyable, as it is filled with memcpy.
template <typename Record>
Record Runtime::Stored(int32_t property) {
    Record record{};
    StoredProperty* stored = Find(property);
    if (stored != nullptr && stored->bytes.size() == sizeof record) std::memcpy(&record, stored->bytes.data(), sizeof record);
    return record;
}

// Reads into a local model and replaces the current scene after everything that can return false
// has passed, so a failed load leaves the old scene in place.
bool Runtime::LoadStream(Q7KRuntimeStream* stream) {
    if (stream == nullptr) return false;
    const RuntimeStreamVtbl* table = StreamTable(stream);
    const char16_t* rawName = table->GetName(stream);
    std::u16string name = rawName != nullptr ? std::u16string(rawName) : std::u16string();
    uint64_t size = table->Size(stream);
    Model model;
    // A four-byte stream with this ending holds no document but the address of a SceneRecord in
    // this process, so the scene must stay alive during the call. The size check below accepts it
    // where pointers are four bytes wide. The ending is matched with its case; other streams go to
    // LoadDocument.
    if (EndsWith(name, u".p3d") && size == 4) {
        std::vector<uint8_t> bytes;
        if (!ReadStreamBytes(stream, bytes) || bytes.size() != sizeof(SceneRecord*)) return false;
        SceneRecord* scene = nullptr;
        std::memcpy(&scene, bytes.data(), sizeof scene);
        if (scene == nullptr) return false;
        CopyReport report;
        model = CopyScene(*scene, &report);
        if (report.droppedFaces > 0)
            Notify(u"faces left out of the scene: " + Number(report.droppedFaces));
    } else {
        std::vector<uint8_t> bytes;
        if (!ReadStreamBytes(stream, bytes) || !LoadDocument(bytes, name, model)) return false;
    }
    model_ = std::move(model);
    loaded_ = true;
    // Taken with an identity matrix and before SetDefaults, which centres the light record on it;
    // Settings passes the same point to PlaceLights later.
    Bounds loadBounds = rt::ComputeBounds(model_, Mat4{});
    loadCentre_ = loadBounds.empty ? Vec3{} : (loadBounds.min + loadBounds.max) * 0.5;
    folder_ = FolderOf(name);
    textures_.Reset(model_.texturePaths, folder_);
    modelMatrix_ = Mat4{};
    SetDefaults();
    // Needed although SetDefaults stores properties: if the new scene yields the same default
    // bytes as the last, Store raises nothing and the old scene's frame would be drawn.
    ++version_;
    return true;
}

void Runtime::CompleteLoad() {
    // The scene's own camera and lights, the default render mode and an unmoved model.
    modelMatrix_ = Mat4{};
    // SetDefaults overwrites the background, so the present one is saved first and put back
    // afterwards; it survives this call, while a property such as the time returns to its default.
    RuntimeBackgroundColor background = Stored<RuntimeBackgroundColor>(PropBackgroundColor);
    SetDefaults();
    Store(PropBackgroundColor, &background, sizeof background);
}

// Zero sizes are accepted, negative numbers are not. The version is left alone on purpose of
// reuse: drawing an 800 by 600 image in several parts keeps the full size and so the same frame,
// while a new full size is noticed by Render.
bool Runtime::SetView(int32_t fullWidth, int32_t fullHeight, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (fullWidth < 0 || fullHeight < 0 || x < 0 || y < 0 || width < 0 || height < 0) return false;
    viewport_ = {fullWidth, fullHeight, x, y, width, height};
    return true;
}

// Decodes the stored records into one set of draw settings. It is not const, because it also
// remembers the last usable zoom.
RenderSettings Runtime::Settings() {
    RenderSettings s;
    RuntimeCameraRecord camera = Stored<RuntimeCameraRecord>(PropCamera);
    std::copy(camera.cameraMatrix, camera.cameraMatrix + 16, s.view.cameraToWorld.m);
    s.view.orthographic = camera.projection == 1;
    s.view.fovRadians = camera.fovRadians;
    // A zero, negative or non-finite zoom is passed over and the last usable one stays in force;
    // the stored record itself keeps what the caller sent.
    if (std::isfinite(camera.inverseZoom) && camera.inverseZoom > 0) inverseZoom_ = camera.inverseZoom;
    s.view.inverseZoom = inverseZoom_;
    s.view.explicitDepth = camera.runtime184 == 1 && camera.runtime152 == 3;
    s.view.nearDistance = camera.nearDistance;
    s.view.farDistance = camera.farDistance;
    MoveView(model_, modelMatrix_, Stored<double>(PropTime), s.view);
    s.viewport = viewport_;
    RuntimeBackgroundColor background = Stored<RuntimeBackgroundColor>(PropBackgroundColor);
    std::copy(background.rgba, background.rgba + 4, s.background);
    s.lightMode = Stored<int32_t>(PropLightMode);
    RuntimeRenderModeRecord mode = Stored<RuntimeRenderModeRecord>(PropRenderMode);
    s.renderMode = mode.renderModeValue;
    s.fillColor = Finite3(mode.renderColor1, Vec3{1, 1, 1});
    s.lineColor = Finite3(mode.renderColor2, Vec3{});
    // A width of 0 is drawn as 1 and a width of 100 as 64.
    s.lineWidth = std::isfinite(mode.renderValue1) ? std::clamp(mode.renderValue1, 1.0, 64.0) : 1.0;
    // The second value is how see-through the transparent modes are: 0 opaque, 1 half, 2 clear.
    s.modeOpacity = std::isfinite(mode.renderValue2) ? std::clamp(1 - 0.5 * mode.renderValue2, 0.0, 1.0) : 0.5;
    s.creaseDegrees = std::isfinite(mode.renderValue3) ? mode.renderValue3 : 80.0;
    s.modelMatrix = modelMatrix_;
    RuntimeLightRecord lights = Stored<RuntimeLightRecord>(PropLights);
    Mat4 lightMatrix;
    std::copy(lights.lightMatrix, lights.lightMatrix + 16, lightMatrix.m);
    // Takes both the present model matrix and the one from when the lights were set, so a model
    // moved since then can be told from lights set after the move.
    LightPlacement place = PlaceLights(lightMatrix, modelMatrix_, lightsModelMatrix_, loadCentre_);
    s.lightMatrix = place.rig;
    s.lightCentre = place.centre;
    s.lightRadius = place.radius;
    s.fileLightTurn = place.fileLights;
    s.highlights = lights.lightFlag4 != 0;
    s.rigIntensity = std::isfinite(lights.lightValues[0]) ? lights.lightValues[0] : 1.0;
    s.ambientFraction = std::isfinite(lights.lightFactor) ? std::clamp(lights.lightFactor, 0.0, 1.0) : 0.0;
    return s;
}

bool Runtime::Render(const RuntimeImage* image, bool hardwareCall) {
    if (image == nullptr) return false;
    // Other calls and the other renderer get a factor of 1, one sample a pixel.
    int32_t factor = hardwareCall && renderer_ == kSupersampledRenderer ? SampleFactor(viewport_, kHardwareSamples) : 1;
    RenderSettings settings = Supersampled(Settings(), factor);
    const Viewport& full = settings.viewport;
    // The size compared is that of the settings after Supersampled, not of viewport_, so a factor
    // that changes the full size also forces a rebuild. The versions start at 1 and 0, which makes
    // the first render build.
    if (frameVersion_ != version_ || frameWidth_ != full.fullWidth || frameHeight_ != full.fullHeight) {
        BuildFrame(model_, settings, rt::ComputeBounds(model_, modelMatrix_), frame_);
        frameVersion_ = version_;
        frameWidth_ = full.fullWidth;
        frameHeight_ = full.fullHeight;
    }
    TargetImage target{image->width, image->height, image->rowBytes, image->pixels};
    // Textures are passed as a lookup, so the drawing code asks for them by index when it needs
    // them.
    RenderSupersampled(frame_, model_, settings, [this](int32_t index) { return Texture(index); }, target, factor);
    return true;
}

// Lends the texture set the file callback for reading and the text callback for messages, so the
// set needs no link to this object.
const Image* Runtime::Texture(int32_t index) {
    return textures_.Get(
        index, [this](const std::u16string& path, std::vector<uint8_t>& bytes) { return FetchFile(path, bytes); },
        [this](const std::u16string& message) { Notify(message); });
}

bool Runtime::ReplaceTexture(int32_t index, const char16_t* path) {
    return textures_.Replace(index, path, [this](const std::u16string& file, std::vector<uint8_t>& bytes) {
        return FetchFile(file, bytes);
    });
}

bool Runtime::WriteTexture(int32_t index, const char16_t* path) {
    if (index < 0 || index >= textures_.Count() || path == nullptr) return false;
    return WritePngFile(Texture(index), path);
}

bool Runtime::QueryTexture(int32_t index, RuntimeImage* image) {
    if (image == nullptr) return false;
    const int32_t kLargest = 8192;
    // Width and height come from the caller. At the limit a picture takes 8192 * 8192 * 4 bytes,
    // or 256 MiB.
    if (index < 0 || index >= textures_.Count() || image->width <= 0 || image->height <= 0 ||
        image->width > kLargest || image->height > kLargest) {
        // Clears the outputs so that a caller who ignores the result does not read an earlier
        // pointer.
        image->rowBytes = 0;
        image->pixels = nullptr;
        return false;
    }
    const Image* current = Texture(index);
    // The buffer belongs to the texture set, and a later query of the same index writes into it
    // again; callers should copy the pixels before that.
    std::vector<uint8_t>& pixels = textures_.Scratch(index);
    ResampleBgra(current, image->width, image->height, pixels);
    image->rowBytes = image->width * 4;
    image->pixels = pixels.data();
    return true;
}

// True means that the index exists, not that its image could be read.
bool Runtime::PrepareTexture(int32_t index) {
    if (index < 0 || index >= textures_.Count()) return false;
    Texture(index);
    return true;
}

bool Runtime::FetchFile(const std::u16string& path, std::vector<uint8_t>& bytes) const {
    if (fileCallback_ == nullptr) return false;
    Q7KRuntimeStream* stream = fileCallback_(path.c_str(), fileContext_);
    if (stream == nullptr) return false;
    bool read = ReadStreamBytes(stream, bytes);
    // The stream from the callback is released here whether or not the read succeeded, so the
    // callback must hand over a reference of its own.
    StreamTable(stream)->Release(stream);
    return read;
}

int32_t Runtime::RendererCount() const { return kRendererCount; }

bool Runtime::RendererAt(int32_t index, RendererInfo* info) const { return FillRenderer(index, info); }

// An unknown id leaves the current choice in place.
bool Runtime::SelectRenderer(int32_t id) {
    for (const RendererEntry& r : kRenderers)
        if (r.id == id) {
            renderer_ = id;
            return true;
        }
    return false;
}

bool Runtime::CurrentRenderer(RendererInfo* info) const {
    for (int32_t i = 0; i < kRendererCount; ++i)
        if (kRenderers[i].id == renderer_) return FillRenderer(i, info);
    return false;
}

bool Runtime::DefaultRenderer(RendererInfo* info) const { return FillRenderer(0, info); }

void Runtime::ComputeBounds(RuntimeBounds& record) const {
    Bounds bounds = rt::ComputeBounds(model_, modelMatrix_);
    // Empty bounds are reported as zeros. The record takes the maximum first, then the minimum.
    Vec3 max = bounds.empty ? Vec3{} : bounds.max, min = bounds.empty ? Vec3{} : bounds.min;
    record = {{max.x, max.y, max.z}, {min.x, min.y, min.z}};
}

void Runtime::ComputeTimeRange(RuntimeTimeRange& range) {
    double fps = model_.framesPerSecond;
    double time = Stored<double>(PropTime);
    range.runtime000 = std::isfinite(time) ? time : 0.0;
    // Frames become seconds: keys from frame 15 to 90 at 30 frames a second give 0.5 to 3. The
    // rate must not be zero; CopyScene ensures that for the scenes it copies.
    range.startTime = model_.hasKeys ? model_.firstFrame / fps : 0.0;
    range.endTime = model_.hasKeys ? model_.lastFrame / fps : 0.0;
    range.runtime024 = 1.0 / fps;
}

// The bounds and time range are worked out on each call and have no stored bytes, so they are
// answered before the lookup. The caller's record must have room for the property's full size.
bool Runtime::GetProperty(int32_t property, void* record) {
    if (record == nullptr) return false;
    if (property == PropBounds) {
        ComputeBounds(*static_cast<RuntimeBounds*>(record));
        return true;
    }
    if (property == PropTimeRange) {
        ComputeTimeRange(*static_cast<RuntimeTimeRange*>(record));
        return true;
    }
    StoredProperty* stored = Find(property);
    if (stored == nullptr || stored->bytes.size() != RecordSize(property)) return false;
    std::memcpy(record, stored->bytes.data(), stored->bytes.size());
    return true;
}

bool Runtime::SetProperty(int32_t property, const void* record) {
    size_t size = RecordSize(property);
    if (record == nullptr || size == 0) return false;
    // The lights stay as they are.
    if (property == PropLights && IsLightsQuery(record)) return true;
    Store(property, record, size);
    // The animation follows the time at once, so bounds read right after this call already belong
    // to the new pose.
    if (property == PropTime) PoseModel(model_, Stored<double>(PropTime));
    return true;
}

// The pointer is a handle to compare, not an object to read: it is the address of a one-byte
// member. It stays null until a load has succeeded.
RuntimeNode* Runtime::RootNode() { return loaded_ ? reinterpret_cast<RuntimeNode*>(&root_) : nullptr; }

bool Runtime::SetNodeMatrix(RuntimeNode* node, const double* matrix) {
    // Before a load RootNode gives null, so no node is accepted then.
    if (node == nullptr || node != RootNode() || matrix == nullptr) return false;
    Mat4 m;
    std::copy(matrix, matrix + 16, m.m);
    if (!IsFinite(m)) return false;
    // lightsModelMatrix_ keeps its old value here, which lets PlaceLights see that the model moved
    // after the lights were set.
    modelMatrix_ = m;
    ++version_;
    return true;
}

// The context is kept as given until the next registration, so it must stay valid that long; a
// null callback turns messages off.
void Runtime::SetTextCallback(RuntimeTextCallback callback, void* context) {
    textCallback_ = callback;
    textContext_ = context;
}

void Runtime::SetFileOpenCallback(RuntimeFileOpenCallback callback, void* context) {
    fileCallback_ = callback;
    fileContext_ = context;
}

void Runtime::SetNavigationTool(const char16_t* tool) {
    navigationTool_ = tool != nullptr ? std::u16string(tool) : std::u16string();
}

int32_t Runtime::TextureName(int32_t index, char16_t* name) const {
    if (name == nullptr || index < 0 || index >= textures_.Count()) return 0;
    const std::u16string& path = textures_.Name(index);
    // Longer paths are cut to leave room for the terminator, so the caller's buffer must hold
    // kTextureNameUnits units.
    size_t units = std::min<size_t>(path.size(), kTextureNameUnits - 1);
    std::copy(path.begin(), path.begin() + units, name);
    name[units] = 0;
    return model_.textureSlots[index];
}

void Runtime::Notify(const std::u16string& text) const {
    // The text is lent for the duration of the call; a callback that wants to keep it must copy
    // it.
    if (textCallback_ != nullptr) textCallback_(text.c_str(), textContext_);
}

}  // namespace rt
