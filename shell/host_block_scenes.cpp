#include <algorithm>
#include <utility>
#include <vector>

#include "shell/read_document.h"

namespace {

// One entry per host block that holds a handle read continue put there. Documents opened side by
// side each have their own block, so each keeps its own entry.
std::vector<std::pair<const Render3DRequest*, Handle>>& Entries() {
    static std::vector<std::pair<const Render3DRequest*, Handle>> entries;
    return entries;
}

}  // namespace

Handle NoteSceneHandleInHostBlock(const Render3DRequest* block, Handle handle) {
    auto& entries = Entries();
    auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == block; });
    if (found == entries.end()) {
        entries.emplace_back(block, handle);
        return nullptr;
    }
    return std::exchange(found->second, handle);
}

bool TakeSceneHandleInHostBlock(const Render3DRequest* block, Handle handle) {
    if (block == nullptr || handle == nullptr) return false;
    auto& entries = Entries();
    auto found = std::find(entries.begin(), entries.end(), std::make_pair(block, handle));
    if (found == entries.end()) return false;
    entries.erase(found);
    return true;
}
