// A vector whose copies share one set of elements until one of them is changed. The host hands
// out a deep copy of a subtree on every get; with shared elements a copy of a list of 100,000 keys
// costs one pointer until either side changes it. Every non-const access unshares first, so read
// through const references wherever nothing is to change.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "host/descriptor/shared_block.h"

namespace host {

template <typename T>
class SharedVector {
public:
    using Elements = std::vector<T>;
    using iterator = typename Elements::iterator;
    using const_iterator = typename Elements::const_iterator;

    size_t size() const { return Read().size(); }
    bool empty() const { return Read().empty(); }

    const_iterator begin() const { return Read().begin(); }
    const_iterator end() const { return Read().end(); }
    const T& operator[](size_t i) const { return Read()[i]; }
    const T& back() const { return Read().back(); }

    iterator begin() { return Edit().begin(); }
    iterator end() { return Edit().end(); }
    T& operator[](size_t i) { return Edit()[i]; }
    T& back() { return Edit().back(); }

    void push_back(T value) { Edit().push_back(std::move(value)); }
    void resize(size_t count) { Edit().resize(count); }
    iterator erase(iterator at) { return Edit().erase(at); }
    // Gives back the room a vector keeps for growth, once nothing more is to be added.
    void shrink_to_fit() {
        if (!elements_.Empty()) Edit().shrink_to_fit();
    }

private:
    const Elements& Read() const {
        static const Elements none;
        return elements_.Empty() ? none : elements_.Get();
    }

    Elements& Edit() {
        if (elements_.Empty()) {
            elements_ = SharedBlock<Elements>(Elements());
        } else if (elements_.Shared()) {
            elements_ = SharedBlock<Elements>(Elements(elements_.Get()));
        }
        return elements_.Own();
    }

    SharedBlock<Elements> elements_;
};

}  // namespace host
