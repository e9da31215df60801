/*
 * Supplies the matrices and animatable values of the node transforms. For each type,
 * GetAnimatableValues and GetValueQualifiers are parallel lists: entry i of one names entry i of
 * the other, so a change of order in one must be made in both. The pointers lead straight into the
 * transform's own fields, so a value written through them shows in the next ToMatrix call.
 */
#include "collada/kit/transform.h"

#include "collada/kit/animation_curve.h"
#include "collada/kit/scene_node.h"

namespace kit {

FCDTransform::FCDTransform(FCDSceneNode* parent, TransformType type) : parent_(parent), type_(type) {}
FCDTransform::~FCDTransform() = default;

// The sid, values and names are handed over only on the first call; later calls return the same
// object. The value pointers are good only as long as this transform lives.
FCDAnimated* FCDTransform::GetOrCreateAnimated() {
    if (!animated_) animated_ = std::make_unique<FCDAnimated>(parent_, sid_, GetAnimatableValues(), GetValueQualifiers());
    return animated_.get();
}

// Having an animated object is not enough, since GetOrCreateAnimated can make one before there is
// a curve.
bool FCDTransform::IsAnimated() const { return animated_ && animated_->HasCurve(); }

Matrix44 FCDTTranslation::ToMatrix() const { return TranslationMatrix(translation); }
std::vector<float*> FCDTTranslation::GetAnimatableValues() { return {&translation.x, &translation.y, &translation.z}; }
std::vector<std::string> FCDTTranslation::GetValueQualifiers() const { return {".X", ".Y", ".Z"}; }

Matrix44 FCDTRotation::ToMatrix() const { return RotationMatrix(axis, angle); }
std::vector<float*> FCDTRotation::GetAnimatableValues() { return {&axis.x, &axis.y, &axis.z, &angle}; }
std::vector<std::string> FCDTRotation::GetValueQualifiers() const { return {".X", ".Y", ".Z", ".ANGLE"}; }

Matrix44 FCDTScale::ToMatrix() const { return ScaleMatrix(scale); }
std::vector<float*> FCDTScale::GetAnimatableValues() { return {&scale.x, &scale.y, &scale.z}; }
std::vector<std::string> FCDTScale::GetValueQualifiers() const { return {".X", ".Y", ".Z"}; }

std::vector<float*> FCDTMatrix::GetAnimatableValues() {
    // COLLADA text order: row r, column c of the column-vector matrix is storage element c*4+r.
    std::vector<float*> values;
    // The fourth value of the text, row 0 and column 3, is the X translation and maps to m[12].
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) values.push_back(&transform.m[col * 4 + row]);
    return values;
}
std::vector<std::string> FCDTMatrix::GetValueQualifiers() const {
    std::vector<std::string> names;
    // Same loop order as the values, with the column written first: the fourth name is "(3)(0)".
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) names.push_back("(" + std::to_string(col) + ")(" + std::to_string(row) + ")");
    return names;
}

std::vector<float*> FCDTLookAt::GetAnimatableValues() {
    return {&eye.x, &eye.y, &eye.z, &target.x, &target.y, &target.z, &up.x, &up.y, &up.z};
}
std::vector<std::string> FCDTLookAt::GetValueQualifiers() const {
    std::vector<std::string> names;
    // A single running index covers the three vectors, so "(4)" is the Y of the target.
    for (int i = 0; i < 9; ++i) names.push_back("(" + std::to_string(i) + ")");
    return names;
}

std::vector<float*> FCDTSkew::GetAnimatableValues() {
    // The angle comes first, so "(0)" is the angle, "(1)" to "(3)" the rotate axis and "(4)" to
    // "(6)" the around axis.
    return {&angle, &rotateAxis.x, &rotateAxis.y, &rotateAxis.z, &aroundAxis.x, &aroundAxis.y, &aroundAxis.z};
}
std::vector<std::string> FCDTSkew::GetValueQualifiers() const {
    std::vector<std::string> names;
    for (int i = 0; i < 7; ++i) names.push_back("(" + std::to_string(i) + ")");
    return names;
}

const char* TransformElementName(TransformType type) {
    switch (type) {
        case TransformType::kTranslate: return "translate";
        case TransformType::kRotate: return "rotate";
        case TransformType::kScale: return "scale";
        case TransformType::kMatrix: return "matrix";
        case TransformType::kLookAt: return "lookat";
        case TransformType::kSkew: return "skew";
    }
    // Reached only for a value outside the enumerators, so callers get a usable string even then.
    return "translate";
}

}  // namespace kit
