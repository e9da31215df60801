#include "collada/kit/xml_read.h"

#include <charconv>
#include <cstring>

#include "collada/kit/document.h"
#include "platform/platform.h"

namespace kit {
namespace xml {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view StripPlus(std::string_view token) {
    if (token.size() > 1 && token[0] == '+' && token[1] != '-') token.remove_prefix(1);
    return token;
}

// Calls `take` on every whitespace-separated token.
template <typename Take>
void ForEachToken(std::string_view text, Take take) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) ++i;
        if (i > start) take(text.substr(start, i - start));
    }
}

bool Matches(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && (name == nullptr || std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0);
}

}  // namespace

bool IsElement(const xmlNode* node, const char* name) { return node != nullptr && Matches(node, name); }

const xmlNode* FirstChild(const xmlNode* parent, const char* name) {
    if (parent == nullptr) return nullptr;
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next)
        if (Matches(child, name)) return child;
    return nullptr;
}

const xmlNode* NextSibling(const xmlNode* node, const char* name) {
    if (node == nullptr) return nullptr;
    for (const xmlNode* next = node->next; next != nullptr; next = next->next)
        if (Matches(next, name)) return next;
    return nullptr;
}

std::string_view Name(const xmlNode* node) {
    return node && node->name ? std::string_view(reinterpret_cast<const char*>(node->name)) : std::string_view();
}

bool HasAttribute(const xmlNode* node, const char* name) {
    return node != nullptr && xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

std::string Attribute(const xmlNode* node, const char* name) {
    if (node == nullptr) return std::string();
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) return std::string();
    std::string result(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return result;
}

std::string Text(const xmlNode* node) {
    if (node == nullptr) return std::string();
    xmlChar* content = xmlNodeGetContent(node);
    if (content == nullptr) return std::string();
    std::string result(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return result;
}

int32_t Line(const xmlNode* node) { return node ? static_cast<int32_t>(xmlGetLineNo(node)) : 0; }

namespace {
// One whole token as a number; the value is left alone when it is not one.
template <typename Number>
bool ParseNumber(std::string_view token, Number& value) {
    token = StripPlus(token);
    Number parsed{};
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    if (error != std::errc() || end != token.data() + token.size() || token.empty()) return false;
    value = parsed;
    return true;
}
}  // namespace

bool ParseFloat(std::string_view token, float& value) { return ParseNumber(token, value); }
bool ParseInt(std::string_view token, int32_t& value) { return ParseNumber(token, value); }
bool ParseUInt(std::string_view token, uint32_t& value) { return ParseNumber(token, value); }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A long mantissa below 2^53 scaled by at most 10^22: both exact in the FPU's working precision
// (53 bits or more), so the one operation rounds correctly there, and rounding that to a float
// is exact unless it fell on the midpoint of two floats (which the first rounding can reach
// but never cross). Null for a midpoint: from_chars decides.
bool ScaleLong(uint64_t mantissa, int exponent, float& value) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (mantissa >= (uint64_t(1) << 53) || exponent < -22 || exponent > 22) return false;
    long double scaled = exponent < 0 ? (long double)mantissa / (long double)kPowers[-exponent]
                                      : (long double)mantissa * (long double)kPowers[exponent];
    float nearest = float(scaled);
    long double back = nearest;
    if (back != scaled) {
        // The float on the other side of `scaled`: positive and finite, so one step of its bits.
        uint32_t bits = 0;
        std::memcpy(&bits, &nearest, sizeof bits);
        bits = back < scaled ? bits + 1 : bits - 1;
        float other = 0.0f;
        std::memcpy(&other, &bits, sizeof other);
        if ((back + (long double)other) / 2 == scaled) return false;
    }
    value = nearest;
    return true;
}

// The plain forms big arrays are written in ("-12.5", "3e-2", "42"), read as the token is
// scanned; a token that is not one goes to from_chars. An integer mantissa below 2^24 scaled
// by at most 10^10 is exact in floats, so the one division or product rounds exactly as
// from_chars does; longer mantissas go through ScaleLong. The answer is where the number
// ends, or null.
const char* ScanPlainFloat(const char* p, const char* end, float& value) {
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    bool negative = p != end && *p == '-';
    if (negative) ++p;
    // The first nine digits and the next nine, each in 32 bits; more go to from_chars.
    uint32_t head = 0, tail = 0;
    int digits = 0, exponent = 0;
    auto add = [&](char c) {
        if (digits < 9)
            head = head * 10 + uint32_t(c - '0');
        else
            tail = tail * 10 + uint32_t(c - '0');
        ++digits;
    };
    const char* start = p;
    for (; p != end && IsDigit(*p); ++p) add(*p);
    if (p == start) return nullptr;
    if (p != end && *p == '.') {
        const char* fraction = ++p;
        for (; p != end && IsDigit(*p); ++p, --exponent) add(*p);
        if (p == fraction) return nullptr;
    }
    if (digits > 18) return nullptr;
    static constexpr uint32_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    uint64_t mantissa = digits <= 9 ? head : uint64_t(head) * kTens[digits - 9] + tail;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+')) ++p;
        int written = 0, e = 0;
        for (; p != end && IsDigit(*p) && written < 4; ++p, ++written) e = e * 10 + (*p - '0');
        if (written == 0) return nullptr;
        exponent += negativeExponent ? -e : e;
    }
    float result = 0.0f;
    if (mantissa != 0) {
        if (mantissa <= (uint64_t(1) << 24) && exponent >= -10 && exponent <= 10) {
            float small = float(uint32_t(mantissa));
            result = exponent < 0 ? small / kPowers[-exponent] : small * kPowers[exponent];
        } else if (!ScaleLong(mantissa, exponent, result)) {
            return nullptr;
        }
    }
    value = negative ? -result : result;
    return p;
}

// Up to nine digits, which cannot overflow; anything longer goes to from_chars.
const char* ScanPlainUInt(const char* p, const char* end, uint32_t& value) {
    const char* last = end - p > 9 ? p + 9 : end;
    uint32_t result = 0;
    const char* start = p;
    for (; p != last && IsDigit(*p); ++p) result = result * 10 + uint32_t(*p - '0');
    if (p == start || (p != end && IsDigit(*p))) return nullptr;
    value = result;
    return p;
}

// Every whitespace-separated token of `text` to `put`: `scan` reads the plain ones where they
// stand, `parse` (false for a bad token) the rest. The answer is how many were bad.
template <typename Number, typename Put, typename Scan, typename Parse>
size_t ReadList(std::string_view text, Put put, Scan scan, Parse parse) {
    size_t bad = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        while (p != end && IsSpace(*p)) ++p;
        if (p == end) return bad;
        Number value{};
        const char* stop = scan(p, end, value);
        if (stop != nullptr && (stop == end || IsSpace(*stop))) {
            p = stop;
        } else {
            const char* start = p;
            while (p != end && !IsSpace(*p)) ++p;
            value = Number{};
            if (!parse(std::string_view(start, size_t(p - start)), value)) {
                value = Number{};
                ++bad;
            }
        }
        put(value);
    }
}

template <typename Put>
size_t ReadUInts(std::string_view text, Put put) {
    return ReadList<uint32_t>(
        text, put, [](const char* p, const char* end, uint32_t& value) { return ScanPlainUInt(p, end, value); },
        [](std::string_view token, uint32_t& value) { return ParseUInt(token, value); });
}

}  // namespace

size_t ParseFloatList(std::string_view text, std::vector<float>& values) {
    // A NaN would spread through every matrix it touches: it reads as 0 too.
    return ReadList<float>(
        text, [&](float value) { values.push_back(value); },
        [](const char* p, const char* end, float& value) { return ScanPlainFloat(p, end, value); },
        [](std::string_view token, float& value) { return ParseFloat(token, value) && value == value; });
}

size_t ParseUIntList(std::string_view text, std::vector<uint32_t>& values) {
    return ReadUInts(text, [&](uint32_t value) { values.push_back(value); });
}

void SplitIndices::Separate(size_t k) {
    if (!repeatsFirst[k]) return;
    lists[k].reserve(lists[0].capacity());
    lists[k].assign(lists[0].begin(), lists[0].begin() + CountAt(k));
    repeatsFirst[k] = 0;
}

size_t ParseUIntListSplit(std::string_view text, SplitIndices& split) {
    const size_t width = split.lists.size();
    size_t at = split.total % width;
    std::vector<uint32_t>& first = split.lists[0];
    return ReadUInts(text, [&](uint32_t value) {
        if (at != 0 && split.repeatsFirst[at]) {
            // The first list already holds this corner's index: CountAt(at) of them are before it.
            if (value != first[split.total / width]) split.Separate(at);
        }
        if (at == 0 || !split.repeatsFirst[at]) split.lists[at].push_back(value);
        ++split.total;
        if (++at == width) at = 0;
    });
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    ForEachToken(text, [&](std::string_view token) { words.emplace_back(token); });
    return words;
}

std::vector<float> ReadFloats(FCDocument& document, const xmlNode* element) {
    std::vector<float> values;
    size_t bad = ParseFloatList(Text(element), values);
    if (bad != 0) document.Report(ErrorLevel::kWarning, element, std::to_string(bad) + " unreadable numbers read as 0");
    return values;
}

std::vector<uint32_t> ReadUInts(FCDocument& document, const xmlNode* element) {
    std::vector<uint32_t> values;
    size_t bad = ParseUIntList(Text(element), values);
    if (bad != 0) document.Report(ErrorLevel::kWarning, element, std::to_string(bad) + " unreadable indices read as 0");
    return values;
}

float ReadFloat(FCDocument& document, const xmlNode* element, float fallback) {
    if (element == nullptr) return fallback;
    std::vector<float> values = ReadFloats(document, element);
    return values.empty() ? fallback : values.front();
}

std::u16string ToUtf16(const std::string& utf8) { return platform::FromUtf8(utf8); }
std::string ToUtf8(const std::u16string& text) { return platform::ToUtf8(text); }

std::string UrlFragment(const std::string& url) {
    if (url.size() < 2 || url[0] != '#') return std::string();
    return url.substr(1);
}

}  // namespace xml
}  // namespace kit
