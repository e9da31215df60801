// A file's bytes handed to the runtime through a stream of its own. The stream reads the bytes in
// place, so they must stay while the runtime may still read it, and should go once it is done:
// the holder keeps a reference of its own to the stream and so sees when it is the last one left.
#pragma once

#include <cstdint>
#include <memory>

#include "view3d/runtime_stream.h"

class OpenedFile {
public:
    // A stream over `bytes` with two references: the holder's and the one handed to the runtime.
    OpenedFile(std::unique_ptr<uint8_t[]> bytes, uint32_t size);
    // Gives up the holder's reference, then the bytes.
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    // The stream for the runtime, with its reference.
    Q7KRuntimeStream* stream() const { return stream_; }
    // The runtime gave back its reference: nothing reads the bytes any more.
    bool Unused() const { return stream_->References() == 1; }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    U3DBitStream* stream_;
};
