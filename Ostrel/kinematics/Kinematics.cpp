/*
 * Works out where a machine's tool and table stand, from a toolpath point or from given axis
 * values, and stores both transforms and a frame for each axis. `Build` prepares the two chains.
 * `SetToolPosition` solves the linear axes with `Solve`, the value setters go through
 * `PoseFromValues`, and `MountTool` places the tool on the resulting head. `ApplyModelMatrix`
 * changes the stored pose in place, so it has to be applied again after each new pose.
 */
#include "Ostrel/kinematics/Kinematics.h"

#include "Quarrix/Source/math/Angles.h"

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Ostrel
{
namespace
{

using enum AxisLetterCode;

constexpr double kTolerance = 1e-9;

/// How far, in millimetres, the working area must lie behind a rotary table before the tailstock changes sides.
constexpr double kTailstockSideMargin = 0.1;

/// The axes that host geometries number from 1.
constexpr std::array kGeometryAxes = {X, Y, Z, A, B, C, U, V, W};

// An unspecified axis at the root moves nothing, so the pose is the same without it. A chain of
// nothing else becomes empty and counts as having no axes.
AxisChain WithoutGroupingRoot(const AxisChain& chain)
{
    const bool groups = !chain.empty() && chain.front().type == AxisTypeCode::Unspecified;
    return {chain.begin() + (groups ? 1 : 0), chain.end()};
}

glm::dvec3 TransformPoint(const glm::dmat4& transform, const glm::dvec3& point)
{
    return transform * glm::dvec4(point, 1.0);
}

/// Turns a frame about its own z axis.
glm::dmat4 Rolled(const glm::dmat4& frame, double degrees)
{
    return degrees == 0.0 ? frame : glm::rotate(frame, glm::radians(degrees), glm::dvec3(0.0, 0.0, 1.0));
}

} // namespace

Kinematics::Kinematics()
{
    Build({}, {}, kDefaultOrigin);
}

void Kinematics::Build(const AxisChain& head, const AxisChain& table, const glm::vec3& tableCentre)
{
    m_head = WithoutGroupingRoot(head);
    m_table = WithoutGroupingRoot(table);
    m_suggestedOrigin = tableCentre;
    m_values[T] = 1.0;
    m_frames.elements.fill(glm::mat4(1.0f));

    m_present = {};
    for (AxisChain* chain : {&m_head, &m_table})
    {
        UpdateProjections(*chain);
        for (const MachineAxis& axis : *chain)
            if (m_present.Holds(axis.letter))
                m_present[axis.letter] = true;
    }

    // Holds the turn that undoes the last table axis's offset: 90 gives a turn by -90 degrees. The
    // reset keeps a table without an offset from inheriting the previous one's turn.
    m_tableOffset.reset();
    if (!m_table.empty() && std::abs(m_table.back().offset) > kTolerance)
        m_tableOffset = m_table.back().Turn(glm::radians(-m_table.back().offset));
}

// Works in two passes: the first measures the gap between tip and point with the linear axes at 0,
// the second closes it. The rotary values must be set before both, because they decide where tip
// and point lie. Results go only to the arguments, so a query can pass a copy.
Kinematics::Solution Kinematics::Solve(const ToolPosition& point, MachinePosition& values, AxisFrames* frames) const
{
    values[A] = glm::degrees(point.orientation.x);
    values[B] = glm::degrees(point.orientation.y);
    values[C] = glm::degrees(point.orientation.z);
    values[U] = point.auxiliary.x;
    values[V] = point.auxiliary.y;
    values[W] = point.auxiliary.z;
    values[T] = point.toolNumber;

    // With the linear axes at home, the tip and the point lie some way apart.
    const glm::dmat4 tableHome = EvaluateChainFromPosition(m_table, glm::dvec3(0.0), values);
    const glm::dmat4 headHome = EvaluateChainFromPosition(m_head, glm::dvec3(0.0), values);
    // On a turning move without a turret, the head is rolled about its own z by the angle between
    // the y axes of head and table.
    const bool rolls = point.turningMove && !HasAxis(T);
    const double roll = rolls ? glm::degrees(Qrx::SignedAngleAroundAxis(headHome[1], tableHome[1], headHome[2])) : 0.0;

    const ToolMountTransform mount = GetToolMountTransform(point.toolNumber);
    const glm::dvec3 tip =
        TransformPoint(Rolled(headHome, roll) * mount.orientation * glm::dmat4(point.toolFrame), mount.offset);

    // The table closes as much of that gap as it can, and the head the rest.
    const glm::dmat4 table =
        EvaluateChainFromPosition(m_table, tip - TransformPoint(tableHome, point.position), values, frames);
    // Must follow the table, whose final place decides what is left. With X on the table, Y and Z
    // on the head, the tip at (0, 0, 500) and the point at (10, 20, 30), the table takes X = -10
    // of the gap (-10, -20, 470). The point is then at (0, 20, 30), and the head gets (0, 20,
    // -470).
    const glm::dmat4 head =
        EvaluateChainFromPosition(m_head, TransformPoint(table, point.position) - tip, values, frames);
    return {head, table, roll};
}

void Kinematics::MountTool(const glm::dmat4& head, int32_t toolNumber, const glm::dmat3& toolFrame)
{
    // A spindle axis turns the tool as a link of the chain; without one its angle is added here.
    const double rollDegrees = m_toolRotation + (HasAxis(S) ? 0.0 : m_values[S]);
    const ToolMountTransform mount = GetToolMountTransform(toolNumber);
    // The roll comes after the mount's orientation and so turns about the mount's z. The offset
    // comes last and is measured along the axes of the turned tool frame.
    m_toolTransform =
        glm::translate(Rolled(head * mount.orientation, rollDegrees) * glm::dmat4(toolFrame), mount.offset);
}

void Kinematics::SetToolPosition(const ToolPosition& point)
{
    if (!HasAxis(X) && !HasAxis(Y) && !HasAxis(Z))
    {
        // Evaluated afresh, so that the model matrices applied after each pose do not pile up.
        PoseFromValues(point.toolFrame);
        // Replaces the tool transform that `PoseFromValues` has just set; the tool's mount and the
        // spindle angle play no part here.
        m_toolTransform = glm::translate(m_tableTransform, point.position) * m_rotary.GetMatrix(point.orientation) *
                          glm::dmat4(point.toolFrame);
        return;
    }

    m_frames[None] = glm::mat4(1.0f);
    const Solution solution = Solve(point, m_values, &m_frames);
    m_tableTransform = solution.table;
    m_toolRotation = solution.toolRotation;
    MountTool(solution.head, point.toolNumber, point.toolFrame);
}

MachinePosition Kinematics::GetMachinePosition(const ToolPosition& point) const
{
    // Starting from the current values keeps those that `Solve` does not set, such as the spindle
    // angle.
    MachinePosition values = m_values;
    Solve(point, values, nullptr);
    return values;
}

void Kinematics::SetAxisValues(const MachinePosition& values, const glm::dmat3& toolFrame)
{
    m_values = values;
    PoseFromValues(toolFrame);
}

void Kinematics::SetAxisValueMap(const AxisValueMap& values, const glm::dmat3& toolFrame)
{
    for (const auto& [letter, value] : values)
        if (m_values.Holds(letter))
            m_values[letter] = value;
    PoseFromValues(toolFrame);
}

void Kinematics::PoseFromValues(const glm::dmat3& toolFrame)
{
    m_frames[None] = glm::mat4(1.0f);
    const glm::dmat4 head = EvaluateChain(m_head, m_values, &m_frames);
    m_tableTransform = EvaluateChain(m_table, m_values, &m_frames);
    // `m_toolRotation` is still that of the last solved point.
    MountTool(head, ToolNumberOf(m_values), toolFrame);
}

void Kinematics::ApplyModelMatrix(const glm::dmat4& matrix)
{
    m_tableTransform = matrix * m_tableTransform;
    m_toolTransform = matrix * m_toolTransform;
    for (glm::mat4& frame : m_frames.elements)
        frame = glm::mat4(matrix) * frame;
}

bool Kinematics::HasRotaryAxis() const
{
    return HasAxis(A) || HasAxis(B) || HasAxis(C);
}

// A letter that both chains use is listed twice, the head's axis first.
std::vector<AxisRange> Kinematics::ListAxes() const
{
    std::vector<AxisRange> ranges;
    for (const AxisLetterCode letter : kAxisDisplayOrder)
        for (const AxisChain* chain : {&m_head, &m_table})
            for (const MachineAxis& axis : *chain)
                if (axis.letter == letter)
                {
                    const AxisLimitRecord limits = axis.limits.value_or(AxisLimitRecord{});
                    ranges.push_back({letter, static_cast<float>(limits.lower), static_cast<float>(limits.upper)});
                }
    return ranges;
}

AxisLimitRecords Kinematics::AxisLimits() const
{
    AxisLimitRecords records;
    CheckChainLimits(m_head, records);
    // Comes second, so the table's limits win for a letter that both chains use.
    CheckChainLimits(m_table, records);
    return records;
}

AxisLetterCode Kinematics::AxisCodeFromGeometryAxis(int32_t number) const
{
    if (number == kLastTableAxis)
        return m_table.empty() ? None : m_table.back().letter;
    return number >= 1 && number <= std::ssize(kGeometryAxes) ? kGeometryAxes[number - 1] : None;
}

int32_t Kinematics::GeometryAxisFromAxisCode(AxisLetterCode letter)
{
    const auto found = std::ranges::find(kGeometryAxes, letter);
    return found == kGeometryAxes.end() ? 0 : static_cast<int32_t>(found - kGeometryAxes.begin()) + 1;
}

ByAxis<glm::vec3, kAxisLetterCount + 1> Kinematics::AxisOrigins(const glm::dvec3& position) const
{
    // The rotary axes stay at 0 here. X, Y and Z matter only to axes that slide by a given value,
    // since linear ones solve theirs from `position`.
    MachinePosition values;
    for (const AxisLetterCode letter : {X, Y, Z, S})
        values[letter] = m_values[letter];

    AxisFrames frames;
    frames.elements.fill(glm::mat4(1.0f));
    EvaluateChainFromPosition(m_table, position, values, &frames);
    EvaluateChainFromPosition(m_head, position, values, &frames);

    ByAxis<glm::vec3, kAxisLetterCount + 1> origins;
    std::ranges::transform(frames.elements, origins.elements.begin(),
                           [](const glm::mat4& frame) { return glm::vec3(frame[3]); });
    return origins;
}

Qrx::AABB Kinematics::ReachBox() const
{
    const AxisLimitRecords limits = AxisLimits();
    Qrx::AABB box;
    // With the rotary axes at 0, the offset between head and table changes linearly with X, Y and
    // Z, so its extremes lie at the eight corners of the travel.
    for (const double x : {limits[X].lower, limits[X].upper})
        for (const double y : {limits[Y].lower, limits[Y].upper})
            for (const double z : {limits[Z].lower, limits[Z].upper})
            {
                MachinePosition values;
                values[X] = x;
                values[Y] = y;
                values[Z] = z;
                const glm::dmat4 relative =
                    EvaluateChain(m_head, values) * glm::inverse(EvaluateChain(m_table, values));
                box.Extend(glm::vec3(relative[3]));
            }
    return box;
}

glm::dvec3 Kinematics::TailstockDirection(const glm::dvec3& centre, const glm::dvec3& fallback) const
{
    const MachineAxis* table = RotaryTable();
    if (!table)
        return fallback;

    const glm::dvec3 fromAxis = centre - table->centre;
    const glm::dvec3 radial = fromAxis - glm::dot(fromAxis, table->direction) * table->direction;
    // A centre of exactly (0, 0, 0) does not count as lying on the axis; the working area is then
    // measured from the table's own centre.
    const bool onAxis = centre != glm::dvec3(0.0) && glm::all(glm::epsilonEqual(radial, glm::dvec3(0.0), kTolerance));

    const glm::dvec3 toWorkingArea = glm::dvec3(ReachBox().Center()) - (onAxis ? centre : table->centre);
    // With the axis along z and the reference at z = 200, a working area centred at z = 500 gives
    // 300 and thus the axis direction. One centred at 200.05 stays within the margin and gives the
    // opposite direction.
    return glm::dot(toWorkingArea, table->direction) > kTailstockSideMargin ? table->direction : -table->direction;
}

ToolMountTransform Kinematics::GetToolMountTransform(int32_t toolNumber) const
{
    const auto found = m_toolMounts.find(toolNumber);
    return found == m_toolMounts.end() ? ToolMountTransform{} : found->second;
}

// Only the last table axis counts, and only if it is a plain rotation. The pointer leads into
// `m_table`, so it must not be kept across a call of `Build`.
const MachineAxis* Kinematics::RotaryTable() const
{
    return !m_table.empty() && m_table.back().type == AxisTypeCode::Rotation ? &m_table.back() : nullptr;
}

glm::vec3 Kinematics::SpinCentre() const
{
    const MachineAxis* table = RotaryTable();
    return table ? glm::vec3(table->centre) : WorkpieceOrigin();
}

} // namespace Ostrel
