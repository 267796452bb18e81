#pragma once

#include "Ostrel/stock/field/ModelBuffers.h"
#include "Ostrel/stock/field/StockSource.h"
#include "Ostrel/stock/field/TADF.h"

namespace Ostrel
{

/// Fills fields with their initial stock. Render thread only.
class StockFieldFactory
{
public:
    /// Compiles a share of the creation kernels, so that no one frame waits for all; true once they are ready.
    bool CompileNextStage();

    /// Sizes the field's buffers for its grid and makes it valid. The source must be one.
    void CreateStockField(TADF& field, const StockSource& source);

    /// Sets every point value, and leaves no point inside.
    static void ClearPoints(TADF& field, std::uint32_t value);

private:
    void CreateFromMesh(TADF& field, const GPUModel& model, const glm::mat4& gridFromModel);
    void VoteOnSigns(TADF& field);

    /// What the votes in `m_signs` were taken on.
    struct SignKey
    {
        std::uint64_t modelId = 0;
        glm::mat4 gridFromModel{0.0f};
        glm::uvec3 pointCounts{0};

        bool operator==(const SignKey&) const = default;
    };

    std::size_t m_stage = 0;
    ModelBuffers m_mesh;
    Qrx::SSBO m_signs;
    SignKey m_signKey;
};

} // namespace Ostrel
