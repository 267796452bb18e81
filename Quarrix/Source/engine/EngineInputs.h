#pragma once

#include "Quarrix/Source/compare/CompareSettings.h"
#include "Quarrix/Source/enhance/ElementColors.h"
#include "Quarrix/Source/enhance/InitialStock.h"
#include "Quarrix/Source/enhance/ToolState.h"
#include "Quarrix/Source/enhance/ToolpathPosition.h"
#include "Quarrix/Source/math/LinearElement.h"
#include "Quarrix/Source/turning/TurningProfile.h"

#include <memory>
#include <optional>

namespace Qrx
{
/// The surface cubes of a cut grid.
struct StockField
{
    std::vector<uint32_t> cubeWords;
    glm::uvec3 cellCounts{0};
    glm::mat4 gridToWorld{1.0f};
};

/// An initial stock, and what it is on a lathe.
struct EngineStock
{
    explicit EngineStock(InitialStock initial = {});

    InitialStock shape;
    /// Its profile, if it is a body of revolution about an axis along z.
    std::optional<TurningProfile> exactProfile;
};

/// Everything an engine has been told. The large parts are immutable and shared, so a copy is a cheap snapshot that
/// later setters cannot disturb, and a changed pointer is how the worker sees that a part has changed.
struct EngineInputs
{
    template <class T>
    using Shared = std::shared_ptr<const T>;
    using Elements = std::vector<QRX_API::Toolpath::LinearElement>;

    Shared<StockField> field = std::make_shared<StockField>();
    float cellSize = 0.0f;
    Shared<EngineStock> stock = std::make_shared<EngineStock>();
    std::optional<AABB> intersection;

    Shared<Elements> elements = std::make_shared<Elements>();
    Shared<ToolState> tools = std::make_shared<ToolState>();
    ToolpathPosition position;
    ElementTypeMasks types;
    Shared<ElementColors> colors = std::make_shared<ElementColors>();
    uint32_t refinementRounds = 5;

    Shared<PlacedMesh> part = std::make_shared<PlacedMesh>();
    QRX_API::CompareSettings compare;
    glm::mat4 modelTransform{1.0f};
    bool lucidraMode = true;

    // Aids for debugging the engine; nothing in the library turns them on.
    bool recordSteps = false; ///< Write the inputs of every step to "test.bin" in the working folder.
    bool showNormals = false; ///< Draw a line along the normal of every refined vertex.

    /// Whether the model is a turned part: there are tools, none of them mills, and the stock has an exact profile.
    bool IsTurning() const;
    /// The position lies on a toolpath that has not arrived yet.
    bool AwaitsToolpath() const;
    /// Whether both describe the same tools at the same place of the same toolpath.
    bool HasSameCut(const EngineInputs& other) const;

    /// A copy to compare later inputs with, which does not keep the field alive: a field takes tens of megabytes, and
    /// the engine holds only the newest.
    EngineInputs WithoutField() const;
};
} // namespace Qrx
