/*
 * Fills the point and occupancy buffers of a field from a box, a cylinder, a mesh or dexels.
 * Boxes, cylinders and dexels each take one kernel on a cleared field. A mesh first needs votes on
 * which points lie inside; these are kept with the key they were taken on, so that only a changed
 * model, placement or grid repeats them. The signs are applied before the triangle distances are
 * run.
 */
#include "Ostrel/stock/field/StockFieldFactory.h"

#include "Ostrel/geometry/GPUModel.h"
#include "Ostrel/stock/GPUTriDexel.h"
#include "Ostrel/stock/field/FieldKernels.h"
#include "Quarrix/Source/math/Bases.h"

#include <climits>
#include <utility>

namespace Ostrel
{
namespace
{

using ProgramCache::GetComputeProgram;

constexpr std::uint32_t kFullPoint = 0x00FFFFFF;  // Three whole edges; see StockField.glsl.
constexpr std::uint32_t kNoWindings = 0x00808080; // See MeshSigns.glsl.
constexpr std::uint32_t kPointsPerInvocation = 64;
constexpr std::uint32_t kLinesPerInvocation = 32;

std::uint64_t PointChunks(const FieldGrid& grid)
{
    // The division rounds down, so the added one covers the remainder: 130 points give 2 + 1 = 3
    // chunks.
    return grid.PointCount() / kPointsPerInvocation + 1;
}

void RunCreationKernel(const ShaderProgram& kernel, TADF& field, std::initializer_list<const Qrx::SSBO*> buffers)
{
    // Clearing comes first, since the creation kernels are run on points that all start as full
    // and with no occupancy bit set.
    StockFieldFactory::ClearPoints(field, kFullPoint);
    RunKernel(kernel.Set("PointsSize", field.pointCounts).Set("BoolPointsSize", field.RoundedCounts()),
              field.RayCount() / kLinesPerInvocation + 1, buffers);
}

void CreateBox(TADF& field, const StockSource::Box& box, const glm::mat4& gridFromBox)
{
    RunCreationKernel(GetComputeProgram("createBox.comp")
                          .Set("BoxMinimumCorner", box.min)
                          .Set("BoxMaximumCorner", box.max)
                          .Set("Transformation", gridFromBox),
                      field, {&field.points, &field.occupancy});
}

void CreateCylinder(TADF& field, const StockSource::Cylinder& cylinder, const glm::mat4& gridFromCylinder)
{
    // The radii are scaled by what the matrix does to a unit vector across the axis, so a stretch
    // along the axis alone does not change them. If that vector comes out with length 2, a radius
    // of 5 becomes 10 cells.
    const glm::vec3 across = Qrx::MakeOrthonormalBasis(glm::normalize(cylinder.end - cylinder.start)).first;
    const float scale = glm::length(glm::mat3(gridFromCylinder) * across);
    RunCreationKernel(GetComputeProgram("createCylinder.comp")
                          .Set("CylinderFrom", glm::vec3(gridFromCylinder * glm::vec4(cylinder.start, 1.0f)))
                          .Set("CylinderEnd", glm::vec3(gridFromCylinder * glm::vec4(cylinder.end, 1.0f)))
                          .Set("Radius", cylinder.radius * scale)
                          .Set("InnerRadius", cylinder.innerRadius * scale),
                      field, {&field.points, &field.occupancy});
}

void CreateFromDexels(TADF& field, const GPUTriDexel& dexels)
{
    const Qrx::SSBO offsets(dexels.offsets);
    const Qrx::SSBO segments(dexels.segments);
    // Without offsets or segments there is no material, and the cleared field stands for an empty
    // stock. No matrix is passed on, because dexels lie on their own grid.
    if (dexels.offsets.empty() || dexels.segments.empty())
        StockFieldFactory::ClearPoints(field, kFullPoint);
    else
        RunCreationKernel(GetComputeProgram("createFromDexels.comp"), field,
                          {&offsets, &segments, &field.points, &field.occupancy});
}

} // namespace

bool StockFieldFactory::CompileNextStage()
{
    constexpr std::string_view kStages[][2] = {{"triangleDists.comp", "ClearBuffer.comp"},
                                               {"createBox.comp", "prefixSum.comp"},
                                               {"createCylinder.comp", "createFromDexels.comp"}};
    // Each call compiles one pair, so the third call returns true. Later calls compile nothing and
    // still return true.
    if (m_stage < std::size(kStages))
        for (const std::string_view kernel : kStages[m_stage++])
            GetComputeProgram(kernel);
    return m_stage == std::size(kStages);
}

void StockFieldFactory::ClearPoints(TADF& field, std::uint32_t value)
{
    // The occupancy bits go along with the points, since bits left from an earlier stock would
    // still mark points as inside.
    field.occupancy.Clear(0u);
    RunKernel(GetComputeProgram("ClearBuffer.comp")
                  .Set("BufferCount", field.points.Count())
                  .Set("ClearVal", value)
                  .Set("Stride", kPointsPerInvocation),
              PointChunks(field), {&field.points});
}

void StockFieldFactory::CreateStockField(TADF& field, const StockSource& source)
{
    // The buffers are sized before any kernel runs, as the kernels and the clearing work on
    // whatever size they find.
    field.points.SetCapacity(field.PointBytes());
    field.occupancy.SetCapacity(field.OccupancyBytes());

    // Read from right to left: the source goes into toolpath coordinates first and from there into
    // the grid as it was at creation.
    const glm::mat4 gridFromSource = field.creationGridFromWorld * source.transform;
    if (const auto* box = std::get_if<StockSource::Box>(&source.shape))
        CreateBox(field, *box, gridFromSource);
    else if (const auto* cylinder = std::get_if<StockSource::Cylinder>(&source.shape))
        CreateCylinder(field, *cylinder, gridFromSource);
    else if (const auto* mesh = std::get_if<StockSource::Mesh>(&source.shape))
        CreateFromMesh(field, *mesh->model, gridFromSource);
    else
        CreateFromDexels(field, *std::get<StockSource::TriDexel>(source.shape).dexels);
    field.valid = true;
}

/// MeshSigns.glsl tells how. The votes are kept, so that rewinding the same stock need not take them again.
void StockFieldFactory::CreateFromMesh(TADF& field, const GPUModel& model, const glm::mat4& gridFromModel)
{
    const SignKey key{model.id, gridFromModel, field.pointCounts};
    // The exchange stores the new key and compares the old one in a single step. On a match the
    // chunk plan in `m_mesh` is still the right one too, because nothing else uploads or plans
    // there.
    if (std::exchange(m_signKey, key) != key)
    {
        m_mesh.Upload(model);
        m_mesh.PlanChunks(gridFromModel, field.pointCounts);
        VoteOnSigns(field);
    }

    // Voting uses the point buffer as scratch space, so points and occupancy are set up here from
    // `m_signs`, whether or not the votes were just taken.
    field.occupancy.Clear(0u);
    // One invocation for each grid line along z: a grid of 10 by 20 by 30 points has 10 * 20 = 200
    // of them.
    RunKernel(GetComputeProgram("ApplyInitialSigns.comp").Set("Resolution", field.pointCounts), field.RayCounts().z,
              {&m_signs, &field.points, &field.occupancy});
    // Runs last, because the signs fill the points that this kernel then works on.
    m_mesh.RunOverChunks(GetComputeProgram("triangleDists.comp"), &field.points);
}

// Collects the windings in the field's own points, brings in the spans found along the grid lines,
// and spreads the result along the three axes into `m_signs`. The field holds no usable stock
// afterwards; the caller has to apply the signs.
void StockFieldFactory::VoteOnSigns(TADF& field)
{
    ClearPoints(field, kNoWindings);
    m_mesh.RunOverChunks(GetComputeProgram("TriangleSigns.comp"), nullptr, &field.points);

    Qrx::SSBO raySpans(sizeof(glm::ivec4) * field.RayCount());
    // An empty span has its lower bounds at the greatest integer and its upper bounds at the
    // least, so that any real value replaces them.
    raySpans.Clear(glm::ivec4(INT_MAX, INT_MAX, INT_MIN, INT_MIN));
    // The second layer starts over all chunks again, with the spans that the first has left in the
    // same buffer.
    for (const std::uint32_t layer : {0u, 1u})
        m_mesh.RunOverChunks(GetComputeProgram("TriangleRaySpans.comp").Set("Layer", layer), &raySpans);
    RunKernel(GetComputeProgram("ApplyTriangleRaySpans.comp")
                  .Set("Resolution", field.pointCounts)
                  .Set("ChunkSize", kPointsPerInvocation),
              PointChunks(field), {&raySpans, &field.points});

    m_signs.SetCapacity(field.OccupancyBytes());
    const ShaderProgram spread = GetComputeProgram("SpreadSigns.comp").Set("Resolution", field.pointCounts);
    // Each phase runs one invocation for each grid line along its axis. With 10 by 20 by 30 points
    // these are 600, 300 and 200.
    for (const std::uint32_t axis : {0u, 1u, 2u})
        RunKernel(spread.Set("Phase", axis), field.RayCounts()[static_cast<int>(axis)], {&field.points, &m_signs});
}

} // namespace Ostrel
