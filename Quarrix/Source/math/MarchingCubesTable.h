#pragma once

#include <array>
#include <cstdint>

namespace Qrx
{

constexpr std::uint8_t kEndOfTriangles = 255;

using TriangleTableRow = std::array<std::uint8_t, 16>;

/// The marching-cubes triangles of each case, as edge numbers in threes, padded with `kEndOfTriangles`. Bit k of a
/// case is set when corner k is outside; the corners then run counter-clockwise seen from outside.
/// The rows are contiguous, so the table can be uploaded as 256 x 16 bytes.
const std::array<TriangleTableRow, 256>& TriangleTable();

/// The number of edge numbers in each row of the triangle table.
const std::array<std::uint32_t, 256>& CaseCountTable();

} // namespace Qrx
