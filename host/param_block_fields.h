// The parameter block's fields by name, who writes each, and the canary bytes around them: every
// byte that is no field carries a pattern, and after each call every byte the module may not
// write must be as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/format_param_block.h"

namespace host {

struct ParamBlockField {
    const char* name;
    int32_t offset;
    int32_t width;  // 1, 2 or 4 bytes
    bool moduleWrites;
};

// Every field, array elements one by one ("planeMap[2]", "bandRect16.top").
const std::vector<ParamBlockField>& ParamBlockFields();
const ParamBlockField* FindParamBlockField(const std::string& name);

// Reads and writes a field as a signed integer of its width.
int64_t ReadField(const FormatParamBlock& block, const ParamBlockField& field);
void WriteField(FormatParamBlock& block, const ParamBlockField& field, int64_t value);

// The pattern byte at `offset`; it varies with the offset so that a shifted write shows.
uint8_t CanaryByte(int32_t offset);
// Canary pattern in every byte that is no field, zero in every field.
void FillWithCanaries(FormatParamBlock& block);

// The block's bytes before a call; Damage() lists what changed where the module may not write.
class BlockSnapshot {
public:
    explicit BlockSnapshot(const FormatParamBlock& block);
    std::vector<std::string> Damage(const FormatParamBlock& after) const;

private:
    uint8_t bytes_[sizeof(FormatParamBlock)];
};

}  // namespace host
