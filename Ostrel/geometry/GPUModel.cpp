/*
 * Turns a model's triangles outward and gives its vertices their normals. A walk across shared
 * edges makes the first shell agree with itself, then the sign of the enclosed volume decides
 * whether to reverse the winding. Normals follow from the winding, so OrientTriangles has to run
 * before ComputePackedNormals, or they may point inward.
 */
#include "Ostrel/geometry/GPUModel.h"

#include "Ostrel/geometry/FaceNormal.h"
#include "Quarrix/Source/math/Angles.h"
#include "Quarrix/Source/math/PackedNormal.h"

#include <cmath>
#include <ranges>

namespace Ostrel
{

namespace
{

auto AllTriangles(const GPUModel& model)
{
    return std::views::iota(size_t{0}, model.indices.size() / 3);
}

std::array<glm::dvec3, 3> Corners(const GPUModel& model, size_t triangle)
{
    const auto corner = [&](size_t k) { return glm::dvec3(model.vertices[model.indices[3 * triangle + k]].position); };
    return {corner(0), corner(1), corner(2)};
}

/// Whether the neighbour across edge `k` runs through it in the same direction as `triangle` does.
bool ClashesAcross(const GPUModel& model, size_t triangle, size_t k)
{
    const size_t neighbour = model.neighbours[3 * triangle + k];
    if (neighbour == GPUModel::kNoNeighbour)
        return false;

    const uint32_t* own = &model.indices[3 * triangle];
    const uint32_t* other = &model.indices[3 * neighbour];
    for (size_t j = 0; j < 3; ++j)
    {
        // Own edge 5 to 7 clashes with 5 to 7 in the neighbour, whereas 7 to 5 agrees.
        if (other[j] == own[k] && other[(j + 1) % 3] == own[(k + 1) % 3])
            return true;
    }
    return false;
}

// Corners (5, 7, 9) become (5, 9, 7). The edge between 7 and 9 stays entry 1, but entries 0 and 2
// trade places, so the neighbours must move too.
void Flip(GPUModel& model, size_t triangle)
{
    std::swap(model.indices[3 * triangle + 1], model.indices[3 * triangle + 2]);
    std::swap(model.neighbours[3 * triangle], model.neighbours[3 * triangle + 2]);
}

double VolumeOf(const GPUModel& model, const std::ranges::range auto& triangles)
{
    if (triangles.empty())
        return 0.0;

    // Summing about a vertex keeps the result exact for parts far from the machine origin.
    const glm::dvec3 origin = Corners(model, triangles.front())[0];
    double sum = 0.0;
    for (const size_t triangle : triangles)
    {
        const auto [a, b, c] = Corners(model, triangle);
        sum += glm::dot(a - origin, glm::cross(b - origin, c - origin));
    }
    return sum / 6.0;
}

// Swapping two corners negates a triangle's term in the volume sum, so flipping the whole set
// makes a negative volume positive. Zero changes nothing.
void TurnOutward(GPUModel& model, const std::ranges::range auto& triangles)
{
    if (VolumeOf(model, triangles) < 0.0)
    {
        for (const size_t triangle : triangles)
            Flip(model, triangle);
    }
}

/// Winds every triangle that is connected to the first one like it, breadth first, and returns them.
std::vector<size_t> UnifyFirstShell(GPUModel& model)
{
    // Needs at least one triangle; OrientTriangles calls this only after a clash, which implies
    // one.
    std::vector<bool> visited(model.indices.size() / 3);
    std::vector<size_t> shell{0};
    visited[0] = true;
    for (size_t next = 0; next < shell.size(); ++next)
    {
        const size_t triangle = shell[next];
        for (size_t k = 0; k < 3; ++k)
        {
            const uint32_t neighbour = model.neighbours[3 * triangle + k];
            if (neighbour == GPUModel::kNoNeighbour || visited[neighbour])
                continue;
            // The current triangle already has its final winding, so the neighbour is the one to
            // turn.
            if (ClashesAcross(model, triangle, k))
                Flip(model, neighbour);
            visited[neighbour] = true;
            shell.push_back(neighbour);
        }
    }
    return shell;
}

} // namespace

bool IsOrientationConsistent(const GPUModel& model)
{
    for (const size_t triangle : AllTriangles(model))
    {
        if (ClashesAcross(model, triangle, 0) || ClashesAcross(model, triangle, 1) || ClashesAcross(model, triangle, 2))
            return false;
    }
    return true;
}

double SignedVolume(const GPUModel& model)
{
    return VolumeOf(model, AllTriangles(model));
}

void OrientTriangles(GPUModel& model)
{
    if (!IsOrientationConsistent(model))
        TurnOutward(model, UnifyFirstShell(model));
    // A consistent solid of 8 with a cavity of -1 sums to 7 and stays; inside out it sums to -7,
    // and all triangles flip together.
    TurnOutward(model, AllTriangles(model));
}

void ComputePackedNormals(GPUModel& model)
{
    std::vector<glm::vec3> sums(model.vertices.size(), glm::vec3(0.0f));
    for (const size_t triangle : AllTriangles(model))
    {
        const std::array p = Corners(model, triangle);
        const glm::dvec3 normal = FaceNormal(p[0], p[1], p[2]);
        // Without area the division is 0 / 0, and the NaN would spoil the sums of all three
        // vertices.
        if (!std::isfinite(normal.x))
            continue;

        for (size_t k = 0; k < 3; ++k)
        {
            // The angle makes the result independent of how a flat face is cut: a square's corner
            // counts 90 degrees whole, or 45 + 45 when a diagonal meets it.
            const double angle = Qrx::AngleBetween(p[(k + 1) % 3] - p[k], p[(k + 2) % 3] - p[k]);
            sums[model.indices[3 * triangle + k]] += glm::vec3(angle * normal);
        }
    }

    for (size_t vertex = 0; vertex < sums.size(); ++vertex)
        model.vertices[vertex].normal = Qrx::PackNormal(sums[vertex] / glm::length(sums[vertex]));
}

} // namespace Ostrel
