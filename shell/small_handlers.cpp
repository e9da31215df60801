/*
 * Answers the small selectors by filling fields of the host's parameter block, and frees a
 * left-over read buffer before a write.
 */
#include <cstdint>
#include <limits>

#include "shell/read_document.h"
#include "shell/selector_handlers.h"

void ClearMaxData(PluginGlobals* globals) { globals->params->dataLimit = 0; }

void EstimatePrepare(PluginGlobals* globals) {
    globals->params->dataLimit = 0;
    globals->params->rowData = nullptr;
}

int32_t EstimateBytes(int16_t imageHeight, int32_t rowBytes) {
    // 30000 rows of 120000 bytes already pass 2^31: the product must not wrap negative.
    const int64_t bytes = static_cast<int64_t>(imageHeight) * rowBytes;
    // The product is held at the nearest 32-bit end: 3600000000 is answered as 2147483647.
    if (bytes > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (bytes < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(bytes);
}

void EstimateStart(PluginGlobals* globals) {
    FormatParamBlock* params = globals->params;
    // Minimum and maximum get the same figure: 100 rows of 3000 bytes give 300000 for both.
    params->estimateMinimum = params->estimateMaximum = EstimateBytes(params->imageHeight, params->rowBytes);
    params->rowData = nullptr;
}

// Computes the estimate again from the block's present height and row bytes.
void EstimateFinish(PluginGlobals* globals) { EstimateStart(globals); }

void WritePrepare(PluginGlobals* globals) {
    globals->params->dataLimit = 0;
    globals->params->rowData = nullptr;
    // A read that ended without read finish leaves its buffer: forgetting it would leak it.
    FreeBandBuffer(globals);
}

void AnswerFileProperty(PluginGlobals* globals) {
    FormatParamBlock* params = globals->params;
    // A key other than this one is answered with 0.
    params->propertyValue = params->propertyKey == MakeFourCC("frot") ? 4 : 0;
}
