// The dispatcher of the host's 3D requests on a request block.
#pragma once

#include <cstdint>

struct Render3DRequest;

// Runs request `request` (its low 16 bits, signed) on `block`, which may be null. Answers 0, or
// 0x88DC for a request it does not know or one that failed with an exception.
int16_t DispatchRequest3D(int32_t request, Render3DRequest* block);
