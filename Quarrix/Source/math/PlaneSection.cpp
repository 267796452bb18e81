/*
 * Cuts a triangle mesh by working on vertex ids for as long as possible. Signed distances tell
 * which edges are crossed, each cut triangle becomes a map entry from its entry edge to its exit
 * vertex, and following the entries gives chains. Chains that meet are then joined, and only at
 * the end does each crossed edge become a point. The same distances must serve the first and the
 * last step.
 */
#include "Quarrix/Source/math/PlaneSection.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Qrx
{

namespace
{

CrossedEdge Ordered(uint32_t a, uint32_t b)
{
    return {std::min(a, b), std::max(a, b)};
}

/// Follows the cut from the map's first entry, taking out each entry that it passes.
CrossingChain TakeChain(CrossingMap& crossings)
{
    auto entry = crossings.begin();
    CrossingChain chain{Ordered(entry->first.first, entry->first.second)};
    while (entry != crossings.end())
    {
        // Both ids are copied out first, since erasing invalidates the iterator. Erasing also ends
        // the walk round a closed cut, whose first entry is gone when it comes back.
        const uint32_t lone = entry->first.second;
        const uint32_t exit = entry->second;
        crossings.erase(entry);
        chain.push_back(Ordered(lone, exit));

        // The next triangle has this edge as its entry, but either end may be its lone corner, so
        // both orders are tried. Finding neither ends the chain, which may have begun midway along
        // an open cut; JoinChains adds the rest.
        entry = crossings.find({lone, exit});
        if (entry == crossings.end())
            entry = crossings.find({exit, lone});
    }
    return chain;
}

/// Adds `other` to whichever end of `chain` it shares; false when there is none.
bool TryJoin(CrossingChain& chain, const CrossingChain& other)
{
    // The shared edge is kept once: P, Q joined with R, Q gives P, Q, R. Neither chain may be
    // empty here.
    if (other.front() == chain.back())
        chain.insert(chain.end(), other.begin() + 1, other.end());
    else if (other.back() == chain.back())
        chain.insert(chain.end(), other.rbegin() + 1, other.rend());
    else if (other.back() == chain.front())
        chain.insert(chain.begin(), other.begin(), other.end() - 1);
    else if (other.front() == chain.front())
        chain.insert(chain.begin(), other.rbegin(), other.rend() - 1);
    else
        return false;
    return true;
}

glm::dvec3 CrossingPoint(const SectionMesh& mesh, const CrossedEdge& edge, const std::vector<double>& distances)
{
    const auto [i, j] = edge;
    const glm::dvec3& from = mesh.positions.at(i);
    if (i == j)
        return from;
    // Distances 1 and -3 put the point a quarter of the way from i to j. As i is the smaller id,
    // both triangles at the edge compute it alike.
    return from + (mesh.positions.at(j) - from) * (distances.at(i) / (distances.at(i) - distances.at(j)));
}

} // namespace

std::vector<SectionPolyline> ComputePlaneSection(const SectionMesh& mesh, const SectionPlane& plane)
{
    const std::vector<double> distances = ComputeSignedDistances(mesh, plane);
    std::vector<CrossingChain> chains = CollectCrossingChains(mesh.triangles, distances);
    JoinChains(chains);
    return ChainsToPolylines(mesh, chains, distances);
}

std::vector<double> ComputeSignedDistances(const SectionMesh& mesh, const SectionPlane& plane)
{
    // A normal of length 2 doubles each distance, which changes neither the signs nor the ratios
    // used later.
    std::vector<double> distances;
    distances.reserve(mesh.positions.size());
    for (const glm::dvec3& position : mesh.positions)
        distances.push_back(glm::dot(position - plane.origin, plane.normal));
    return distances;
}

CrossingMap BuildCrossingMap(std::span<const glm::uvec3> triangles, const std::vector<double>& distances)
{
    CrossingMap crossings;
    for (const glm::uvec3& corners : triangles)
    {
        const bool firstCrossed = distances.at(corners[0]) * distances.at(corners[1]) < 0.0;
        const bool secondCrossed = distances.at(corners[1]) * distances.at(corners[2]) < 0.0;
        if (!firstCrossed && !secondCrossed)
            continue;

        // The corner that is alone on its side. Its side decides the direction, so that all segments run one way round.
        const int lone = !secondCrossed ? 0 : firstCrossed ? 1 : 2;
        // Corners (4, 7, 9) at distances (1, -1, -1) have 4 alone, so the cut enters by (9, 4) and
        // leaves towards 7; with all signs flipped it runs from (7, 4) towards 9.
        uint32_t entry = corners[(lone + 2) % 3];
        uint32_t exit = corners[(lone + 1) % 3];
        if (distances[corners[lone]] < 0.0)
            std::swap(entry, exit);
        // If two triangles give the same entry edge, the first one stays.
        crossings.try_emplace({entry, corners[lone]}, exit);
    }
    return crossings;
}

std::vector<CrossingChain> CollectCrossingChains(std::span<const glm::uvec3> triangles,
                                                 const std::vector<double>& distances)
{
    CrossingMap crossings = BuildCrossingMap(triangles, distances);
    std::vector<CrossingChain> chains;
    while (!crossings.empty())
        chains.push_back(TakeChain(crossings));
    return chains;
}

void JoinChains(std::vector<CrossingChain>& chains)
{
    for (size_t current = 0; current < chains.size(); ++current)
    {
        // A chain that was joined on is emptied. Each join gives new ends, so the search starts over.
        for (size_t other = current + 1; other < chains.size() && !chains[current].empty(); ++other)
        {
            if (!chains[other].empty() && TryJoin(chains[current], chains[other]))
            {
                chains[other].clear();
                // The loop's increment makes this current + 1.
                other = current;
            }
        }
    }
    std::erase_if(chains, [](const CrossingChain& chain) { return chain.empty(); });
}

std::vector<SectionPolyline> ChainsToPolylines(const SectionMesh& mesh, std::span<const CrossingChain> chains,
                                               const std::vector<double>& distances)
{
    std::vector<SectionPolyline> polylines;
    for (const CrossingChain& chain : chains)
    {
        SectionPolyline& polyline = polylines.emplace_back();
        polyline.closed = !chain.empty() && chain.front() == chain.back();
        // The first edge equals the last in a closed chain and is skipped: A, B, C, A gives the
        // points of B, C, A.
        for (size_t i = polyline.closed ? 1 : 0; i < chain.size(); ++i)
            polyline.points.push_back(CrossingPoint(mesh, chain[i], distances));
    }
    return polylines;
}

} // namespace Qrx
