#pragma once

#include "Ostrel/Base.h"

#include <cstddef>
#include <cstdint>

namespace Ostrel
{

/// One triangle of a mesh that passes between host and library.
struct SimTriangle
{
    float corners[3][3] = {}; ///< x, y and z of each corner, counter-clockwise seen from outside
    uint8_t flags[3] = {};    ///< the triangle's flag or colour index, once for each corner; not read on input
    uint8_t reserved = 0;
};
static_assert(sizeof(SimTriangle) == 40 && offsetof(SimTriangle, flags) == 36);

/// The box around an STL file's triangles, in the file's own units; a side is infinite where a coordinate is.
struct StlBounds
{
    float min[3] = {};
    float max[3] = {};
    uint32_t failed = 0; ///< 1 when the file is missing, empty or damaged, or a coordinate is NaN; the box is then 0
};
static_assert(sizeof(StlBounds) == 28 && offsetof(StlBounds, failed) == 24);

} // namespace Ostrel

/// Reads a binary or ASCII STL file and returns its bounds. Needs no view, and blocks while the file is read.
OSV_API Ostrel::StlBounds OSV_AnalyseSTL(const char16_t* path);
