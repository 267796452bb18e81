#pragma once

#include "Ostrel/host/ProgramCache.h"
#include "Quarrix/Source/gl/SSBO.h"

#include <cstdint>
#include <optional>

namespace Ostrel
{

struct GPUModel;

/// A model on the GPU, and the work of visiting the grid lines near its triangles. That is cut into chunks, so that
/// triangles of any size cost in proportion. GLSL twin: TriangleChunks.glsl.
class ModelBuffers
{
public:
    /// Does nothing when the buffers already hold that model.
    void Upload(const GPUModel& model);

    /// Shares out the work for one placement in a grid.
    void PlanChunks(const glm::mat4& gridFromModel, glm::uvec3 pointCounts);

    /// Runs a kernel over the planned chunks, with its own buffers at the bindings 3 and 4.
    void RunOverChunks(const ShaderProgram& kernel, const Qrx::SSBO* third, const Qrx::SSBO* fourth = nullptr) const;

    const Qrx::SSBO& Vertices() const { return m_vertices; }
    const Qrx::SSBO& Indices() const { return m_indices; }
    std::uint32_t TriangleCount() const { return m_indices.Count() / 3; }

private:
    Qrx::SSBO m_vertices;
    Qrx::SSBO m_indices;
    std::optional<std::uint64_t> m_modelId;

    glm::mat4 m_gridFromModel{1.0f};
    glm::uvec3 m_pointCounts{0};
    Qrx::SSBO m_chunkPrefix; ///< Inclusive.
    std::uint32_t m_chunkCount = 0;
};

} // namespace Ostrel
