// Cameras. For an orthographic camera xmag and ymag sit in the fov fields.
#pragma once

#include <memory>

#include "collada/kit/entity.h"

namespace kit {

class FCDAnimated;

class FCDCamera : public FCDEntity {
public:
    enum class Projection { kPerspective, kOrthographic };

    explicit FCDCamera(FCDocument* document);
    ~FCDCamera() override;

    Projection projection = Projection::kPerspective;
    float fovX = 60.0f;  // degrees
    float fovY = 60.0f;
    bool hasHorizontalView = false;
    bool hasVerticalView = false;
    float aspectRatio = 1.0f;
    bool hasAspectRatio = false;
    float nearZ = 1.0f;
    float farZ = 1000.0f;
    float horizontalAperture = 1.0f;
    float verticalAperture = 1.0f;

    bool IsPerspective() const { return projection == Projection::kPerspective; }
    void SetPerspective() { projection = Projection::kPerspective; }
    void SetAspectRatio(float ratio);
    // Sets the value and its flag; the aspect ratio follows only when the horizontal view is given too.
    void SetFovY(float degrees);
    void SetFovX(float degrees);

    // The animated values of xfov and yfov, or null; made on request for the export.
    FCDAnimated* GetFovXAnimated() const { return fovXAnimated_.get(); }
    FCDAnimated* GetFovYAnimated() const { return fovYAnimated_.get(); }
    FCDAnimated* GetOrCreateFovXAnimated();
    FCDAnimated* GetOrCreateFovYAnimated();
    // The animated value an address's sid names ("xfov", "yfov" or the sids read), or null.
    FCDAnimated* FindAnimatedBySubId(const std::string& sid, bool create);

    std::string fovXSid = "xfov";
    std::string fovYSid = "yfov";

private:
    std::unique_ptr<FCDAnimated> fovXAnimated_;
    std::unique_ptr<FCDAnimated> fovYAnimated_;
};

}  // namespace kit
