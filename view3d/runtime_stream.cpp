/*
 * Implements a reference-counted, named stream over a caller's memory block, called through an
 * explicit function table. The public wrappers jump through that table to static functions, which
 * cast the stream back to its concrete type. SetBuffer has to come before any useful transfer,
 * since a new stream has size 0. Reads, writes and seeks share one position.
 */
#include "view3d/runtime_stream.h"

#include <cstring>
#include <new>

#include "platform/platform.h"

Q7KRuntimeStream::~Q7KRuntimeStream() { delete[] name_; }

void ZQ_THISCALL Q7KRuntimeStream::FreeName(Q7KRuntimeStream* self, uint32_t) {
    delete[] self->name_;
    // Cleared so that the destructor, or a second call, deletes null and does nothing.
    self->name_ = nullptr;
}

void ZQ_THISCALL Q7KRuntimeStream::StoreName(Q7KRuntimeStream* self, const char16_t* name) {
    // The name must be non-null and end in a zero unit. "ab" counts 2 units, and 3 are copied with
    // the terminator.
    size_t units = 0;
    while (name[units] != 0) ++units;
    // The runtime calls this too: no exception may leave it, so a copy that cannot be made leaves
    // the previous name in place.
    auto* copy = new (std::nothrow) char16_t[units + 1];
    if (copy == nullptr) return;
    std::memcpy(copy, name, (units + 1) * sizeof(char16_t));
    // The old name goes only after the copy is made, so passing the stream's own stored name
    // works.
    delete[] self->name_;
    self->name_ = copy;
}

const char16_t* ZQ_THISCALL Q7KRuntimeStream::StoredName(Q7KRuntimeStream* self) { return self->name_; }

int32_t ZQ_THISCALL Q7KRuntimeStreamRCTS::AddReference(Q7KRuntimeStream* self) {
    return platform::AtomicIncrement(&static_cast<Q7KRuntimeStreamRCTS*>(self)->refCount_);
}

int32_t ZQ_THISCALL Q7KRuntimeStreamRCTS::ReleaseReference(Q7KRuntimeStream* self) {
    const int32_t count = platform::AtomicDecrement(&static_cast<Q7KRuntimeStreamRCTS*>(self)->refCount_);
    // Flag 1 asks for the storage to be freed too. The stream is gone afterwards, so the result
    // comes from the local count.
    if (count == 0) StreamTable(self)->Destroy(self, 1);
    return count;
}

// Entries are matched by position, so their order must follow the fields of RuntimeStreamVtbl.
const RuntimeStreamVtbl U3DBitStream::kTable = {
    &U3DBitStream::Destroy,   &Q7KRuntimeStreamRCTS::AddReference, &Q7KRuntimeStreamRCTS::ReleaseReference,
    &U3DBitStream::SetNameIfGiven, &Q7KRuntimeStream::StoredName, &U3DBitStream::ReadBytes,
    &U3DBitStream::WriteBytes, &U3DBitStream::SeekTo,              &U3DBitStream::Position,
    &U3DBitStream::ByteSize,
};

U3DBitStream::U3DBitStream() : Q7KRuntimeStreamRCTS(&kTable) {}

void U3DBitStream::SetBuffer(void* bytes, uint32_t size) {
    data_ = static_cast<uint32_t*>(bytes);
    // The size is kept as whole words plus a remainder: 10 bytes become 2 words and 2 tail bytes,
    // which SizeInBytes joins again as 2 * 4 + 2.
    wordCount_ = size / 4;
    tailBytes_ = size % 4;
    position_ = 0;
}

void ZQ_THISCALL U3DBitStream::Destroy(Q7KRuntimeStream* self, uint32_t flags) {
    // With bit 0 set, delete runs the destructor, which frees the name, and then releases the
    // object. Without it only the name goes and the object's storage stays.
    if ((flags & 1) != 0) {
        delete static_cast<U3DBitStream*>(self);
        return;
    }
    FreeName(self, flags);
}

void ZQ_THISCALL U3DBitStream::SetNameIfGiven(Q7KRuntimeStream* self, const char16_t* name) {
    if (name != nullptr) StoreName(self, name);
}

bool U3DBitStream::Fits(uint32_t count) const {
    const uint64_t size = SizeInBytes();
    // The position is tested first because the subtraction would wrap if it lay past the end. With
    // size 10 and position 8, a count of 2 fits and 3 does not.
    return position_ <= size && count <= size - position_;
}

uint32_t ZQ_THISCALL U3DBitStream::ReadBytes(Q7KRuntimeStream* self, void* destination, uint32_t count) {
    auto* stream = static_cast<U3DBitStream*>(self);
    // A request larger than what remains returns 0 and leaves the position alone, rather than
    // giving a partial read.
    if (count == 0 || !stream->Fits(count)) return 0;
    std::memcpy(destination, reinterpret_cast<const uint8_t*>(stream->data_) + stream->position_, count);
    stream->position_ += count;
    return count;
}

// All or nothing, like a read: the buffer never grows and nothing outside it is touched.
uint32_t ZQ_THISCALL U3DBitStream::WriteBytes(Q7KRuntimeStream* self, const void* source, uint32_t count) {
    auto* stream = static_cast<U3DBitStream*>(self);
    if (count == 0 || !stream->Fits(count)) return 0;
    std::memcpy(reinterpret_cast<uint8_t*>(stream->data_) + stream->position_, source, count);
    stream->position_ += count;
    return count;
}

uint64_t ZQ_THISCALL U3DBitStream::SeekTo(Q7KRuntimeStream* self, int64_t offset, int32_t origin) {
    auto* stream = static_cast<U3DBitStream*>(self);
    // Wrapping unsigned arithmetic: a target before the start becomes a huge position that no read
    // accepts, without any signed overflow.
    const uint64_t delta = static_cast<uint64_t>(offset);
    switch (origin) {
        case 1:
            // A negative offset works by wrapping: -4 at position 10 gives 6.
            stream->position_ += delta;
            break;
        // Positive offsets move back from the end: with 10 bytes, offset 3 gives 10 - 3 - 1 = 6,
        // and -1 gives 10, the end itself.
        case 2:
            // One less than size - offset: Seek(0, 2) lands on the last byte.
            stream->position_ = stream->SizeInBytes() - delta - 1;
            break;
        // Any origin other than 1 or 2 counts from the start.
        default:
            stream->position_ = delta;
            break;
    }
    return stream->position_;
}

uint64_t ZQ_THISCALL U3DBitStream::Position(Q7KRuntimeStream* self) {
    return static_cast<U3DBitStream*>(self)->position_;
}

uint64_t ZQ_THISCALL U3DBitStream::ByteSize(Q7KRuntimeStream* self) {
    return static_cast<U3DBitStream*>(self)->SizeInBytes();
}
