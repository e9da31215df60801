/*
 * Loads scene bytes into the layer's runtime instance and resets the wrapper's view state to
 * match. LoadIntoRuntime checks its arguments before it changes anything, then prepares the
 * instance and renderer and feeds the bytes through a stream. Properties, callbacks, bounds, pose
 * and camera follow once the stream has loaded. ReloadIntoRuntime retires the old instance, takes
 * the same path with a fixed view size and then restores the time.
 */
#include <cmath>
#include <cstring>

#include "view3d/bounded_text.h"
#include "view3d/runtime_stream.h"
#include "view3d/runtime_wrapper.h"

namespace {

// Fills the wrapper's record without telling the runtime, whose light mode the load sets
// separately. lightSettingsExtra keeps what it held.
void SetLoadLightDefaults(LightSettings& settings) {
    const double values[6] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    std::memcpy(settings.lightValues, values, sizeof values);
    settings.distance = 0.0;
    settings.lightAngle1 = 0.0;
    settings.lightAngle2 = 0.0;
    settings.lightFactor = kLoadLightFactor;
    settings.axisMode = 2;
    settings.lightFlag1 = 0;
    settings.flipped = 0;
    settings.lightFlag3 = 1;
    settings.lightFlag4 = 1;
}

}  // namespace

bool RuntimeWrapper::LoadIntoRuntime(const void* data, uint32_t size, const char16_t* name, int32_t width,
                                     int32_t height, uint8_t* hardware, const double* background) {
    if (size == 0 || data == nullptr) return false;
    // A stream cannot address that many bytes, and a name cut to fit could lose the ending that
    // tells a scene in memory from document bytes: both are refused before anything happens.
    if (size >= U3DBitStream::kMaxBytes) return false;
    static const char16_t kNoName[] = u"";
    if (name == nullptr) name = kNoName;
    const int32_t nameUnits = BoundedLength(name, kStreamNameUnits);
    // Negative means no terminator within kStreamNameUnits. A name that passes has at most 2047
    // units, so the copy into streamName below fits with its terminator.
    if (nameUnits < 0) return false;

    AcquireRuntime();
    // From here until LoadStream succeeds RenderBand draws its pattern. A failed Initialize or
    // SetView leaves the instance in place, and the next load uses it again.
    loaded = false;
    if (instance == nullptr) return false;
    if (!instance->vtbl->Initialize(instance, 0)) return false;
    // The 10 x 10 window is provisional: RenderBand sets its own view for each band it draws.
    if (!instance->vtbl->SetView(instance, nullptr, 0, 0, width, height, width, height, 0, 0, 10, 10)) return false;

    // The wish must be read before *hardware is overwritten. With 0 passed in and a hardware
    // default renderer, the caller receives 1, yet ChooseRenderer(false) still looks for the
    // software one. A null pointer counts as a wish for hardware.
    const uint8_t wish = hardware != nullptr ? *hardware : 1;
    RendererInfo preferred{};
    instance->vtbl->GetDefaultRenderer(instance, &preferred);
    instance->vtbl->SelectRenderer(instance, preferred.id);
    if (hardware != nullptr) *hardware = preferred.software == 0 ? 1 : 0;
    if (wish == 0) ChooseRenderer(false);

    std::memcpy(streamName, name, (static_cast<size_t>(nameUnits) + 1) * sizeof(char16_t));
    U3DBitStream stream;
    stream.SetName(streamName);
    stream.SetBuffer(const_cast<void*>(data), size);
    loaded = instance->vtbl->LoadStream(instance, &stream, 0, 0) != 0;

    if (!loaded) {
        // With the instance gone, the next AcquireRuntime starts from a fresh one.
        RetireInstance();
        return false;
    }
    instance->vtbl->CompleteLoad(instance, 0, 1, -1);
    instance->vtbl->SetNavigationTool(instance, u"Rotate", 0);
    const int32_t lightModeBeforeBackground = 1;
    SetProperty(PropLightMode, &lightModeBeforeBackground);
    const RuntimeBackgroundColor noColor{};
    // The background goes on as raw memory, so it must be laid out as the runtime reads this
    // property; the reload passes four doubles.
    SetProperty(PropBackgroundColor, background != nullptr ? static_cast<const void*>(background) : &noColor);
    const int32_t lightsFromFile = -2;
    SetProperty(PropLightMode, &lightsFromFile);
    // Only now may the runtime open further files: it cannot during the load itself.
    instance->vtbl->SetFileOpenCallback(instance, &RuntimeWrapper::OpenFileCallback, this);
    instance->vtbl->SetTextCallback(instance, &RuntimeWrapper::TextCallback, this);

    SetLoadLightDefaults(lightSettings);
    lightOrientation.SetIdentity();
    PoseRecord eye{};
    double fieldOfView = 0.0;
    GetCamera(&eye, &fieldOfView, nullptr, nullptr);
    RefreshBounds();
    // Keeps the bounds as loaded apart from the current ones, which later operations may change.
    std::memcpy(loadCentre, currentCentre, sizeof loadCentre);
    std::memcpy(loadMin, currentMin, sizeof loadMin);
    std::memcpy(loadMax, currentMax, sizeof loadMax);
    scaleFactor = 1.0;
    initialPose.translationX = currentCentre[0];
    initialPose.translationY = currentCentre[1];
    initialPose.translationZ = currentCentre[2];
    initialPose.rotationX = initialPose.rotationY = initialPose.rotationZ = 0.0;
    currentPose = initialPose;
    // The diagonal of the bounds becomes the camera's zoom: extents 3, 4 and 12 give 9 + 16 + 144
    // = 169, so 13. Position and field of view stay as read from the camera above.
    double sum = 0.0;
    for (int axis = 0; axis < 3; ++axis) sum += (currentMax[axis] - currentMin[axis]) * (currentMax[axis] - currentMin[axis]);
    SetCamera(&eye, fieldOfView, std::sqrt(sum), 0);
    return true;
}

bool RuntimeWrapper::ReloadIntoRuntime(const void* data, uint32_t size, const char16_t* name) {
    if (size == 0 || data == nullptr) return false;
    // Without this the load would reuse the existing instance. The wrapper stays counted as a
    // user, so the library is not unloaded in between.
    RetireInstance();
    // The wish is settled again by the next band or texture request.
    uint8_t hardware = 1;
    const double background[4] = {0.0, 0.0, 0.0, 0.0};
    LoadIntoRuntime(data, size, name, 1024, 1024, &hardware, background);
    if (instance != nullptr) SetProperty(PropTime, &time);
    // Says only that there were bytes to try; whether a scene came of them is in `loaded`.
    return true;
}
