// Request blocks for the tests: every byte holds a pattern, so any byte a request writes shows,
// and the host's side (a path handle, the suites, a scene descriptor) comes from the stand-in host.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/basic_suite.h"
#include "host/descriptor/host_descriptor_suites.h"
#include "host/host_handles.h"
#include "scene/scene_descriptor.h"
#include "view3d/fake_runtime.h"
#include "view3d/render_request.h"
#include "view3d/request_dispatcher.h"
#include "view3d/request_registry.h"
#include "view3d/test_scenes.h"

namespace request_test {

struct Field {
    const char* name;
    size_t offset;
    size_t size;
};
#define REQUEST_FIELD(field) \
    request_test::Field { #field, offsetof(Render3DRequest, field), sizeof(Render3DRequest::field) }

// The byte the pattern puts at `offset`; no two neighbours are equal and none is 0.
inline uint8_t PatternByte(size_t offset) { return static_cast<uint8_t>(1 + (offset * 37) % 251); }

inline std::unique_ptr<Render3DRequest> PatternBlock() {
    auto block = std::make_unique<Render3DRequest>();
    auto* bytes = reinterpret_cast<uint8_t*>(block.get());
    for (size_t i = 0; i < sizeof(Render3DRequest); ++i) bytes[i] = PatternByte(i);
    return block;
}

// The fields holding a byte that differs between the blocks, other than those in `allowed`; a byte
// outside every named field shows as its offset.
inline std::vector<std::string> ChangedOutside(const Render3DRequest& before, const Render3DRequest& after,
                                               const std::vector<Field>& allowed) {
    const auto* a = reinterpret_cast<const uint8_t*>(&before);
    const auto* b = reinterpret_cast<const uint8_t*>(&after);
    std::vector<std::string> changed;
    for (size_t i = 0; i < sizeof(Render3DRequest); ++i) {
        if (a[i] == b[i]) continue;
        bool inside = false;
        for (const Field& field : allowed) inside = inside || (i >= field.offset && i < field.offset + field.size);
        if (!inside) changed.push_back("byte " + std::to_string(i));
    }
    return changed;
}

// The host: handles and descriptors it made for a test, disposed with it.
class HostSide {
public:
    HostSide() {
        host::RegisterSuite(kDescriptorSuiteId, kDescriptorSuiteVersion, host::HostDescriptorSuite());
        host::RegisterSuite(kListSuiteId, kListSuiteVersion, host::HostListSuite());
    }
    ~HostSide() {
        for (Handle handle : handles_) host::DisposeHandle(handle);
        host::ResetBasicSuite();
    }
    HostSide(const HostSide&) = delete;
    HostSide& operator=(const HostSide&) = delete;

    const BasicSuite* Basic() const { return host::GetBasicSuite(); }

    // A handle holding the NUL-terminated path.
    Handle Path(const std::u16string& path) {
        const auto size = static_cast<int32_t>((path.size() + 1) * sizeof(char16_t));
        Handle handle = host::NewHandle(size, "path");
        std::memcpy(*handle, path.c_str(), static_cast<size_t>(size));
        handles_.push_back(handle);
        return handle;
    }

    // The scene's descriptor, written through the host's suites.
    Handle Descriptor(const SceneRecord* scene) {
        Handle handle = nullptr;
        EXPECT_TRUE(SceneToDescriptor(host::HostDescriptorSuite(), host::HostListSuite(), scene, &handle));
        if (handle != nullptr) handles_.push_back(handle);
        return handle;
    }

    // Suites acquired by requests and not given back.
    static int32_t OutstandingSuites() {
        return host::OutstandingSuites(kDescriptorSuiteId, kDescriptorSuiteVersion) +
               host::OutstandingSuites(kListSuiteId, kListSuiteVersion);
    }

private:
    std::vector<Handle> handles_;
};

// A runtime whose scene has two textures.
inline void TwoTextures(FakeRuntime& runtime) {
    runtime.textureNames = {u"C:\\maps\\wood.jpg", u"stone.png"};
    runtime.textureValues = {1, 64};
}

constexpr int16_t kFailed = static_cast<int16_t>(0x88DC);
constexpr int32_t kSize = 16;

// Requests on a zero-filled block (as read continue makes one) that loads a cube from its
// descriptor, against the recording runtime; each new instance gets what `prepare` gives it.
class RequestTest : public testing::Test {
protected:
    void SetUp() override {
        Scene cube = MakeCube();
        descriptor = host.Descriptor(cube.get());
        SetLoadInputs(*block);
    }
    void TearDown() override {
        DispatchRequest3D(102, block.get());
        EXPECT_TRUE(library.live.empty()) << "an instance outlived the block";
        EXPECT_EQ(BlockItemCount(), 0u) << "something the module made outlived the block";
        EXPECT_EQ(HostSide::OutstandingSuites(), 0) << "suites kept after a request";
    }

    void SetLoadInputs(Render3DRequest& target) {
        target.pathHandle = host.Path(u"C:\\scenes\\cube.dae");
        target.sceneDescriptor = descriptor;
        target.basicSuite = host.Basic();
        target.renderTarget.width = kSize;
        target.renderTarget.height = kSize;
        target.hardwareRendering = 0;
    }

    void Load() {
        ASSERT_EQ(DispatchRequest3D(100, block.get()), 0);
        ASSERT_NE(library.Last(), nullptr);
    }

    // The scene the block's cell holds, or null.
    const SceneRecord* CellScene() const {
        if (block->sourceSize != 4 || block->sourceData == nullptr) return nullptr;
        return *static_cast<SceneRecord* const*>(block->sourceData);
    }

    FakeRuntimeLibrary library;
    HostSide host;
    Handle descriptor = nullptr;
    std::unique_ptr<Render3DRequest> block = std::make_unique<Render3DRequest>();
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kSize * kSize * 4, 0x33);
};

}  // namespace request_test
