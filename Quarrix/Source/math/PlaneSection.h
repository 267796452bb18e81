#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

/// The cut of a triangle mesh by a plane. It is traced as chains of crossed edges, and points are interpolated last, so
/// that two triangles always agree exactly on the point of the edge they share.
namespace Qrx
{

struct SectionMesh
{
    std::vector<glm::dvec3> positions;
    std::vector<glm::uvec3> triangles;
};

struct SectionPlane
{
    glm::dvec3 origin{0.0};
    glm::dvec3 normal{0.0, 0.0, 1.0}; ///< of any length
};

struct SectionPolyline
{
    std::vector<glm::dvec3> points; ///< a closed polyline does not repeat its first point
    bool closed = false;
};

/// The whole section: the steps below, in order. Throws std::out_of_range for an index outside the positions.
std::vector<SectionPolyline> ComputePlaneSection(const SectionMesh& mesh, const SectionPlane& plane);

using CrossedEdge = std::pair<uint32_t, uint32_t>;
using CrossingChain = std::vector<CrossedEdge>;

/// From the edge (X, L) by which the cut enters a triangle to the vertex Y of the edge (L, Y) by which it leaves.
using CrossingMap = std::map<CrossedEdge, uint32_t>;

std::vector<double> ComputeSignedDistances(const SectionMesh& mesh, const SectionPlane& plane);
CrossingMap BuildCrossingMap(std::span<const glm::uvec3> triangles, const std::vector<double>& distances);

/// Chains of edges, each written smaller id first. A cut that goes round ends with the edge it starts with.
std::vector<CrossingChain> CollectCrossingChains(std::span<const glm::uvec3> triangles,
                                                 const std::vector<double>& distances);

/// Joins chains that share an end, whichever way round they run.
void JoinChains(std::vector<CrossingChain>& chains);

std::vector<SectionPolyline> ChainsToPolylines(const SectionMesh& mesh, std::span<const CrossingChain> chains,
                                               const std::vector<double>& distances);

} // namespace Qrx
