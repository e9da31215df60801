/*
 * Copies a stream's whole content into a vector through its function table; sizes from 2^29 up are
 * refused before anything is allocated or read.
 */
#include "runtime/stream_bytes.h"

namespace rt {

bool ReadStreamBytes(Q7KRuntimeStream* stream, std::vector<uint8_t>& bytes) {
    const RuntimeStreamVtbl* table = StreamTable(stream);
    uint64_t size = table->Size(stream);
    if (size >= kStreamByteLimit) return false;
    bytes.assign(static_cast<size_t>(size), 0);
    if (size == 0) return true;
    table->Seek(stream, 0, 0);
    return table->Read(stream, bytes.data(), static_cast<uint32_t>(size)) == size;
}

}  // namespace rt
