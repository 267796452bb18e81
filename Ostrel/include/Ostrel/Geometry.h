#pragma once

// The geometries that the host places in the scene beside the stock: the workpiece and the fixtures.

#include "Ostrel/Base.h"
#include "Ostrel/Meshes.h"

#include <cstddef>
#include <cstdint>

namespace Ostrel
{

enum class GeometryKind : std::int32_t
{
    Fixture = 0,
    Workpiece = 1,        ///< The first one is the part that the stock is compared with.
    MachineComponent = 2, ///< This and the three groups of components occur only in records that the view returns.
    MachineBase = 3,
    MachineHead = 4,
    MachineTable = 5,
    None = 6,
};

/// The record's units scale the mesh and its placement alike. Any other value leaves the mesh as it is.
enum class GeometryPlacement : std::int32_t
{
    UnitsOnly = 0,
    AnglesAndPosition = 1,
    Matrix = 2,
};

enum class GeometryVisibility : std::int32_t
{
    Shown = 0,
    Hidden = 1,
    Excluded = 2, ///< Hidden, and left alone by the toolbar's buttons.
};

/// The machine axis that carries a geometry.
enum class GeometryAxis : std::int32_t
{
    None = 0,
    X = 1,
    Y = 2,
    Z = 3,
    A = 4,
    B = 5,
    C = 6,
    U = 7,
    V = 8,
    W = 9,
    LastTableAxis = 10,
};

struct GeometryRecord
{
    GeometryKind kind = GeometryKind::None;
    GeometryPlacement placement = GeometryPlacement::UnitsOnly;
    float position[3] = {};
    float angles[3] = {};   ///< Degrees, z-x-z order.
    float matrix[16] = {};  ///< Column-major.
    std::int32_t units = 0; ///< 0 millimetres, else inches.
    float color[3] = {};
    GeometryVisibility hidden = GeometryVisibility::Shown;
    char16_t meshPath[256] = {}; ///< An STL or ".idxlist" file.
    char16_t id[37] = {};        ///< A GUID as text; derived from the path when empty.
    std::uint8_t reserved0[2] = {};
    std::int32_t machineGroup = 0; ///< Of a machine component: a MachineGroup.
    std::int32_t mounting = 0;     ///< Of a machine component: a MountingCode.
    GeometryAxis axis = GeometryAxis::LastTableAxis;
    const SimTriangle* triangles = nullptr; ///< Used in place of the file; copied by the call and never returned.
    std::int32_t triangleCount = 0;
    std::uint8_t reserved1[12] = {};
};
static_assert(sizeof(GeometryRecord) == 744);
static_assert(offsetof(GeometryRecord, hidden) == 112);
static_assert(offsetof(GeometryRecord, id) == 628);
static_assert(offsetof(GeometryRecord, axis) == 712);
static_assert(offsetof(GeometryRecord, triangles) == 720);

} // namespace Ostrel

/// Adds fixtures and workpieces; a record whose id is known replaces that geometry. With `background` the call returns
/// before the mesh files are read. A file that cannot be read leaves its geometry invisible. 1 for a null view.
OSV_API int OSV_CreateGeometries(Ostrel::Render* view, Ostrel::HostArray<Ostrel::GeometryRecord> geometries,
                                 bool background);

/// The machine's components, then the host's geometries. The view owns the array until the next call.
OSV_API Ostrel::HostArray<Ostrel::GeometryRecord> OSV_GetGeometries(Ostrel::Render* view);

/// The geometry or machine component with this id, or a record of kind None.
OSV_API Ostrel::GeometryRecord OSV_GetGeometry(Ostrel::Render* view, const char16_t* id);

/// Changes the geometry or machine component with the record's id. Returns 0, or 1 when there is none.
OSV_API int OSV_UpdateGeometry(Ostrel::Render* view, Ostrel::GeometryRecord geometry);

/// Highlights the geometry or machine component with this id, and no other. -1 for a null view.
OSV_API int OSV_SelectGeometry(Ostrel::Render* view, const char16_t* id);

/// Removes the geometry with this id, if there is one. -1 for a null view.
OSV_API int OSV_RemoveGeometry(Ostrel::Render* view, const char16_t* id);

/// The length tolerance of the tool tables set from now on, by which their cutters' collision meshes are shrunk; 0.02
/// mm at first. `units` is 0 for millimetres, else inches. Returns 0, or -1 for a null view.
OSV_API int OSV_SetGeometryPrecision(Ostrel::Render* view, double precision, std::int32_t units);

/// The value last set, in the unit that it was set in; 0 for a null view.
OSV_API double OSV_GetGeometryPrecision(Ostrel::Render* view);
