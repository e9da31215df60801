// The mesh import's reading of one value of a kit source.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kit {
class FCDGeometrySource;
}

// The value in `column` of element `row`. A column at or past the source's stride reads 1.0 for
// column 3 and 0.0 for any other.
double ReadSourceValue(uint32_t column, const kit::FCDGeometrySource* source, size_t row);
