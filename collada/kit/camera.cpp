/*
 * Reads and writes the camera library and keeps each camera's view values consistent. The two view
 * flags record which of the horizontal and vertical values were given, and they decide both when
 * the aspect ratio is derived and which elements are written. Reading fills the fields directly,
 * while the setters raise the same flags for values set in code. The animated objects for the two
 * views are made on demand and work on the camera's own fields.
 */
#include "collada/kit/camera.h"

#include <cmath>

#include "collada/kit/animation_curve.h"
#include "collada/kit/document.h"
#include "collada/kit/xml_read.h"
#include "collada/kit/xml_write.h"

namespace kit {

namespace {

// Turns a full angle in degrees into half that angle in radians: 60 degrees becomes about 0.5236,
// which is 30 degrees.
constexpr float kHalfDegreesToRadians = 3.14159265358979f / 360.0f;

// Aspect ratio from both fields of view: tan(xfov/2) / tan(yfov/2), when finite and positive.
void DeriveAspectRatio(FCDCamera& camera) {
    // Orthographic cameras hold magnitudes in the fov fields, so the ratio is a plain division: 4
    // by 2 gives 2. A zero height keeps the old ratio.
    if (!camera.IsPerspective()) {
        if (camera.fovY != 0.0f) camera.aspectRatio = camera.fovX / camera.fovY;
        return;
    }
    // With 90 degrees across and 60 down this is tan 45 / tan 30, about 1.732. A zero denominator
    // yields 0, which the last test rejects, so the old ratio stays. hasAspectRatio is left alone,
    // since a derived ratio was not given.
    float denominator = std::tan(camera.fovY * kHalfDegreesToRadians);
    float ratio = denominator != 0.0f ? std::tan(camera.fovX * kHalfDegreesToRadians) / denominator : 0.0f;
    if (std::isfinite(ratio) && ratio > 0.0f) camera.aspectRatio = ratio;
}

// A value of the camera's extra techniques, or of the profile techniques beside its common optics.
const xmlNode* FindInTechniques(const xmlNode* camera, const char* name) {
    // The extras are searched before the optics, and the first match wins, whatever the profile of
    // its technique.
    for (const xmlNode* extra : xml::Children(camera, "extra"))
        for (const xmlNode* technique : xml::Children(extra, "technique"))
            if (const xmlNode* found = xml::FirstChild(technique, name)) return found;
    for (const xmlNode* technique : xml::Children(xml::FirstChild(camera, "optics"), "technique"))
        if (const xmlNode* found = xml::FirstChild(technique, name)) return found;
    return nullptr;
}

void ReadCamera(FCDocument& document, const xmlNode* element) {
    FCDCamera* camera = document.GetCameraLibrary().AddEntity();
    camera->SetReadDaeId(xml::Attribute(element, "id"));
    camera->SetName(xml::ToUtf16(xml::Attribute(element, "name")));
    const xmlNode* common = xml::FirstChild(xml::FirstChild(element, "optics"), "technique_common");
    const xmlNode* projection = xml::FirstChild(common, "perspective");
    const char* xName = "xfov";
    const char* yName = "yfov";
    // Perspective is tried first and wins if both are present. The projection kind has to be set
    // before the ratio is derived below, because DeriveAspectRatio picks its formula by it.
    if (projection == nullptr) {
        projection = xml::FirstChild(common, "orthographic");
        if (projection != nullptr) camera->projection = FCDCamera::Projection::kOrthographic;
        xName = "xmag";
        yName = "ymag";
    }
    if (projection != nullptr) {
        if (const xmlNode* x = xml::FirstChild(projection, xName)) {
            camera->fovX = xml::ReadFloat(document, x, camera->fovX);
            camera->hasHorizontalView = true;
            // Without a sid attribute the default stays, so an address ending in "xfov" still
            // finds this value through FindAnimatedBySubId.
            if (xml::HasAttribute(x, "sid")) camera->fovXSid = xml::Attribute(x, "sid");
        }
        if (const xmlNode* y = xml::FirstChild(projection, yName)) {
            camera->fovY = xml::ReadFloat(document, y, camera->fovY);
            camera->hasVerticalView = true;
            if (xml::HasAttribute(y, "sid")) camera->fovYSid = xml::Attribute(y, "sid");
        }
        // A ratio given in the document takes precedence over the derived one. With only one view
        // and no ratio, the field keeps its default.
        if (const xmlNode* ratio = xml::FirstChild(projection, "aspect_ratio")) {
            camera->aspectRatio = xml::ReadFloat(document, ratio, camera->aspectRatio);
            camera->hasAspectRatio = true;
        } else if (camera->hasHorizontalView && camera->hasVerticalView) {
            DeriveAspectRatio(*camera);
        }
        camera->nearZ = xml::ReadFloat(document, xml::FirstChild(projection, "znear"), camera->nearZ);
        camera->farZ = xml::ReadFloat(document, xml::FirstChild(projection, "zfar"), camera->farZ);
    } else {
        document.Report(ErrorLevel::kWarning, element, "a camera without a projection");
    }
    // The apertures are not part of the common projection, so they are looked up in the
    // techniques, and this happens even for a camera without a projection.
    if (const xmlNode* aperture = FindInTechniques(element, "horizontal_aperture"))
        camera->horizontalAperture = xml::ReadFloat(document, aperture, camera->horizontalAperture);
    if (const xmlNode* aperture = FindInTechniques(element, "vertical_aperture"))
        camera->verticalAperture = xml::ReadFloat(document, aperture, camera->verticalAperture);
    ReadExtras(document, element, *camera->GetExtra());
}

void WriteCamera(const FCDCamera& camera, xmlNode* library) {
    xmlNode* element = xml::AddChild(library, "camera");
    xml::SetAttribute(element, "id", camera.GetDaeId());
    xml::SetName(element, camera.GetName());
    xmlNode* common = xml::AddChild(xml::AddChild(element, "optics"), "technique_common");
    bool perspective = camera.IsPerspective();
    xmlNode* projection = xml::AddChild(common, perspective ? "perspective" : "orthographic");
    // Schema: x[, y | aspect] | y[, aspect]; one value at least.
    bool writeX = camera.hasHorizontalView || !camera.hasVerticalView;
    // With neither flag set, writeX is true and the default fovX is written, which meets the
    // minimum of one value.
    bool writeY = camera.hasVerticalView;
    if (writeX) {
        xmlNode* x = xml::AddChild(projection, perspective ? "xfov" : "xmag", xml::FormatFloat(camera.fovX));
        xml::SetAttribute(x, "sid", camera.fovXSid);
    }
    if (writeY) {
        xmlNode* y = xml::AddChild(projection, perspective ? "yfov" : "ymag", xml::FormatFloat(camera.fovY));
        xml::SetAttribute(y, "sid", camera.fovYSid);
    }
    // With both views written the ratio is left out, and ReadCamera derives it again from the
    // pair. With one view it is needed to recover the other.
    if (!(writeX && writeY)) xml::AddChild(projection, "aspect_ratio", xml::FormatFloat(camera.aspectRatio));
    xml::AddChild(projection, "znear", xml::FormatFloat(camera.nearZ));
    xml::AddChild(projection, "zfar", xml::FormatFloat(camera.farZ));
    WriteExtra(*camera.GetExtra(), element);
}

}  // namespace

FCDCamera::FCDCamera(FCDocument* document) : FCDEntity(document, EntityType::kCamera) {}
// Defined here because the header only forward-declares FCDAnimated, and destroying the unique_ptr
// members needs the complete type.
FCDCamera::~FCDCamera() = default;

// A later SetFovX or SetFovY with both views given replaces this ratio with the derived one.
void FCDCamera::SetAspectRatio(float ratio) {
    aspectRatio = ratio;
    hasAspectRatio = true;
}

void FCDCamera::SetFovY(float degrees) {
    fovY = degrees;
    hasVerticalView = true;
    // fovY must already hold the new value here, because the ratio is computed from the fields.
    if (hasHorizontalView) DeriveAspectRatio(*this);
}

// The mirror of SetFovY: the ratio follows only if the vertical view was given.
void FCDCamera::SetFovX(float degrees) {
    fovX = degrees;
    hasHorizontalView = true;
    if (hasVerticalView) DeriveAspectRatio(*this);
}

// Made once, and the same object is returned afterwards. It receives the address of fovX rather
// than a copy of the value, and the sid as it stands at the first call, so a sid should be set
// before that. The single empty qualifier means the value has no member: the target is the sid
// alone, as in "cam/xfov". The camera owns the object.
FCDAnimated* FCDCamera::GetOrCreateFovXAnimated() {
    if (!fovXAnimated_) fovXAnimated_ = std::make_unique<FCDAnimated>(this, fovXSid, std::vector<float*>{&fovX}, std::vector<std::string>{""});
    return fovXAnimated_.get();
}

FCDAnimated* FCDCamera::GetOrCreateFovYAnimated() {
    if (!fovYAnimated_) fovYAnimated_ = std::make_unique<FCDAnimated>(this, fovYSid, std::vector<float*>{&fovY}, std::vector<std::string>{""});
    return fovYAnimated_.get();
}

// The horizontal sid is compared first and wins if both are equal. With create false, a matching
// sid still returns null until its animated value has been made.
FCDAnimated* FCDCamera::FindAnimatedBySubId(const std::string& sid, bool create) {
    if (sid == fovXSid) return create ? GetOrCreateFovXAnimated() : GetFovXAnimated();
    if (sid == fovYSid) return create ? GetOrCreateFovYAnimated() : GetFovYAnimated();
    return nullptr;
}

void ReadCameraLibrary(FCDocument& document, const xmlNode* library) {
    for (const xmlNode* element : xml::Children(library, "camera")) ReadCamera(document, element);
}

void WriteCameraLibrary(const FCDocument& document, xmlNode* collada) {
    const auto& cameras = document.GetCameraLibrary();
    // Returns before adding anything, so an empty library leaves no library_cameras element.
    if (cameras.IsEmpty()) return;
    xmlNode* library = xml::AddChild(collada, "library_cameras");
    for (size_t i = 0; i < cameras.GetEntityCount(); ++i) WriteCamera(*cameras.GetEntity(i), library);
}

}  // namespace kit
