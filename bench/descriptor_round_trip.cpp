// descriptor_round_trip [PAIRS]: converts a scene of one million triangles to a descriptor handle
// and back. Every call into the host's suites is timed, so the module's own share (the total less
// the time spent inside the host, whose gets and puts make deep copies) is printed apart, as a
// multiple of copying the scene's bytes once into freshly allocated memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/descriptor/host_descriptor_suites.h"
#include "host/host_handles.h"
#include "scene/scene_descriptor.h"
#include "scene_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Time spent inside the host's suite functions, and how many calls.
double hostSeconds = 0;
long hostCalls = 0;
DescriptorSuite hostDescriptors;
ListSuite hostLists;

template <typename Suite>
Suite& Host();
template <>
DescriptorSuite& Host<DescriptorSuite>() { return hostDescriptors; }
template <>
ListSuite& Host<ListSuite>() { return hostLists; }

template <typename Function>
struct Timed;
template <typename Result, typename... Args>
struct Timed<Result(HOSTCALL*)(Args...)> {
    template <typename Suite, Result(HOSTCALL* Suite::*Member)(Args...)>
    static Result HOSTCALL Call(Args... args) {
        const Clock::time_point start = Clock::now();
        Result result = (Host<Suite>().*Member)(args...);
        hostSeconds += Seconds(start);
        ++hostCalls;
        return result;
    }
};
#define TIMED(Suite, suite, member) suite.member = Timed<decltype(Suite::member)>::Call<Suite, &Suite::member>

void TimeDescriptorSuite(DescriptorSuite& s) {
    TIMED(DescriptorSuite, s, NewDescriptor);
    TIMED(DescriptorSuite, s, FreeDescriptor);
    TIMED(DescriptorSuite, s, ContainsKey);
    TIMED(DescriptorSuite, s, SetInteger);
    TIMED(DescriptorSuite, s, SetFloat);
    TIMED(DescriptorSuite, s, SetString);
    TIMED(DescriptorSuite, s, SetBoolean);
    TIMED(DescriptorSuite, s, SetList);
    TIMED(DescriptorSuite, s, GetInteger);
    TIMED(DescriptorSuite, s, GetFloat);
    TIMED(DescriptorSuite, s, GetString);
    TIMED(DescriptorSuite, s, GetBoolean);
    TIMED(DescriptorSuite, s, GetList);
    TIMED(DescriptorSuite, s, DescriptorToHandle);
    TIMED(DescriptorSuite, s, DescriptorFromHandle);
    TIMED(DescriptorSuite, s, SetData);
    TIMED(DescriptorSuite, s, GetDataSize);
    TIMED(DescriptorSuite, s, GetData);
}

void TimeListSuite(ListSuite& s) {
    TIMED(ListSuite, s, NewDescriptorList);
    TIMED(ListSuite, s, FreeDescriptorList);
    TIMED(ListSuite, s, GetItemCount);
    TIMED(ListSuite, s, AppendFloat);
    TIMED(ListSuite, s, AppendObject);
    TIMED(ListSuite, s, GetFloatAt);
    TIMED(ListSuite, s, GetObjectAt);
}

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

// One copy of `from` into memory allocated for it, whose pages are touched for the first time.
double FreshCopySeconds(const std::vector<char>& from) {
    const Clock::time_point start = Clock::now();
    char* to = static_cast<char*>(std::malloc(from.size()));
    if (to == nullptr) return 0;
    std::memcpy(to, from.data(), from.size());
    const double seconds = Seconds(start);
    volatile char sink = to[from.size() / 2];
    (void)sink;
    std::free(to);
    return seconds;
}

// What one clock reading costs, so that the timing of many small calls can be taken out again.
double ClockSeconds() {
    const int kReadings = 100000;
    const Clock::time_point start = Clock::now();
    Clock::time_point sink{};
    for (int i = 0; i < kReadings; ++i) sink = std::max(sink, Clock::now());
    return Seconds(start) / kReadings;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Spread(const std::vector<double>& values, double scale, const char* format) {
    char text[96];
    std::snprintf(text, sizeof text, format, Median(values) * scale,
                  *std::min_element(values.begin(), values.end()) * scale,
                  *std::max_element(values.begin(), values.end()) * scale);
    return text;
}

struct Pass {
    double total = 0, host = 0, module = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    fixture::Values values;
    auto* scene = fixture::Alloc<SceneRecord>();
    fixture::Mesh(scene, "million", 500000, 1000000, 3, values);
    hostDescriptors = *host::HostDescriptorSuite();
    hostLists = *host::HostListSuite();
    DescriptorSuite ds = hostDescriptors;
    ListSuite ls = hostLists;
    TimeDescriptorSuite(ds);
    TimeListSuite(ls);

    const size_t bytes = SceneBytes(scene);
    const std::vector<char> source(bytes, 1);
    const double clock = ClockSeconds();
    std::vector<double> copies, writes, reads, writeHost, readHost, writeRatio, readRatio, tripRatio;
    size_t handleBytes = 0;
    long calls[2] = {0, 0};
    auto measure = [&](bool toHandle, Handle& handle, SceneRecord*& back) {
        hostSeconds = 0;
        hostCalls = 0;
        const Clock::time_point start = Clock::now();
        bool ok = toHandle ? SceneToDescriptor(&ds, &ls, scene, &handle) : DescriptorToScene(&ds, &ls, handle, &back);
        Pass pass;
        pass.total = Seconds(start);
        // Each timed call reads the clock twice inside the host's share and once outside it.
        pass.host = hostSeconds - hostCalls * clock;
        pass.module = pass.total - hostSeconds - hostCalls * clock;
        calls[toHandle ? 0 : 1] = hostCalls;
        if (!ok) {
            std::fprintf(stderr, "descriptor_round_trip: the %s did not convert\n", toHandle ? "scene" : "handle");
            std::exit(1);
        }
        return pass;
    };
    // Paired: a fresh copy, then the module's two directions, each pair on its own.
    for (int i = 0; i < pairs; ++i) {
        copies.push_back(FreshCopySeconds(source));
        Handle handle = nullptr;
        SceneRecord* back = nullptr;
        Pass write = measure(true, handle, back);
        Pass read = measure(false, handle, back);
        handleBytes = host::HandleSize(handle);
        host::DisposeHandle(handle);
        FreeScene(back);
        writes.push_back(write.module);
        writeHost.push_back(write.host);
        reads.push_back(read.module);
        readHost.push_back(read.host);
        writeRatio.push_back(write.module / copies.back());
        readRatio.push_back(read.module / copies.back());
        tripRatio.push_back((write.module + read.module) / copies.back());
    }

    std::printf("scene: %d triangles, %.1f MB of arrays; handle %.1f MB; %d pairs\n", scene->meshes->faceCount,
                bytes / 1e6, handleBytes / 1e6, pairs);
    std::printf("copy into fresh memory: %s\n", Spread(copies, 1e3, "%.1f ms (%.1f-%.1f)").c_str());
    std::printf("scene to handle: module %s, host suites %s in %ld calls; module / fresh copy %s\n",
                Spread(writes, 1e3, "%.1f ms (%.1f-%.1f)").c_str(), Spread(writeHost, 1e3, "%.1f ms (%.1f-%.1f)").c_str(),
                calls[0], Spread(writeRatio, 1, "%.2f (%.2f-%.2f)").c_str());
    std::printf("handle to scene: module %s, host suites %s in %ld calls; module / fresh copy %s\n",
                Spread(reads, 1e3, "%.1f ms (%.1f-%.1f)").c_str(), Spread(readHost, 1e3, "%.1f ms (%.1f-%.1f)").c_str(),
                calls[1], Spread(readRatio, 1, "%.2f (%.2f-%.2f)").c_str());
    std::printf("round trip: module / fresh copy %s\n", Spread(tripRatio, 1, "%.2f (%.2f-%.2f)").c_str());
    FreeScene(scene);
    return 0;
}
