#include "collada/kit/ids.h"

#include "platform/platform.h"

namespace kit {

namespace {
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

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

std::string IdTable::Claim(const std::string& wanted) {
    std::string id = CleanId(wanted);
    if (Contains(id)) {
        for (unsigned n = 2;; ++n) {
            std::string candidate = id + std::to_string(n);
            if (!Contains(candidate)) {
                id = candidate;
                break;
            }
        }
    }
    used_.insert(id);
    return id;
}

}  // namespace kit
