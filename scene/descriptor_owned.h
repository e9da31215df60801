// Descriptors and lists the module owns, released when they go out of scope unless handed on.
#pragma once

#include "scene/descriptor_suites.h"

template <typename Ref>
using FreeProc = SuiteError(HOSTCALL*)(Ref);

template <typename Suite, typename Ref, FreeProc<Ref> Suite::*Free>
class Owned {
public:
    explicit Owned(const Suite& suite) : suite_(suite) {}
    ~Owned() {
        if (ref_ != nullptr) (suite_.*Free)(ref_);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Ref get() const { return ref_; }
    // The out-location for a make or a get; it stays null when the host yields nothing.
    Ref* out() { return &ref_; }
    // Hands the object on (to the host, or to the caller).
    Ref Release() {
        Ref ref = ref_;
        ref_ = nullptr;
        return ref;
    }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    const Suite& suite_;
    Ref ref_ = nullptr;
};

using OwnedDescriptor = Owned<DescriptorSuite, DescriptorRef, &DescriptorSuite::FreeDescriptor>;
using OwnedList = Owned<ListSuite, DescriptorListRef, &ListSuite::FreeDescriptorList>;

struct Suites {
    const DescriptorSuite& descriptors;
    const ListSuite& lists;
};
