// The streams the runtime reads the scene and its further files through. The runtime calls them
// only through the table of runtime_interface.h, so the classes carry that table explicitly
// instead of C++ virtual functions (a virtual destructor would take two slots).
#pragma once

#include <cstdint>

#include "view3d/runtime_interface.h"

// The interface: the table and the stream's owned name. The member functions call through the
// table, exactly as the runtime does.
class Q7KRuntimeStream {
public:
    Q7KRuntimeStream(const Q7KRuntimeStream&) = delete;
    Q7KRuntimeStream& operator=(const Q7KRuntimeStream&) = delete;

    int32_t AddRef() { return vtbl_->AddRef(this); }
    int32_t Release() { return vtbl_->Release(this); }
    void SetName(const char16_t* name) { vtbl_->SetName(this, name); }
    const char16_t* GetName() { return vtbl_->GetName(this); }
    uint32_t Read(void* destination, uint32_t count) { return vtbl_->Read(this, destination, count); }
    uint32_t Write(const void* source, uint32_t count) { return vtbl_->Write(this, source, count); }
    uint64_t Seek(int64_t offset, int32_t origin) { return vtbl_->Seek(this, offset, origin); }
    uint64_t Tell() { return vtbl_->Tell(this); }
    uint64_t Size() { return vtbl_->Size(this); }

protected:
    explicit Q7KRuntimeStream(const RuntimeStreamVtbl* table) : vtbl_(table) {}
    ~Q7KRuntimeStream();

    // The base class's operations, for the tables of the concrete streams.
    static void ZQ_THISCALL FreeName(Q7KRuntimeStream* self, uint32_t flags);
    static void ZQ_THISCALL StoreName(Q7KRuntimeStream* self, const char16_t* name);
    static const char16_t* ZQ_THISCALL StoredName(Q7KRuntimeStream* self);

private:
    const RuntimeStreamVtbl* vtbl_;  // first word: the runtime finds the table here
    char16_t* name_ = nullptr;
};

// Adds the reference count, changed only atomically.
class Q7KRuntimeStreamRCTS : public Q7KRuntimeStream {
public:
    // The references held now; a count of 1 held by its only owner stays 1.
    int32_t References() const { return refCount_; }

protected:
    explicit Q7KRuntimeStreamRCTS(const RuntimeStreamVtbl* table) : Q7KRuntimeStream(table) {}

    static int32_t ZQ_THISCALL AddReference(Q7KRuntimeStream* self);
    // At 0 the stream destroys itself and frees its storage.
    static int32_t ZQ_THISCALL ReleaseReference(Q7KRuntimeStream* self);

private:
    volatile int32_t refCount_ = 1;
};

// Reads and writes bytes its owner supplies and keeps alive. The position is a 64-bit byte offset:
// a target past the end stays past the end, and reads there are refused.
class U3DBitStream : public Q7KRuntimeStreamRCTS {
public:
    // Positions at or beyond this many bytes are outside what a stream addresses.
    static constexpr uint32_t kMaxBytes = 1u << 29;

    U3DBitStream();
    // Attaches `bytes` without copying them; once, on a stream without a buffer.
    void SetBuffer(void* bytes, uint32_t size);

private:
    static void ZQ_THISCALL Destroy(Q7KRuntimeStream* self, uint32_t flags);
    static void ZQ_THISCALL SetNameIfGiven(Q7KRuntimeStream* self, const char16_t* name);
    static uint32_t ZQ_THISCALL ReadBytes(Q7KRuntimeStream* self, void* destination, uint32_t count);
    static uint32_t ZQ_THISCALL WriteBytes(Q7KRuntimeStream* self, const void* source, uint32_t count);
    static uint64_t ZQ_THISCALL SeekTo(Q7KRuntimeStream* self, int64_t offset, int32_t origin);
    static uint64_t ZQ_THISCALL Position(Q7KRuntimeStream* self);
    static uint64_t ZQ_THISCALL ByteSize(Q7KRuntimeStream* self);

    uint64_t SizeInBytes() const { return static_cast<uint64_t>(wordCount_) * 4 + tailBytes_; }
    // Room for `count` bytes at the position, or false.
    bool Fits(uint32_t count) const;

    static const RuntimeStreamVtbl kTable;

    uint32_t* data_ = nullptr;
    uint32_t wordCount_ = 0;
    uint64_t position_ = 0;
    uint32_t tailBytes_ = 0;
};
