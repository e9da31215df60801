// A stream of the tests' own over bytes they keep, counting what the runtime does with it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "view3d/runtime_interface.h"

namespace streams {

// Matches the layout of a runtime stream by hand: the table pointer comes first, and AsStream and
// Self only reinterpret the address. Adding a virtual function would put a hidden pointer in front
// and break this. A new stream starts with one reference, which belongs to whoever receives it.
class TestStream {
public:
    TestStream(std::vector<uint8_t> bytes, const std::u16string& name) : table_(&kTable), bytes_(std::move(bytes)), name_(name) {}

    Q7KRuntimeStream* AsStream() { return reinterpret_cast<Q7KRuntimeStream*>(this); }
    int32_t references() const { return references_; }
    bool destroyed() const { return destroyed_; }

    // A heap stream that deletes itself when its last reference ends, for the file-open callback.
    static TestStream* OnHeap(std::vector<uint8_t> bytes) {
        auto* stream = new TestStream(std::move(bytes), u"");
        stream->heap_ = true;
        return stream;
    }

private:
    static TestStream* Self(Q7KRuntimeStream* s) { return reinterpret_cast<TestStream*>(s); }
    static void ZQ_THISCALL Destroy(Q7KRuntimeStream* s, uint32_t flags) {
        Self(s)->destroyed_ = true;
        // Bit 0 asks for the memory to be freed as well. Without it the object is only marked, so
        // a test can still read destroyed() afterwards.
        if (flags & 1) delete Self(s);
    }
    static int32_t ZQ_THISCALL AddRef(Q7KRuntimeStream* s) { return ++Self(s)->references_; }
    static int32_t ZQ_THISCALL Release(Q7KRuntimeStream* s) {
        // Kept in a local because a heap stream no longer exists once Destroy returns.
        int32_t left = --Self(s)->references_;
        if (left == 0) Destroy(s, Self(s)->heap_ ? 1 : 0);
        return left;
    }
    static void ZQ_THISCALL SetName(Q7KRuntimeStream* s, const char16_t* name) {
        if (name != nullptr) Self(s)->name_ = name;
    }
    static const char16_t* ZQ_THISCALL GetName(Q7KRuntimeStream* s) {
        return Self(s)->name_.empty() ? nullptr : Self(s)->name_.c_str();
    }
    static uint32_t ZQ_THISCALL Read(Q7KRuntimeStream* s, void* destination, uint32_t count) {
        TestStream* t = Self(s);
        // All or nothing: with 10 bytes and position 8, a read of 4 returns 0 and does not move.
        // The sum is 64 bits wide so that a large count cannot wrap.
        if (count == 0 || uint64_t{t->position_} + count > t->bytes_.size()) return 0;
        std::memcpy(destination, t->bytes_.data() + t->position_, count);
        t->position_ += count;
        return count;
    }
    static uint32_t ZQ_THISCALL Write(Q7KRuntimeStream* s, const void*, uint32_t) {
        ++Self(s)->writes_;
        return 0;
    }
    static uint64_t ZQ_THISCALL Seek(Q7KRuntimeStream* s, int64_t offset, int32_t origin) {
        TestStream* t = Self(s);
        // Origin 2 counts back from the last byte: in a stream of 10 bytes, offset 0 gives 9 and
        // offset 3 gives 6.
        int64_t target = origin == 1 ? t->position_ + offset
                         : origin == 2 ? static_cast<int64_t>(t->bytes_.size()) - offset - 1
                                       : offset;
        t->position_ = static_cast<uint32_t>(target);
        return t->position_;
    }
    static uint64_t ZQ_THISCALL Tell(Q7KRuntimeStream* s) { return Self(s)->position_; }
    static uint64_t ZQ_THISCALL Size(Q7KRuntimeStream* s) { return Self(s)->bytes_.size(); }

    // Filled by position, so the order must follow the fields of RuntimeStreamVtbl.
    static constexpr RuntimeStreamVtbl kTable = {Destroy, AddRef, Release, SetName, GetName, Read, Write, Seek, Tell, Size};

    const RuntimeStreamVtbl* table_;  // first: the runtime reaches the stream through it
    std::vector<uint8_t> bytes_;
    std::u16string name_;
    uint32_t position_ = 0;
    int32_t references_ = 1;
    int32_t writes_ = 0;
    bool destroyed_ = false;
    bool heap_ = false;
};

// The 4 bytes of a scene cell: the address of the records.
inline std::vector<uint8_t> CellBytes(const SceneRecord* scene) {
    // The size is that of the pointer, not of the record. The scene must therefore outlive any use
    // of these bytes.
    std::vector<uint8_t> bytes(sizeof scene);
    std::memcpy(bytes.data(), &scene, sizeof scene);
    return bytes;
}

}  // namespace streams
