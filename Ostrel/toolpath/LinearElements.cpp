#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Quarrix/Source/math/Angles.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Ostrel
{
namespace
{

using QRX_API::Toolpath::ElementKind;
using QRX_API::Toolpath::LinearElement;

constexpr double kAxisStep = 0.026179938779914945; // 1.5 degrees
constexpr double kMostAxisSteps = 1 << 20;         // Over 4,000 turns in one move: only nonsense gets here.
constexpr int kMovesPerChunk = 4069;

std::uint32_t Code(ElementKind kind)
{
    return static_cast<std::uint32_t>(kind);
}

/// The code of a move that is of the given kind unless its flags say otherwise.
std::uint32_t Code(ElementKind kind, std::uint8_t flags)
{
    if (flags & MoveFlag::Ignored)
        kind = ElementKind::Jump;
    if (flags & MoveFlag::NonCutting)
        kind = ElementKind::NonCutting;
    return Code(kind) | (flags & MoveFlag::Marked ? LinearElement::kMarkedBit : 0);
}

double LargestComponent(const glm::dvec3& v)
{
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

/// A direction as its angle about y, from x towards z, and its angle from y.
glm::dvec2 SphericalAngles(const glm::dvec3& direction)
{
    const glm::dvec3 unit = glm::normalize(direction);
    return {std::atan2(unit.z, unit.x), std::acos(std::clamp(unit.y, -1.0, 1.0))};
}

/// The lanes of an oriented tool: its axis and its x axis as angles. The last lane is never exactly 1, which marks a
/// tool axis with its side factor: an angle that rounds to 1 takes the float next to it on its own side, 6e-8 rad off.
glm::vec4 AngleLanes(const glm::dvec3& axis, const glm::dvec3& side)
{
    const glm::vec2 axisAngles(SphericalAngles(axis));
    const glm::dvec2 sideAngles = SphericalAngles(side);
    float fromY = static_cast<float>(sideAngles.y);
    if (fromY == 1.0f)
        fromY = std::nextafter(1.0f, sideAngles.y > 1.0 ? 2.0f : 0.0f);
    return {axisAngles, static_cast<float>(sideAngles.x), fromY};
}

/// Walks the elements of a move. Counting and writing take the same walk, so they cannot disagree: `sink` is told of
/// each tool pose and each arc header, in the toolpath's coordinates.
template <class Sink>
void WalkElements(const ToolpathLists& path, std::uint32_t index, double chordTolerance, Sink& sink)
{
    const ToolpathMove& move = path.moves[index];
    const glm::dvec3 end = EndOf(move);
    const glm::dvec3 axis = ToolAxisOf(move);
    if (index == 0)
        return sink.Pose(end, axis, Code(ElementKind::NonCutting));

    const glm::dvec3 start = EndOf(path.moves[index - 1]);
    const glm::dvec3 startAxis = ToolAxisOf(path.moves[index - 1]);
    const std::uint8_t flags = path.flags[index];

    // The lanes change their meaning here, so the sweep needs its start pose in the new one.
    if ((flags ^ path.flags[index - 1]) & MoveFlag::Oriented)
        sink.Pose(start, axis, Code(ElementKind::Jump));

    const MotionTimeline& stockMotion = path.motionTrack.Stock();
    const int placement = FindMotionEntry(stockMotion, index);
    if (move.type == MoveType::Jump || (placement >= 0 && stockMotion[placement].move == index))
        return sink.Pose(end, axis, Code(ElementKind::Jump));

    const double axisChange = LargestComponent(axis - startAxis);
    if (move.type == MoveType::Rapid)
    {
        const bool still = LargestComponent(end - start) <= kToolpathEpsilon && axisChange <= kToolpathEpsilon;
        return sink.Pose(end, axis, still ? Code(ElementKind::Jump) : Code(ElementKind::Rapid, flags));
    }
    if (!IsCutting(move.type))
        return;

    const bool spindleRuns = std::abs(path.spindleSpeeds[index]) >= kToolpathEpsilon;
    const std::uint32_t code = Code(spindleRuns ? ElementKind::Cut : ElementKind::SpindleStopped, flags);
    if (const auto arc = ComputeArcParameters(move, start))
    {
        sink.ArcHeader(start, ToVector(move.arcCenter), arc->radius);
        const std::uint32_t chords = arc->PieceCount(chordTolerance);
        for (std::uint32_t k = 1; k <= chords; ++k)
            sink.Pose(k < chords ? arc->PointAt(static_cast<double>(k) / chords) : end, axis,
                      code | LinearElement::kArcBit | k << LinearElement::kOrdinalShift);
    }
    else if (move.type != MoveType::Feed || !(axisChange >= kAxisStep && axisChange < kAxisStep * kMostAxisSteps))
    {
        sink.Pose(end, axis, code);
    }
    else
    {
        // Also on the spot: a tool that only tilts still cuts, and its holder may swing into the stock.
        const auto steps = 1 + static_cast<std::uint32_t>(axisChange / kAxisStep);
        for (std::uint32_t k = 1; k <= steps; ++k)
        {
            const double t = static_cast<double>(k) / steps;
            sink.Pose(start + t * (end - start), glm::mix(startAxis, axis, t), code);
        }
    }
}

struct ElementCounter
{
    void Pose(const glm::dvec3&, const glm::dvec3&, std::uint32_t) { ++count; }
    void ArcHeader(const glm::dvec3&, const glm::dvec3&, double) { ++count; }

    std::uint32_t count = 0;
};

/// Brings poses into the frame of the stock and encodes them. Each thread has its own.
class ElementWriter
{
public:
    ElementWriter(const ToolpathLists& path, const RotaryTransform& rotary, const glm::dvec3& pointOffset,
                  const glm::dmat4& setupMatrix)
        : m_path(path), m_rotary(rotary), m_pointOffset(pointOffset), m_setupMatrix(setupMatrix)
    {
    }

    void BeginMove(std::uint32_t move, LinearElement* first)
    {
        m_next = first;
        m_flags = m_path.flags[move] & (MoveFlag::Turning | MoveFlag::Oriented);
        m_toolOrientation = OrientationInForce(m_path.orientations, move);

        const MotionTimeline& stockMotion = m_path.motionTrack.Stock();
        const int placement = FindMotionEntry(stockMotion, move);
        if (std::exchange(m_placement, placement) != placement)
            m_toStock = placement < 0 ? glm::dmat4(1.0)
                                      : m_setupMatrix * glm::inverse(glm::dmat4(stockMotion[placement].matrix));
    }

    void Pose(const glm::dvec3& point, const glm::dvec3& toolAxis, std::uint32_t code)
    {
        *m_next++ = {Position(point), Orientation(toolAxis), code};
    }

    void ArcHeader(const glm::dvec3& start, const glm::dvec3& center, double radius)
    {
        *m_next++ = {Position(start), glm::vec4(Position(center), radius), LinearElement::kArcHeaderCode};
    }

private:
    glm::vec3 Position(const glm::dvec3& point) const { return m_toStock * glm::dvec4(point + m_pointOffset, 1.0); }

    glm::vec4 Orientation(const glm::dvec3& toolAxis)
    {
        glm::dmat4 rotation = m_rotary.GetMatrix(toolAxis);
        if (m_flags == MoveFlag::Turning)
        {
            // A lathe tool is rolled about its axis until its y follows the world's.
            const double roll = Qrx::SignedAngleAroundAxis(rotation[1], {0.0, 1.0, 0.0}, rotation[2]);
            rotation = glm::rotate(rotation, roll, {0.0, 0.0, 1.0});
        }

        const glm::dmat3 frame = glm::dmat3(m_toStock) * glm::dmat3(rotation) * m_toolOrientation;
        if (m_flags & MoveFlag::Oriented)
            return AngleLanes(frame[2], frame[0]);
        return {frame[2], m_toolOrientation[1].y < 0.0 ? -1.0 : 1.0};
    }

    const ToolpathLists& m_path;
    RotaryTransform m_rotary;
    glm::dvec3 m_pointOffset;
    glm::dmat4 m_setupMatrix;

    LinearElement* m_next = nullptr;
    std::uint8_t m_flags = 0;
    glm::dmat3 m_toolOrientation{1.0};
    int m_placement = -1; ///< The stock-channel entry that m_toStock is made from.
    glm::dmat4 m_toStock{1.0};
};

/// Turns counts into running totals, and returns the last.
std::uint32_t AccumulateCounts(std::vector<std::uint32_t>& counts)
{
    std::uint64_t total = 0;
    for (std::uint32_t& count : counts)
    {
        total += count;
        count = static_cast<std::uint32_t>(total);
    }
    if (total > std::numeric_limits<std::int32_t>::max())
        throw std::length_error("The toolpath has too many elements");
    return static_cast<std::uint32_t>(total);
}

} // namespace

LinearElementBuild ToolpathData::BuildLinearElements(const RotaryTransform& rotary, const glm::dvec3& pointOffset,
                                                     const glm::dmat4& setupMatrix, double chordTolerance) const
{
    const auto lock = Lock();
    const auto moveCount = static_cast<std::uint32_t>(moves.size());
    LinearElementBuild build;
    build.moveEnds.resize(moveCount);

#pragma omp parallel for schedule(dynamic, kMovesPerChunk) if (moveCount > kMovesPerChunk)
    for (std::uint32_t move = 0; move < moveCount; ++move)
    {
        ElementCounter counter;
        WalkElements(*this, move, chordTolerance, counter);
        build.moveEnds[move] = counter.count;
    }

    build.elements.resize(AccumulateCounts(build.moveEnds));

#pragma omp parallel if (moveCount > kMovesPerChunk)
    {
        ElementWriter writer(*this, rotary, pointOffset, setupMatrix);
#pragma omp for schedule(dynamic, kMovesPerChunk)
        for (std::uint32_t move = 0; move < moveCount; ++move)
        {
            writer.BeginMove(move, build.elements.data() + (move > 0 ? build.moveEnds[move - 1] : 0));
            WalkElements(*this, move, chordTolerance, writer);
        }
    }
    return build;
}

} // namespace Ostrel
