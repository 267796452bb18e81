/*
 * Runs the GPU's building blocks (prefix sums, sorts, bit-field filters, edge numbering, nested
 * bins) on generated data and compares the buffers read back with what standard algorithms give on
 * the CPU. Element counts are chosen around the sizes where an extra level or pass, or another
 * algorithm, comes into play. The last two tests cover the timer table and the planning of batches
 * and dispatch grids, which need no reference computation.
 */
#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/EdgeIds.h"
#include "Quarrix/Source/compute/GpuSorter.h"
#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/NestedBinLookup.h"
#include "Quarrix/Source/compute/PrefixSum.h"
#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/compute/SortAndCountUnique.h"
#include "Quarrix/Source/compute/Utils.h"
#include "tests/support/GLTest.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>

namespace
{
using namespace Qrx;
using Words = std::vector<uint32_t>;

class Compute : public Testing::GLTest
{
protected:
    /// Words of every magnitude, with many duplicates and with the largest.
    Words RandomWords(uint32_t count)
    {
        // The shift is 0 to 31 bits: large shifts leave tiny numbers and hence the duplicates,
        // while about one word in 16 becomes 0xFFFFFFFF.
        Words words(count);
        for (uint32_t& word : words)
            word = m_random() % 16 == 0 ? 0xFFFFFFFF : static_cast<uint32_t>(m_random()) >> m_random() % 32;
        return words;
    }

    // Multiples of 1/64 from -156.25 to 156.25, all exact in float, so ties between keys are real
    // ties.
    float RandomFloat() { return static_cast<float>(static_cast<int>(m_random() % 20'001) - 10'000) / 64.0f; }

    static Words Iota(uint32_t count)
    {
        Words words(count);
        std::iota(words.begin(), words.end(), 0u);
        return words;
    }

    /// The sort of keys whose payload is their index, segment by segment.
    template <class Key>
    static void ExpectSorted(const std::vector<Key>& keys, const SSBO& sortedKeys, const SSBO& payload, uint32_t length)
    {
        // The payload holds indices into the whole buffer, not into the segment. The size must be
        // a multiple of length, or the last step would run past the end.
        Words order = Iota(static_cast<uint32_t>(keys.size()));
        // A stable sort leaves equal keys in index order, so comparing the payload also demands
        // stability from the GPU sort.
        for (auto first = order.begin(); first != order.end(); first += length)
            std::stable_sort(first, first + length, [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        std::vector<Key> expected;
        for (const uint32_t index : order)
            expected.push_back(keys[index]);
        EXPECT_TRUE(sortedKeys.GetData<Key>() == expected) << length;
        EXPECT_TRUE(payload.GetData() == order) << length;
    }

    // A fixed seed, and a new fixture for each test, make the data the same on every run of a
    // test.
    std::mt19937 m_random{7};
};

TEST_F(Compute, PrefixSumEqualsInclusiveScanAroundEveryLevel)
{
    // The counts lie around 512 and 512 * 512 = 262,144, and zero must work too.
    for (const uint32_t count : {0u, 1u, 511u, 512u, 513u, 1'024u, 262'143u, 262'144u, 262'145u, 800'001u})
    {
        // The extra word lies beyond the count. The scan on the CPU leaves it alone, so the final
        // comparison fails if the GPU writes there.
        Words words = RandomWords(count + 1);
        SSBO buffer(words);
        PrefixSum::Run(buffer, buffer, count);
        // Sums overflow and wrap modulo 2^32 here, and the shader must wrap in the same way.
        std::inclusive_scan(words.begin(), words.begin() + count, words.begin());
        EXPECT_TRUE(buffer.GetData() == words) << count;
    }
}

// The largest key equals no ordinary end marker: it occurs many times, and each occurrence must
// bring its own payload along.
TEST_F(Compute, UnsignedSortsCarryThePayloadEvenOfTheLargestKey)
{
    for (const uint32_t count : {1u, 2u, 511u, 512u, 1'000u, 4'097u, 262'144u, 262'145u})
    {
        const Words keys = RandomWords(count);
        SSBO sorted(keys);
        SSBO payload(Iota(count));
        GpuSorter::SortUint(sorted, payload, count);
        ExpectSorted(keys, sorted, payload, count);
    }
}

TEST_F(Compute, UnsignedSortsOfKeysUpToABoundLeaveTheWordsBeyondTheCountAlone)
{
    // One, two and three digits of the radix sort: the odd counts of passes end in storage of the sort's own.
    constexpr uint32_t kCount = 70'001;
    // These trailing words of keys and payload must come back unchanged.
    constexpr uint32_t kBeyond = 5;
    for (const uint32_t largest : {255u, 65'535u, 16'777'215u})
    {
        Words keys = RandomWords(kCount + kBeyond);
        // Only the keys within the count are brought under the bound. Those beyond may exceed it,
        // so a sort that read them would break its own precondition.
        for (uint32_t i = 0; i < kCount; ++i)
            keys[i] = keys[i] % 64 == 0 ? largest : keys[i] % (largest + 1);
        Words payloads = Iota(kCount + kBeyond);
        SSBO sorted(keys);
        SSBO payload(payloads);
        GpuSorter::SortUint(sorted, payload, kCount, largest);

        Words order = Iota(kCount);
        std::ranges::stable_sort(order, [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        Words expectedKeys;
        for (const uint32_t index : order)
            expectedKeys.push_back(keys[index]);
        Words expectedPayloads = order;
        // The untouched tails are appended, so one comparison covers both the sorted part and the
        // words behind it.
        expectedKeys.insert(expectedKeys.end(), keys.begin() + kCount, keys.end());
        expectedPayloads.insert(expectedPayloads.end(), payloads.begin() + kCount, payloads.end());
        EXPECT_TRUE(sorted.GetData() == expectedKeys) << largest;
        EXPECT_TRUE(payload.GetData() == expectedPayloads) << largest;
    }
}

TEST_F(Compute, FloatSortsPutNegativeKeysFirstInEachSegment)
{
    // Read as unsigned words, negative floats are larger than positive ones: -1 is 0xBF800000 and
    // 1 is 0x3F800000. Sorting the raw bits would put them last.
    for (const auto& [length, segments] : {std::pair{512u, 4u}, {2'048u, 3u}, {300'000u, 1u}})
    {
        std::vector<float> keys(length * segments);
        std::ranges::generate(keys, [&] { return RandomFloat(); });
        // Infinity must end up last in the first segment and must not move into the next.
        keys[3] = INFINITY;
        SSBO sorted(keys);
        SSBO payload(Iota(length * segments));
        GpuSorter::SortFloat(sorted, payload, length, segments);
        ExpectSorted(keys, sorted, payload, length);
    }
}

TEST_F(Compute, FloatSortsByIndexPutEqualKeysInTheOrderOfTheirIndices)
{
    // On both sides of the switch from the bitonic to the radix sort, with a few dozen distinct keys.
    for (const uint32_t count : {100u, 4'096u, 16'384u, 70'001u})
    {
        std::vector<float> keys(count);
        // Dividing by 8 and rounding down leaves the whole numbers from -20 to 19, 40 keys at
        // most, so even 100 elements contain ties.
        std::ranges::generate(keys, [&] { return std::floor(RandomFloat() / 8.0f); });
        SSBO sorted(keys);
        SSBO indices(Iota(count));
        GpuSorter::SortFloatByIndex(sorted, indices, count);
        ExpectSorted(keys, sorted, indices, count);
    }
}

TEST_F(Compute, UniqueValuesBecomeDenseRanks)
{
    // Each value is replaced by its rank among the distinct ones: {7, 2, 7, 9} becomes {1, 0, 1,
    // 2} and the count is 3. An empty buffer counts zero.
    for (const uint32_t count : {0u, 4u, 513u, 270'000u})
    {
        Words values = RandomWords(count);
        Words distinct = values;
        std::ranges::sort(distinct);
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

        SSBO buffer(values);
        EXPECT_EQ(SortAndCountUnique(buffer), distinct.size());
        for (uint32_t& value : values)
            value = static_cast<uint32_t>(std::ranges::lower_bound(distinct, value) - distinct.begin());
        EXPECT_TRUE(buffer.GetData() == values) << count;
    }
}

TEST_F(Compute, FiltersKeepTheSelectedElementsInOrder)
{
    // A multiple of 32, so the masks fill 625 words with no bits left over.
    constexpr uint32_t kCount = 20'000;
    const Words maskWords = RandomWords(kCount / 32);
    const Words bitWords = RandomWords(kCount / 32);
    const Words data = RandomWords(3 * kCount);
    const auto bit = [](const Words& words, size_t i) { return words[i / 32] >> i % 32 & 1; };

    Words indices, elements, bits, restored(data.size(), 0), positions;
    for (uint32_t i = 0; i < kCount; ++i)
    {
        // Recorded before the test of the mask, so that unselected elements get a position as
        // well: the number of selected ones before them. Bits 0, 1 and 3 set give 0, 1, 2, 2.
        positions.push_back(static_cast<uint32_t>(indices.size()));
        if (!bit(maskWords, i))
            continue;
        // Opens a new word whenever 32 selected bits are full; resizing to the present size
        // changes nothing.
        bits.resize(indices.size() / 32 + 1);
        bits.back() |= bit(bitWords, i) << indices.size() % 32;
        indices.push_back(i);
        std::copy_n(&data[3 * i], 3, std::back_inserter(elements));
        std::copy_n(&data[3 * i], 3, &restored[3 * i]);
    }

    const SSBO mask(maskWords);
    SSBO prefix;
    // The last element of the prefix sum is the number of selected elements, which sizes the index
    // buffer below.
    PrefixSum::RunPopCount(mask, prefix);
    SSBO indexBuffer(BytesOf(prefix.GetLastElement())), dataBuffer(data), bitBuffer(bitWords);
    SSBO restoredBuffer(BytesOf(data.size()), 0u), positionBuffer(Iota(kCount));
    Kernels::FilterBitFieldIotaIsImplicitInput(mask, prefix, indexBuffer, kCount);
    // This also shortens dataBuffer to the selected elements. The reverse filter below reads that
    // compacted data, so the two calls must stay in this order.
    Kernels::FilterBitFieldInPlace(mask, prefix, dataBuffer, 3);
    Kernels::FilterBitFieldBitField(mask, prefix, bitBuffer, kCount);
    Kernels::ReverseFilterBitField(mask, prefix, dataBuffer, restoredBuffer, 3);
    Kernels::MapBitFieldPrefixSum(positionBuffer, mask, prefix);
    EXPECT_EQ(indexBuffer.GetData(), indices);
    EXPECT_EQ(dataBuffer.GetData(), elements);
    EXPECT_EQ(bitBuffer.GetData(), bits);
    EXPECT_EQ(restoredBuffer.GetData(), restored);
    EXPECT_EQ(positionBuffer.GetData(), positions);
    // The 31 bits of the second word that lie beyond the 33rd stay clear.
    EXPECT_EQ(MakeBitField(33, true).GetData(), (Words{0xFFFFFFFF, 1}));
}

TEST_F(Compute, AKernelReachesEveryElementBeyond65535Groups)
{
    // At 64 elements a group this takes 65,537 groups, more than the 65,535 that OpenGL guarantees
    // along one dimension.
    constexpr uint32_t kCount = 64 * 65'536 + 5;
    SSBO data(BytesOf(kCount), 0u);
    Kernels::ApplyUniformValueUsingMask(MakeBitField(kCount, true), data, kCount, 0x10000);
    // The sum, 4,194,309 * 65,536, does not fit in 32 bits, so it must be accumulated in 64.
    EXPECT_EQ(Kernels::SumOfBuffer(data), uint64_t{kCount} << 16);
}

TEST_F(Compute, EveryEdgeOfAClosedMeshGetsOneIdUsedTwice)
{
    constexpr uint32_t kSide = 150;
    // Both coordinates wrap around, which closes the grid into a torus without border edges.
    const auto torusVertex = [](uint32_t u, uint32_t v) { return u % kSide * kSide + v % kSide; };
    std::vector<glm::uvec2> records;
    for (uint32_t u = 0; u < kSide; ++u)
        for (uint32_t v = 0; v < kSide; ++v)
        {
            const uint32_t a = torusVertex(u, v), b = torusVertex(u + 1, v);
            const uint32_t c = torusVertex(u + 1, v + 1), d = torusVertex(u, v + 1);
            // Two triangles share the diagonal, once as (c, a) and once as (a, c). The record
            // between them stands for no edge and must keep kNoEdge as its id.
            records.insert(records.end(), {{a, b}, {b, c}, {c, a}, {kNoEdge, kNoEdge}, {a, c}, {c, d}, {d, a}});
        }

    std::map<std::pair<uint32_t, uint32_t>, uint32_t> firstSeen;
    Words expected;
    for (const glm::uvec2& edge : records)
    {
        const auto next = static_cast<uint32_t>(firstSeen.size());
        // Ids count up in the order of first appearance, whatever the direction of the edge. The
        // first seven records give 0, 1, 2, none, 2, 3, 4.
        expected.push_back(edge.x == kNoEdge ? kNoEdge
                                             : firstSeen.emplace(std::minmax(edge.x, edge.y), next).first->second);
    }

    SSBO edges(records), ids;
    // Each of the 150 * 150 vertices accounts for three edges, 67,500 in all.
    EXPECT_EQ(ComputeEdgeIds(edges, ids), 3 * kSide * kSide);
    EXPECT_TRUE(ids.GetData() == expected);
}

TEST_F(Compute, NestedBinsHoldEveryPointWithinTheRangesOfTheTable)
{
    // One object serves all three sizes, so nothing from a smaller build may linger in a larger
    // one.
    NestedBinLookup bins;
    for (const auto& [count, capacity] : {std::pair{0u, 8'192u}, {2'048u, 32'768u}, {40'000u, 131'072u}})
    {
        std::vector<glm::vec4> points(count);
        std::ranges::generate(points, [&] { return glm::vec4(RandomFloat(), RandomFloat(), RandomFloat(), 1.0f); });
        SSBO sortedBuffer;
        ASSERT_EQ(bins.Build(SSBO(points), sortedBuffer, count), capacity);

        const auto sorted = sortedBuffer.GetData<glm::vec4>();
        const auto table = bins.Table().GetData<float>();
        Words mapping = bins.Mapping().GetData();
        const uint32_t b = bins.BinsPerDim();
        for (uint32_t i = 0; i < capacity; ++i)
        {
            // Mapped indices from count upward are padding, and their points lie at infinity so
            // that they sort behind the real ones.
            ASSERT_EQ(sorted[i], mapping[i] < count ? points[mapping[i]] : glm::vec4(INFINITY));
            // The table holds three tiers one after another: b bins by x, each split into b by y,
            // and those again by z. With b = 4 the tiers start at 0, 4 and 20.
            for (uint32_t axis = 0, tierStart = 0, tierBins = b; axis < 3; ++axis, tierStart += tierBins, tierBins *= b)
            {
                const uint32_t bin = i / (capacity / tierBins);
                const float start = table[tierStart + bin];
                // In the innermost tier a bin begins exactly at the z of its first point.
                ASSERT_TRUE(i % (capacity / tierBins) != 0 || axis < 2 || start == sorted[i].z);
                ASSERT_LE(start, sorted[i][axis]);
                // The last bin of a parent has no upper neighbour within it, as the next entry
                // belongs to another parent.
                ASSERT_TRUE(bin % b == b - 1 || sorted[i][axis] <= table[tierStart + bin + 1]);
            }
        }
        std::ranges::sort(mapping);
        // Sorted, the mapping must be 0 to capacity - 1: no point lost or doubled, padding
        // included.
        EXPECT_TRUE(mapping == Iota(capacity));
    }
}

TEST_F(Compute, NestedTimersAccumulateUnderTheirPath)
{
    for (int run = 0; run < 2; ++run)
    {
        const ScopedGpuTimer outer("outer");
        // An inert timer records nothing and adds nothing to the path, so the inner one appears as
        // outer@inner.
        const ScopedGpuTimer inert("inert", true);
        const ScopedGpuTimer inner("inner");
    }
    const auto table = GpuTimerTable::Snapshot();
    EXPECT_EQ(table.at("outer").count, 2u);
    EXPECT_EQ(table.at("outer@inner").count, 2u);
}

TEST(WorkPlanning, BatchesAndGridsCoverTheWork)
{
    using namespace Utils;
    // The words are running totals of the work, here for items of 0, 0, 3, 2, 7 and 1. Items 2 and
    // 3 fit the limit of 6 together; item 4 exceeds it and gets a batch of its own. A batch gives
    // first item, last item, work before it and its work.
    EXPECT_EQ(SplitIntoBatches(Words{0, 0, 3, 5, 12, 13}, 6),
              (std::vector<Batch>{{2, 3, 0, 5}, {4, 4, 5, 7}, {5, 5, 12, 1}}));
    EXPECT_EQ(SplitIntoBatches(Words{10}, 4), (std::vector<Batch>{{0, 0, 0, 10}}));
    EXPECT_TRUE(SplitIntoBatches(Words{0, 0}, 4).empty());
    EXPECT_EQ(DispatchGrid(65'535), (Grid{65'535, 1}));
    EXPECT_EQ(DispatchGrid(65'536), (Grid{256, 256}));
    // A grid may hold more groups than asked for: 257 * 257 = 66,049.
    EXPECT_EQ(DispatchGrid(65'537), (Grid{257, 257}));
}
} // namespace
