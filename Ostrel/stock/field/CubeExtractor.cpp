#include "Ostrel/stock/field/CubeExtractor.h"

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/stock/field/CubeRecord.h"
#include "Ostrel/stock/field/FieldKernels.h"
#include "Quarrix/Source/gl/Context.h"

#include <atomic>
#include <numeric>

namespace Ostrel
{
namespace
{

/// From so many cells on, counting and writing the cubes each get a frame of their own.
constexpr std::uint64_t kLargeGridCells = 50'000'000;

/// Few, so that even the walks along a long bar stay within the loop limits of every driver.
constexpr std::uint32_t kDexelLinesPerInvocation = 4;

constexpr std::size_t kWordBytes = sizeof(std::uint32_t);

ShaderProgram KernelFor(std::string_view file, const FieldGrid& grid)
{
    return ProgramCache::GetComputeProgram(file).Set("NoOfPoints", grid.pointCounts);
}

std::uint32_t ColumnCount(const FieldGrid& grid)
{
    return grid.CellCounts().x * grid.CellCounts().y;
}

} // namespace

bool CubeExtractor::ExtractCubes(const TADF& field, bool initialBlockDistinct)
{
    if (!Qrx::OpenGLObjectContext::CurrentContext())
        return false;

    if (!m_countedWords)
    {
        m_countedWords = CountCubeWords(field);
        if (std::uint64_t{ColumnCount(field)} * field.CellCounts().z >= kLargeGridCells)
            return false;
    }
    m_wordCount = *m_countedWords;
    m_countedWords.reset();
    WriteCubes(field, initialBlockDistinct);
    return true;
}

void CubeExtractor::FindInsidePoints(const TADF& field)
{
    const std::uint64_t words = std::uint64_t{field.RayCounts().z} * (field.RoundedCounts().z / 32);
    m_pointBits.SetCapacity(kWordBytes * words);
    RunKernel(KernelFor("pointsPos.comp", field), words, {&field.occupancy, &m_pointBits});
}

std::uint32_t CubeExtractor::CountCubeWords(const TADF& field)
{
    FindInsidePoints(field);
    m_columnCounts.SetCapacity(kWordBytes * ColumnCount(field));
    RunKernel(KernelFor("cubesCount.comp", field), ColumnCount(field), {&m_pointBits, &m_columnCounts});
    return RunPrefixSum(m_columnCounts, m_columnPrefix, ColumnCount(field));
}

void CubeExtractor::WriteCubes(const TADF& field, bool initialBlockDistinct)
{
    // A shader addresses no more than the largest storage block, and the records beyond it would be lost: the surface
    // would be drawn, and handed on, with holes. None is a truer picture than a part.
    const bool fits = std::uint64_t{kWordBytes} * m_wordCount <= Qrx::MaxStorageBlockSize();
    if (!fits && !m_tooLarge)
        AddError("The surface of the stock has more cells than the graphics device can address; it is not shown");
    m_tooLarge = !fits;
    if (!fits)
        m_wordCount = 0;

    // Shrinking only by half or more keeps sizes that go up and down from reallocating in every frame.
    const std::size_t bytes = kWordBytes * m_wordCount;
    if (bytes > m_records.Capacity() || 2 * bytes < m_records.Capacity())
        m_records.SetCapacity(bytes);

    static std::atomic<std::uint64_t> extractions = 0;
    m_recordsId = ++extractions;
    m_hasRecords = true;

    if (m_wordCount > 0)
        RunKernel(KernelFor("getCubes.comp", field).Set("InitialBlockDistinct", initialBlockDistinct),
                  ColumnCount(field), {&field.points, &m_columnPrefix, &m_pointBits, &m_records});
}

std::vector<std::uint32_t> CubeExtractor::ReadBack() const
{
    std::vector<std::uint32_t> words;
    m_records.GetData(words, m_hasRecords ? m_wordCount : 0);
    return words;
}

void CubeExtractor::ReleaseRecords()
{
    m_records.SetCapacity(0);
    m_hasRecords = false;
    m_recordsId = 0;
}

DexelSegments CubeExtractor::BuildDexelSegments(const TADF& field)
{
    DexelSegments dexels;
    if (!field.valid)
        return dexels;

    // The field may have been cut further since it was last extracted.
    FindInsidePoints(field);
    const std::uint32_t invocations = field.RayCount() / kDexelLinesPerInvocation + 1;
    const Qrx::SSBO counts(kWordBytes * field.RayCount());
    RunKernel(KernelFor("countDexelSegments.comp", field), invocations, {&m_pointBits, &counts});

    counts.GetData(dexels.offsets, field.RayCount() + 1);
    std::exclusive_scan(dexels.offsets.begin(), dexels.offsets.end(), dexels.offsets.begin(), 0u);
    if (dexels.offsets.back() == 0)
        return dexels;

    const Qrx::SSBO offsets(dexels.offsets);
    const Qrx::SSBO segments(kWordBytes * dexels.offsets.back());
    RunKernel(KernelFor("getDexelSegments.comp", field), invocations,
              {&field.points, &m_pointBits, &offsets, &segments});
    segments.GetData(dexels.segments);
    return dexels;
}

} // namespace Ostrel
