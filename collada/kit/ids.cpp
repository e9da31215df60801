/*
 * Turns wanted names into ids the document can hold. CleanId repairs the characters, then Claim
 * checks the result against the used set and numbers it on a clash. Claim and Release share a
 * search position per cleaned id, which Release lowers so that a freed number can be found again.
 */
#include "collada/kit/ids.h"

#include "platform/platform.h"

namespace kit {

namespace {
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Works byte by byte, so a two-byte UTF-8 letter becomes "__". A leading digit is replaced, not
// prefixed: "1a-b" gives "_a-b".
std::string CleanId(const std::string& wanted) {
    if (wanted.empty()) return "_";
    std::string id = wanted;
    for (size_t i = 0; i < id.size(); ++i) {
        char c = id[i];
        bool valid = IsLetter(c) || c == '_' || (i > 0 && (IsDigit(c) || c == '-'));
        if (!valid) id[i] = '_';
    }
    return id;
}

std::string CleanSymbol(const std::u16string& symbol) { return CleanId(platform::ToUtf8(symbol)); }

void IdTable::Release(const std::string& id) {
    used_.erase(id);
    size_t digits = id.size();
    while (digits > 0 && IsDigit(id[digits - 1])) --digits;
    // Nine digits at most fit an unsigned, so stoul cannot throw and the cast loses nothing.
    if (digits == id.size() || id.size() - digits > 9) return;
    auto next = nextNumber_.find(id.substr(0, digits));
    unsigned number = static_cast<unsigned>(std::stoul(id.substr(digits)));
    if (next != nextNumber_.end() && number >= 2 && number < next->second) next->second = number;
}

std::string IdTable::Claim(const std::string& wanted) {
    std::string id = CleanId(wanted);
    if (Contains(id)) {
        // The smallest free number, searched from where the last search for this id ended
        // (or from a number freed since).
        unsigned& n = nextNumber_.emplace(id, 2).first->second;
        while (Contains(id + std::to_string(n))) ++n;
        // With only "box" taken, this gives "box2" and leaves 3 as the next start.
        id += std::to_string(n++);
    }
    used_.insert(id);
    return id;
}

}  // namespace kit
