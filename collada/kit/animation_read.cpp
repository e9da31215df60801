// Reading library_animations: nested animations whose channels bind sampler curves to targets.
// A channel that cannot be read or names nothing animatable is left out with a warning.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "collada/kit/animation.h"
#include "collada/kit/animation_target.h"
#include "collada/kit/document.h"
#include "collada/kit/xml_read.h"

namespace kit {

namespace {

// One accessor's view of a source: `count` elements of `stride` values.
struct SourceData {
    // ReadSource fills either the numbers or the names. The accessor's offset is already dropped,
    // so element i starts at i * stride.
    std::vector<float> values;
    std::vector<std::string> names;
    size_t stride = 1;
    size_t count = 0;
};

// Sources and samplers by id, over the whole library.
struct LibraryIndex {
    // The nodes are borrowed from the XML tree, which has to outlive the index.
    std::unordered_map<std::string, const xmlNode*> sources;
    std::unordered_map<std::string, const xmlNode*> samplers;
};

// Covers every nesting level before any channel is read, so a channel may use a sampler from
// another animation or from later in the document. For a repeated id the entry reached first
// stays, and the stack visits later sibling animations before earlier ones.
void IndexLibrary(const xmlNode* library, LibraryIndex& index) {
    std::vector<const xmlNode*> pending{library};
    while (!pending.empty()) {
        const xmlNode* parent = pending.back();
        pending.pop_back();
        for (const xmlNode* child : xml::Children(parent)) {
            std::string_view name = xml::Name(child);
            if (name == "animation") pending.push_back(child);
            std::string id = xml::Attribute(child, "id");
            if (id.empty()) continue;
            if (name == "source") index.sources.emplace(id, child);
            if (name == "sampler") index.samplers.emplace(id, child);
        }
    }
}

// Works out which part of the array the accessor covers. Without an accessor that is the whole
// array in elements of one value; a missing, unreadable or zero stride counts as 1.
bool ReadAccessorSize(FCDocument& document, const xmlNode* source, size_t arrayLength, SourceData& data, size_t& offset) {
    const xmlNode* accessor = xml::FirstChild(xml::FirstChild(source, "technique_common"), "accessor");
    data.stride = 1;
    data.count = arrayLength;
    offset = 0;
    if (accessor == nullptr) return true;
    uint32_t value = 0;
    if (xml::HasAttribute(accessor, "stride") && xml::ParseUInt(xml::Attribute(accessor, "stride"), value) && value > 0)
        data.stride = value;
    if (xml::HasAttribute(accessor, "offset") && xml::ParseUInt(xml::Attribute(accessor, "offset"), value)) offset = value;
    if (offset > arrayLength) {
        document.Report(ErrorLevel::kWarning, accessor, "the accessor starts past its array");
        return false;
    }
    // Used when no count is given, and only whole elements are counted: 10 values from offset 1
    // with stride 3 make 3 elements.
    data.count = (arrayLength - std::min(arrayLength, offset)) / data.stride;
    if (xml::HasAttribute(accessor, "count")) {
        if (!xml::ParseUInt(xml::Attribute(accessor, "count"), value)) value = 0;
        // The product is taken in 64 bits, so large 32-bit counts and strides cannot wrap round
        // and pass. With 10 values, offset 1 and stride 3, a count of 3 ends exactly at 10 and
        // passes, while 4 would need 13 and is refused.
        if (offset + static_cast<uint64_t>(value) * data.stride > arrayLength) {
            document.Report(ErrorLevel::kWarning, accessor, "the accessor reaches past its array");
            return false;
        }
        data.count = value;
    }
    return true;
}

// Fails when the id is unknown, the accessor does not fit, or the source has neither kind of
// array. A float_array is preferred when both are present.
bool ReadSource(FCDocument& document, const LibraryIndex& index, const std::string& url, SourceData& data) {
    auto it = index.sources.find(xml::UrlFragment(url));
    if (it == index.sources.end()) return false;
    const xmlNode* source = it->second;
    size_t offset = 0;
    if (const xmlNode* floats = xml::FirstChild(source, "float_array")) {
        std::vector<float> all = xml::ReadFloats(document, floats);
        if (!ReadAccessorSize(document, source, all.size(), data, offset)) return false;
        // The range stays inside the array because ReadAccessorSize has checked or derived the
        // count against its length.
        data.values.assign(all.begin() + offset, all.begin() + offset + data.count * data.stride);
        return true;
    }
    if (const xmlNode* names = xml::FirstChild(source, "Name_array")) {
        std::vector<std::string> all = xml::SplitWords(xml::Text(names));
        if (!ReadAccessorSize(document, source, all.size(), data, offset)) return false;
        data.names.assign(all.begin() + offset, all.begin() + offset + data.count * data.stride);
        return true;
    }
    return false;
}

Interpolation ParseInterpolation(FCDocument& document, const xmlNode* where, const std::string& name) {
    if (name == "LINEAR") return Interpolation::kLinear;
    if (name == "BEZIER") return Interpolation::kBezier;
    if (name == "STEP") return Interpolation::kStep;
    if (name == "HERMITE") return Interpolation::kHermite;
    document.Report(ErrorLevel::kWarning, where, "the interpolation \"" + name + "\" is read as LINEAR");
    return Interpolation::kLinear;
}

struct Sampler {
    SourceData input, output, interpolation, inTangent, outTangent;
    bool hasInterpolation = false, hasTangents = false;
    // The keys in time order, when the document lists them otherwise; empty when it does not.
    std::vector<size_t> order;
};

// Key times become frame numbers, 30 a second, that the host keeps in 32 bits.
constexpr float kLatestKeyTime = 7.0e7f;

// Refuses keys whose times or values are not finite numbers, or whose times lie beyond any
// frame; orders keys listed out of time order.
bool CheckKeys(FCDocument& document, const xmlNode* sampler, Sampler& out) {
    size_t keys = out.input.count;
    std::vector<float> times(keys);
    for (size_t i = 0; i < keys; ++i) {
        times[i] = out.input.values[i * out.input.stride];
        // A NaN would also break the ordering that the sort below depends on. The limit of 7.0e7
        // seconds makes 2.1e9 frames at 30 a second, just under the signed 32-bit maximum of
        // 2147483647.
        if (!std::isfinite(times[i]) || std::fabs(times[i]) > kLatestKeyTime) {
            document.Report(ErrorLevel::kWarning, sampler, "a key time is not a usable time; the sampler is left out");
            return false;
        }
    }
    // Only the values that belong to keys are checked; an output may be longer than its input, and
    // the surplus is not read.
    for (size_t i = 0; i < keys * out.output.stride && i < out.output.values.size(); ++i)
        if (!std::isfinite(out.output.values[i])) {
            document.Report(ErrorLevel::kWarning, sampler, "a key value is not a finite number; the sampler is left out");
            return false;
        }
    // Leaving the order empty means that the document's order is used as it stands.
    if (std::is_sorted(times.begin(), times.end())) return true;
    out.order.resize(keys);
    for (size_t i = 0; i < keys; ++i) out.order[i] = i;
    // Times 2, 0, 1 give the order 1, 2, 0. The sort is stable because two keys at one time form a
    // jump in value, and swapping them would change which value holds on each side.
    std::stable_sort(out.order.begin(), out.order.end(), [&](size_t a, size_t b) { return times[a] < times[b]; });
    document.Report(ErrorLevel::kWarning, sampler, "key times out of order are read in time order");
    return true;
}

// Gathers the sampler's inputs and decides whether its keys and tangents can be used. When a
// semantic is repeated, the last one decides the flag.
bool ReadSampler(FCDocument& document, const LibraryIndex& index, const xmlNode* sampler, Sampler& out) {
    bool hasInput = false, hasOutput = false, hasIn = false, hasOut = false;
    for (const xmlNode* input : xml::Children(sampler, "input")) {
        std::string semantic = xml::Attribute(input, "semantic");
        std::string url = xml::Attribute(input, "source");
        if (semantic == "INPUT") hasInput = ReadSource(document, index, url, out.input);
        if (semantic == "OUTPUT") hasOutput = ReadSource(document, index, url, out.output);
        if (semantic == "INTERPOLATION") out.hasInterpolation = ReadSource(document, index, url, out.interpolation);
        if (semantic == "IN_TANGENT") hasIn = ReadSource(document, index, url, out.inTangent);
        if (semantic == "OUT_TANGENT") hasOut = ReadSource(document, index, url, out.outTangent);
    }
    // The input sets the number of keys, so an output with fewer elements is refused while a
    // longer one is accepted.
    if (!hasInput || !hasOutput || out.input.values.empty() || out.output.count < out.input.count) {
        document.Report(ErrorLevel::kWarning, sampler, "the sampler has no usable keys");
        return false;
    }
    size_t keys = out.input.count;
    size_t width = out.output.stride;
    // Tangents count only when both sides are present, cover all keys and have the same layout. An
    // output of stride 3 takes tangents of stride 3 (values alone) or 6 (a time and a value per
    // component). Anything else costs the curve its tangents, not its keys.
    out.hasTangents = hasIn && hasOut && out.inTangent.count >= keys && out.outTangent.count >= keys &&
                      out.inTangent.stride == out.outTangent.stride &&
                      (out.inTangent.stride == width || out.inTangent.stride == 2 * width);
    if ((hasIn || hasOut) && !out.hasTangents) document.Report(ErrorLevel::kWarning, sampler, "tangents left out");
    return CheckKeys(document, sampler, out);
}

// Component `c` of the sampler as one curve. 1-D tangents are control values one third of the
// way to the neighbouring key (a key without that neighbour uses its other side).
void FillCurve(FCDocument& document, const xmlNode* where, const Sampler& sampler, size_t c, FCDAnimationCurve& curve) {
    // The curve must arrive empty: keys are appended, and the tangent pass then reads them back by
    // index from 0.
    size_t keys = sampler.input.count;
    size_t width = sampler.output.stride;
    // Key k of the curve is key at(k) of the document.
    auto at = [&](size_t k) { return sampler.order.empty() ? k : sampler.order[k]; };
    for (size_t k = 0; k < keys; ++k) {
        size_t i = at(k);
        curve.keyTimes.push_back(sampler.input.values[i * sampler.input.stride]);
        curve.keyValues.push_back(sampler.output.values[i * width + c]);
        Interpolation interpolation = Interpolation::kLinear;
        // Keys beyond the listed interpolation names stay linear.
        if (sampler.hasInterpolation && i * sampler.interpolation.stride < sampler.interpolation.names.size())
            interpolation = ParseInterpolation(document, where, sampler.interpolation.names[i * sampler.interpolation.stride]);
        curve.interpolations.push_back(interpolation);
    }
    // Both tangent lists stay empty, which makes the curve evaluate its Bezier and Hermite
    // segments as linear.
    if (!sampler.hasTangents) return;
    bool twoD = sampler.inTangent.stride == 2 * width;
    const std::vector<float>& times = curve.keyTimes;
    for (size_t k = 0; k < keys; ++k) {
        // For key times 0, 3, 9 the spans before are 3, 3, 6 and those after are 3, 6, 6. A lone
        // key gets 0 for both.
        float before = k > 0 ? times[k] - times[k - 1] : (k + 1 < keys ? times[k + 1] - times[k] : 0.0f);
        float after = k + 1 < keys ? times[k + 1] - times[k] : before;
        // The curve's own lists are already in time order and take k; the sampler's arrays are in
        // document order and take i.
        size_t i = at(k);
        if (twoD) {
            // Each component has a time and value pair. With an output of 3 components the stride
            // is 6, so component 1 of key 2 has its time at 14 and its value at 15.
            size_t offset = i * sampler.inTangent.stride + 2 * c;
            curve.inTangents.push_back({sampler.inTangent.values[offset], sampler.inTangent.values[offset + 1]});
            curve.outTangents.push_back({sampler.outTangent.values[offset], sampler.outTangent.values[offset + 1]});
            continue;
        }
        float in = sampler.inTangent.values[i * width + c];
        float out = sampler.outTangent.values[i * width + c];
        // Hermite tangents are stored as a span and a change, which evaluation later divides by 3.
        // Bezier ones are stored as points: the key at 3 in the times 0, 3, 9 gets control times 3
        // - 1 = 2 and 3 + 2 = 5.
        if (curve.interpolations[k] == Interpolation::kHermite) {
            curve.inTangents.push_back({before, in});
            curve.outTangents.push_back({after, out});
        } else {
            curve.inTangents.push_back({times[k] - before / 3.0f, in});
            curve.outTangents.push_back({times[k] + after / 3.0f, out});
        }
    }
}

// Binds one sampler to one target. The target is resolved before the sampler is read, so a channel
// that drives nothing here does not cost the parsing of its arrays.
void ReadChannel(FCDocument& document, const LibraryIndex& index, const xmlNode* element, FCDAnimation& animation) {
    std::string address = xml::Attribute(element, "target");
    auto found = index.samplers.find(xml::UrlFragment(xml::Attribute(element, "source")));
    if (found == index.samplers.end()) {
        document.Report(ErrorLevel::kWarning, element, "the channel of \"" + address + "\" has no sampler");
        return;
    }
    AnimationTarget target = ResolveAnimationTarget(document, address);
    if (target.animated == nullptr) {
        document.Report(ErrorLevel::kInfo, element, "the channel target \"" + address + "\" is not animated here");
        return;
    }
    Sampler sampler;
    if (!ReadSampler(document, index, found->second, sampler)) return;
    size_t available = target.animated->GetValueCount() - target.firstValue;
    // A whole target takes one curve per output component, up to the values it has left: an output
    // of 4 on a target of 3 makes 3 curves and a warning. A target that names a single value takes
    // only the first component.
    size_t components = target.wholeValue ? std::min(sampler.output.stride, available) : 1;
    if (components != sampler.output.stride)
        document.Report(ErrorLevel::kWarning, element, "the channel of \"" + address + "\" uses part of its output");
    // Added only once the sampler has proved readable, so a rejected channel leaves no empty one
    // behind.
    FCDAnimationChannel* channel = animation.AddChannel();
    for (size_t c = 0; c < components; ++c)
        FillCurve(document, found->second, sampler, c, *channel->AddCurve(target.animated, target.firstValue + c));
}

void ReadAnimation(FCDocument& document, const LibraryIndex& index, const xmlNode* element, FCDAnimation& animation) {
    // Nesting is bounded by libxml2's depth limit.
    for (const xmlNode* channel : xml::Children(element, "channel")) ReadChannel(document, index, channel, animation);
    // Nested animations share the one index, and the animation tree mirrors the nesting of the
    // elements.
    for (const xmlNode* child : xml::Children(element, "animation")) {
        FCDAnimation* nested = animation.AddChild();
        nested->SetReadDaeId(xml::Attribute(child, "id"));
        nested->SetName(xml::ToUtf16(xml::Attribute(child, "name")));
        ReadAnimation(document, index, child, *nested);
    }
}

}  // namespace

// The index is complete before the first animation is read. Targets are resolved in the document
// at once, not deferred, so whatever the channels animate has to be there by the time of this
// call.
void ReadAnimationLibrary(FCDocument& document, const xmlNode* library) {
    LibraryIndex index;
    IndexLibrary(library, index);
    for (const xmlNode* element : xml::Children(library, "animation")) {
        FCDAnimation* animation = document.GetAnimationLibrary().AddEntity();
        animation->SetReadDaeId(xml::Attribute(element, "id"));
        animation->SetName(xml::ToUtf16(xml::Attribute(element, "name")));
        ReadAnimation(document, index, element, *animation);
    }
}

}  // namespace kit
