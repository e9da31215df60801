// The handlers of the 3D requests. Each takes the block (null: it does nothing) and shows its
// outcome only in the block.
#pragma once

#include "view3d/render_request.h"

// Copies the path the handle's master pointer addresses, terminator included, into `destination`
// of kPathUnits units (an empty string for a null master pointer). Nothing happens when either is
// null. False, with the destination untouched, when the path does not fit.
bool CopyPathFromRequest(char16_t* destination, Handle pathHandle);

void LoadRequest(Render3DRequest* block);        // 100
void RenderBandRequest(Render3DRequest* block);  // 101
void ReleaseRequest(Render3DRequest* block);     // 102
void ReloadRequest(Render3DRequest* block);      // 112

void SetModelPoseRequest(Render3DRequest* block);    // 103
void SetCameraRequest(Render3DRequest* block);       // 104
void SetLightSchemeRequest(Render3DRequest* block);  // 105
void SetRenderModeRequest(Render3DRequest* block);   // 106
void SetLightsRequest(Render3DRequest* block);       // 107
void SetModelScaleRequest(Render3DRequest* block);   // 109
void RedrawRequest(Render3DRequest* block);          // 116

void DescribeScene(Render3DRequest* block);            // 110
void ReplaceTextureRequest(Render3DRequest* block);    // 108
void TextureInfoRequest(Render3DRequest* block);       // 113
void RestoreTextureRequest(Render3DRequest* block);    // 114
void SaveTextureRequest(Render3DRequest* block);       // 115
