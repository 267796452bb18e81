#pragma once

#include "Ostrel/geometry/GPUModel.h"
#include "Ostrel/stock/GPUTriDexel.h"
#include "Ostrel/stock/StockDefinition.h"
#include "Quarrix/Source/math/AABB.h"

#include <memory>
#include <optional>

namespace Ostrel
{

enum class ResolvedStockKind
{
    BoxByCorners,
    BoxBySize,
    Cylinder,
    StlFile,
    Triangles,
    Dexels,
};

struct CylinderStock
{
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    float radius = 0.0f;
    float innerRadius = 0.0f;
};

/// What the stock is: a definition resolved into a box, matrices and source data that is ready for the GPU.
struct StockDescription
{
    static constexpr double kDefaultFeatureSize = 0.02;

    /// For a new request: a stock that cannot be resolved, or is to be fitted, takes the bounds of the toolpath.
    StockDescription(const Qrx::AABB& toolpathBounds, const StockDefinition& stock, const StockDescription* previous);

    /// The box stays empty when the definition cannot be resolved. The mesh of an unchanged file and the intersection
    /// are taken over from `previous`.
    StockDescription(const StockDefinition& stock, const StockDescription* previous);

    /// Rewrites a definition that asks for it as the box or cylinder around the toolpath, with some allowance.
    /// `turningRadius` is the largest radius at which the toolpath turns, or 0.
    void FitToToolpath(std::uint32_t viewUnits, double turningRadius);

    /// Whether building the other would give this stock again.
    bool IsSameStock(const StockDescription& other) const;

    std::string meshPath;
    std::int64_t meshFileTime = 0;
    std::shared_ptr<const GPUModel> mesh;
    std::shared_ptr<const GPUTriDexel> dexels;
    glm::dmat4 sourceTransform{1.0}; ///< A mesh's unit scale, or from stock coordinates to the grid of the dexels.
    glm::mat4 setupPlacement{1.0f};
    glm::mat4 stockPlacement{1.0f};
    double featureSize = kDefaultFeatureSize; ///< The chord tolerance of the toolpath that cuts this stock.
    ResolvedStockKind kind = ResolvedStockKind::BoxByCorners;
    CylinderAxis cylinderAxis = CylinderAxis::X;
    Qrx::AABB box; ///< In stock coordinates.
    StockDefinition definition;
    std::optional<Qrx::AABB> intersection; ///< Local stock: only this region, in toolpath coordinates, is simulated.

private:
    void Resolve(const StockDescription* previous);
    void ResolveStlFile(const StockDescription* previous);
    void ResolveTriangles(const StockDescription* previous);
    void ResolveDexels();
    void TakeToolpathBounds(const Qrx::AABB& bounds);
    void SetMesh(std::shared_ptr<const GPUModel> model);
    void AddAllowance(double turningRadius);
    void DefineFromBox();
};

/// The cylinder of a description that fills `box`.
CylinderStock CylinderFromDescription(const StockDescription& description, const Qrx::AABB& box);

} // namespace Ostrel
