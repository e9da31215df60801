// An instance driven through its operation table, as the module drives it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/instance_table.h"
#include "tests/runtime/scene_builder.h"
#include "tests/runtime/test_stream.h"

// Gives each test its own instance, created in SetUp and retired in TearDown, and reaches it
// through the table in v_. A test loads a scene with LoadCell, may set properties, then draws with
// RenderImage; texts the instance reports gather in texts_, where Said searches them.
class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        instance_ = rt::CreateRuntimeInstance();
        ASSERT_NE(instance_, nullptr);
        v_ = instance_->vtbl;
        v_->SetTextCallback(instance_, &InstanceTest::OnText, this);
    }
    void TearDown() override { rt::RetireRuntimeInstance(instance_); }

    // Loads `scene` as the module does: a cell stream named "<path>.p3d", then CompleteLoad.
    bool LoadCell(const SceneRecord* scene, const std::u16string& path = u"/scenes/test.dae.p3d") {
        // The stream lives in this stack frame, so a reference still held after the return would
        // dangle; the count is therefore checked for refused loads too.
        streams::TestStream stream(streams::CellBytes(scene), path);
        bool loaded = v_->LoadStream(instance_, stream.AsStream(), 0, 0) == 1;
        EXPECT_EQ(stream.references(), 1);  // never kept
        if (loaded) v_->CompleteLoad(instance_, 0, 1, -1);
        return loaded;
    }

    // Renders the full image at `time` in bands of `rows` (all of it when 0) through RenderSoftware,
    // or RenderHardware.
    std::vector<uint8_t> RenderImage(int32_t width, int32_t height, int32_t rows = 0, bool hardware = false,
                                     double time = 0) {
        // Filled with 0xCD so that pixels a renderer leaves unwritten do not pass for transparent
        // black.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0xCD);
        if (rows <= 0) rows = height;
        for (int32_t top = 0; top < height; top += rows) {
            // The last band takes what is left: 24 rows in bands of 7 give 7, 7, 7 and 3.
            int32_t n = std::min(rows, height - top);
            uint8_t flag = 0;
            v_->SetProperty(instance_, PropTime, &time);
            v_->SetProperty(instance_, PropBandFlag, &flag);
            v_->SetView(instance_, nullptr, 0, 0, width, height, width, height, 0, top, width, n);
            RuntimeImage image{width, n, width * 4, &pixels[static_cast<size_t>(top) * width * 4]};
            if (hardware) v_->RenderHardware(instance_, &image);
            else v_->RenderSoftware(instance_, &image);
        }
        return pixels;
    }

    static void ZQ_CDECL OnText(const char16_t* text, void* context) {
        static_cast<InstanceTest*>(context)->texts_.push_back(text);
    }

    // A text shorter than the prefix does not match; an empty prefix matches the first text there
    // is.
    bool Said(const std::u16string& prefix) const {
        for (const std::u16string& t : texts_)
            if (t.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }

    RuntimeInstance* instance_ = nullptr;
    const RuntimeInstanceVtbl* v_ = nullptr;
    std::vector<std::u16string> texts_;
};
