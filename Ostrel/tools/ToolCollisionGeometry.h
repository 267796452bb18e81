#pragma once

#include "Ostrel/geometry/IndexedMesh.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Ostrel
{

struct ToolRecord;

/// A tool's coarse solids, in the tool frame, for the machine's checks.
struct ToolCollisionGeometry
{
    std::vector<IndexedMesh> partMeshes; ///< One for each section.
    std::vector<glm::vec3> hullRing;     ///< The revolved hull of all profiles; empty unless all are revolved.
    std::vector<std::vector<glm::vec3>> partPoints; ///< The corners of the solid on each profile's hull.
};

/// The cutter is shrunk by `precision`, so that it does not touch the surface it has just cut.
/// `holderMesh` is given when every part came with a mesh: it then stands for the holder, and no points are made.
ToolCollisionGeometry BuildCollisionGeometry(const ToolRecord& record, double precision, const IndexedMesh* holderMesh);

} // namespace Ostrel
