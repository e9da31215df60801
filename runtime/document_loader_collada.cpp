/*
 * Builds a model from COLLADA bytes by parsing them into a temporary scene, copying that scene and
 * then releasing it.
 */
#include <limits>

#include "collada/collada_converter.h"
#include "runtime/document_loader.h"
#include "scene/scene_operations.h"

namespace rt {
namespace {

// Ends the converter and frees the scene it made, however the load ends.
struct ParseScope {
    ColladaConverter converter;
    SceneRecord* scene = nullptr;
    ParseScope() { InitColladaConverter(&converter); }
    ~ParseScope() {
        DestroyColladaConverter(&converter);
        FreeScene(scene);
    }
};

}  // namespace

bool LoadDocument(const std::vector<uint8_t>& bytes, const std::u16string& name, Model& model) {
    // The parser takes a 32-bit length, so a larger buffer is refused rather than cut short by the
    // cast.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return false;
    ParseScope parse;
    parse.scene = ParseColladaBuffer(&parse.converter, name.c_str(), reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<uint32_t>(bytes.size()));
    if (parse.scene == nullptr) return false;
    // Copied while parse still owns the scene, which its destructor frees on return.
    model = CopyScene(*parse.scene);
    return true;
}

}  // namespace rt
