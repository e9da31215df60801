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
      visualScenes_(std::make_unique<FCDLibrary<FCDSceneNode>>(this)) {}

FCDocument::~FCDocument() {
    // Animations bind to transforms and cameras, so they go first; nodes refer to everything.
    visualSceneRoot_ = nullptr;
    animations_.reset();
    visualScenes_.reset();
    controllers_.reset();
    geometries_.reset();
    cameras_.reset();
    lights_.reset();
    materials_.reset();
    effects_.reset();
    images_.reset();
}

void FCDocument::Report(ErrorLevel level, const xmlNode* where, const std::string& text) {
    if (handler_ != nullptr) handler_->Report(level, xml::Line(where), text);
}

void FCDocument::SetFileUrl(const std::u16string& path) {
    fileUrl_ = path;
    size_t cut = path.find_last_of(u"/\\");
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
    return entity && entity->GetType() == EntityType::kSceneNode ? static_cast<FCDSceneNode*>(entity) : nullptr;
}

FCDCamera* FCDocument::FindCamera(const std::string& id) const {
    FCDEntity* entity = FindEntity(id);
    return entity && entity->GetType() == EntityType::kCamera ? static_cast<FCDCamera*>(entity) : nullptr;
}

FCDEntity* FCDocument::ResolveUrl(const std::string& url) const {
    std::string id = xml::UrlFragment(url);
    return id.empty() ? nullptr : FindEntity(id);
}

void FCDocument::RegisterEntity(const std::string& id, FCDEntity* entity) {
    entities_.emplace(id, entity);  // the first holder of an id keeps it
}

void FCDocument::UnregisterEntity(const std::string& id, FCDEntity* entity) {
    auto it = entities_.find(id);
    if (it != entities_.end() && it->second == entity) entities_.erase(it);
}

}  // namespace kit
