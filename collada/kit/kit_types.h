// Vocabulary shared by the whole kit: the equivalence tolerance and the enumerations. The
// numbers are stored by the converter's own tables, so they stay as they are.
#pragma once

#include <cstdint>

namespace kit {

constexpr double kTolerance = 0.0001;
constexpr float kToleranceFloat = 0.0001f;

// a and b are equivalent when they differ by less than the tolerance, strictly, both ways.
inline bool IsEquivalent(double a, double b) { return a - b < kTolerance && b - a < kTolerance; }
inline bool IsEquivalent(float a, float b) { return a - b < kToleranceFloat && b - a < kToleranceFloat; }

enum class EntityType : int32_t {
    kAnimation = 0,
    kOther = 2,
    kCamera = 3,
    kLight = 4,
    kImage = 5,
    kMaterial = 6,
    kEffect = 7,
    kGeometry = 9,
    kController = 10,
    kSceneNode = 11,
};

enum class LightType : int32_t { kPoint = 0, kSpot = 1, kAmbient = 2, kDirectional = 3 };

enum class TransformType : int32_t {
    kTranslate = 0,
    kRotate = 1,
    kScale = 2,
    kMatrix = 3,
    kLookAt = 4,
    kSkew = 5,
};

enum class InputSemantic : int32_t {
    kPosition = 0,
    kVertex = 1,
    kNormal = 2,
    kTangent = 3,
    kBinormal = 4,
    kTexcoord = 5,
    kTexTangent = 6,
    kTexBinormal = 7,
    kUv = 8,
    kColor = 9,
    kExtra = 10,
    kUnknown = -1,
};

enum class Interpolation : int32_t { kStep = 0, kLinear = 1, kBezier = 2, kHermite = 3 };

enum class ProfileType : int32_t { kCommon = 4 };

enum class TextureChannel : int32_t {
    kAmbient = 0,
    kBump = 1,
    kDiffuse = 2,
    kDisplacement = 3,
    kGlow = 4,
    kFilter = 5,
    kOpacity = 6,
    kReflection = 7,
    kRefraction = 8,
    kShininess = 9,
    kSpecular = 10,
    kSpecularLevel = 11,
    kTransparent = 12,
    kCount = 13,
};

// The deepest nesting of nodes, or of elements inside an extra, that a document may hold; the
// readers recurse no deeper.
constexpr int kMaxNesting = 256;

// Message levels of the error handler.
enum class ErrorLevel : int32_t { kInfo = 0, kWarning = 1, kError = 2 };

}  // namespace kit
