/*
 * Keeps the tools of one view and hands them out as copies or as rows in the host's formats. A new
 * table is built in parallel without the lock and then put in place under it, while the old
 * assemblies move to a retired list that is emptied separately. Plain readers share the lock, but
 * calls that refill the returned buffers take it exclusively. The id map holds indices into the
 * entry list, so the two are always replaced or copied together.
 */
#include "Ostrel/tools/ToolTable.h"

#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/tools/ToolMeshFile.h"
#include "Ostrel/tools/profile/HostProfile.h"
#include "Quarrix/Source/math/Fnv1a.h"
#include "Quarrix/Source/math/ParallelFor.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <mutex>
#include <set>

namespace Ostrel
{
namespace
{

// A mesh without a path still gives a placement, only with no vertices.
ToolMeshSource LoadMeshSource(const HostToolMesh& host)
{
    ToolMeshSource source;
    if (host.path)
        source.vertices = LoadToolMeshFile(host.path, CurrentTheme().toolMeshFile, kMeshFileGloss);
    source.offset = glm::make_vec3(host.offset);
    std::ranges::copy(host.matrix, source.matrix.begin());
    return source;
}

/// The index of an equal placement in the list, which is added if need be.
int32_t FindOrAddMeshEntry(std::vector<HostToolMesh>& entries, const HostToolMesh& entry)
{
    // Offset and matrix are compared exactly, without a tolerance, and the path plays no part.
    const auto isEqual = [&](const HostToolMesh& other)
    { return std::ranges::equal(other.offset, entry.offset) && std::ranges::equal(other.matrix, entry.matrix); };
    // When nothing matches, the index equals the old size, which is just where `push_back` puts
    // the new entry.
    const auto index = std::ranges::find_if(entries, isEqual) - entries.begin();
    if (index == std::ssize(entries))
        entries.push_back(entry);
    return static_cast<int32_t>(index);
}

} // namespace

// Defined here because `ToolAssembly` is only declared in the header, and a `unique_ptr` needs the
// complete type to delete it.
ToolTable::ToolTable() = default;

ToolTable::~ToolTable()
{
    // Lets a reader that is still inside finish.
    const std::unique_lock lock(m_mutex);
}

void ToolTable::SetToolTable(const HostToolTable& host, double precision, const RevolverMounts& mounts)
{
    const auto hostMeshes = HostSpan(host.meshes, host.meshCount);
    std::vector<ToolMeshSource> meshes(hostMeshes.size());
    // Each call writes only its own element of a list that no longer grows, so the loop needs no
    // lock.
    Qrx::ParallelFor(meshes.size(), [&](size_t i) { meshes[i] = LoadMeshSource(hostMeshes[i]); });

    const auto tools = HostSpan(host.tools, host.toolCount);
    const auto makeEntry = [&](const ToolTableEntry& tool)
    {
        // A negative index, or one past the list, means that the host gave no mesh. The mount is
        // then looked up by type and tool number.
        const bool hasMesh = tool.meshIndex >= 0 && tool.meshIndex < std::ssize(meshes);
        const MountType type = hasMesh ? MountType::HostMesh : ClassifyMountType(tool);
        const ToolMeshSource* source = hasMesh ? &meshes[tool.meshIndex] : mounts.Find(type, tool.toolNumber);
        return Entry{std::make_unique<ToolAssembly>(tool, source, mounts.defaultOrientation, precision), type};
    };
    std::vector<Entry> entries(tools.size());
    Qrx::ParallelFor(entries.size(), [&](size_t i) { entries[i] = makeEntry(tools[i]); });
    // Comes after the mounts have been looked up by the host's own numbers, and before the entries
    // are visible to readers.
    MakeNumbersUnique(entries);

    // Of tools that share an id the last is found, the same one every time: a tool change names only one of them.
    ToolIdMap indexById;
    // The key is a hash of the id's multibyte text, so a caller must hash the same form to find
    // the tool.
    for (uint32_t i = 0; i < tools.size(); ++i)
        indexById[Qrx::Fnv1a(WideToMultiByte(FixedText(tools[i].id)))] = i;

    // Readers go on with the old table until this point. The old entries are retired before the
    // assignment, which would otherwise destroy their assemblies on this thread.
    const std::unique_lock lock(m_mutex);
    RetireAll();
    m_entries = std::move(entries);
    m_indexById = std::move(indexById);
}

// The first tool with a number keeps it; the others get the smallest numbers that no tool had.
void ToolTable::MakeNumbersUnique(std::span<const Entry> entries)
{
    std::set<uint32_t> taken;
    std::vector<ToolAssembly*> unnumbered;
    for (const Entry& entry : entries)
    {
        const uint32_t number = entry.assembly->Record().toolNumber;
        // The cast makes 0 and everything from 2^31 up count as no number; a repeated number fails
        // to insert.
        if (static_cast<int32_t>(number) < 1 || !taken.insert(number).second)
            unnumbered.push_back(entry.assembly.get());
    }

    // For the numbers 3, 3, 0, 1 the first 3 and the 1 stay, the second 3 becomes 2 and the 0
    // becomes 4. The candidate only rises, so the numbers given out here need not be added to
    // `taken`.
    uint32_t candidate = 1;
    for (ToolAssembly* assembly : unnumbered)
    {
        while (taken.contains(candidate))
            ++candidate;
        assembly->SetToolNumber(candidate++);
    }
}

void ToolTable::Reset()
{
    const std::unique_lock lock(m_mutex);
    RetireAll();
}

// The caller must hold the lock exclusively. Assemblies are moved and not destroyed, so pointers
// to them stay good until the retired list is cleared.
void ToolTable::RetireAll()
{
    for (Entry& entry : m_entries)
        m_retired.push_back(std::move(entry.assembly));
    m_entries.clear();
    m_indexById.clear();
    m_version.Bump();
}

// Destroys the assemblies on the calling thread, after which earlier pointers to retired tools
// dangle.
void ToolTable::DeleteRetiredTools()
{
    const std::unique_lock lock(m_mutex);
    m_retired.clear();
}

// Takes no lock itself, because `std::shared_mutex` must not be locked twice by one thread; the
// caller holds it.
ToolAssembly* ToolTable::Lookup(uint64_t id) const
{
    const auto found = m_indexById.find(id);
    return found == m_indexById.end() ? nullptr : m_entries[found->second].assembly.get();
}

ToolAssembly* ToolTable::FindTool(uint64_t id) const
{
    const std::shared_lock lock(m_mutex);
    return Lookup(id);
}

void ToolTable::VisitTools(const std::function<void(uint64_t id, const ToolAssembly&)>& visit) const
{
    const std::shared_lock lock(m_mutex);
    for (const auto& [id, index] : m_indexById)
        visit(id, *m_entries[index].assembly);
}

ToolTable::Records ToolTable::GetToolRecords() const
{
    const std::shared_lock lock(m_mutex);
    // The map and the records are copied under one lock and in table order, so the indices fit the
    // list.
    Records records{m_indexById, {}};
    for (const Entry& entry : m_entries)
        records.tools.push_back(entry.assembly->Record());
    return records;
}

ToolIdMap ToolTable::GetIdMap() const
{
    const std::shared_lock lock(m_mutex);
    return m_indexById;
}

std::vector<ToolOrientation> ToolTable::GetToolOrientations() const
{
    const std::shared_lock lock(m_mutex);
    std::vector<ToolOrientation> orientations;
    for (const Entry& entry : m_entries)
        orientations.push_back(entry.assembly->Record().orientation);
    return orientations;
}

ToolMountTransformMap ToolTable::GetToolMountTransforms() const
{
    const std::shared_lock lock(m_mutex);
    ToolMountTransformMap transforms;
    for (const Entry& entry : m_entries)
    {
        const ToolRecord& record = entry.assembly->Record();
        // `glm::translate` multiplies from the right, so a point is first shifted by the negated
        // mount offset and then rotated.
        transforms[static_cast<int32_t>(record.toolNumber)] = {
            -record.gaugeOffset, glm::translate(glm::dmat4(ByRows(record.orientation.m)), -record.mountOffset)};
    }
    return transforms;
}

ToolTableSnapshot ToolTable::GetSnapshot() const
{
    const std::shared_lock lock(m_mutex);
    ToolTableSnapshot snapshot{m_indexById, {}};
    for (const Entry& entry : m_entries)
    {
        const ToolRecord& record = entry.assembly->Record();
        const ToolLimitRecord placement{record.TotalOffset(), record.toolNumber, record.orientation};
        // The entries keep the table's order, as the copied map refers to them by index.
        snapshot.tools.push_back({placement, entry.assembly->WholeToolMesh(), entry.assembly->CollisionGeometry()});
    }
    return snapshot;
}

std::unordered_map<uint64_t, std::u16string> ToolTable::GetToolNames() const
{
    std::unordered_map<uint64_t, std::u16string> names;
    // `VisitTools` takes the lock, so this method must not take it as well.
    VisitTools(
        [&](uint64_t id, const ToolAssembly& assembly)
        {
            if (!assembly.Record().name.empty())
                names[id] = assembly.Record().name;
        });
    return names;
}

std::map<int32_t, uint32_t> ToolTable::GetToolKeysByNumber() const
{
    const std::shared_lock lock(m_mutex);
    std::map<int32_t, uint32_t> keys;
    // Relies on the numbers being unique; with a repeated one the later tool would replace the
    // earlier.
    for (const Entry& entry : m_entries)
        keys[static_cast<int32_t>(entry.assembly->Record().toolNumber)] = entry.assembly->Record().key;
    return keys;
}

HostToolTable ToolTable::GetToolTable()
{
    // Exclusive although the tools are only read, because the lists behind the returned pointers
    // are rebuilt.
    const std::unique_lock lock(m_mutex);
    m_returnedRows.clear();
    m_returnedMeshes.clear();
    for (const Entry& entry : m_entries)
    {
        ToolTableEntry& row = m_returnedRows.emplace_back(entry.assembly->GetToolTableEntry());
        // A tool without a mount keeps the mesh index that its row came with.
        if (const std::optional<HostToolMesh> mount = entry.assembly->GetMountEntry())
            row.meshIndex = FindOrAddMeshEntry(m_returnedMeshes, *mount);
    }
    // The pointers are taken only once both lists are complete, since growing a vector can move
    // its elements.
    return {m_returnedRows.data(), static_cast<uint32_t>(m_returnedRows.size()), m_returnedMeshes.data(),
            static_cast<uint32_t>(m_returnedMeshes.size())};
}

CompensationTable ToolTable::GetCompensationTable()
{
    const std::unique_lock lock(m_mutex);
    m_returnedCompensations.clear();
    for (const Entry& entry : m_entries)
    {
        const ToolRecord& record = entry.assembly->Record();
        const glm::vec3 offset = record.TotalOffset();
        m_returnedCompensations.push_back({record.key, record.toolNumber, {offset.x, offset.y, offset.z}});
    }
    return {static_cast<uint32_t>(m_returnedCompensations.size()), m_returnedCompensations.data()};
}

void ToolTable::SetSlotAssignments(SlotAssignments assignments)
{
    const std::unique_lock lock(m_mutex);
    // The version stays as it is, because neither of the host's tables contains slot assignments.
    m_slotAssignments = std::move(assignments);
}

SlotAssignments ToolTable::GetSlotAssignments() const
{
    const std::shared_lock lock(m_mutex);
    return m_slotAssignments;
}

} // namespace Ostrel
