// The base of every library object and scene node: its document, type, id, name and extra.
#pragma once

#include <memory>
#include <string>

#include "collada/kit/extra.h"
#include "collada/kit/kit_types.h"

namespace kit {

class FCDocument;

class FCDEntity {
public:
    FCDEntity(FCDocument* document, EntityType type);
    virtual ~FCDEntity();
    FCDEntity(const FCDEntity&) = delete;
    FCDEntity& operator=(const FCDEntity&) = delete;

    FCDocument* GetDocument() const { return document_; }
    EntityType GetType() const { return type_; }

    bool HasDaeId() const { return !id_.empty(); }
    // The stored id, or "unknown_object" when there is none.
    const std::string& GetDaeId() const;
    // Stores the cleaned, unique form of `wanted`.
    void SetDaeId(const std::string& wanted);
    // Keeps an id read from a document as it stands; the first entity with an id resolves it.
    void SetReadDaeId(const std::string& id);

    const std::u16string& GetName() const { return name_; }
    void SetName(const std::u16string& name) { name_ = name; }

    FCDExtra* GetExtra() const { return extra_.get(); }

private:
    FCDocument* document_;
    EntityType type_;
    std::string id_;
    std::u16string name_;
    std::unique_ptr<FCDExtra> extra_;
};

}  // namespace kit
