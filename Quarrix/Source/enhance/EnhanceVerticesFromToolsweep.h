#pragma once

#include "Quarrix/Source/enhance/ElementColors.h"
#include "Quarrix/Source/enhance/InitialMaterial.h"
#include "Quarrix/Source/enhance/LinkSweeps.h"
#include "Quarrix/Source/enhance/ToolState.h"
#include "Quarrix/Source/enhance/ToolsweepProjection.h"
#include "Quarrix/Source/enhance/TurnedMaterial.h"
#include "Quarrix/Source/math/LinearElement.h"

#include <functional>
#include <optional>

namespace Qrx
{
class RangeQuery;

/// Moves points onto the exact surface of the stock: the initial material less everything that the tools have swept up
/// to the toolpath position. A point moves by at most the tolerance; with no surface that near it stays, and its record
/// has a zero normal. Equal inputs give equal results.
class EnhanceVerticesFromToolsweep
{
public:
    struct Switches
    {
        bool debug = false;        ///< Time every stage, at the price of waiting for the GPU.
        bool filterCrowded = true; ///< Serve crowded sweeps by the range-range query.
    };

    /// What an enhancement may write besides positions and records.
    struct Extras
    {
        SSBO* elementIndices = nullptr; ///< Receives the element of every record.
        bool reportDistances = false;   ///< The fourth component of each point receives how far off the surface it was.
    };

    EnhanceVerticesFromToolsweep() = default;
    explicit EnhanceVerticesFromToolsweep(const Switches& switches) : m_switches(switches) {}

    /// Discards the turned material.
    void SetToolpath(std::span<const QRX_API::Toolpath::LinearElement> elements, const ToolState& tools);
    void SetInitialStock(const InitialStock& stock, const std::optional<AABB>& intersection);
    /// Discards the turned material.
    void SetParameters(const ElementTypeMasks& types, float tolerance);
    void SetTolerance(float tolerance) { m_tolerance = tolerance; }
    /// A model of its own follows, which names again each sweep whose measurement runs out of the loop budget.
    void StartModel() { m_projectionRoom.namedSweeps.clear(); }
    void SetToolpathPosition(const ToolpathPosition& position) { m_position = position; }
    /// Milling then starts from what the turning of the same job has left.
    void ApplyTurnedMaterialProfile(TurnedMaterialLookup lookup) { m_turnedMaterial.emplace(std::move(lookup)); }

    /// Kept for the stages that colour what was enhanced.
    void SetElementColors(const ElementColors& colors) { m_colors = colors; }
    const ElementColors& Colors() const { return m_colors; }

    /// Whether the buffers for that many points stay within what a shader of the current context can reach.
    static bool CanEnhance(uint64_t count);

    /// Enhances the first `count` 16-byte points and writes a `VertexData` record for each; `records` grows if need be.
    /// Throws unless `CanEnhance(count)`.
    void Enhance(SSBO& points, SSBO& records, uint32_t count, const Extras& extras) const;
    void Enhance(SSBO& points, SSBO& records, uint32_t count) const { Enhance(points, records, count, Extras{}); }

    /// The same without a search, for points whose surroundings are known: `sweepLists` holds for each the elements of
    /// four records near it (0 for none), and only their surfaces and a primitive stock are tried.
    void EnhanceWithSweepLists(const SSBO& sweepLists, SSBO& points, SSBO& records, SSBO& elementIndices,
                               uint32_t count) const;

private:
    void ForEachLink(const std::function<void(const LinkSweeps&)>& visit) const;
    void StartFromMaterial(const SSBO& points, uint32_t count, const RangeQuery& query, PointProjections& target) const;
    void ProjectOntoLink(const LinkSweeps& sweeps, const RangeQuery& query, PointProjections& target) const;
    void ReverseMap(const PointProjections& found, const NestedBinLookup* bins, SSBO& points, SSBO& records,
                    uint32_t count, const Extras& extras) const;

    Switches m_switches;
    SSBO m_elements;
    SSBO m_sweepBoxes;
    ToolState m_tools;
    InitialMaterial m_material;
    std::optional<AABB> m_intersection;
    std::optional<TurnedMaterial> m_turnedMaterial;
    ElementColors m_colors;
    ElementTypeMasks m_types;
    ToolpathPosition m_position;
    float m_tolerance = 0.0f;
    /// The places where the counts keep what they find, from one link and enhancement to the next: their size is that
    /// of the link, and a fresh buffer of megabytes costs its allocation and the faults of all its pages.
    mutable CandidateWork::Found m_foundPlaces;
    mutable ToolsweepProjection::Room m_projectionRoom; ///< Kept likewise.
};
} // namespace Qrx
