// Extra data of an entity or texture: types (by the `type` attribute of <extra>, "" when it has
// none), their techniques by profile, and the technique's tree of named nodes.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kit {

class FCDocument;

class FCDENode {
public:
    explicit FCDENode(std::string name, FCDENode* parent = nullptr) : name_(std::move(name)), parent_(parent) {}
    virtual ~FCDENode() = default;

    const std::string& GetName() const { return name_; }
    FCDENode* GetParent() const { return parent_; }
    const std::u16string& GetContent() const { return content_; }
    void SetContent(const std::u16string& content) { content_ = content; }

    const std::vector<std::pair<std::string, std::string>>& GetAttributes() const { return attributes_; }
    // The attribute's value, or an empty string.
    std::string GetAttribute(const std::string& name) const;
    void SetAttribute(const std::string& name, const std::string& value);

    size_t GetChildNodeCount() const { return children_.size(); }
    FCDENode* GetChildNode(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    FCDENode* AddChildNode(const std::string& name);
    // The first direct child element with that name, or null.
    FCDENode* FindChildNode(const std::string& name) const;
    // The first direct child named `name`, or else the first <param name="name"> child; null when none.
    FCDENode* FindParameter(const std::string& name) const;
    // Writes <name>value</name> as a new child.
    FCDENode* AddParameter(const std::string& name, float value);
    FCDENode* AddParameter(const std::string& name, const std::u16string& value);
    // Removes and deletes a direct child; nothing for anything else.
    void ReleaseChildNode(FCDENode* child);

    // False for empty text or text starting '0', 'f' or 'F'; otherwise true.
    bool ToBool() const;
    // The text as a decimal number; 0 when empty or unreadable.
    float ToFloat() const;

private:
    std::string name_;
    FCDENode* parent_;
    std::u16string content_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::vector<std::unique_ptr<FCDENode>> children_;
};

// <technique profile="P">: its children are the nodes.
class FCDETechnique : public FCDENode {
public:
    explicit FCDETechnique(std::string profile) : FCDENode("technique"), profile_(std::move(profile)) {}
    const std::string& GetProfile() const { return profile_; }

private:
    std::string profile_;
};

class FCDEType {
public:
    explicit FCDEType(std::string name) : name_(std::move(name)) {}
    const std::string& GetName() const { return name_; }
    size_t GetTechniqueCount() const { return techniques_.size(); }
    FCDETechnique* GetTechnique(size_t index) const { return index < techniques_.size() ? techniques_[index].get() : nullptr; }
    FCDETechnique* FindTechnique(const std::string& profile) const;
    // The technique of that profile, made when absent.
    FCDETechnique* AddTechnique(const std::string& profile);

private:
    std::string name_;
    std::vector<std::unique_ptr<FCDETechnique>> techniques_;
};

class FCDExtra {
public:
    FCDExtra();
    // The type of <extra> elements without a `type` attribute; always present.
    FCDEType* GetDefaultType() const { return types_.front().get(); }
    size_t GetTypeCount() const { return types_.size(); }
    FCDEType* GetType(size_t index) const { return index < types_.size() ? types_[index].get() : nullptr; }
    FCDEType* FindType(const std::string& name) const;
    FCDEType* AddType(const std::string& name);
    // No technique in any type.
    bool IsEmpty() const;

private:
    std::vector<std::unique_ptr<FCDEType>> types_;
};

// Merges one <extra> element into `extra`.
void ReadExtra(FCDocument& document, const xmlNode* extraElement, FCDExtra& extra);
// Merges every <extra> child of `parent` into `extra`.
void ReadExtras(FCDocument& document, const xmlNode* parent, FCDExtra& extra);
// Writes one <extra> per non-empty type under `parent`.
void WriteExtra(const FCDExtra& extra, xmlNode* parent);

}  // namespace kit
