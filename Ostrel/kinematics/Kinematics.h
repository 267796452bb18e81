#pragma once

#include "Ostrel/kinematics/AxisChain.h"
#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/kinematics/ToolMountTransform.h"
#include "Quarrix/Source/math/AABB.h"

namespace Ostrel
{

/// A point of a toolpath with the tool in force there: all that a pose needs.
struct ToolPosition
{
    glm::dvec3 position{0.0};    ///< The tool tip in workpiece coordinates.
    glm::dvec3 orientation{0.0}; ///< A, B and C in radians (a direction in the rotary transform's direction mode).
    glm::dvec3 auxiliary{0.0};   ///< U, V and W.
    glm::dmat3 toolFrame{1.0};
    int32_t toolNumber = -1;
    bool turningMove = false; ///< Without a turret, the tool is rolled so that its y follows the table's.

    bool operator==(const ToolPosition&) const = default;
};

/// The kinematic model of a machine: turns axis values, or a tool position, into the transform of the tool, the
/// table and every axis. All transforms map into machine coordinates. It has no lock; copies share nothing.
class Kinematics
{
public:
    /// An empty machine: the table stands still and the tool goes wherever it is told.
    Kinematics();

    /// Replaces both chains. A root that does not move only groups its chain and is left out.
    void Build(const AxisChain& head, const AxisChain& table, const glm::vec3& tableCentre);

    /// Poses the machine so that the tool tip meets the point: the table's linear axes take up what they can, the
    /// head's the rest. A machine without X, Y and Z only places the tool.
    void SetToolPosition(const ToolPosition& point);

    /// The axis values that `SetToolPosition` would solve, without posing.
    MachinePosition GetMachinePosition(const ToolPosition& point) const;

    /// Poses the machine from the value of every axis.
    void SetAxisValues(const MachinePosition& values, const glm::dmat3& toolFrame);

    /// Changes some axis values and poses the machine from all of them.
    void SetAxisValueMap(const AxisValueMap& values, const glm::dmat3& toolFrame);

    /// In degrees; it shows with the next pose.
    void SetSpindleAngle(double angle) { m_values[AxisLetterCode::S] = angle; }

    /// Moves the posed machine as a whole.
    void ApplyModelMatrix(const glm::dmat4& matrix);

    const glm::dmat4& ToolTransform() const { return m_toolTransform; }
    /// Maps toolpath coordinates to machine coordinates.
    const glm::dmat4& TableTransform() const { return m_tableTransform; }
    /// Places what rides the axis; `None` is the base.
    const glm::mat4& AxisTransform(AxisLetterCode letter) const { return m_frames[letter]; }
    /// The rotation that undoes the offset of the last table axis, when it has one.
    const std::optional<glm::dmat4>& TableOffsetTransform() const { return m_tableOffset; }
    const MachinePosition& AxisValues() const { return m_values; }

    bool HasAxis(AxisLetterCode letter) const { return m_present.Holds(letter) && m_present[letter]; }
    bool HasRotaryAxis() const;
    /// Every lettered axis but the spindle, with its travel, in display order.
    std::vector<AxisRange> ListAxes() const;
    /// The travel of A, B, C, X, Y and Z; 0 to 0 for an axis without limits.
    AxisLimitRecords AxisLimits() const;

    /// The axis that a host geometry names: 1 X, 2 Y, 3 Z, 4 A, 5 B, 6 C, 7 U, 8 V, 9 W, 10 the last table axis.
    AxisLetterCode AxisCodeFromGeometryAxis(int32_t number) const;
    /// The reverse, for the lettered axes; 0 for T, S and none.
    static int32_t GeometryAxisFromAxisCode(AxisLetterCode letter);
    static constexpr int32_t kLastTableAxis = 10;

    /// Where each axis frame lies when the linear axes stand at `position` and the others at 0.
    ByAxis<glm::vec3, kAxisLetterCount + 1> AxisOrigins(const glm::dvec3& position) const;
    /// The box that the tool mount reaches within the limits of X, Y and Z.
    Qrx::AABB ReachBox() const;
    /// The direction from a rotary table, at `centre`, towards the working area; `fallback` for any other table.
    /// For a centre that is zero or off the table's axis line, the axis's own centre counts.
    glm::dvec3 TailstockDirection(const glm::dvec3& centre, const glm::dvec3& fallback) const;

    /// An unknown tool sits at the end of the head chain.
    ToolMountTransform GetToolMountTransform(int32_t toolNumber) const;
    const ToolMountTransformMap& ToolMountTransforms() const { return m_toolMounts; }
    void SetToolMountTransforms(ToolMountTransformMap mounts) { m_toolMounts = std::move(mounts); }

    const RotaryTransform& GetRotaryTransform() const { return m_rotary; }
    void ConfigureRotaryTransform(bool directionMode) { m_rotary = RotaryTransform(m_head, m_table, directionMode); }

    /// The table centre of the definition.
    const glm::vec3& SuggestedOrigin() const { return m_suggestedOrigin; }
    const std::optional<glm::vec3>& UserOrigin() const { return m_userOrigin; }
    void SetUserOrigin(const glm::vec3& origin) { m_userOrigin = origin; }
    /// Where the workpiece sits on the table: the user's origin, else the suggested one.
    glm::vec3 WorkpieceOrigin() const { return m_userOrigin.value_or(m_suggestedOrigin); }
    /// The rotation that carries the workpiece, when the table chain ends in one; else null.
    const MachineAxis* RotaryTable() const;
    /// The point that a spinning workpiece turns about: the rotary table's centre, else the workpiece origin.
    glm::vec3 SpinCentre() const;

    static constexpr glm::vec3 kDefaultOrigin{0.0f, 0.0f, -250.0f};

private:
    struct Solution
    {
        glm::dmat4 head;
        glm::dmat4 table;
        double toolRotation; ///< Degrees.
    };

    Solution Solve(const ToolPosition& point, MachinePosition& values, AxisFrames* frames) const;
    void MountTool(const glm::dmat4& head, int32_t toolNumber, const glm::dmat3& toolFrame);
    void PoseFromValues(const glm::dmat3& toolFrame);

    AxisChain m_head;
    AxisChain m_table;
    ByAxis<bool> m_present;
    std::optional<glm::dmat4> m_tableOffset;
    ToolMountTransformMap m_toolMounts;
    RotaryTransform m_rotary;
    std::optional<glm::vec3> m_userOrigin;
    glm::vec3 m_suggestedOrigin = kDefaultOrigin;

    MachinePosition m_values;
    AxisFrames m_frames;
    glm::dmat4 m_toolTransform{1.0};
    glm::dmat4 m_tableTransform{1.0};
    double m_toolRotation = 0.0; ///< Degrees of roll that the last position pose gave a turning tool.
};

} // namespace Ostrel
