/*
 * Holds extra data as types, techniques by profile and trees of named nodes, and copies it from
 * and to XML. ReadExtras passes each extra element to ReadExtra, which finds or adds the type and
 * technique and lets ReadNode fill the tree; WriteExtra walks the same levels back out. Since a
 * lookup comes before each addition of a type or technique, data of the same type and profile from
 * several elements ends up in one technique.
 */
#include "collada/kit/extra.h"

#include <algorithm>

#include "collada/kit/document.h"
#include "collada/kit/kit_types.h"
#include "collada/kit/xml_read.h"
#include "collada/kit/xml_write.h"

namespace kit {

std::string FCDENode::GetAttribute(const std::string& name) const {
    for (const auto& [key, value] : attributes_)
        if (key == name) return value;
    return std::string();
}

void FCDENode::SetAttribute(const std::string& name, const std::string& value) {
    for (auto& [key, old] : attributes_)
        if (key == name) {
            old = value;
            return;
        }
    attributes_.emplace_back(name, value);
}

FCDENode* FCDENode::AddChildNode(const std::string& name) {
    // The parent owns the node through a unique_ptr, so the returned pointer stays valid while
    // further children are added.
    children_.push_back(std::make_unique<FCDENode>(name, this));
    return children_.back().get();
}

FCDENode* FCDENode::FindChildNode(const std::string& name) const {
    for (const auto& child : children_)
        if (child->GetName() == name) return child.get();
    return nullptr;
}

// A child element called `name` is preferred, wherever it stands; only without one is a param
// child whose name attribute equals `name` taken.
FCDENode* FCDENode::FindParameter(const std::string& name) const {
    if (FCDENode* child = FindChildNode(name)) return child;
    for (const auto& child : children_)
        if (child->GetName() == "param" && child->GetAttribute("name") == name) return child.get();
    return nullptr;
}

FCDENode* FCDENode::AddParameter(const std::string& name, float value) {
    return AddParameter(name, xml::ToUtf16(xml::FormatFloat(value)));
}

FCDENode* FCDENode::AddParameter(const std::string& name, const std::u16string& value) {
    FCDENode* node = AddChildNode(name);
    node->SetContent(value);
    return node;
}

// Destroys the child, so the caller's pointer is dead afterwards. A pointer that is not a direct
// child changes nothing.
void FCDENode::ReleaseChildNode(FCDENode* child) {
    children_.erase(std::remove_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; }),
                    children_.end());
}

// Only the first non-blank character counts: "0" and " false" give false, "1" and "true" give
// true. Blank content gives false.
bool FCDENode::ToBool() const {
    size_t start = content_.find_first_not_of(u" \t\r\n");
    if (start == std::u16string::npos) return false;
    char16_t first = content_[start];
    return !(first == u'0' || first == u'f' || first == u'F');
}

// Takes the first number of a list: "0.5 2" gives 0.5. Content without a number gives 0.
float FCDENode::ToFloat() const {
    std::vector<float> values;
    xml::ParseFloatList(xml::ToUtf8(content_), values);
    return values.empty() ? 0.0f : values.front();
}

FCDETechnique* FCDEType::FindTechnique(const std::string& profile) const {
    for (const auto& technique : techniques_)
        if (technique->GetProfile() == profile) return technique.get();
    return nullptr;
}

FCDETechnique* FCDEType::AddTechnique(const std::string& profile) {
    if (FCDETechnique* technique = FindTechnique(profile)) return technique;
    techniques_.push_back(std::make_unique<FCDETechnique>(profile));
    return techniques_.back().get();
}

FCDExtra::FCDExtra() { types_.push_back(std::make_unique<FCDEType>("")); }

FCDEType* FCDExtra::FindType(const std::string& name) const {
    for (const auto& type : types_)
        if (type->GetName() == name) return type.get();
    return nullptr;
}

FCDEType* FCDExtra::AddType(const std::string& name) {
    if (FCDEType* type = FindType(name)) return type;
    types_.push_back(std::make_unique<FCDEType>(name));
    return types_.back().get();
}

// The unnamed type made by the constructor is there even without data, so techniques are counted,
// not types.
bool FCDExtra::IsEmpty() const {
    for (const auto& type : types_)
        if (type->GetTechniqueCount() != 0) return false;
    return true;
}

namespace {

// Types per extra and techniques per type kept; each lookup is a linear search.
constexpr size_t kMaxExtraKinds = 64;

// Copies an element's attributes, direct text and child elements, down to the kit's nesting limit.
void ReadNode(FCDocument& document, const xmlNode* element, FCDENode& node, int depth) {
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        std::string name = reinterpret_cast<const char*>(attribute->name);
        node.SetAttribute(name, xml::Attribute(element, name.c_str()));
    }
    // Child elements and comments can split the text into several pieces; they are joined here and
    // trimmed once after the loop. Whitespace inside the text is kept.
    std::string text;
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (child->content) text += reinterpret_cast<const char*>(child->content);
        } else if (child->type == XML_ELEMENT_NODE) {
            // Bounds the recursion: a technique starts at depth 0, and a node at kMaxNesting keeps
            // its attributes and text but loses its child elements.
            if (depth >= kMaxNesting) {
                document.Report(ErrorLevel::kWarning, child, "extra data nested too deeply is left out");
                continue;
            }
            ReadNode(document, child, *node.AddChildNode(std::string(xml::Name(child))), depth + 1);
        }
    }
    // Indentation between child elements is all whitespace and becomes empty content, so WriteNode
    // puts out no text for it.
    size_t start = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    node.SetContent(start == std::string::npos ? std::u16string() : xml::ToUtf16(text.substr(start, end - start + 1)));
}

// Text goes out before the children, so mixed content comes back with its text gathered at the
// front.
void WriteNode(const FCDENode& node, xmlNode* element) {
    for (const auto& [name, value] : node.GetAttributes()) xml::SetAttribute(element, name.c_str(), value);
    if (!node.GetContent().empty()) xml::SetText(element, xml::ToUtf8(node.GetContent()));
    for (size_t i = 0; i < node.GetChildNodeCount(); ++i) {
        const FCDENode* child = node.GetChildNode(i);
        WriteNode(*child, xml::AddChild(element, child->GetName().c_str()));
    }
}

}  // namespace

void ReadExtra(FCDocument& document, const xmlNode* extraElement, FCDExtra& extra) {
    std::string typeName = xml::Attribute(extraElement, "type");
    // Only a new type is refused at the limit; a known one can still take more techniques. The
    // constructor's unnamed type counts too, so 63 others fit.
    if (extra.FindType(typeName) == nullptr && extra.GetTypeCount() >= kMaxExtraKinds) {
        document.Report(ErrorLevel::kWarning, extraElement, "too many kinds of extra data; the rest is left out");
        return;
    }
    FCDEType* type = extra.AddType(typeName);
    for (const xmlNode* technique : xml::Children(extraElement, "technique")) {
        std::string profile = xml::Attribute(technique, "profile");
        if (type->FindTechnique(profile) == nullptr && type->GetTechniqueCount() >= kMaxExtraKinds) {
            document.Report(ErrorLevel::kWarning, technique, "too many extra techniques; the rest is left out");
            // Techniques read so far stay; the remaining ones of this element are skipped.
            break;
        }
        FCDETechnique* target = type->AddTechnique(profile);
        // When the technique exists already, child nodes are appended, while its text and
        // attributes of the same name are replaced by the later ones.
        ReadNode(document, technique, *target, 0);
    }
}

void ReadExtras(FCDocument& document, const xmlNode* parent, FCDExtra& extra) {
    for (const xmlNode* element : xml::Children(parent, "extra")) ReadExtra(document, element, extra);
}

void WriteExtra(const FCDExtra& extra, xmlNode* parent) {
    for (size_t t = 0; t < extra.GetTypeCount(); ++t) {
        const FCDEType* type = extra.GetType(t);
        // Keeps the constructor's unnamed type from leaving an empty extra element.
        if (type->GetTechniqueCount() == 0) continue;
        xmlNode* element = xml::AddChild(parent, "extra");
        if (!type->GetName().empty()) xml::SetAttribute(element, "type", type->GetName());
        for (size_t i = 0; i < type->GetTechniqueCount(); ++i) {
            const FCDETechnique* technique = type->GetTechnique(i);
            xmlNode* out = xml::AddChild(element, "technique");
            xml::SetAttribute(out, "profile", technique->GetProfile());
            for (size_t c = 0; c < technique->GetChildNodeCount(); ++c) {
                const FCDENode* child = technique->GetChildNode(c);
                WriteNode(*child, xml::AddChild(out, child->GetName().c_str()));
            }
        }
    }
}

}  // namespace kit
