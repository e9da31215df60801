// What a read or a write holds during one call, released on every way out of it.
#pragma once

#include <cstdlib>
#include <memory>

#include "collada/collada_converter.h"
#include "scene/scene_operations.h"
#include "shell/shell_suites.h"

struct SceneFree {
    void operator()(SceneRecord* scene) const { FreeScene(scene); }
};
using OwnedScene = std::unique_ptr<SceneRecord, SceneFree>;

struct HeapFree {
    void operator()(void* block) const { std::free(block); }
};
using OwnedBytes = std::unique_ptr<char, HeapFree>;

class ConverterScope {
public:
    ConverterScope() { InitColladaConverter(&converter_); }
    ~ConverterScope() { DestroyColladaConverter(&converter_); }
    ConverterScope(const ConverterScope&) = delete;
    ConverterScope& operator=(const ConverterScope&) = delete;
    ColladaConverter* get() { return &converter_; }

private:
    ColladaConverter converter_;
};

// A host handle the call made and disposes of unless it hands it on.
class OwnedHostHandle {
public:
    explicit OwnedHostHandle(const HandleSuite* suite) : suite_(suite) {}
    ~OwnedHostHandle() {
        if (handle_ != nullptr && suite_ != nullptr) suite_->disposeHandle(handle_);
    }
    OwnedHostHandle(const OwnedHostHandle&) = delete;
    OwnedHostHandle& operator=(const OwnedHostHandle&) = delete;
    Handle get() const { return handle_; }
    Handle* out() { return &handle_; }
    Handle Release() {
        Handle handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    const HandleSuite* suite_;
    Handle handle_ = nullptr;
};

// Releases the shell's suites when the call ends, unless released before.
class ShellSuitesScope {
public:
    explicit ShellSuitesScope(const BasicSuite* basicSuite) : basicSuite_(basicSuite) {}
    ~ShellSuitesScope() { ReleaseShellSuites(basicSuite_); }
    ShellSuitesScope(const ShellSuitesScope&) = delete;
    ShellSuitesScope& operator=(const ShellSuitesScope&) = delete;

private:
    const BasicSuite* basicSuite_;
};
