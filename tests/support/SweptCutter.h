#pragma once

/// The solid that a cutter truly sweeps, found by a brute-force search over its poses, and a cut through the public
/// interface judged against it:
///
///     SweptCut cut(CutterCase{"Flat", FlatMill(4, 20), RevolvedSolid(FlatMill(4, 20))}, Line3Axis());
///     const Deviations grid = cut.GridDeviations();   // every vertex of the grid's surface
///     EXPECT_EQ(grid.ShareWithin(cut.GridClose()), 1.0) << grid;

#include "tests/support/StockScene.h"

#include <glm/glm.hpp>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Testing
{

/// The view's length tolerance, which the exact model keeps.
inline constexpr double kTolerance = 0.02;

inline constexpr glm::vec3 kBlockMin{-15.0f, -10.0f, -10.0f};
inline constexpr glm::vec3 kBlockMax{15.0f, 10.0f, 0.0f};
inline constexpr double kBarRadius = 12.0;
inline constexpr double kBarBottom = -30.0;

/// A closed polygon in the plane of a tool's profile: x across the tool, y along its axis from the tip.
using Outline = std::vector<glm::dvec2>;

/// A cutter as a solid in its own frame, whose x is the profile's x and whose z the tool axis. An outline of fewer
/// than three corners is no solid.
struct Cutter
{
    Outline outline;         ///< Revolved: the half on the side of positive x, closed along the axis.
    bool revolved = true;    ///< Otherwise the outline is extruded along the frame's y.
    double from = 0, to = 0; ///< The extrusion.
    glm::dvec2 axis{0, 1};   ///< Of the revolution, in the profile plane; the outline is in the frame of this axis.
    bool overhangs = false;  ///< Revolved, and some radius lies within the solid at two heights apart: a hook.

    /// The shortest distance between two crests of the outline. Teeth that slide past a point along the axis are that
    /// far apart, and the search over poses must not step over one.
    double Pitch() const;

    /// How far the solid reaches from the origin of its frame.
    double Reach() const;

    /// Negative inside.
    double Distance(const glm::dvec3& local) const;

    /// At most the distance, from the box of the outline; far points need no more.
    double LowerBound(const glm::dvec3& local) const;

    /// Edges in runs of a few, each with its box, so that a point far from a run passes it over.
    struct Run
    {
        glm::dvec2 min, max;
        size_t first, end;
    };
    std::vector<Run> runs; ///< Filled by Prepare; empty means one run of all edges.
    std::pair<glm::dvec2, glm::dvec2> box{glm::dvec2(-HUGE_VAL), glm::dvec2(HUGE_VAL)}; ///< Of the outline.

    /// Builds the runs and the box; call once the outline is complete.
    void Prepare();
};

/// Where the tool is and how it is turned; its side is the frame's x.
struct Pose
{
    glm::dvec3 tip;
    glm::dvec3 axis;
    bool arc = false; ///< Reached counter-clockwise about the z axis, at a height that changes evenly.
};

/// The distance from the solid that the cutter sweeps through the poses, each move followed down from its dips.
/// Beyond `farEnough` it is only a lower bound.
double SweepDistance(const Cutter& cutter, const std::vector<Pose>& poses, const glm::dvec3& point, double farEnough);

/// A cutter as a host defines it, and the solid that it is.
struct CutterCase
{
    std::string name;
    HostTool tool;
    Cutter solid;
};

/// The solid of a revolved host profile that runs from the axis up to the axis again, with fine chords for arcs.
Cutter RevolvedSolid(HostTool tool);

/// The prism of a host's closed outline of lines, extruded from `from` to `to`.
Cutter ExtrudedSolid(const std::vector<ProfileSegment>& outline, double from, double to);

/// A move as a host writes it, and the poses that the tool goes through.
struct MoveCase
{
    std::string name;
    bool lathe = false;
    std::vector<Pose> poses; ///< The first is where the tool appears.
};

/// Every kind of move that a host can make: a plunge and a line, an arc, a tilted axis, an axis that turns along the
/// move and one that turns in place, and on the lathe a turning pass and a drilling.
MoveCase Line3Axis();
MoveCase Arc();
MoveCase TiltedAxis();
MoveCase TurningAxis();
MoveCase TiltInPlace();
MoveCase LatheTurning();
MoveCase LatheDrilling();
std::vector<MoveCase> Moves();

/// The toolpath of a move, with the tool "T1".
ToolpathBuilder PathOf(const MoveCase& move);

/// The distances of every vertex of a mesh from a solid's surface.
struct Deviations
{
    std::vector<double> distances;
    double worst = 0.0;
    glm::dvec3 farthest{}; ///< The vertex that lies `worst` off.

    Deviations(const ReturnedMesh& mesh, const std::function<double(const glm::dvec3&)>& distance);

    double ShareWithin(double tolerance) const;
};

std::ostream& operator<<(std::ostream& out, const Deviations& deviations);

/// One cutter on one move, cut through the public interface to the move's end.
class SweptCut
{
    /// Makes the moves' tool axes directions for the scene that opens while it lives.
    struct AxesAsDirections
    {
        AxesAsDirections();
        ~AxesAsDirections();
    };
    std::optional<AxesAsDirections> m_axesAsDirections{std::in_place};

public:
    SweptCut(const CutterCase& cutter, const MoveCase& move);

    /// The signed distance from what is truly left of the stock: the cutter's sweep through the move's poses, with
    /// arcs in chords as the grid cuts them, or followed as the exact model does.
    double Left(const glm::dvec3& point, bool chorded) const;

    /// The surface of the grid, or the turned model on the lathe.
    Deviations GridDeviations() const;

    /// Within this distance the vertices of the grid's surface lie: 1/32 of a cell, or on the lathe, whose turned
    /// model has no cells and follows arcs within the tolerance, the tolerance. A line that grazes the surface finds
    /// it less sharply, but still within `GridWithin`, a cell; a line left uncut stands up as deep as the cut.
    double GridClose() const { return m_move.lathe ? kTolerance : scene.CellSize() / 32; }
    double GridWithin() const { return m_move.lathe ? kTolerance : scene.CellSize(); }

    /// Within this distance every vertex of the exact model must lie: half a cell, or on the lathe the tolerance.
    double ModelWithin() const { return m_move.lathe ? kTolerance : scene.CellSize() / 2; }

    /// Runs the refinement, with that many rounds when given.
    Deviations ModelDeviations(std::optional<uint32_t> rounds = std::nullopt);

    /// What the grid removed, and what the cutter truly removes, found by sampling the stock at jittered points
    /// `spacing` apart; `allowed` is how far the two may differ: five times the sampling's standard deviation, the
    /// surface `GridClose` off all over, and on the lathe what the 64 sectors of a turned model leave out.
    struct Removal
    {
        double grid, reference, allowed;
    };
    Removal RemovedVolume(double spacing = 0.5) const;

    /// The library's error messages since the scene opened; they are taken, so the scene does not fail on them.
    std::vector<std::string> errors;

    StockScene scene;
    ReturnedMesh uncut; ///< The surface before the cut.
    ReturnedMesh surface;

private:
    CutterCase m_cutter;
    MoveCase m_move;
    std::vector<Pose> m_chords;
};

std::ostream& operator<<(std::ostream& out, const SweptCut::Removal& removal);

/// The checks of a cut that the library must pass for every cutter: a closed surface, the volume the cutter removes,
/// every vertex of the grid within a cell and 99.9 % of them within 1/32 cell, and, unless `modelFault` says why not
/// yet, the exact model within the tolerance at 99.9 % of its vertices and within half a cell at all of them.
void ExpectCutsAsItSweeps(SweptCut& cut, const char* modelFault = nullptr,
                          std::optional<uint32_t> rounds = std::nullopt);

/// Whether the known faults are run too: set OSTREL_RUN_KNOWN_FAULTS in the environment.
bool RunKnownFaults();

} // namespace Testing
