#include "host/param_block_fields.h"

#include <cstring>

namespace host {

namespace {

#define FIELD(member, writes) {#member, offsetof(FormatParamBlock, member), sizeof(FormatParamBlock::member), writes}
#define ELEMENT(member, index, writes)                                                            \
    {#member "[" #index "]", offsetof(FormatParamBlock, member) + index * sizeof(FormatParamBlock::member[0]), \
     sizeof(FormatParamBlock::member[0]), writes}
#define RECT(member, part, writes) \
    {#member "." #part, offsetof(FormatParamBlock, member) + offsetof(decltype(FormatParamBlock::member), part), \
     sizeof(FormatParamBlock::member.part), writes}

const std::vector<ParamBlockField> kFields = {
    FIELD(abortTest, false),
    FIELD(reportProgress, false),
    FIELD(dataLimit, true),
    FIELD(estimateMinimum, true),
    FIELD(estimateMaximum, true),
    FIELD(fileRef, false),
    FIELD(colorMode, true),
    FIELD(imageHeight, true),
    FIELD(imageWidth, true),
    FIELD(bitsPerChannel, true),
    FIELD(planeCount, true),
    ELEMENT(resolution, 0, true),
    ELEMENT(resolution, 1, true),
    FIELD(rowData, true),
    RECT(bandRect16, top, true),
    RECT(bandRect16, left, true),
    RECT(bandRect16, bottom, true),
    RECT(bandRect16, right, true),
    FIELD(firstPlane, true),
    FIELD(lastPlane, true),
    FIELD(columnBytes, true),
    FIELD(rowBytes, true),
    FIELD(planeBytes, true),
    ELEMENT(planeMap, 0, true),
    ELEMENT(planeMap, 1, true),
    ELEMENT(planeMap, 2, true),
    ELEMENT(planeMap, 3, true),
    FIELD(sizeOptionsHandle, true),
    FIELD(newHandle, false),
    FIELD(platformData, false),
    FIELD(bufferSuite, false),
    FIELD(handleSuite, false),
    FIELD(advance, false),
    FIELD(scriptingParams, false),
    FIELD(basicSuite, false),
    FIELD(requestedHeight, false),
    FIELD(requestedWidth, false),
    FIELD(previewOnly, false),
    ELEMENT(wideCoordinates, 0, false),
    ELEMENT(wideCoordinates, 1, false),
    FIELD(imageHeight32, true),
    FIELD(imageWidth32, true),
    RECT(bandRect32, top, true),
    RECT(bandRect32, left, true),
    RECT(bandRect32, bottom, true),
    RECT(bandRect32, right, true),
    FIELD(propertyKey, false),
    FIELD(propertyValue, true),
    FIELD(pathHandle, false),
    FIELD(requestBlock, true),
};

#undef FIELD
#undef ELEMENT
#undef RECT

// For each byte: the index of its field, or -1 for a canary byte.
std::vector<int32_t> FieldOfEachByte() {
    std::vector<int32_t> owner(sizeof(FormatParamBlock), -1);
    for (size_t i = 0; i < kFields.size(); ++i)
        for (int32_t b = 0; b < kFields[i].width; ++b) owner[static_cast<size_t>(kFields[i].offset + b)] = static_cast<int32_t>(i);
    return owner;
}

}  // namespace

const std::vector<ParamBlockField>& ParamBlockFields() { return kFields; }

const ParamBlockField* FindParamBlockField(const std::string& name) {
    for (const ParamBlockField& field : kFields)
        if (name == field.name) return &field;
    return nullptr;
}

int64_t ReadField(const FormatParamBlock& block, const ParamBlockField& field) {
    const auto* at = reinterpret_cast<const uint8_t*>(&block) + field.offset;
    switch (field.width) {
    case 1: return static_cast<int8_t>(*at);
    case 2: {
        int16_t value;
        std::memcpy(&value, at, 2);
        return value;
    }
    default: {
        int32_t value;
        std::memcpy(&value, at, 4);
        return value;
    }
    }
}

void WriteField(FormatParamBlock& block, const ParamBlockField& field, int64_t value) {
    auto* at = reinterpret_cast<uint8_t*>(&block) + field.offset;
    const auto bits = static_cast<uint32_t>(value);
    std::memcpy(at, &bits, static_cast<size_t>(field.width));  // little-endian: the low bytes
}

uint8_t CanaryByte(int32_t offset) { return static_cast<uint8_t>(0xA5 ^ (offset * 7)); }

void FillWithCanaries(FormatParamBlock& block) {
    auto* bytes = reinterpret_cast<uint8_t*>(&block);
    const std::vector<int32_t> owner = FieldOfEachByte();
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof block); ++i)
        bytes[i] = owner[static_cast<size_t>(i)] < 0 ? CanaryByte(i) : 0;
}

BlockSnapshot::BlockSnapshot(const FormatParamBlock& block) { std::memcpy(bytes_, &block, sizeof bytes_); }

std::vector<std::string> BlockSnapshot::Damage(const FormatParamBlock& after) const {
    static const std::vector<int32_t> owner = FieldOfEachByte();
    const auto* now = reinterpret_cast<const uint8_t*>(&after);
    std::vector<std::string> damage;
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof bytes_);) {
        const int32_t field = owner[static_cast<size_t>(i)];
        if (now[i] == bytes_[i] || (field >= 0 && kFields[static_cast<size_t>(field)].moduleWrites)) {
            ++i;
            continue;
        }
        int32_t end = i + 1;
        while (end < static_cast<int32_t>(sizeof bytes_) && owner[static_cast<size_t>(end)] == field &&
               now[end] != bytes_[end])
            ++end;
        damage.push_back(field >= 0 ? std::string("the module changed the host's field ") + kFields[static_cast<size_t>(field)].name
                                    : "the module changed canary bytes " + std::to_string(i) + ".." + std::to_string(end - 1));
        i = end;
    }
    return damage;
}

}  // namespace host
