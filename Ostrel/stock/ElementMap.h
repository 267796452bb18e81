#pragma once

#include "Ostrel/machine/CutEventBundle.h"
#include "Ostrel/stock/ElementResults.h"
#include "Ostrel/toolpath/ToolpathData.h"

namespace Ostrel
{

/// The moves before `element` are cut, and `fraction` of the one that ends at it.
struct ElementTarget
{
    std::uint32_t element = 0;
    float fraction = 0.0f;

    bool operator==(const ElementTarget&) const = default;
};

/// Relates the moves of a toolpath to the linear elements that it was cut into. It keeps what it needs of the
/// toolpath, so results that arrive later are read against the toolpath that they belong to.
/// Distances are fractions of the toolpath's total.
class ElementMap
{
public:
    /// The tool index of elements whose tool is not in the table.
    static constexpr std::uint16_t kUnknownTool = 65535;

    ElementMap() = default;
    ElementMap(const ToolpathData& toolpath, const LinearElementBuild& build);

    std::uint32_t ElementCount() const { return m_moveEnds.empty() ? 0 : m_moveEnds.back(); }

    /// The target at a distance that lies on `move`, or is nearest to it.
    ElementTarget TargetAt(int move, double distance) const;

    /// The distance at which the move that holds the element ends; 1 beyond the last.
    double DistanceAt(std::uint32_t element) const;

    /// For each element the index of its tool; 0 before the first tool change.
    std::vector<std::uint16_t> BuildElementToolIndices(const ToolIdMap& toolIndices) const;

    /// For each element whether it is a lathe move.
    std::vector<bool> BuildTurningBits() const;

    /// The index of each tool change's tool, as far as the table has it.
    std::vector<int> ToolSequence(const ToolIdMap& toolIndices) const;

    /// The element at which each operation ends.
    std::vector<std::uint32_t> OperationBoundaries(std::span<const OperationRecord> operations) const;

    /// The moves that hold the ascending elements, each once.
    std::vector<std::uint32_t> MapElementsToMoves(std::span<const std::uint32_t> elements) const;

    /// Joins the contacts of one move, and those that run on into the next, into stretches of the toolpath.
    std::vector<DistanceRange> ContactsToTimes(std::span<const ContactRange> contacts) const;

    void ConvertCuts(const CutElementLists& cuts, CutEventLists& events) const;
    void ConvertContacts(const PartContacts& contacts, CutEventLists& events) const;

private:
    struct Move
    {
        double endDistance = 0.0;
        bool hasArcHeader = false; ///< Its first element carries the arc and does not move the tool.
        bool turning = false;
    };

    /// The elements of a move along which the tool travels.
    struct Steps
    {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    std::uint32_t MoveOf(std::uint32_t element) const;
    std::uint32_t FirstElementOf(std::size_t move) const;
    Steps StepsOf(std::uint32_t move) const;
    double StartDistance(std::uint32_t move) const { return move == 0 ? 0.0 : m_moves[move - 1].endDistance; }

    std::vector<std::uint32_t> m_moveEnds;
    std::vector<Move> m_moves;
    std::vector<ToolChangeRecord> m_toolChanges;
};

} // namespace Ostrel
