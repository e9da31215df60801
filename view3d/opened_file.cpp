/*
 * Ties a stream to the bytes it reads, releasing it before they go.
 */
#include "view3d/opened_file.h"

OpenedFile::OpenedFile(std::unique_ptr<uint8_t[]> bytes, uint32_t size)
    : bytes_(std::move(bytes)), stream_(new U3DBitStream) {
    stream_->SetBuffer(bytes_.get(), size);
    stream_->AddRef();
}

OpenedFile::~OpenedFile() { stream_->Release(); }
