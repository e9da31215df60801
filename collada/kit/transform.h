// Node transforms, in document order on their node. Each gives its own local matrix (row-vector
// storage) and the values an animation can drive.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "collada/kit/kit_types.h"
#include "collada/kit/matrix.h"

namespace kit {

class FCDAnimated;
class FCDSceneNode;

class FCDTransform {
public:
    FCDTransform(FCDSceneNode* parent, TransformType type);
    virtual ~FCDTransform();
    FCDTransform(const FCDTransform&) = delete;
    FCDTransform& operator=(const FCDTransform&) = delete;

    TransformType GetType() const { return type_; }
    FCDSceneNode* GetParent() const { return parent_; }
    const std::string& GetSubId() const { return sid_; }
    void SetSubId(const std::string& sid) { sid_ = sid; }

    virtual Matrix44 ToMatrix() const = 0;
    // The values an animation target addresses, in COLLADA order (translate X Y Z, rotate
    // X Y Z ANGLE, matrix in text order ...), with their member names (".X", "(0)(1)" ...).
    virtual std::vector<float*> GetAnimatableValues() = 0;
    virtual std::vector<std::string> GetValueQualifiers() const = 0;

    // The animated object of the transform, or null when nothing animates it.
    FCDAnimated* GetAnimated() const { return animated_.get(); }
    FCDAnimated* GetOrCreateAnimated();
    bool IsAnimated() const;

private:
    FCDSceneNode* parent_;
    TransformType type_;
    std::string sid_;
    std::unique_ptr<FCDAnimated> animated_;
};

class FCDTTranslation : public FCDTransform {
public:
    explicit FCDTTranslation(FCDSceneNode* parent) : FCDTransform(parent, TransformType::kTranslate) {}
    Matrix44 ToMatrix() const override;
    std::vector<float*> GetAnimatableValues() override;
    std::vector<std::string> GetValueQualifiers() const override;
    Vector3 translation;
};

class FCDTRotation : public FCDTransform {
public:
    explicit FCDTRotation(FCDSceneNode* parent) : FCDTransform(parent, TransformType::kRotate) {}
    Matrix44 ToMatrix() const override;
    std::vector<float*> GetAnimatableValues() override;
    std::vector<std::string> GetValueQualifiers() const override;
    Vector3 axis{0.0f, 0.0f, 1.0f};
    float angle = 0.0f;  // degrees, right-handed
};

class FCDTScale : public FCDTransform {
public:
    explicit FCDTScale(FCDSceneNode* parent) : FCDTransform(parent, TransformType::kScale) {}
    Matrix44 ToMatrix() const override;
    std::vector<float*> GetAnimatableValues() override;
    std::vector<std::string> GetValueQualifiers() const override;
    Vector3 scale{1.0f, 1.0f, 1.0f};
};

// Kit storage (the transpose of the COLLADA text).
class FCDTMatrix : public FCDTransform {
public:
    explicit FCDTMatrix(FCDSceneNode* parent) : FCDTransform(parent, TransformType::kMatrix), transform(Matrix44::Identity()) {}
    Matrix44 ToMatrix() const override { return transform; }
    std::vector<float*> GetAnimatableValues() override;
    std::vector<std::string> GetValueQualifiers() const override;
    Matrix44 transform;
};

class FCDTLookAt : public FCDTransform {
public:
    explicit FCDTLookAt(FCDSceneNode* parent) : FCDTransform(parent, TransformType::kLookAt) {}
    Matrix44 ToMatrix() const override { return LookAtMatrix(eye, target, up); }
    std::vector<float*> GetAnimatableValues() override;
    std::vector<std::string> GetValueQualifiers() const override;
    Vector3 eye;
    Vector3 target{0.0f, 0.0f, -1.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
};

class FCDTSkew : public FCDTransform {
public:
    explicit FCDTSkew(FCDSceneNode* parent) : FCDTransform(parent, TransformType::kSkew) {}
    Matrix44 ToMatrix() const override { return SkewMatrix(angle, rotateAxis, aroundAxis); }
    std::vector<float*> GetAnimatableValues() override;
    std::vector<std::string> GetValueQualifiers() const override;
    float angle = 0.0f;  // degrees
    Vector3 rotateAxis{1.0f, 0.0f, 0.0f};
    Vector3 aroundAxis{0.0f, 1.0f, 0.0f};
};

// The element name of a transform type ("translate" ...), also its default sid.
const char* TransformElementName(TransformType type);

}  // namespace kit
