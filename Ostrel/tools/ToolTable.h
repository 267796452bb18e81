#pragma once

#include "Ostrel/host/ChangeVersion.h"
#include "Ostrel/kinematics/ToolMountTransform.h"
#include "Ostrel/tools/RevolverMounts.h"
#include "Ostrel/tools/ToolRecord.h"
#include "Ostrel/tools/ToolTableSnapshot.h"

#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ostrel
{

class ToolAssembly;

/// Where a revolver slot is, and how it turns a tool.
struct SlotPlacement
{
    glm::dvec3 position{0.0};
    glm::dmat3 rotation{1.0};
};

/// By slot number.
using SlotPlacements = std::map<int32_t, SlotPlacement>;

/// From a slot number to an index into `RevolverMounts::mounts`.
using SlotAssignments = std::map<uint32_t, uint32_t>;

/// The tools of one view, found by tool id.
///
/// Every operation takes the table's lock, which comes after the machine's. Replaced assemblies may own GL objects,
/// so they wait until the render thread deletes them; a pointer from `FindTool` is good for the rest of its frame.
class ToolTable
{
public:
    /// The records in table order, with the id map that belongs to them.
    struct Records
    {
        ToolIdMap indexById;
        std::vector<ToolRecord> tools;
    };

    ToolTable();
    ~ToolTable();

    /// Replaces all tools and makes their numbers unique and positive. Of two tools with one id, it finds the later.
    /// `precision` is the view's length tolerance in millimetres.
    void SetToolTable(const HostToolTable& host, double precision, const RevolverMounts& mounts = {});

    /// Retires every tool.
    void Reset();

    /// Render thread only.
    void DeleteRetiredTools();

    /// Null for an unknown id. Only the render thread may follow the pointer; other threads only test it.
    ToolAssembly* FindTool(uint64_t id) const;

    /// Calls `visit`, which must not use the table, on every tool that an id finds, in order of id, under the lock.
    void VisitTools(const std::function<void(uint64_t id, const ToolAssembly&)>& visit) const;

    Records GetToolRecords() const;
    ToolIdMap GetIdMap() const;
    std::vector<ToolOrientation> GetToolOrientations() const;
    ToolMountTransformMap GetToolMountTransforms() const;
    ToolTableSnapshot GetSnapshot() const;

    /// The names that are not empty, by tool id.
    std::unordered_map<uint64_t, std::u16string> GetToolNames() const;

    /// Each tool's key, by tool number.
    std::map<int32_t, uint32_t> GetToolKeysByNumber() const;

    /// The tools in the host's formats; equal placements share one entry. Valid until the next call.
    HostToolTable GetToolTable();

    /// Valid until the next call.
    CompensationTable GetCompensationTable();

    /// Changes whenever what GetToolTable and GetCompensationTable return does. Read it before them: a change that
    /// comes between is then copied twice, never missed.
    uint64_t Version() const { return m_version.Value(); }

    /// The mounts that the host put into slots. They outlast `SetToolTable`.
    void SetSlotAssignments(SlotAssignments assignments);
    SlotAssignments GetSlotAssignments() const;

    /// Gives the tools with these keys the spindle's outline (radius, height), moved to their gauge point, as their
    /// extra section. A tool that is held off its profile plane is left alone.
    void BuildMountedToolProfiles(std::span<const uint32_t> keys, std::span<const glm::vec2> spindleOutline);

    /// One triangle list of every tool that has a slot, with its mount, and of the mounts assigned to free slots.
    std::vector<DisplayVertex> BuildMountedToolMeshes(const SlotPlacements& slots, const RevolverMounts& mounts);

private:
    struct Entry
    {
        std::unique_ptr<ToolAssembly> assembly;
        MountType mountType = MountType::HostMesh;
    };

    static void MakeNumbersUnique(std::span<const Entry> entries);
    void RetireAll();
    ToolAssembly* Lookup(uint64_t id) const;

    mutable std::shared_mutex m_mutex;
    ToolIdMap m_indexById;
    std::vector<Entry> m_entries;
    std::vector<std::unique_ptr<ToolAssembly>> m_retired;
    SlotAssignments m_slotAssignments;
    ChangeVersion m_version;

    // What the host's pointers refer to.
    std::vector<ToolTableEntry> m_returnedRows;
    std::vector<HostToolMesh> m_returnedMeshes;
    std::vector<CompensationEntry> m_returnedCompensations;
};

} // namespace Ostrel
