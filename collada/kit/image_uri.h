// Image references between a document's text and file paths. A reference read from a document
// names a local file or nothing: relative references (against the base folder), file: URIs and
// local absolute paths are taken, percent-decoded; other schemes, device paths and network
// shares are refused, since the host and the runtime later open whatever path is stored.
#pragma once

#include <string>

namespace kit {

// The local path of `reference`, or false with the cause in `why`.
bool ImageReferenceToPath(const std::string& reference, const std::u16string& baseFolder, std::u16string& path,
                          std::string& why);

// The reference written for `path`: a file:/// URI for an absolute path, a relative reference
// otherwise, '/' separated and percent-encoded (UTF-8) where a URI needs it.
std::string ImagePathToReference(const std::u16string& path);

}  // namespace kit
