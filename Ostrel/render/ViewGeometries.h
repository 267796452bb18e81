#pragma once

#include "Ostrel/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Ostrel
{

class Machine;
class SimulationWorkspace;

/// The host's workpieces and fixtures, and the machine's components, which the host addresses by the same ids: the
/// part of a view that the geometry exports change, and all that their tasks are handed. Used under the view lock.
class ViewGeometries
{
public:
    /// `shownChanged` is called after each change that may change which geometries there are or which are shown.
    ViewGeometries(Machine& machine, SimulationWorkspace& workspace, std::function<void()> shownChanged);

    /// Adds the host's geometries, or replaces those with known ids. Their files are read meanwhile; Settled tells when
    /// that is done.
    void Create(HostArray<GeometryRecord> records);

    /// Changes the geometry or machine component with the record's id; false when there is none.
    bool Update(const GeometryRecord& record);

    /// Highlights the geometry or component with this id, and no other.
    void Select(const std::string& id);

    void Remove(const std::string& id);

    /// Whether the geometries that were added last are read and placed.
    bool Settled() const;

    /// The machine's components that have a mesh, then the host's geometries.
    std::vector<GeometryRecord> List() const;

    /// What a host may look up by id, in the order in which it is looked for: the host's geometries, then every
    /// machine component, also one without a mesh, which List leaves out.
    std::vector<GeometryRecord> Findable() const;

    /// Changes whenever List or Findable does.
    uint64_t Version() const;

private:
    Machine& m_machine;
    SimulationWorkspace& m_workspace;
    std::function<void()> m_shownChanged;
};

} // namespace Ostrel
