// A document library: the entities of one kind, in document (or creation) order, owned here.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace kit {

class FCDocument;

template <typename Entity>
class FCDLibrary {
public:
    explicit FCDLibrary(FCDocument* document) : document_(document) {}

    size_t GetEntityCount() const { return entities_.size(); }
    Entity* GetEntity(size_t index) const { return index < entities_.size() ? entities_[index].get() : nullptr; }
    bool IsEmpty() const { return entities_.empty(); }

    // A new entity with its kind's defaults, at the end.
    Entity* AddEntity() {
        entities_.push_back(std::make_unique<Entity>(document_));
        return entities_.back().get();
    }
    // Removes and deletes the entity; false, and nothing done, when it is not here.
    bool Release(Entity* entity) {
        auto it = std::find_if(entities_.begin(), entities_.end(), [&](const auto& e) { return e.get() == entity; });
        if (it == entities_.end()) return false;
        entities_.erase(it);
        return true;
    }

private:
    FCDocument* document_;
    std::vector<std::unique_ptr<Entity>> entities_;
};

}  // namespace kit
