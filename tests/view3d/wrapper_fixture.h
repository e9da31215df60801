// A wrapper whose runtime is the recording fake.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "view3d/fake_runtime.h"
#include "view3d/runtime_wrapper.h"

// Gives each test a wrapper that has acquired a fake instance but loaded nothing.
class WithFakeRuntime : public testing::Test {
protected:
    void SetUp() override {
        wrapper = std::make_unique<RuntimeWrapper>();
        wrapper->AcquireRuntime();
        // Points to the newest instance; fetch it again after anything that creates another.
        fake = library.Last();
        ASSERT_NE(fake, nullptr);
    }
    // Releases the wrapper while the fake library still exists; fake must not be used afterwards.
    void TearDown() override { wrapper.reset(); }

    // The fake's journal from `from` on.
    std::vector<std::string> CallsSince(size_t from) const {
        return std::vector<std::string>(fake->calls.begin() + static_cast<ptrdiff_t>(from), fake->calls.end());
    }

    FakeRuntimeLibrary library;
    std::unique_ptr<RuntimeWrapper> wrapper;
    FakeRuntime* fake = nullptr;
};

// Maxima come before minima.
inline RuntimeBounds Bounds(double maxX, double maxY, double maxZ, double minX, double minY, double minZ) {
    return RuntimeBounds{{maxX, maxY, maxZ}, {minX, minY, minZ}};
}
