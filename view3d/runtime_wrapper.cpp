/*
 * Keeps a layer's hold on the shared runtime library and draws its scene band by band. Wrappers
 * count themselves as users in the shared loader state: the first one loads the library and the
 * last one to go unloads it. RenderBand draws once LoadIntoRuntime has set `loaded`, and until
 * then fills the band with a pattern. With a scene it settles the renderer, then time and view,
 * and draws last, since the draw call itself is given just the image.
 */
#include "view3d/runtime_wrapper.h"

#include <cstring>

#include "view3d/runtime_loader.h"

namespace {

uint32_t NewLayerNumber() {
    static uint32_t last = 0;
    return ++last;
}

}  // namespace

RuntimeWrapper::RuntimeWrapper() : layerNumber(NewLayerNumber()) {}

RuntimeWrapper::~RuntimeWrapper() {
    // The instance has to go first: the library that made it may be unloaded a few lines on.
    RetireInstance();
    if (holdsAcquisition) {
        RuntimeLoaderState& loader = LoaderState();
        if (--loader.runtimeUserCount == 0) UnloadRuntimeLibrary();
        holdsAcquisition = false;
    }
}

bool RuntimeWrapper::AcquireRuntime() {
    RuntimeLoaderState& loader = LoaderState();
    if (!holdsAcquisition) {
        // The first user's attempt decides for all who join while the count is above 0. After a
        // failed load they are counted too but get no instance, and a new attempt waits until the
        // count is back at 0.
        if (loader.runtimeUserCount == 0) {
            std::u16string folder;
            loader.runtimeLoadSucceeded = RuntimeLibraryFolder(folder) && LoadRuntimeLibrary(folder.c_str());
        }
        ++loader.runtimeUserCount;
        holdsAcquisition = true;
    }
    if (loader.runtimeLoadSucceeded && instance == nullptr) instance = CreateRuntimeInstance();
    // True even when no instance could be made, so LoadIntoRuntime tests `instance` instead.
    return true;
}

void RuntimeWrapper::RetireInstance() {
    if (instance != nullptr) RetireRuntimeInstance(instance);
    instance = nullptr;
    loaded = false;
    openedFiles.clear();
}

// Precondition of both property calls: the instance exists. Neither tests for null, as Redraw
// does.
int32_t RuntimeWrapper::GetProperty(int32_t property, void* record) {
    return instance->vtbl->GetProperty(instance, property, record, 0);
}

int32_t RuntimeWrapper::SetProperty(int32_t property, const void* record) {
    return instance->vtbl->SetProperty(instance, property, record);
}

void RuntimeWrapper::Redraw() {
    if (instance != nullptr) instance->vtbl->RefreshView(instance);
}

void RuntimeWrapper::ChooseRenderer(bool wantHardware) {
    if (instance == nullptr) return;
    RendererInfo current{};
    instance->vtbl->GetCurrentRenderer(instance, &current);
    // Goes on only when the current kind is the opposite of the wish: with wantHardware, software
    // == 0 differs from 1 and returns, as hardware is already in use.
    if (current.software != (wantHardware ? 1 : 0)) return;
    if (wantHardware) {
        RendererInfo preferred{};
        instance->vtbl->GetDefaultRenderer(instance, &preferred);
        instance->vtbl->SelectRenderer(instance, preferred.id);
    } else {
        static const char kSoftware[] = "Software";
        const int32_t count = instance->vtbl->GetRendererCount(instance);
        for (int32_t index = 0; index < count; ++index) {
            RendererInfo info{};
            instance->vtbl->GetRendererInfo(instance, index, &info);
            // sizeof counts the terminator, so nine bytes are compared and a longer name that
            // merely begins with "Software" does not match.
            if (std::memcmp(info.name, kSoftware, sizeof kSoftware) == 0) instance->vtbl->SelectRenderer(instance, info.id);
        }
    }
    Redraw();
}

void RuntimeWrapper::RenderBand(const double* bandTime, uint8_t* pixels, int32_t bandHeight, int32_t bandWidth,
                                int32_t rowBytes, int32_t top, int32_t left, int32_t bottom, int32_t right,
                                int32_t fullWidth, int32_t fullHeight, bool hardware) {
    if (!loaded || instance == nullptr) {
        // The no-scene pattern: the first byte of every four is 255, restarting in each row.
        if (pixels == nullptr) return;
        for (int32_t row = 0; row < bandHeight; ++row) {
            uint8_t* line = pixels + static_cast<ptrdiff_t>(row) * rowBytes;
            for (int32_t j = 0; j < rowBytes; ++j) line[j] = j % 4 == 0 ? 255 : 0;
        }
        return;
    }
    ChooseRenderer(hardware);
    RuntimeImage image{bandWidth, bandHeight, rowBytes, pixels};
    // Without a band time the last one stays in force; ReloadIntoRuntime also sets it again from
    // `time`.
    if (bandTime != nullptr) time = *bandTime;
    SetProperty(PropTime, &time);
    const uint8_t bandFlag = 0;
    SetProperty(PropBandFlag, &bandFlag);
    // The view is described as a window in the full picture. For rows 100 to 200 of a 640 x 480
    // picture it gets 640, 480, left 0, top 100, width 640 and height 100.
    instance->vtbl->SetView(instance, nullptr, 0, 0, fullWidth, fullHeight, fullWidth, fullHeight, left, top,
                            right - left, bottom - top);
    if (hardware) {
        instance->vtbl->RenderHardware(instance, &image);
    } else {
        instance->vtbl->RenderSoftware(instance, &image);
    }
}
