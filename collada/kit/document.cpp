/*
 * Builds and tears down the document's libraries and answers lookups by id and by reference.
 * Entities of different kinds share one id map, and the typed lookups filter its answer by the
 * entity's type. ResolveUrl splits a reference at '#', compares any file part with the document's
 * own path and then searches the same map. A reference with a file part therefore resolves only
 * after SetFileUrl has given the document a path.
 */
#include "collada/kit/document.h"

#include "collada/kit/animation.h"
#include "collada/kit/camera.h"
#include "collada/kit/controller.h"
#include "collada/kit/effect.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/geometry.h"
#include "collada/kit/image.h"
#include "collada/kit/light.h"
#include "collada/kit/material.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/xml_read.h"

#include <vector>

namespace kit {

FCDocument::FCDocument()
    : animations_(std::make_unique<FCDLibrary<FCDAnimation>>(this)),
      cameras_(std::make_unique<FCDLibrary<FCDCamera>>(this)),
      controllers_(std::make_unique<FCDLibrary<FCDController>>(this)),
      effects_(std::make_unique<FCDLibrary<FCDEffect>>(this)),
      geometries_(std::make_unique<FCDLibrary<FCDGeometry>>(this)),
      images_(std::make_unique<FCDLibrary<FCDImage>>(this)),
      lights_(std::make_unique<FCDLibrary<FCDLight>>(this)),
      materials_(std::make_unique<FCDLibrary<FCDMaterial>>(this)),
      visualScenes_(std::make_unique<FCDLibrary<FCDSceneNode>>(this)),
      nodes_(std::make_unique<FCDLibrary<FCDSceneNode>>(this)) {}

FCDocument::~FCDocument() {
    // Animations bind to transforms and cameras, so they go first; nodes refer to everything.
    visualSceneRoot_ = nullptr;
    // The explicit resets are needed because members would otherwise be destroyed in reverse order
    // of declaration, which leaves the animations until last. They also run while the id map and
    // id table still exist, since those are members too.
    animations_.reset();
    visualScenes_.reset();
    nodes_.reset();
    controllers_.reset();
    geometries_.reset();
    cameras_.reset();
    lights_.reset();
    materials_.reset();
    effects_.reset();
    images_.reset();
}

// A null `where` is allowed: the overload without a node passes one for messages that belong to no
// element.
void FCDocument::Report(ErrorLevel level, const xmlNode* where, const std::string& text) {
    if (handler_ != nullptr) handler_->Report(level, xml::Line(where), text);
}

void FCDocument::SetFileUrl(const std::u16string& path) {
    fileUrl_ = path;
    size_t cut = path.find_last_of(u"/\\");
    // The cut keeps the separator, so a relative path can be appended directly: "C:/a/b.dae" gives
    // "C:/a/", and a bare "b.dae" gives an empty folder.
    baseFolder_ = cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

FCDSceneNode* FCDocument::AddVisualScene() {
    FCDSceneNode* root = visualScenes_->AddEntity();
    visualSceneRoot_ = root;
    return root;
}

FCDEntity* FCDocument::FindEntity(const std::string& id) const {
    auto it = entities_.find(id);
    return it == entities_.end() ? nullptr : it->second;
}

FCDSceneNode* FCDocument::FindSceneNode(const std::string& id) const {
    FCDEntity* entity = FindEntity(id);
    // The type check is what makes the static_cast valid, because the map may hold another kind of
    // entity under this id.
    return entity && entity->GetType() == EntityType::kSceneNode ? static_cast<FCDSceneNode*>(entity) : nullptr;
}

FCDCamera* FCDocument::FindCamera(const std::string& id) const {
    FCDEntity* entity = FindEntity(id);
    return entity && entity->GetType() == EntityType::kCamera ? static_cast<FCDCamera*>(entity) : nullptr;
}

namespace {

// Forward slashes, no "." segments, ".." folded into its parent where there is one.
std::string NormalisePath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    std::vector<std::string> parts;
    size_t start = 0;
    bool absolute = !path.empty() && path[0] == '/';
    // With <= a trailing slash yields one last empty part, which is dropped. "a/./b//../c" becomes
    // "a/c", while "../x" keeps its ".." because there is no parent to fold it into.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) result += (i ? "/" : "") + parts[i];
    return result;
}

}  // namespace

bool FCDocument::NamesThisDocument(const std::string& path) const {
    // A colon (scheme or drive) or a percent escape is refused rather than interpreted, so such a
    // reference does not count as this file.
    if (fileUrl_.empty() || path.find(':') != std::string::npos || path.find('%') != std::string::npos) return false;
    if (path[0] == '/' || path[0] == '\\') return false;
    // Both sides are normalised before an exact, case-sensitive comparison: with the file
    // "C:/a/b.dae", the path "../a/b.dae" matches.
    return NormalisePath(xml::ToUtf8(baseFolder_) + path) == NormalisePath(xml::ToUtf8(fileUrl_));
}

FCDEntity* FCDocument::ResolveUrl(const std::string& url) const {
    size_t hash = url.find('#');
    if (hash == std::string::npos || hash + 1 == url.size()) return nullptr;
    // Only this document: a path part must name its own file, nothing else is ever opened.
    if (hash != 0 && !NamesThisDocument(url.substr(0, hash))) return nullptr;
    return FindEntity(url.substr(hash + 1));
}

void FCDocument::RegisterEntity(const std::string& id, FCDEntity* entity) {
    entities_.emplace(id, entity);  // the first holder of an id keeps it
}

void FCDocument::UnregisterEntity(const std::string& id, FCDEntity* entity) {
    auto it = entities_.find(id);
    // The pointer is compared because an entity with a duplicate id was never entered; its removal
    // must not drop the first holder.
    if (it != entities_.end() && it->second == entity) entities_.erase(it);
}

}  // namespace kit
