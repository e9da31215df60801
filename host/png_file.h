// The host image written as a PNG file.
#pragma once

#include <string>

#include "host/host_callbacks.h"

namespace host {

// Writes the image (four planes in order R, G, B, A) to the UTF-16 path; false on failure.
bool WritePng(const HostImage& image, const std::u16string& path);

}  // namespace host
