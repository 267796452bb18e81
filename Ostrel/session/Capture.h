/// Turns the objects of a view into the records of a session. Ids and their order are part of the file format.
#pragma once

#include "Ostrel/session/SessionRecords.h"

#include <span>

namespace Ostrel
{

class Machine;
class ToolpathData;
class ToolTable;
struct GeometryRecord;
struct HostCuttingPlane;
struct HostStockDefinition;

SessionToolpath CaptureToolpath(const ToolpathData& toolpath);

/// The definition texts and every part's mesh: enough to rebuild the machine without its folder.
SessionMachine CaptureMachine(const Machine& machine);

std::vector<SessionTool> CaptureToolTable(const ToolTable& table);

/// `meshes` has an .idxlist blob for each record. For an empty one the record's mesh file is stored, if it can be read.
std::vector<SessionBlobRecord> CaptureGeometries(std::span<const GeometryRecord> records, std::vector<Bytes> meshes);

/// With the mesh file of a stock that has one, if it can be read.
SessionBlobRecord CaptureStockDefinition(const HostStockDefinition& stock);

/// Nothing for a plane that is off.
std::vector<CuttingPlaneValueRecord> CaptureCuttingPlane(const HostCuttingPlane& plane, const glm::vec3& position);

} // namespace Ostrel
