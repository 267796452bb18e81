#pragma once

#include "Ostrel/camera/ToolpathVertex.h"
#include "Ostrel/host/AABB.h"
#include "Ostrel/toolpath/MotionTrack.h"
#include "Ostrel/toolpath/MoveGeometry.h"
#include "Ostrel/toolpath/ToolOrientation.h"
#include "Quarrix/Source/math/LinearElement.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace Ostrel
{

class RotaryTransform;

/// Times, distances and coordinates of a toolpath that are closer than this are the same.
inline constexpr double kToolpathEpsilon = 1e-9;

struct ToolChangeRecord
{
    std::uint64_t toolId = 0; ///< The FNV-1a hash of the tool's id text, as the tool table keys it.
    std::uint32_t firstMove = 0;
};

/// The moves from `first` up to, not including, `end`.
struct MoveRange
{
    std::uint32_t first = 0;
    std::uint32_t end = 0;

    bool operator==(const MoveRange&) const = default;
};

/// The move at a playback position, and how far along it is.
struct MoveState
{
    bool valid = false;
    ToolpathMove startMove; ///< The move before; for move 0, itself.
    ToolpathMove endMove;
    double fraction = 0.0;
    glm::dvec3 toolAxisChange{0.0};
    glm::dvec3 startAuxiliary{0.0};
    glm::dvec3 endAuxiliary{0.0};
    int startIndex = -1;
    int endIndex = -1;

    InterpolatedMove Interpolate() const
    {
        return InterpolateMove(endMove, EndOf(startMove), toolAxisChange, startAuxiliary, endAuxiliary, fraction);
    }
};

/// A toolpath as the cut reads it.
struct LinearElementBuild
{
    std::vector<QRX_API::Toolpath::LinearElement> elements;
    /// For each move, the index after its last element. A move may have none.
    std::vector<std::uint32_t> moveEnds;
};

struct ToolVectorVertex
{
    glm::vec3 position{0.0f};
    float colourCode = 0.0f;
};
static_assert(sizeof(ToolVectorVertex) == 16);

/// Pairs of start and tip, and the move of each vertex.
struct ToolVectors
{
    std::vector<ToolVectorVertex> vertices;
    std::vector<std::uint32_t> moves;
};

/// The lists of a toolpath. Lists that name moves are in ascending order of them.
struct ToolpathLists
{
    // One entry a move.
    std::vector<ToolpathMove> moves;          ///< With the position offsets applied.
    std::vector<ToolpathMove> secondaryMoves; ///< For the position readout; never offset.
    std::vector<double> distances;            ///< Cumulative, at the end of the move.
    std::vector<double> times;                ///< Cumulative, at the end of the move.
    std::vector<double> feeds;
    std::vector<double> spindleSpeeds;
    std::vector<std::uint32_t> lineNumbers;
    std::vector<std::uint32_t> entityIds;
    std::vector<std::uint8_t> flags; ///< MoveFlag bits.

    std::vector<glm::vec3> appliedOffsets;    ///< What was added to each move; empty while nothing is.
    std::vector<glm::dvec3> auxiliaryTriples; ///< They outlive their toolpath: use them only when there is one a move.

    std::vector<ToolChangeRecord> toolChanges;
    std::vector<OperationRecord> operations;
    std::vector<bool> operationVisibility; ///< One an operation; the bits outlive their toolpath.
    std::vector<ToolOrientationRecord> orientations;
    std::vector<MoveTextRecord> coolantTexts;
    std::vector<MoveTextRecord> cycleTexts;
    std::vector<MoveTextRecord> operationNames;
    std::vector<std::uint32_t> markers;
    std::vector<PositionOffsetRecord> positionOffsets;
    MotionTrack motionTrack;

    bool feedGiven = true; ///< False when the feeds are the default.
    bool spindleGiven = true;

    AABB fullExtent; ///< Of the drawn path; empty until ComputeExtents.
    AABB cutExtent;  ///< Of its feed moves and arcs.
};

/// The toolpath of a view.
///
/// Every operation takes the model's recursive lock. Hold Lock() to read the lists directly, or to make several calls
/// see one toolpath. A normalised position `u` in [0, 1] is a share of the total time or distance. Indices out of
/// range are clamped.
class ToolpathData : public ToolpathLists
{
public:
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_mutex); }

    /// @name Content (ToolpathData.cpp)
    /// @{

    /// Replaces the toolpath. Its position offsets take effect with the next ApplyPositionOffsets.
    void SetToolpath(const HostToolpath& toolpath);

    /// Empties the model, but for the auxiliary triples, the visibility bits and the two "given" flags.
    void Clear();

    /// Shifts the moves by their position offsets, which are given in the tool's frame. Nothing when they already are.
    void ApplyPositionOffsets(RotaryTransform rotary);

    /// Shifts the moves again, along the tool axes that `rotary` gives, when they carry offsets: a new machine turns
    /// the tool's frame.
    void ReapplyPositionOffsets(RotaryTransform rotary);

    /// Rebuilds the orientation records from the tool changes and the tools' own orientations, in table order.
    void SetToolOrientations(const ToolIdMap& toolIndices, std::span<const ToolOrientation> toolOrientations);

    /// Whether the content was replaced since the last call.
    bool TakeChanged();

    int MoveCount() const;
    bool HasTurningMoves() const;

    /// The largest |x| that a turning move other than a rapid ends at.
    double LargestTurningRadius() const;

    /// The orientation in force at the move, the first one also before it begins; the identity without any.
    glm::dmat3 GetToolOrientationAt(std::uint32_t move) const;

    /// The record in force at the move: 0 before the first one begins, and -1 only when there is none at all.
    int FindToolOrientation(std::uint32_t move) const;
    int FindToolChange(std::uint32_t move) const;

    /// 0 without tool changes.
    std::uint64_t GetToolIdAt(std::uint32_t move) const;

    /// The tool-table index of each stretch between tool changes, with -1 for the moves before the first change.
    /// An unknown tool leaves the previous one in place.
    std::vector<int> GetToolIndices(const ToolIdMap& toolIndices) const;

    /// @}
    /// @name Playback positions (ToolpathQueries.cpp)
    /// @{

    /// The move at the absolute value `x` of a cumulative list; -1 for an empty one. The first 0.01 % of a move count
    /// as the end of the move before.
    int FindMoveInCumulative(std::span<const double> cumulative, double x) const;

    int FindMoveAtDistance(double u) const;
    int FindMoveAtTime(double u) const;

    /// The absolute time at a normalised distance; of several moves that end there, that of the last.
    double TimeAtDistance(double u) const;
    /// The same, but that of the first.
    double TimeAtDistanceRunStart(double u) const;
    /// The normalised distance at a normalised time.
    double DistanceAtTime(double u) const;

    double TotalDistance() const;
    double TotalTime() const;
    double CumulativeDistance(int move) const;
    double CumulativeTime(int move) const;
    /// 0 when the total is.
    double NormalizedDistanceAt(int move) const;
    double NormalizedTimeAt(int move) const;

    /// The move's line number.
    std::uint32_t FirstIdAt(int move) const;
    /// The move's entity id.
    std::uint32_t SecondIdAt(int move) const;
    /// 0 outside the toolpath.
    double SpindleSpeedAt(int move) const;

    /// In `entityIds` or `lineNumbers`: the last move with the id, else the first with a larger one, else the last
    /// move; -1 for an empty list.
    int FindMoveByEntity(std::span<const std::uint32_t> ids, std::uint32_t id) const;

    /// The move at a normalised position of `times` or `distances`.
    MoveState GetMoveState(std::span<const double> cumulative, double u, bool secondary) const;

    /// The distinct, positive times at which the given moves end, and then the total time.
    std::vector<double> GetTimesAtMoves(std::span<const std::uint32_t> moveIndices) const;

    /// @}
    /// @name Navigation (ToolpathNavigation.cpp)
    /// Searches forwards end at the last move, searches backwards at move 0.
    /// @{

    /// The next move that ends at another time, or distance.
    int NextMoveWithProgress(int move, bool byTime) const;
    int NextMoveWithOtherZ(int move) const;

    /// How far along its own tool direction the move ends.
    double DepthAt(int move, RotaryTransform& rotary) const;
    int PreviousDepthChange(int move, RotaryTransform rotary) const;

    /// The first cutting move after the present cut has ended.
    int NextCutStart(int move) const;

    /// The first move of the present tool; at that move, of the tool before.
    int CurrentToolStart(int move) const;

    int NextOperationStart(int move) const;
    /// The start of the present operation; at its start, that of the one before.
    int PreviousOperationStart(int move) const;

    /// The index of the operation that holds the move; the operation count beyond the last one.
    int OperationIndexAfter(int move) const;
    std::uint32_t OperationFirstMove(int operation) const;

    /// @}
    /// @name The cut (LinearElements.cpp)
    /// @{

    /// The toolpath as straight elements: arcs become chords within `chordTolerance`, and feed moves along which the
    /// tool axis turns become steps of about 1.5 degrees. `pointOffset` is added to every point. Where the stock
    /// channel places the stock by W, points are then brought into its frame by setupMatrix * inverse(W).
    LinearElementBuild BuildLinearElements(const RotaryTransform& rotary, const glm::dvec3& pointOffset,
                                           const glm::dmat4& setupMatrix, double chordTolerance) const;

    /// @}
    /// @name Display (ToolpathDisplay.cpp)
    /// Positions are as the host gave them, without the position offsets.
    /// @{

    std::vector<ToolpathVertex> BuildPathVertices() const;

    /// The start of the move, then its vertices; none for move -1.
    std::vector<ToolpathVertex> GetMoveVertices(int move) const;

    /// The end of the move; none for move -1.
    std::vector<ToolpathVertex> GetMovePoint(int move) const;

    /// A vector of the given length along the tool, wherever a straight move has changed its axis.
    ToolVectors BuildToolVectorVertices(RotaryTransform rotary, double length) const;

    /// Each operation's number, with its name or else that of its only tool.
    std::vector<std::u16string>
    GetOperationLabels(const std::unordered_map<std::uint64_t, std::u16string>& toolNames) const;

    void ComputeExtents(std::span<const ToolpathVertex> pathVertices);

    /// The runs of visible operations; the whole toolpath when it has no operations.
    std::vector<MoveRange> GetVisibleMoveRanges() const;

    /// @}

private:
    void CopyMoves(const HostToolpath& toolpath);
    void CopyRecords(const HostToolpath& toolpath);
    void ComputeCumulativeDistances();
    void ComputeCumulativeTimes();
    void RemovePositionOffsets();
    int FindMoveAt(std::span<const double> cumulative, double u) const;

    mutable std::recursive_mutex m_mutex;
    bool m_offsetsCurrent = true; ///< The moves carry exactly `positionOffsets`.
    bool m_changed = true;
    mutable std::optional<double> m_largestTurningRadius;
};

/// The share of `move` that is done at a normalised position of a cumulative list; 1 for a move of no extent.
double FractionInMove(std::span<const double> cumulative, int move, double u);

/// The orientation in force at the move; the identity before the first record begins.
glm::dmat3 OrientationInForce(const std::vector<ToolOrientationRecord>& records, std::uint32_t move);

/// The record in force at the move: 0 before the first one begins, and -1 for an empty list.
int FindMoveTextRecord(const std::vector<MoveTextRecord>& records, std::uint32_t move);

/// The record's text, which need not be terminated.
std::u16string_view TextOf(const MoveTextRecord& record);

/// The colour slot of a tool that never cuts.
inline constexpr std::uint8_t kNoColorSlot = 255;

/// The colour slot of each tool index: 2 to 7 in turn, in the order of first use.
std::vector<std::uint8_t> AssignToolColorSlots(std::span<const int> toolIndices);

} // namespace Ostrel
