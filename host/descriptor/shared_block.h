// One heap block and the count of its holders, held through a single pointer: a tree holds one
// of these in every value, so a holder must stay as small as a pointer.
#pragma once

#include <cstddef>
#include <utility>

namespace host {

template <typename T>
class SharedBlock {
public:
    SharedBlock() = default;
    explicit SharedBlock(T value) : block_(new Block{1, std::move(value)}) {}
    SharedBlock(const SharedBlock& other) noexcept : block_(other.block_) {
        if (block_ != nullptr) ++block_->holders;
    }
    SharedBlock(SharedBlock&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SharedBlock& operator=(SharedBlock other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~SharedBlock() {
        if (block_ != nullptr && --block_->holders == 0) delete block_;
    }

    bool Empty() const { return block_ == nullptr; }
    bool Shared() const { return block_ != nullptr && block_->holders > 1; }
    const T& Get() const { return block_->value; }
    // Only for a block this holder alone holds.
    T& Own() { return block_->value; }

private:
    struct Block {
        size_t holders;
        T value;
    };
    Block* block_ = nullptr;
};

}  // namespace host
