// Where request 110 has the runtime write each texture's image for the host: the temporary
// folder, the last component of the texture's name, then ".png".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One path per name, in order. Characters that no file name may hold become '_', a reserved
// device name gets a leading '_', and a file name that an earlier texture took (letter case
// aside) gets "-2", "-3" ... before ".png", so no texture's image overwrites another's. A path is
// empty when `folder` is empty or the path with its terminator would not fit `capacity` units.
std::vector<std::u16string> TextureImagePaths(const std::u16string& folder, const std::vector<std::u16string>& names,
                                              size_t capacity);

// The same for the textures of one layer, with names unique across every image file the module
// had written in this process: two layers whose textures share a file name never write the same
// file. A texture keeps the file it got first as long as its layer (`layer`, a number no other
// layer of the process has) lists it under the same name.
std::vector<std::u16string> LayerTextureImagePaths(uint32_t layer, const std::u16string& folder,
                                                   const std::vector<std::u16string>& names, size_t capacity);
