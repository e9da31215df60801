// Opening and saving documents through the real module as the host loads it: small documents of
// our own, per-test file names, and the checks every case ends with (no damaged block, no misused
// or leaked host handle, suite, buffer or descriptor).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/host_document.h"
#include "host/host_handles.h"
#include "host/host_session.h"
#include "platform/platform.h"
#include "shell/result_codes.h"
#include "test_files.h"

namespace document {

// A camera and two lights, no geometry.
inline const char kCameraAndLights[] = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <library_cameras>
    <camera id="Eye-object" name="Eye"><optics><technique_common><perspective>
      <yfov>40</yfov><aspect_ratio>1</aspect_ratio><znear>0.1</znear><zfar>100</zfar>
    </perspective></technique_common></optics></camera>
  </library_cameras>
  <library_lights>
    <light id="Sun-object" name="Sun"><technique_common><directional><color>1 1 1</color></directional></technique_common></light>
    <light id="Bulb-object" name="Bulb"><technique_common><point><color>1 0.5 0.25</color></point></technique_common></light>
  </library_lights>
  <library_visual_scenes>
    <visual_scene id="S">
      <node id="Eye-node" name="Eye"><translate>0 1 8</translate><instance_camera url="#Eye-object"/></node>
      <node id="Sun-node" name="Sun"><translate>5 5 5</translate><instance_light url="#Sun-object"/></node>
      <node id="Bulb-node" name="Bulb"><translate>-2 3 1</translate><instance_light url="#Bulb-object"/></node>
    </visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#S"/></scene>
</COLLADA>
)";

using test_files::ReadFile;
using test_files::WriteFile;

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        handlesBefore_ = host::LiveHandleCount();
        ASSERT_TRUE(module_.Load()) << module_.error();
        session_ = std::make_unique<HostSession>(module_);
    }

    void TearDown() override {
        if (session_ == nullptr) return;
        for (host::OpenOutcome& outcome : outcomes_) host::ReleaseOpen(*session_, outcome);
        EXPECT_EQ(session_->Finish(), std::vector<std::string>{});
        session_.reset();
        module_.Unload();
        EXPECT_EQ(host::TakeHandleErrors(), std::vector<std::string>{});
        EXPECT_EQ(host::LiveHandleCount(), handlesBefore_) << "handles left: " << Owners();
        for (const std::u16string& file : files_) platform::RemoveFile(file.c_str());
    }

    // A file in the temp folder named after the running case, removed at the end. The host keeps
    // an opened document's file open, and Windows replaces no open file: a save needs a suffix
    // of its own.
    std::u16string TestFile(const std::u16string& suffix) {
        files_.push_back(test_files::CasePath("shell_", suffix));
        return files_.back();
    }

    std::u16string Document(const std::string& text, const std::u16string& suffix = u".dae") {
        std::u16string path = TestFile(suffix);
        EXPECT_TRUE(WriteFile(path, text));
        return path;
    }

    // Opens through the module; the outcome is released at the end of the case.
    host::OpenOutcome& Open(const std::u16string& path, const host::OpenOptions& options = {}) {
        outcomes_.push_back(host::OpenDocument(*session_, path, options));
        return outcomes_.back();
    }

    // Whether the module's 3D requests load scenes yet: a block carrying a document's bytes gets
    // a wrapper from request 100 (released again by request 102).
    bool ModuleServesLoads() {
        std::string text = kCameraAndLights;
        Handle path = host::NewPathHandle(u"probe.dae");
        auto probe = std::make_unique<Render3DRequest>();
        std::memset(probe.get(), 0, sizeof(Render3DRequest));
        probe->pathHandle = path;
        probe->basicSuite = session_->block().basicSuite;
        probe->sourceData = text.data();
        probe->sourceSize = static_cast<uint32_t>(text.size());
        probe->renderTarget.width = probe->renderTarget.height = 8;
        void* hostBlock = session_->block().requestBlock;
        session_->block().requestBlock = probe.get();
        session_->Run(100);
        const bool served = probe->wrapper != nullptr;
        session_->Run(102);
        session_->block().requestBlock = hostBlock;
        host::DisposeHandle(path);
        return served;
    }

    static std::string Owners() {
        std::string text;
        for (const std::string& owner : host::LiveHandleOwners()) text += owner + "; ";
        return text;
    }

    HostSession& session() { return *session_; }
    FormatParamBlock& block() { return session_->block(); }

    LoadedModule module_;
    std::unique_ptr<HostSession> session_;
    std::deque<host::OpenOutcome> outcomes_;
    std::vector<std::u16string> files_;
    size_t handlesBefore_ = 0;
};

}  // namespace document
