// Writing library_animations: each curve becomes its sources (times, values, interpolations and,
// when it has them, 2-D tangents), a sampler and a channel on "<id>/<sid><member>". Curves
// without keys and animations left with nothing to hold are not written (the schema wants
// at least one channel or child animation).
#include <unordered_set>

#include "collada/kit/animation.h"
#include "collada/kit/document.h"
#include "collada/kit/ids.h"
#include "collada/kit/xml_read.h"
#include "collada/kit/xml_write.h"

namespace kit {

namespace {

// Ids for the written elements, unique among themselves and the document's entities.
class WrittenIds {
public:
    // Keeps a reference, so the document must outlive this object.
    explicit WrittenIds(const FCDocument& document) : document_(document) {}
    // Cleans the wanted id, then appends 2, 3 and so on to the cleaned base until neither an
    // earlier result nor an entity has it: with "walk-input" taken, the next request for it gives
    // "walk-input2". The result is recorded, so asking twice for the same text gives two different
    // ids. Callers must therefore keep the returned id for later references instead of asking
    // again.
    std::string Make(const std::string& wanted) {
        std::string base = CleanId(wanted), id = base;
        for (unsigned n = 2; used_.count(id) != 0 || document_.FindEntity(id) != nullptr; ++n) id = base + std::to_string(n);
        used_.insert(id);
        return id;
    }

private:
    const FCDocument& document_;
    std::unordered_set<std::string> used_;
};

const char* InterpolationName(Interpolation interpolation) {
    switch (interpolation) {
        case Interpolation::kStep: return "STEP";
        case Interpolation::kBezier: return "BEZIER";
        case Interpolation::kHermite: return "HERMITE";
        case Interpolation::kLinear: break;
    }
    // Reached by kLinear and by a value outside the enumeration, so a name is returned in either
    // case.
    return "LINEAR";
}

// The accessor parameter of a value: its member's name, or VALUE.
std::string ParameterName(const std::string& qualifier) {
    std::string name = qualifier.size() > 1 && qualifier[0] == '.' ? qualifier.substr(1) : std::string();
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return "VALUE";
    return name.empty() ? "VALUE" : name;
}

// The stride is the number of params, and count is the number of whole groups, not of single
// values. The caller does that division: five tangents are ten floats, read with count 5 and
// stride 2.
void AddAccessor(xmlNode* source, const std::string& arrayId, size_t count, const std::vector<std::string>& params, const char* type) {
    xmlNode* accessor = xml::AddChild(xml::AddChild(source, "technique_common"), "accessor");
    xml::SetAttribute(accessor, "source", xml::LocalUrl(arrayId));
    xml::SetAttribute(accessor, "count", xml::FormatInt(static_cast<int64_t>(count)));
    xml::SetAttribute(accessor, "stride", xml::FormatInt(static_cast<int64_t>(params.size())));
    for (const std::string& name : params) {
        xmlNode* param = xml::AddChild(accessor, "param");
        xml::SetAttribute(param, "name", name);
        xml::SetAttribute(param, "type", type);
    }
}

// Expects at least one param, since the value count is divided by their number. The id must
// already come from WrittenIds, while the id of the inner array is made here from it.
void AddFloatSource(xmlNode* animation, WrittenIds& ids, const std::string& id, const std::vector<float>& values,
                    const std::vector<std::string>& params) {
    xmlNode* source = xml::AddChild(animation, "source");
    xml::SetAttribute(source, "id", id);
    std::string arrayId = ids.Make(id + "-array");
    xmlNode* array = xml::AddChild(source, "float_array", xml::FormatFloats(values));
    xml::SetAttribute(array, "id", arrayId);
    // The array counts single floats, unlike the accessor, which counts groups of params.size()
    // floats.
    xml::SetAttribute(array, "count", xml::FormatInt(static_cast<int64_t>(values.size())));
    AddAccessor(source, arrayId, values.size() / params.size(), params, "float");
}

void AddNameSource(xmlNode* animation, WrittenIds& ids, const std::string& id, const std::vector<Interpolation>& values) {
    xmlNode* source = xml::AddChild(animation, "source");
    xml::SetAttribute(source, "id", id);
    std::string arrayId = ids.Make(id + "-array");
    std::string text;
    // The separator goes before each name except the first, so the list has no leading or trailing
    // space.
    for (Interpolation value : values) text += (text.empty() ? "" : " ") + std::string(InterpolationName(value));
    xmlNode* array = xml::AddChild(source, "Name_array", text);
    xml::SetAttribute(array, "id", arrayId);
    xml::SetAttribute(array, "count", xml::FormatInt(static_cast<int64_t>(values.size())));
    AddAccessor(source, arrayId, values.size(), {"INTERPOLATION"}, "Name");
}

// Interleaves the pairs as x0 y0 x1 y1, the layout that the two params "X" and "Y" of a tangent
// source describe.
std::vector<float> Flatten(const std::vector<Vector2>& points) {
    std::vector<float> values;
    for (const Vector2& point : points) {
        values.push_back(point.x);
        values.push_back(point.y);
    }
    return values;
}

// What the sampler and channel of a curve need after its sources are written. WriteAnimation
// collects these so that it can write the later groups without making the ids again. The first
// member of each input pair points to a string literal and needs no owner.
struct WrittenCurve {
    std::string sampler;
    std::string target;
    std::vector<std::pair<const char*, std::string>> inputs;
};

// The one test for whether a curve is exported. HasContent and WriteAnimation both use it, so an
// animation is opened only when something will be put in it. WriteCurveSources relies on it for
// its unchecked pointers, and the size comparison keeps the output source as long as the key
// count.
bool IsWritable(const FCDAnimationChannel& channel, size_t i) {
    const FCDAnimationCurve* curve = channel.GetCurve(i);
    const FCDAnimated* animated = channel.GetCurveTarget(i);
    return curve && animated && animated->GetTarget() && curve->GetKeyCount() > 0 &&
           curve->keyValues.size() == curve->GetKeyCount();
}

// True as soon as one writable curve is found here or at any depth below, so a parent without
// curves of its own is still written to hold a child that has some.
bool HasContent(const FCDAnimation& animation) {
    for (size_t c = 0; c < animation.GetChannelCount(); ++c)
        for (size_t i = 0; i < animation.GetChannel(c)->GetCurveCount(); ++i)
            if (IsWritable(*animation.GetChannel(c), i)) return true;
    for (size_t i = 0; i < animation.GetChildrenCount(); ++i)
        if (HasContent(*animation.GetChild(i))) return true;
    return false;
}

// Call only for a curve that passed IsWritable. It adds the sources to element but just reserves
// the sampler id; the sampler and channel elements follow in WriteAnimation.
WrittenCurve WriteCurveSources(xmlNode* element, WrittenIds& ids, const FCDAnimationChannel& channel, size_t i) {
    const FCDAnimationCurve& curve = *channel.GetCurve(i);
    const FCDAnimated& animated = *channel.GetCurveTarget(i);
    const std::string& qualifier = animated.GetQualifier(channel.GetCurveDimension(i));
    WrittenCurve written;
    // For entity "cube", sub id "translate" and qualifier ".X", the target is "cube/translate.X"
    // and the base of the ids is "cube-translate-X". Matrix elements such as "(1)(2)" and "(1)(3)"
    // share the base ending in "-VALUE", and Make tells them apart by number.
    written.target = animated.GetTarget()->GetDaeId() + "/" + animated.GetTargetSubId() + qualifier;
    std::string base = animated.GetTarget()->GetDaeId() + "-" + animated.GetTargetSubId();
    if (!qualifier.empty()) base += "-" + ParameterName(qualifier);
    std::string input = ids.Make(base + "-input"), output = ids.Make(base + "-output");
    std::string interpolation = ids.Make(base + "-interpolation");
    AddFloatSource(element, ids, input, curve.keyTimes, {"TIME"});
    AddFloatSource(element, ids, output, curve.keyValues, {ParameterName(qualifier)});
    // Works on a copy because the curve is const. The resize makes one entry per key: four keys
    // with two stored interpolations get two more LINEAR entries, and surplus entries are cut.
    std::vector<Interpolation> interpolations = curve.interpolations;
    interpolations.resize(curve.GetKeyCount(), Interpolation::kLinear);
    AddNameSource(element, ids, interpolation, interpolations);
    written.inputs = {{"INPUT", input}, {"OUTPUT", output}, {"INTERPOLATION", interpolation}};
    if (curve.HasTangents()) {
        std::string in = ids.Make(base + "-intangent"), out = ids.Make(base + "-outtangent");
        AddFloatSource(element, ids, in, Flatten(curve.inTangents), {"X", "Y"});
        AddFloatSource(element, ids, out, Flatten(curve.outTangents), {"X", "Y"});
        written.inputs.push_back({"IN_TANGENT", in});
        written.inputs.push_back({"OUT_TANGENT", out});
    }
    written.sampler = ids.Make(base + "-sampler");
    return written;
}

// The id is written as given, so the caller must have settled it. The caller also checks
// HasContent first, as this function adds its element unconditionally.
void WriteAnimation(const FCDAnimation& animation, xmlNode* parent, WrittenIds& ids, const std::string& id) {
    xmlNode* element = xml::AddChild(parent, "animation");
    xml::SetAttribute(element, "id", id);
    xml::SetName(element, animation.GetName());
    // Schema order: every source, then every sampler, then every channel, then the children.
    std::vector<WrittenCurve> curves;
    // The first pass writes the sources and remembers the ids. Writing sampler and channel in the
    // same loop would mix the groups as soon as there are two curves.
    for (size_t c = 0; c < animation.GetChannelCount(); ++c) {
        const FCDAnimationChannel& channel = *animation.GetChannel(c);
        for (size_t i = 0; i < channel.GetCurveCount(); ++i)
            if (IsWritable(channel, i)) curves.push_back(WriteCurveSources(element, ids, channel, i));
    }
    for (const WrittenCurve& curve : curves) {
        xmlNode* sampler = xml::AddChild(element, "sampler");
        xml::SetAttribute(sampler, "id", curve.sampler);
        for (const auto& [semantic, source] : curve.inputs) {
            xmlNode* input = xml::AddChild(sampler, "input");
            xml::SetAttribute(input, "semantic", semantic);
            xml::SetAttribute(input, "source", xml::LocalUrl(source));
        }
    }
    for (const WrittenCurve& curve : curves) {
        xmlNode* channel = xml::AddChild(element, "channel");
        xml::SetAttribute(channel, "source", xml::LocalUrl(curve.sampler));
        xml::SetAttribute(channel, "target", curve.target);
    }
    for (size_t i = 0; i < animation.GetChildrenCount(); ++i) {
        const FCDAnimation& child = *animation.GetChild(i);
        if (!HasContent(child)) continue;
        // A child without its own id is numbered by its position among all children, skipped ones
        // included: if the second of three has no content, the others ask for "walk-1" and
        // "walk-3" under "walk".
        WriteAnimation(child, element, ids, child.HasDaeId() ? child.GetDaeId() : ids.Make(id + "-" + std::to_string(i + 1)));
    }
}

}  // namespace

void WriteAnimationLibrary(const FCDocument& document, xmlNode* collada) {
    const auto& animations = document.GetAnimationLibrary();
    // Created at the first animation with content, so a document with none gets no empty library
    // element.
    xmlNode* library = nullptr;
    // One object serves the whole library, which keeps ids apart across animations: two unnamed
    // ones cannot both become "animation".
    WrittenIds ids(document);
    for (size_t i = 0; i < animations.GetEntityCount(); ++i) {
        const FCDAnimation& animation = *animations.GetEntity(i);
        if (!HasContent(animation)) continue;
        if (library == nullptr) library = xml::AddChild(collada, "library_animations");
        WriteAnimation(animation, library, ids, animation.HasDaeId() ? animation.GetDaeId() : ids.Make("animation"));
    }
}

}  // namespace kit
