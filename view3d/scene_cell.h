// The cell through which a scene converted from the layer's descriptor reaches the runtime.
#pragma once

#include <memory>

#include "view3d/render_request.h"
#include "view3d/request_registry.h"

struct CellRelease {
    void operator()(void* cell) const { FreeBlockCell(cell); }
};
// A listed cell, freed with its scene unless handed to a block.
using CellPointer = std::unique_ptr<void, CellRelease>;

struct ConvertedScene {
    CellPointer cell;  // null when no cell could be made
    bool converted = false;
};

// Converts the block's scene descriptor into a new listed cell, holding the host's descriptor and
// list suites only while the conversion runs. The cell holds null when the conversion failed.
ConvertedScene SceneFromDescriptor(const Render3DRequest& block);

// Puts the cell into the block's scene fields.
void PublishCell(Render3DRequest& block, CellPointer cell);

// Appends the suffix that names a scene in memory; false when the path would not fit its buffer.
bool AppendSceneSuffix(char16_t* path);
