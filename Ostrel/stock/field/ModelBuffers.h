#pragma once

#include "Quarrix/Source/gl/SSBO.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace Ostrel
{

struct GPUModel;

/// A model on the GPU, with the work of visiting the grid near its triangles shared out evenly.
struct ModelBuffers
{
    /// The number of grid lines that one invocation visits for one triangle.
    static constexpr std::uint32_t kChunkSize = 64;

    /// Does nothing when the buffers already hold that model.
    void Upload(const GPUModel& model);

    /// Fills `chunkPrefix` for the grid lines within `expand` cells of each triangle's box; returns the total.
    std::uint32_t PlanChunks(const glm::mat4& gridFromModel, glm::uvec3 pointCounts, std::uint32_t expand);

    Qrx::SSBO vertices;
    Qrx::SSBO indices;
    Qrx::SSBO neighbours;
    Qrx::SSBO chunkPrefix; ///< Inclusive.
    std::uint32_t triangleCount = 0;
    std::optional<std::uint64_t> modelId;
};

} // namespace Ostrel
