/*
 * Keeps an entity's id and the document's id lookup in step: a change of id unregisters the old
 * one before the new one is registered. SetDaeId may alter the wanted id to keep it unique, while
 * SetReadDaeId stores it unchanged, so read ids can repeat.
 */
#include "collada/kit/entity.h"

#include "collada/kit/document.h"
#include "collada/kit/ids.h"

namespace kit {

FCDEntity::FCDEntity(FCDocument* document, EntityType type)
    : document_(document), type_(type), extra_(std::make_unique<FCDExtra>()) {}

FCDEntity::~FCDEntity() {
    // A repeated read id resolves to its first holder; another entity with that id must not
    // unregister or release it.
    if (!id_.empty() && document_ != nullptr && document_->FindEntity(id_) == this) {
        document_->UnregisterEntity(id_, this);
        document_->GetIds().Release(id_);  // free for the next entity that wants it
    }
}

const std::string& FCDEntity::GetDaeId() const {
    static const std::string kUnknown = kUnknownObjectId;
    return id_.empty() ? kUnknown : id_;
}

void FCDEntity::SetDaeId(const std::string& wanted) {
    if (!id_.empty()) {
        document_->UnregisterEntity(id_, this);
        document_->GetIds().Release(id_);
    }
    id_ = document_->GetIds().Claim(wanted);
    document_->RegisterEntity(id_, this);
}

void FCDEntity::SetReadDaeId(const std::string& id) {
    if (!id_.empty()) document_->UnregisterEntity(id_, this);
    id_ = id;
    if (!id_.empty()) {
        document_->GetIds().Reserve(id_);
        document_->RegisterEntity(id_, this);
    }
}

}  // namespace kit
