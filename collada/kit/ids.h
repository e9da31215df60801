// Document ids: every id the document holds is valid and unique. A wanted id is cleaned (first
// character a letter or '_', then letters, digits, '_' or '-'; anything else becomes '_') and
// made unique by appending the smallest number from 2 that is free.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace kit {

constexpr const char kUnknownObjectId[] = "unknown_object";

std::string CleanId(const std::string& wanted);
// A polygon-set symbol as written in both places that name it (polygons and material
// bindings): cleaned like an id, not made unique.
std::string CleanSymbol(const std::u16string& symbol);

class IdTable {
public:
    bool Contains(const std::string& id) const { return used_.count(id) != 0; }
    // Marks an id as taken as it stands (ids read from a document).
    void Reserve(const std::string& id) { used_.insert(id); }
    void Release(const std::string& id);
    // The cleaned, unique form of `wanted`, now taken.
    std::string Claim(const std::string& wanted);

private:
    std::unordered_set<std::string> used_;
    // Per cleaned id, the number the last search stopped at, so many equal names stay cheap.
    std::unordered_map<std::string, unsigned> nextNumber_;
};

}  // namespace kit
