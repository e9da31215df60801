// The cell through which a scene converted from the layer's descriptor reaches the runtime.
#pragma once

#include <memory>

#include "view3d/render_request.h"
#include "view3d/request_registry.h"

struct CellRelease {
    const Render3DRequest* owner = nullptr;
    void operator()(void* cell) const { FreeBlockCell(owner, cell); }
};
// A listed cell, freed with its scene unless handed to its block.
using CellPointer = std::unique_ptr<void, CellRelease>;

struct ConvertedScene {
    CellPointer cell;  // null when no cell could be made
    bool converted = false;
};

// Converts the block's scene descriptor into a new cell listed as the block's, holding the host's descriptor and
// list suites only while the conversion runs. The cell holds null when the conversion failed.
ConvertedScene SceneFromDescriptor(const Render3DRequest& block);

// Puts the cell into the scene fields of the block it was made for.
void PublishCell(Render3DRequest& block, CellPointer cell);

// Whether the suffix that names a scene in memory still fits after the path in its buffer.
bool SceneSuffixFits(const char16_t* path);

// Turns the document path into the name the block's bytes travel to the runtime under: with the
// suffix that names a scene in memory for the block's own cell, and unchanged for the host's
// bytes. False when no such name can be had: the path does not fit with the suffix, or host bytes
// would travel under a name that marks a cell, which the runtime takes for a scene's address.
bool NameSceneBytes(const Render3DRequest& block, char16_t* path);
