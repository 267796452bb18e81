#pragma once

#include "Ostrel/Stock.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Ostrel
{

struct StockPlacement
{
    PlacementMode mode = PlacementMode::Identity;
    glm::dvec3 angles{0.0}; ///< Degrees, z-x-z order.
    glm::dvec3 position{0.0};
    glm::dmat4 matrix{1.0};

    glm::dmat4 ToMatrix() const;
    bool operator==(const StockPlacement&) const = default;
};

/// What the host asked for, in millimetres and with lists of its own. The fields are those of HostStockDefinition.
struct StockDefinition
{
    bool fitToToolpath = false;
    StockKind kind = StockKind::None;
    StockAnchor anchor = StockAnchor::BottomCentre;
    glm::dvec3 anchorPosition{0.0};
    double length = 0.0;
    double diameter = 0.0;
    double innerDiameter = 0.0;
    CylinderAxis cylinderAxis = CylinderAxis::Z;
    double boxLength = 0.0;
    double boxWidth = 0.0;
    glm::dvec3 boxMinimum{0.0};
    glm::dvec3 boxMaximum{0.0};
    std::int32_t boxTag = 0;
    float quality = 0.5f;
    StockPlacement stockPlacement;
    StockPlacement setupPlacement;
    std::string stlPath;
    std::int32_t units = 0;
    bool unitsGiven = false;
    glm::vec3 color{0.176f};
    bool enhance = true;
    std::int32_t refinementRounds = 2;
    bool lucidraMode = false;
    ResolutionMode resolutionMode = ResolutionMode::Quality;

    std::vector<glm::vec3> positions; ///< In `units`, not in millimetres.
    std::vector<std::uint32_t> indices;

    std::vector<std::uint32_t> dexelOffsets;
    std::vector<std::uint32_t> dexelSegments;
    glm::uvec3 dexelPointCounts{0};
    float dexelCellSize = 0.0f;
    glm::dmat4 dexelMatrix{1.0};

    /// Whether the kind has a shape and its sizes are positive and finite. Files and lists are not looked at.
    bool IsValid() const;
    bool HasAbsoluteCellSize() const { return resolutionMode == ResolutionMode::CellSize; }

    glm::dmat4 GetStockPlacementMatrix() const { return stockPlacement.ToMatrix(); }
    glm::dmat4 GetSetupPlacementMatrix() const { return setupPlacement.ToMatrix(); }

    bool operator==(const StockDefinition&) const = default;
};

/// `viewUnits` (0 millimetres, else inches) applies when the record gives no units of its own.
StockDefinition FromHostStockDefinition(const HostStockDefinition& host, std::uint32_t viewUnits);

/// The fit flag and the lists are not returned. Triangles are written to a temporary STL file, which the record names.
HostStockDefinition ToHostStockDefinition(const StockDefinition& definition, std::uint32_t viewUnits);

} // namespace Ostrel
