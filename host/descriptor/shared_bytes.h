// The bytes of a string or data value, never changed once made, so that copies of a tree share
// them; an empty value holds no block at all.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "host/descriptor/shared_block.h"

namespace host {

class SharedBytes {
public:
    SharedBytes() = default;
    SharedBytes(std::string bytes)  // NOLINT: stands in for the string it holds
        : bytes_(bytes.empty() ? SharedBlock<std::string>() : SharedBlock<std::string>(std::move(bytes))) {}

    void assign(const char* bytes, size_t size) { *this = SharedBytes(std::string(bytes, size)); }

    const std::string& str() const {
        static const std::string none;
        return bytes_.Empty() ? none : bytes_.Get();
    }
    size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }
    const char* data() const { return str().data(); }
    char operator[](size_t i) const { return str()[i]; }
    size_t find(char c) const { return str().find(c); }

    friend bool operator==(const SharedBytes& a, const SharedBytes& b) { return a.str() == b.str(); }
    friend bool operator!=(const SharedBytes& a, const SharedBytes& b) { return !(a == b); }
    friend bool operator==(const SharedBytes& a, const std::string& b) { return a.str() == b; }

private:
    SharedBlock<std::string> bytes_;
};

}  // namespace host
