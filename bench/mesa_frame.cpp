/*
 * Draws a model off screen through OSMesa and times each frame; without HAVE_OSMESA the same
 * methods are stubs, and opening reports why there is no peer. Open makes the context, the shader
 * program and the pixel buffer, Upload turns the model into one vertex and one index buffer, and
 * Draw converts the runtime's view to a GL matrix and renders. They must run in that order, since
 * the later steps rely on the current context, the bound buffers and the index counts left behind
 * by the earlier ones. OSMesa renders straight into pixels_, so that vector must not be resized
 * while the context draws into it.
 */
#include "bench/mesa_frame.h"

#include <chrono>
#include <cmath>
#include <unordered_map>

#include "runtime/view_setup.h"

#ifdef HAVE_OSMESA
// Has to come before the GL headers, which declare the shader and buffer functions only when it is
// set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/osmesa.h>
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace bench {

#ifdef HAVE_OSMESA

namespace {

// World position and normal per corner; the fragment stage turns the normal to the viewer's side,
// as the runtime does.
const char kVertexShader[] = R"(#version 130
uniform mat4 worldToClip;
in vec3 position;
in vec3 normal;
out vec3 worldPosition;
out vec3 worldNormal;
void main() {
    worldPosition = position;
    worldNormal = normal;
    gl_Position = worldToClip * vec4(position, 1.0);
}
)";

// A zero normal is replaced by the cross product of the screen-space derivatives; its sign does
// not matter, because the next step turns it toward the eye. The swizzle puts blue first in an
// RGBA buffer, and alpha 1 marks a pixel as covered against the cleared 0.
const char kFragmentShader[] = R"(#version 130
uniform vec3 eye;
uniform vec3 towardLight;
uniform vec3 diffuse;
in vec3 worldPosition;
in vec3 worldNormal;
out vec4 color;
void main() {
    vec3 n = dot(worldNormal, worldNormal) > 0.0 ? normalize(worldNormal)
                                                 : normalize(cross(dFdx(worldPosition), dFdy(worldPosition)));
    if (dot(n, eye - worldPosition) < 0.0) n = -n;
    float lambert = max(dot(n, towardLight), 0.0);
    color = vec4(diffuse * lambert, 1.0).bgra;
}
)";

// The compile status is not queried here: a shader that failed to compile makes the link fail, and
// Open reports that.
GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Both halves of a (position, normal) key: a 32-bit size_t would keep only the normal's.
struct CornerHash {
    // The multiplication keeps equal halves from cancelling: a plain XOR of position 5 and normal
    // 5 would be 0, as for every other equal pair.
    size_t operator()(uint64_t key) const { return static_cast<size_t>((key >> 32) * 0x9E3779B1u ^ key); }
};

// Row-vector matrices of the runtime are column-major ones of GL as they stand.
void Multiply(const double a[16], const double b[16], float out[16]) {
    // The product applies a first and b second to a row vector. Sums are kept in double and
    // narrowed once per element.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[i * 4 + k] * b[k * 4 + j];
            out[i * 4 + j] = static_cast<float>(sum);
        }
}

}  // namespace

// twoSided and singleSided count indices, three per triangle. The colour is the diffuse of the
// whole frame, and the default stays if no polygon has a material.
struct MesaFrame::State {
    OSMesaContext context = nullptr;
    GLuint program = 0;
    GLint worldToClip = -1, eye = -1, towardLight = -1, diffuse = -1;
    GLsizei twoSided = 0, singleSided = 0;
    rt::Vec3 color{0.8, 0.8, 0.8};
};

bool MesaAvailable() { return true; }

bool MesaFrame::Open(int32_t width, int32_t height, std::string& reason) {
    state_.reset(new State);
    // Pairs of name and value, ended by the single 0. Version 3.0 is what the shaders' #version
    // 130 needs, and the compatibility profile lets Upload set attributes without creating a
    // vertex array object.
    const int attributes[] = {OSMESA_FORMAT, OSMESA_RGBA, OSMESA_DEPTH_BITS, 24, OSMESA_PROFILE,
                              OSMESA_COMPAT_PROFILE, OSMESA_CONTEXT_MAJOR_VERSION, 3, OSMESA_CONTEXT_MINOR_VERSION, 0, 0};
    state_->context = OSMesaCreateContextAttribs(attributes, nullptr);
    if (state_->context == nullptr) {
        reason = "OSMesa made no context";
        return false;
    }
    // Sized before it is handed to OSMesa, which keeps the address and draws there.
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
    if (!OSMesaMakeCurrent(state_->context, pixels_.data(), GL_UNSIGNED_BYTE, width, height)) {
        reason = "OSMesa could not draw into the buffer";
        return false;
    }
    // Puts the top row first in memory, where OSMesa would otherwise begin with the bottom one.
    OSMesaPixelStore(OSMESA_Y_UP, 0);
    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
    // Attribute locations take effect only at the next link, so they are bound before it; Upload
    // relies on 0 and 1.
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "normal");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        reason = "the shaders did not link";
        return false;
    }
    state_->program = program;
    state_->worldToClip = glGetUniformLocation(program, "worldToClip");
    state_->eye = glGetUniformLocation(program, "eye");
    state_->towardLight = glGetUniformLocation(program, "towardLight");
    state_->diffuse = glGetUniformLocation(program, "diffuse");
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    return true;
}

// Constructor and destructor are defined here because unique_ptr needs the complete State to
// delete it.
MesaFrame::MesaFrame() = default;

MesaFrame::~MesaFrame() {
    // state_ is null if Open was never called, and the context is null if it could not be made.
    if (state_ && state_->context != nullptr) OSMesaDestroyContext(state_->context);
}

void MesaFrame::Upload(const rt::Model& model) {
    // One vertex per distinct position and normal of a mesh, as an indexed draw would share them;
    // a face without normals gets a zero normal, which the fragment stage replaces by the face's.
    // Two-sided triangles first, then the single-sided ones: two draws, culling only the second.
    std::vector<float> vertices;
    std::vector<uint32_t> sides[2];
    for (const rt::Mesh& mesh : model.meshes) {
        rt::Mat4 normalMatrix = rt::NormalMatrix(mesh.matrix);
        // Corner indices are local to a mesh, so sharing starts afresh with each one, while the
        // vertex numbers run on across the whole model.
        std::unordered_map<uint64_t, uint32_t, CornerHash> shared;
        auto vertex = [&](const rt::Corner& corner) {
            // The casts to 32 bits keep a normal of -1 from spreading its sign into the position
            // half: position 7 without a normal gives 0x00000007FFFFFFFF.
            uint64_t key = (uint64_t(uint32_t(corner.position)) << 32) | uint32_t(corner.normal);
            // The number is taken before the vertex is appended, so it is the index the six floats
            // pushed below will have.
            auto found = shared.emplace(key, uint32_t(vertices.size() / 6));
            if (!found.second) return found.first->second;
            rt::Vec3 p = rt::TransformPoint(mesh.positions[corner.position], mesh.matrix), n{0, 0, 0};
            if (corner.normal >= 0) n = rt::Normalize(rt::TransformDirection(mesh.normals[corner.normal], normalMatrix));
            for (double value : {p.x, p.y, p.z, n.x, n.y, n.z}) vertices.push_back(static_cast<float>(value));
            return found.first->second;
        };
        for (const rt::Polygon& polygon : mesh.polygons) {
            const rt::Corner* c = &mesh.corners[polygon.firstCorner];
            const rt::Material* material = polygon.material >= 0 ? &model.materials[polygon.material] : nullptr;
            // Draw sets a single diffuse colour, so the last material met here colours the whole
            // model.
            if (material != nullptr) state_->color = material->diffuse;
            // A polygon without a material is drawn from both sides, whatever its own flag says.
            bool culled = polygon.singleSided && material != nullptr && !material->twoSided;
            bool smooth = true;
            // One corner without a normal makes the whole polygon flat.
            for (int32_t k = 0; k < polygon.cornerCount; ++k) smooth = smooth && c[k].normal >= 0;
            // A fan around the first corner: five corners give (0,1,2), (0,2,3) and (0,3,4), fewer
            // than three give nothing.
            for (int32_t k = 1; k + 1 < polygon.cornerCount; ++k)
                for (const rt::Corner* corner : {&c[0], &c[k], &c[k + 1]}) {
                    rt::Corner flat = *corner;
                    if (!smooth) flat.normal = -1;
                    sides[culled].push_back(vertex(flat));
                }
        }
    }
    // Both counts are taken before the lists are joined; the first one then also tells Draw where
    // the single-sided indices begin.
    state_->twoSided = static_cast<GLsizei>(sides[0].size());
    state_->singleSided = static_cast<GLsizei>(sides[1].size());
    sides[0].insert(sides[0].end(), sides[1].begin(), sides[1].end());
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sides[0].size() * sizeof(uint32_t)), sides[0].data(),
                 GL_STATIC_DRAW);
    // Each vertex is 24 bytes, with the normal starting at byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
}

// Returns the seconds from the clear to the finished image; the matrices are worked out before the
// clock starts.
double MesaFrame::Draw(const rt::RenderSettings& settings, const rt::Bounds& bounds, const rt::Vec3& towardLight) {
    const rt::View& view = settings.view;
    rt::Mat4 worldToView;
    rt::Invert(view.cameraToWorld, worldToView);
    double nearDistance = 0, farDistance = 0;
    rt::DepthRange(view, worldToView, bounds, nearDistance, farDistance);
    // The runtime's field of view spans the shorter side; both benchmark frames are square.
    double f = 1 / std::tan(view.fovRadians / 2);
    // Laid out for row vectors, looking down -z. With near 1 and far 3 the depth terms are -2 and
    // -3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1, the two ends of GL's depth range.
    double projection[16] = {f, 0, 0, 0, 0, f, 0, 0, 0, 0, (farDistance + nearDistance) / (nearDistance - farDistance), -1,
                             0, 0, 2 * farDistance * nearDistance / (nearDistance - farDistance), 0};
    float worldToClip[16];
    Multiply(worldToView.m, projection, worldToClip);
    // With row vectors the translation is in elements 12 to 14, which is the eye's position.
    const double* e = &view.cameraToWorld.m[12];

    auto start = std::chrono::steady_clock::now();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(state_->program);
    glUniformMatrix4fv(state_->worldToClip, 1, GL_FALSE, worldToClip);
    glUniform3f(state_->eye, float(e[0]), float(e[1]), float(e[2]));
    glUniform3f(state_->towardLight, float(towardLight.x), float(towardLight.y), float(towardLight.z));
    glUniform3f(state_->diffuse, float(state_->color.x), float(state_->color.y), float(state_->color.z));
    // Culling may still be on from the previous frame's second draw.
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, state_->twoSided, GL_UNSIGNED_INT, nullptr);
    if (state_->singleSided > 0) {
        glEnable(GL_CULL_FACE);
        glDrawElements(GL_TRIANGLES, state_->singleSided, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(state_->twoSided * sizeof(uint32_t)));
    }
    // Without waiting here the clock could stop while pixels are still being drawn, and the caller
    // could read an unfinished image.
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

#else

// Still has to be a complete type for the unique_ptr in the class.
struct MesaFrame::State {};
bool MesaAvailable() { return false; }
bool MesaFrame::Open(int32_t, int32_t, std::string& reason) {
    reason = "this build found no OSMesa";
    return false;
}
MesaFrame::MesaFrame() = default;
MesaFrame::~MesaFrame() = default;
void MesaFrame::Upload(const rt::Model&) {}
double MesaFrame::Draw(const rt::RenderSettings&, const rt::Bounds&, const rt::Vec3&) { return 0; }

#endif

}  // namespace bench
