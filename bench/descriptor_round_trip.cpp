// Converts a scene of one million triangles to a descriptor handle and back, and prints the time
// as a multiple of copying the scene's bytes once with memcpy, measured in the same run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/descriptor/host_descriptor_suites.h"
#include "host/host_handles.h"
#include "scene/scene_descriptor.h"
#include "scene_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The bytes the scene's arrays hold: what a conversion has to move at the least.
size_t SceneBytes(const SceneRecord* scene) {
    size_t bytes = 0;
    for (const MeshRecord* m = scene->meshes; m != nullptr; m = m->next) {
        bytes += 24u * m->vertexCount + 24u * m->normalCount + 16u * m->texcoordCount + 24u * m->vnvlCount +
                 (24u + 24u + 4u) * m->lineCount + 36u * m->faceCount;
        for (int32_t i = 0; i < m->faceCount; ++i) bytes += 16u * m->faces[i].cornerCount;
    }
    return bytes;
}

double MemcpySeconds(size_t bytes) {
    std::vector<char> from(bytes, 1), to(bytes, 0);
    const Clock::time_point start = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    const double seconds = Seconds(start);
    volatile char sink = to[bytes / 2];
    (void)sink;
    return seconds;
}

}  // namespace

int main() {
    fixture::Values values;
    auto* scene = fixture::Alloc<SceneRecord>();
    fixture::Mesh(scene, "million", 500000, 1000000, 3, values);
    const DescriptorSuite* ds = host::HostDescriptorSuite();
    const ListSuite* ls = host::HostListSuite();

    const size_t bytes = SceneBytes(scene);
    const double copy = MemcpySeconds(bytes);

    Clock::time_point start = Clock::now();
    Handle handle = nullptr;
    if (!SceneToDescriptor(ds, ls, scene, &handle)) {
        std::fprintf(stderr, "descriptor_round_trip: the scene did not convert\n");
        return 1;
    }
    const double write = Seconds(start);
    start = Clock::now();
    SceneRecord* back = nullptr;
    if (!DescriptorToScene(ds, ls, handle, &back)) {
        std::fprintf(stderr, "descriptor_round_trip: the handle did not convert back\n");
        return 1;
    }
    const double read = Seconds(start);

    std::printf("scene: %d triangles, %.1f MB of arrays; handle %.1f MB\n", scene->meshes->faceCount, bytes / 1e6,
                host::HandleSize(handle) / 1e6);
    std::printf("memcpy of the same bytes: %.4f s\n", copy);
    std::printf("scene to handle:  %.4f s  (%.1f x memcpy)\n", write, write / copy);
    std::printf("handle to scene:  %.4f s  (%.1f x memcpy)\n", read, read / copy);
    std::printf("round trip:       %.4f s  (%.1f x memcpy)\n", write + read, (write + read) / copy);
    host::DisposeHandle(handle);
    FreeScene(back);
    FreeScene(scene);
    return 0;
}
