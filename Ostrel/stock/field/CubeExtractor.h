#pragma once

#include "Ostrel/stock/field/TADF.h"
#include "Quarrix/Source/gl/SSBO.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Ostrel
{

/// For every grid line, where it enters and leaves material.
struct DexelSegments
{
    /// Line i owns the segment values [offsets[i], offsets[i + 1]). The lines along z come first, at x * ny + y; then
    /// those along y, at x * nz + z; then those along x, at y * nz + z.
    std::vector<std::uint32_t> offsets;

    /// Positions along the line in 256ths of a cell, ascending: in, out, in, out.
    std::vector<std::uint32_t> segments;
};

/// Finds the surface cells of a stock field on the GPU and keeps their cube records there. The outermost layer of
/// grid points counts as empty, so the surface is always closed. Render thread only.
class CubeExtractor
{
public:
    /// True when the records are those of `field`. A very large grid takes two calls, and the field must not change
    /// in between. Unless `initialBlockDistinct` is set, uncut faces get the colour of cut ones. A surface of more
    /// records than a shader can address is reported, once until one fits again, and gives none.
    bool ExtractCubes(const TADF& field, bool initialBlockDistinct);

    /// Forgets the first half of a two-call extraction.
    void Restart() { m_countedWords.reset(); }

    std::uint32_t WordCount() const { return m_wordCount; }
    bool HasRecords() const { return m_hasRecords; }
    std::vector<std::uint32_t> ReadBack() const;

    /// Frees the records on the GPU, until the next extraction.
    void ReleaseRecords();

    /// Five words a record, in the order of their cells; valid up to the word count.
    const Qrx::SSBO& Records() const { return m_records; }

    /// Unique in the process to the records of one extraction; 0 while there are none.
    std::uint64_t RecordsId() const { return m_recordsId; }

    /// The dexels of the field as it is now; empty when it holds no stock.
    DexelSegments BuildDexelSegments(const TADF& field);

private:
    void FindInsidePoints(const TADF& field);
    std::uint32_t CountCubeWords(const TADF& field);
    void WriteCubes(const TADF& field, bool initialBlockDistinct);

    Qrx::SSBO m_pointBits;
    Qrx::SSBO m_columnCounts;
    Qrx::SSBO m_columnPrefix;
    Qrx::SSBO m_records;
    std::uint32_t m_wordCount = 0;
    std::optional<std::uint32_t> m_countedWords; ///< Between the two calls for a very large grid.
    bool m_hasRecords = false;
    std::uint64_t m_recordsId = 0;
    bool m_tooLarge = false; ///< The last surface had more records than a shader can address; it was reported.
};

} // namespace Ostrel
