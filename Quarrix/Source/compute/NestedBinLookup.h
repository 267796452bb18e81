#pragma once

#include "Quarrix/Source/gl/SSBO.h"

namespace Qrx
{
/// Orders points into nested bins of equal count, however they cluster: B slabs along x, each of B columns along y,
/// each of B cells along z. Shaders find the points in a box through NestedBinQuery.glsl.
class NestedBinLookup
{
public:
    /// Sorts the first `count` 16-byte points into `sorted` and returns how many that then holds: the places left over
    /// are padding, +infinity in all four components.
    uint32_t Build(const SSBO& points, SSBO& sorted, uint32_t count);

    /// What `Build` returns for that many points.
    static uint32_t CapacityFor(uint32_t count);

    /// Where each bin begins along its axis; see NestedBinTable.glsl.
    const SSBO& Table() const { return m_table; }
    /// For each sorted place, the index of its point in the input; padding has the indices from `count` on.
    const SSBO& Mapping() const { return m_mapping; }
    /// 0 before the first build.
    uint32_t BinsPerDim() const { return m_binsPerDim; }
    uint32_t ElementsPerBin() const { return m_elementsPerBin; }

private:
    SSBO m_table;
    SSBO m_mapping;
    uint32_t m_binsPerDim = 0;
    uint32_t m_elementsPerBin = 0;
};
} // namespace Qrx
