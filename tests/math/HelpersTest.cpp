/*
 * Checks small maths helpers, each on its own: content hashes, packed normals, angles, bases,
 * dense ids and plane sections.
 */
#include "Quarrix/Source/math/Angles.h"
#include "Quarrix/Source/math/Bases.h"
#include "Quarrix/Source/math/ContentHash.h"
#include "Quarrix/Source/math/DenseIds.h"
#include "Quarrix/Source/math/PackedNormal.h"
#include "Quarrix/Source/math/PlaneSection.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace Qrx;

namespace
{

TEST(ContentHash, MatchesTheValuesInStoredFiles)
{
    // Files hold these hashes, so a change to any value here breaks the match with stored data.
    // The lengths lie below, at and above eight bytes.
    EXPECT_EQ(HashBytes("", 0), 0x000E769025EC5825u);
    EXPECT_EQ(HashBytes("abc", 3), 0x58D9D044F6BE08A8u);
    EXPECT_EQ(HashBytes("abcdefgh", 8), 0x279AE78CCE4782E8u);
    EXPECT_EQ(HashBytes("abcdefghij", 10), 0x91C8E327B3162C59u);
    EXPECT_EQ(HashFloat(-0.0f), 0x4d25767f9dce13f5u);
}

TEST(PackedNormal, TruncatesAndClamps)
{
    // Each component maps from -1..1 to 0..1023 and loses its fraction: 0 gives 511.5 and thus
    // 511. NaN ends up as 0.
    EXPECT_EQ(PackNormal({0, 0, 1}), 511u | 511u << 10 | 1023u << 20);
    EXPECT_EQ(PackNormal({-2, NAN, INFINITY}), 1023u << 20);
    EXPECT_EQ(PackColour({0.5f, 2.0f, 0.0f}), 0xFF7Fu);

    const glm::vec3 normal(0.48f, -0.6f, 0.64f);
    // The bits outside the mask are set on purpose and must not matter. One step is 2/1023, so
    // three truncated components are off by at most about 0.0034.
    EXPECT_LT(glm::distance(UnpackNormal(PackNormal(normal) | ~kPackedNormalMask), normal), 0.004f);
}

TEST(Angles, KeepTheirSignEvenWhenTiny)
{
    // The tolerance shrinks with the angle. An arc cosine would fail, as the cosine of 1e-5 rounds
    // to 1 in float.
    for (const float angle : {1e-5f, -0.001f, 0.001f, 2.0f, -3.0f})
        EXPECT_NEAR(SignedAngle2D({0, 1}, {-std::sin(angle), std::cos(angle)}), angle, 1e-6f * std::abs(angle));
    EXPECT_EQ(SignedAngle2D({-1, 0}, {1, 0}), glm::pi<float>());

    // Only the parts across the axis count: (1, 0) to (0, 2) is a quarter turn about +z, so it is
    // negative about -z. A vector along the axis has no angle and gives 0.
    EXPECT_DOUBLE_EQ(SignedAngleAroundAxis({1, 0, 5}, {0, 2, -1}, {0, 0, -1}), -glm::half_pi<double>());
    EXPECT_EQ(SignedAngleAroundAxis({1, 0, 0}, {0, 0, 3}, {0, 0, 1}), 0.0);
}

TEST(Bases, AreRightHanded)
{
    const glm::dvec3 x(1, 0, 0), z(0, 0, 1);
    const glm::dmat3 composed = glm::rotate(glm::rotate(glm::rotate(glm::dmat4(1.0), 0.3, z), -1.1, x), 2.0, z);
    for (int column = 0; column < 3; ++column)
        EXPECT_LT(glm::distance(EulerZXZToMatrix(0.3, -1.1, 2.0)[column], composed[column]), 1e-15);

    for (const glm::vec3 n : {glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(0.48f, -0.6f, 0.64f)})
    {
        const auto [u, v] = MakeOrthonormalBasis(n);
        EXPECT_LT(glm::distance(glm::cross(u, v), n), 1e-6f);
    }
    EXPECT_EQ(MakeOrthonormalBasis({0, 0, 1}).first, glm::vec3(0, -1, 0));
}

TEST(DenseIds, AreDenseAndFaithfulEvenWhenAllKeysCollide)
{
    constexpr uint64_t kCount = 3000;
    std::mt19937 random(1);
    for (const uint64_t stride : {uint64_t{1}, kCount, uint64_t{1} << 40})
    {
        // At most 1000 other values fill 3000 places, so duplicates are certain. The strides give
        // the keys a common remainder or equal low bits, and UINT64_MAX would clash with a table
        // that uses it as its empty mark.
        std::vector<uint64_t> keys{UINT64_MAX};
        while (keys.size() < kCount)
            keys.push_back(stride * (random() % 1000));

        const std::vector<uint32_t> ids = AssignDenseIds(keys);
        std::set<std::pair<uint64_t, uint32_t>> pairs;
        for (size_t i = 0; i < kCount; ++i)
            pairs.insert({keys[i], ids[i]});
        const std::set distinctIds(ids.begin(), ids.end());
        // As many pairs as keys means one id per key, as many pairs as ids means one key per id,
        // and a highest id of count - 1 means no gaps.
        EXPECT_EQ(pairs.size(), std::set(keys.begin(), keys.end()).size());
        EXPECT_EQ(pairs.size(), distinctIds.size());
        EXPECT_EQ(*distinctIds.rbegin() + 1, distinctIds.size());
    }
    EXPECT_EQ(AssignEdgeIds({}).count, 0u);
}

TEST(PlaneSection, JoinsAnOpenStripWhereverItsWalkStarts)
{
    // The lowest ids lie in the middle of the strip.
    SectionMesh strip;
    for (const double x : {2.0, 0.0, 1.0, 3.0, 4.0})
        strip.positions.insert(strip.positions.end(), {{x, 0, -1}, {x, 0, 3}});
    for (const auto& [from, to] : {std::pair{2u, 4u}, {4u, 0u}, {0u, 6u}, {6u, 8u}})
        strip.triangles.insert(strip.triangles.end(), {{from, to, to + 1}, {from, to + 1, from + 1}});

    const std::vector<SectionPolyline> section = ComputePlaneSection(strip, {});
    ASSERT_EQ(section.size(), 1u);
    EXPECT_FALSE(section[0].closed);
    double length = 0.0;
    for (size_t i = 1; i < section[0].points.size(); ++i)
        length += glm::distance(section[0].points[i - 1], section[0].points[i]);
    // Four quads of two triangles each give eight segments, hence nine points. A length of exactly
    // 4 rules out any doubling back.
    EXPECT_EQ(section[0].points.size(), 9u);
    EXPECT_DOUBLE_EQ(length, 4.0);
}

} // namespace
