// Opening a document: the pieces read start, continue and finish share.
#pragma once

#include <cstdint>

#include "shell/plugin_globals.h"

struct Render3DRequest;

// How read continue sends its preview requests (load, render band, release).
using RequestSender = int16_t (*)(int32_t request, Render3DRequest* block);

// Read continue over another request sender.
void ReadContinueWith(PluginGlobals* globals, RequestSender send);

// The band rectangle of the row handed to the host: the 32-bit form when both wide flags are
// set, else the 16-bit one.
void SetBandRect(PluginGlobals* globals, int32_t top, int32_t left, int32_t bottom, int32_t right);

// The preview band buffer: allocated, locked and recorded in the global block. When none is
// there yet, one of at most 4 MiB and at least one row is made and rowsPerChunk fitted to it.
// False with the call's result set when none can be had.
bool EnsureBandBuffer(PluginGlobals* globals);
// Unlocks and frees the band buffer, if any.
void FreeBandBuffer(PluginGlobals* globals);

// Renders the scene of `sceneHandle` into the host's rows, band by band, through `send`.
void RenderPreview(PluginGlobals* globals, Handle sceneHandle, RequestSender send);

// The scene handle read continue put into a host request block, kept with that block: read finish
// disposes of it, and of no handle the module did not put there, which is the host's. Answers the
// handle noted for the block before, or null; may throw std::bad_alloc, noting nothing then.
Handle NoteSceneHandleInHostBlock(const Render3DRequest* block, Handle handle);
// True when `block` holds `handle` as read continue left it; the handle is forgotten then.
bool TakeSceneHandleInHostBlock(const Render3DRequest* block, Handle handle);

// The user cancelled: the host's abort test answers true.
bool UserCancelled(const FormatParamBlock* params);
// Reports (done, 1024) and asks whether the user cancelled; sets the result -128 when so.
bool ProgressThenCancelled(PluginGlobals* globals, int32_t done);
