#pragma once

#include "Quarrix/Source/refine/StockSurface.h"

namespace Qrx
{
class EnhanceVerticesFromToolsweep;

/// Splits the edges of an enhanced surface that stray from the true one, and puts the new vertices on its curves,
/// creases and corners. Both triangles of an edge are split with it, so a closed surface stays closed.
///
/// One refiner serves the rounds of one surface: it remembers the edges it has tried and left whole, so that a later
/// round with a finer tolerance need not project their middles again.
class MeshRefiner
{
public:
    /// Both must outlive the refiner.
    MeshRefiner(StockSurface& surface, const EnhanceVerticesFromToolsweep& pipeline);

    /// Splits the edges that are off by more than a twentieth of the tolerance. False, with the surface unchanged, when
    /// it is too large to be refined further.
    bool RunRound(float tolerance, bool isLast);

private:
    /// Edges with the points that would split them.
    struct EdgeSet
    {
        SSBO edges;   ///< Two vertex indices each, ascending.
        SSBO centers; ///< Their middles, enhanced.
        SSBO records; ///< The records of those.

        uint32_t Count() const { return edges.Count<glm::uvec2>(); }
    };

    /// What a round is about to do.
    struct Split
    {
        SSBO electedPrefix;    ///< Over the candidates.
        SSBO addedPrefix;      ///< Over the triangles: how many each adds.
        SSBO triangleOfVertex; ///< The triangles that get a vertex of their own.
        uint32_t edgeVertices = 0;
        uint32_t triangleVertices = 0;
        uint32_t addedTriangles = 0;

        uint32_t NewVertices() const { return edgeVertices + triangleVertices; }
        uint32_t ShotsToEnhance() const { return edgeVertices + 2 * triangleVertices; }
        uint32_t AllShots() const { return ShotsToEnhance() + edgeVertices; }
    };

    uint32_t FindSplitCandidates(float tolerance);
    SSBO TakeOutRejectedEdges(SSBO& keys) const;
    void AppendRejectedEdges(const SSBO& rejectedIndices, uint32_t newCandidates);
    Split ElectEdges(float tolerance, bool keepRejected);
    EdgeSet CompactCandidates(SSBO& flagPrefix, uint32_t centerCount) const;
    EdgeSet PlaceNewVertices(Split& split, float tolerance);
    SSBO MeasureLandedShots(const EdgeSet& created, uint32_t shots, SSBO& records) const;
    void RemakeTriangles(const Split& split, const SSBO& newVertices);
    void AppendVertices(const EdgeSet& created, uint32_t count);

    StockSurface& m_surface;
    const EnhanceVerticesFromToolsweep& m_pipeline;
    EdgeSet m_candidates; ///< The new ones first, then those rejected before.
    EdgeSet m_rejected;
    SSBO m_edgeIds; ///< For each triangle side its candidate, and later its new vertex, or `kNoEdge`.
};
} // namespace Qrx
