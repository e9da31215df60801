// One 3D layer of the host: a runtime instance, the scene loaded into it, and the state the view
// operations work on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view3d/opened_file.h"
#include "view3d/pose_math.h"
#include "view3d/runtime_interface.h"
#include "view3d/view_records.h"

struct PixelBufferRecord;

class RuntimeWrapper {
public:
    // Units of streamName, terminator included.
    static constexpr int32_t kStreamNameUnits = 2048;
    // Units of a texture name kept for the host, terminator included; one more than the runtime's.
    static constexpr int32_t kKeptTextureNameUnits = kTextureNameUnits + 1;
    static constexpr int32_t kMaxTextures = 65535;

    RuntimeWrapper();
    ~RuntimeWrapper();
    RuntimeWrapper(const RuntimeWrapper&) = delete;
    RuntimeWrapper& operator=(const RuntimeWrapper&) = delete;

    // Loads the library on first use and gives the wrapper an instance when it can. The wrapper
    // counts as one user of the library however often it acquires.
    bool AcquireRuntime();

    void Redraw();
    void ChooseRenderer(bool wantHardware);
    void RenderBand(const double* time, uint8_t* pixels, int32_t bandHeight, int32_t bandWidth, int32_t rowBytes,
                    int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t fullWidth,
                    int32_t fullHeight, bool hardware);
    // `hardware` holds the caller's wish and receives the kind of the default renderer.
    bool LoadIntoRuntime(const void* data, uint32_t size, const char16_t* name, int32_t width, int32_t height,
                         uint8_t* hardware, const double* background);
    bool ReloadIntoRuntime(const void* data, uint32_t size, const char16_t* name);

    // The runtime's two callbacks, with the wrapper as context.
    static Q7KRuntimeStream* ZQ_CDECL OpenFileCallback(const char16_t* path, void* context);
    static void ZQ_CDECL TextCallback(const char16_t* text, void* context);
    Q7KRuntimeStream* OnRuntimeOpenFile(const char16_t* path);
    void OnRuntimeText(const char16_t* text);

    // Camera. Any output may be null.
    void GetCamera(PoseRecord* pose, double* fieldOfView, double* zoom, uint8_t* orthographic);
    void SetCamera(const PoseRecord* pose, double fieldOfView, double zoom, uint8_t orthographic);

    // Lights and light schemes.
    void SetLightScheme(uint32_t index);
    int32_t SetLights(const LightSettings& settings);
    void GetLights(LightSettings& settings);
    void ComputeLightOrientation();
    void PlaceLightOnSphere(double position[3], const LightSettings& settings, double distance) const;

    void SetRenderMode(uint32_t index, const double color1[3], const double color2[3], double valueAt64,
                       double valueAt72, double valueAt56);

    // Model pose, scale, time range and bounds.
    void GetTimeRange(double* start, double* end, double* valueAt0, double* valueAt24);
    int32_t GetModelPose(PoseRecord* pose);
    int32_t SetModelPose(const PoseRecord& pose);
    int32_t SetModelScale(double x, double y, double z);
    void GetModelScale(double* x, double* y, double* z) const;
    void RefreshBounds();
    BoundsRecord* GetLoadBounds(BoundsRecord* bounds) const;
    BoundsRecord* GetBounds(BoundsRecord* bounds) const;

    // Textures; each does nothing (a count is 0) without an instance, and an operation on one
    // texture does nothing unless the runtime has a texture of that index.
    int32_t CountTextures();
    // Stores a new array of textureCount names (kKeptTextureNameUnits units each) in *names and each
    // texture's value in values[index]; nothing when textureCount is 0. False, with nothing stored,
    // when memory ran out.
    bool ListTextureNames(char16_t*** names, int32_t* values);
    void ReplaceTexture(int16_t index, const char16_t* path, bool hardware);
    void RestoreTexture(int16_t index, bool hardware);
    void PrepareTextureForSave(int16_t index, bool hardware);
    void SaveTexture(int16_t index, const char16_t* path, int32_t flag);
    void GetTextureImage(int16_t index, PixelBufferRecord* record);

    void ModelMatrix(const PoseRecord& pose, Matrix4& matrix) const;
    void ModelMatrixUncentred(const PoseRecord& pose, Matrix4& matrix) const;
    void LightMatrix(Matrix4& matrix) const;

    RuntimeInstance* instance = nullptr;
    bool loaded = false;
    double time = 0.0;
    std::u16string runtimeText;  // empty when the runtime gave none
    // The files opened for the runtime that it may still read, the latest last. Those it is done
    // with go at the next open, the rest once the instance is retired.
    std::vector<std::unique_ptr<OpenedFile>> openedFiles;
    PoseRecord initialPose{};
    PoseRecord currentPose{};
    LightSettings lightSettings{};
    Matrix4 lightOrientation{};
    double loadCentre[3] = {};
    double loadMin[3] = {};
    double loadMax[3] = {};
    double currentCentre[3] = {};
    double currentMin[3] = {};
    double currentMax[3] = {};
    double scaleFactor = 1.0;
    double modelScaleX = 1.0;
    double modelScaleY = 1.0;
    double modelScaleZ = 1.0;
    int32_t textureCount = 0;
    char16_t streamName[kStreamNameUnits] = {};
    bool holdsAcquisition = false;
    // No other wrapper of the process has it; it names the layer's texture image files.
    const uint32_t layerNumber;

private:
    int32_t GetProperty(int32_t property, void* record);
    int32_t SetProperty(int32_t property, const void* record);
    bool HasTexture(int16_t index);
    // Retires the instance, then lets go of the files it may have been reading.
    void RetireInstance();
};
