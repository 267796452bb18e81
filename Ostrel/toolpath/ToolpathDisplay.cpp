/*
 * Turns the stored moves into coloured vertices, tool vectors, operation labels and visible move
 * ranges. WriteMoveVertices emits one move's points without its start, so that the whole path and
 * a single highlighted move share the same geometry. DrawnEnd and OffsetOf take the applied
 * offsets off again on the way. The colour code written with a vertex is also data: ComputeExtents
 * reads it back to separate the cut from the rest, so it has to be given vertices coloured here.
 * The member functions hold the recursive lock while they use the lists; the free helpers rely on
 * their caller for that.
 */
#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/toolpath/ToolpathData.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace Ostrel
{
namespace
{

/// ToolpathVertex::colourCode; Shaders/Ostrel/toolpath/ToolpathColours.glsl reads them.
namespace ColourCode
{
constexpr float HighlightStart = 0.0f;
constexpr float Rapid = 0.1f;
// ComputeExtents takes the closed interval from Feed to ArcEnd as cutting, so a code added between
// 1.1 and 2.2 would count towards cutExtent, and the other codes must stay outside it.
constexpr float Feed = 1.1f;
constexpr float Arc = 2.0f;
constexpr float ArcEnd = 2.2f;
constexpr float Jump = 3.0f;
} // namespace ColourCode

constexpr double kArcTolerance = 0.02;
// The unit of work of the parallel loops. A path of up to 1024 moves is one block and runs on a
// single thread.
constexpr int kMovesPerBlock = 1024;

float EndColour(MoveType type)
{
    if (IsArc(type))
        return ColourCode::ArcEnd;
    return type == MoveType::Rapid ? ColourCode::Rapid : type == MoveType::Feed ? ColourCode::Feed : ColourCode::Jump;
}

glm::dvec3 OffsetOf(const ToolpathLists& path, int move)
{
    return move >= 0 && move < std::ssize(path.appliedOffsets) ? path.appliedOffsets[move] : glm::vec3(0.0f);
}

/// Where the host put the end of the move, or of the nearest move there is.
glm::dvec3 DrawnEnd(const ToolpathLists& path, int move)
{
    if (path.moves.empty())
        return glm::dvec3(0.0);
    // Move -1, which GetMoveVertices passes for move 0, becomes move 0, so that highlight begins
    // at the move's own end.
    move = std::clamp(move, 0, static_cast<int>(path.moves.size()) - 1);
    return EndOf(path.moves[move]) - OffsetOf(path, move);
}

/// Calls `emit` with each vertex of a move after its start.
template <class Emit>
void WriteMoveVertices(const ToolpathLists& path, int index, Emit emit)
{
    const ToolpathMove& move = path.moves[index];
    // Relies on the order of the enumerators: a type after ArcCounterClockwise emits nothing, and
    // the path runs on to the next move that does.
    if (move.type > MoveType::ArcCounterClockwise)
        return;

    // The arc is solved in the shifted coordinates that the moves are stored in; the offset comes
    // off each resulting point. Move 0 has no move before it and starts from the origin.
    const auto arc = ComputeArcParameters(move, index > 0 ? EndOf(path.moves[index - 1]) : glm::dvec3(0.0));
    if (arc)
    {
        const std::uint32_t pieces = arc->PieceCount(kArcTolerance);
        // Only the inner points: the start belongs to the move before, and the end follows below.
        // Four pieces give points at 0.25, 0.5 and 0.75.
        for (std::uint32_t k = 1; k < pieces; ++k)
            emit({arc->PointAt(static_cast<double>(k) / pieces) - OffsetOf(path, index), ColourCode::Arc, index});
    }
    // An arc without usable parameters is drawn as one straight line in the feed colour.
    emit({DrawnEnd(path, index), IsArc(move.type) && !arc ? ColourCode::Feed : EndColour(move.type), index});
}

std::u16string Decimal(std::uint32_t number)
{
    // Decimal digits are ASCII, so widening each character gives valid UTF-16.
    const std::string digits = std::to_string(number);
    return {digits.begin(), digits.end()};
}

} // namespace

std::vector<ToolpathVertex> ToolpathData::BuildPathVertices() const
{
    const auto lock = Lock();
    const int moveCount = MoveCount();
    // Rounds up: 1025 moves make two blocks, and none make no block.
    const int blockCount = (moveCount + kMovesPerBlock - 1) / kMovesPerBlock;
    // Both passes go through this walk, because the second writes exactly as many vertices as the
    // first counted. It runs on worker threads while the calling thread holds the mutex, so
    // nothing in it may call Lock(): a worker would wait forever.
    const auto walkBlock = [&](int block, auto emit)
    {
        for (int move = block * kMovesPerBlock; move < std::min((block + 1) * kMovesPerBlock, moveCount); ++move)
            WriteMoveVertices(*this, move, emit);
    };

    // Counted first, so that each block can write in place.
    std::vector<std::size_t> blockStarts(blockCount + 1, 0);
#pragma omp parallel for schedule(dynamic) if (blockCount > 1)
    for (int block = 0; block < blockCount; ++block)
    {
        std::size_t count = 0;
        walkBlock(block, [&](const ToolpathVertex&) { ++count; });
        // Stored one place further on, so that the running sum gives starts. Counts of 5 and 3
        // become 0, 5, 8: block 1 writes from 5, and the last entry is the total.
        blockStarts[block + 1] = count;
    }
    std::partial_sum(blockStarts.begin(), blockStarts.end(), blockStarts.begin());

    std::vector<ToolpathVertex> vertices(blockStarts.back());
#pragma omp parallel for schedule(dynamic) if (blockCount > 1)
    for (int block = 0; block < blockCount; ++block)
    {
        std::size_t next = blockStarts[block];
        walkBlock(block, [&](const ToolpathVertex& vertex) { vertices[next++] = vertex; });
    }
    return vertices;
}

std::vector<ToolpathVertex> ToolpathData::GetMoveVertices(int move) const
{
    const auto lock = Lock();
    if (move < 0)
        return {};

    std::vector<ToolpathVertex> vertices{{DrawnEnd(*this, move - 1), ColourCode::HighlightStart, move}};
    // A move beyond the last one yields just the start vertex, at the end of the toolpath.
    if (move < MoveCount())
        WriteMoveVertices(*this, move, [&](const ToolpathVertex& vertex) { vertices.push_back(vertex); });
    return vertices;
}

std::vector<ToolpathVertex> ToolpathData::GetMovePoint(int move) const
{
    const auto lock = Lock();
    if (move < 0)
        return {};

    // Clamped as DrawnEnd clamps, so that colour and position come from the same move, while the
    // vertex keeps the index asked for.
    const MoveType type = moves.empty() ? MoveType::Jump : moves[std::min(move, MoveCount() - 1)].type;
    return {{DrawnEnd(*this, move), EndColour(type), move}};
}

ToolVectors ToolpathData::BuildToolVectorVertices(RotaryTransform rotary, double length) const
{
    const auto lock = Lock();
    ToolVectors vectors;
    for (std::uint32_t i = 0; i < moves.size(); ++i)
    {
        const ToolpathMove& move = moves[i];
        if (move.type != MoveType::Rapid && move.type != MoveType::Feed)
            continue;
        // The comparison is with the move directly before, of whatever type. Move 0 is compared
        // with itself, hence the exception below that still gives it a vector.
        const glm::dvec3 change = ToolAxisOf(move) - ToolAxisOf(moves[i > 0 ? i - 1 : 0]);
        if (i > 0 && glm::dot(change, change) <= std::numeric_limits<double>::epsilon())
            continue;

        const glm::dvec3 start = DrawnEnd(*this, static_cast<int>(i));
        const glm::dvec3 direction = rotary.GetMatrix(ToolAxisOf(move))[2];
        for (const glm::dvec3& point : {start, start + length * direction})
        {
            vectors.vertices.push_back({point, EndColour(move.type)});
            vectors.moves.push_back(i);
        }
    }
    return vectors;
}

std::vector<std::u16string>
ToolpathData::GetOperationLabels(const std::unordered_map<std::uint64_t, std::u16string>& toolNames) const
{
    const auto lock = Lock();
    const auto nameOfOnlyTool = [&](int operation) -> std::u16string_view
    {
        const int change = FindToolChange(OperationFirstMove(operation));
        // A second change before the operation ends means that it has no single tool, and the
        // label then goes without a tool name.
        const bool changesAgain =
            change + 1 < std::ssize(toolChanges) && toolChanges[change + 1].firstMove < operations[operation].endMove;
        const auto tool = change < 0 || changesAgain ? toolNames.end() : toolNames.find(toolChanges[change].toolId);
        return tool != toolNames.end() ? tool->second : std::u16string_view();
    };

    std::vector<std::u16string> labels;
    for (int operation = 0; operation < std::ssize(operations); ++operation)
    {
        std::u16string& label = labels.emplace_back(Decimal(operations[operation].number));
        // Names belong to operations by position. When the counts differ, the labels are bare
        // numbers, without the tool's name either.
        if (operationNames.size() != operations.size())
            continue;
        const std::u16string_view given = TextOf(operationNames[operation]);
        // Operation 3 without a text of its own, cut by one tool named Drill, becomes "3 - Drill".
        if (const std::u16string_view name = given.empty() ? nameOfOnlyTool(operation) : given; !name.empty())
            label.append(u" - ").append(name);
    }
    return labels;
}

void ToolpathData::ComputeExtents(std::span<const ToolpathVertex> pathVertices)
{
    AABB full, cut;
    for (const ToolpathVertex& vertex : pathVertices)
    {
        full.Extend(vertex.position);
        if (vertex.colourCode >= ColourCode::Feed && vertex.colourCode <= ColourCode::ArcEnd)
            cut.Extend(vertex.position);
    }

    // The boxes are gathered in locals first, so the lock is held just for storing them.
    const auto lock = Lock();
    fullExtent = full;
    cutExtent = cut;
}

std::vector<MoveRange> ToolpathData::GetVisibleMoveRanges() const
{
    const auto lock = Lock();
    if (operations.empty() && !moves.empty())
        return {{0, static_cast<std::uint32_t>(moves.size())}};

    std::vector<MoveRange> ranges;
    for (int operation = 0; operation < std::ssize(operations); ++operation)
    {
        if (!operationVisibility[operation])
            continue;
        // A run opens after a hidden operation and otherwise grows. Operations ending at 10, 20,
        // 30 and 40 with the third hidden give 0 to 20 and 30 to 40.
        if (operation == 0 || !operationVisibility[operation - 1])
            ranges.push_back({.first = OperationFirstMove(operation)});
        ranges.back().end = operations[operation].endMove;
    }
    // Empty ranges go only now: an operation without moves may open a run that later ones extend,
    // and the loop needs that entry at the back.
    std::erase_if(ranges, [](const MoveRange& range) { return range.first >= range.end; });
    return ranges;
}

} // namespace Ostrel
