/*
 * Deep-copies the records that the host passes by pointer. Each constructor first takes the record
 * as it is, with the host's pointers still in it, then copies each array into storage of its own
 * and turns the matching pointer to the copy. The storage lives on the heap and is not resized
 * once a pointer into it has been handed out, which is why moving an owner leaves its record's
 * pointers valid. A null array stays null, so that a reader can still tell an absent one.
 */
#include "Ostrel/render/HostCopies.h"

namespace Ostrel
{
namespace
{

/// A copy of `count` values, or null for null.
template <class T>
std::unique_ptr<std::vector<T>> CopyOf(const T* values, std::size_t count)
{
    return values ? std::make_unique<std::vector<T>>(values, values + count) : nullptr;
}

// Counts UTF-16 code units up to the terminating zero, which the text must have; a character
// outside the basic plane counts as two.
std::size_t TextLength(const char16_t* text)
{
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

} // namespace

template <class T>
CountedList<T> OwnedToolpath::Keep(const CountedList<T>& list)
{
    if (!list.data)
        return list;
    // The shared pointer is stored as one to const void, yet still destroys the vector by its real
    // type. That lets one list own arrays of different element types.
    std::shared_ptr<const std::vector<T>> copy = CopyOf(list.data, list.size());
    const CountedList<T> kept(copy->data(), copy->size());
    m_storage.push_back(std::move(copy));
    return kept;
}

// For arrays that run parallel to the moves and carry no count of their own: the host's array must
// hold at least m_moveCount values, or the copy reads past its end.
template <class T>
const T* OwnedToolpath::KeepMoves(const T* values)
{
    if (!values)
        return nullptr;
    std::shared_ptr<const std::vector<T>> copy = CopyOf(values, m_moveCount);
    const T* kept = copy->data();
    m_storage.push_back(std::move(copy));
    return kept;
}

// The move count is set before the body runs, because KeepMoves takes its length from it.
OwnedToolpath::OwnedToolpath(const HostToolpath& toolpath) : m_moveCount(toolpath.moves.size()), m_record(toolpath)
{
    m_record.toolChanges = Keep(toolpath.toolChanges);
    m_record.operations = Keep(toolpath.operations);
    m_record.moves = Keep(toolpath.moves);
    m_record.secondaryMoves = KeepMoves(toolpath.secondaryMoves);
    m_record.entityIds = KeepMoves(toolpath.entityIds);
    m_record.lineNumbers = KeepMoves(toolpath.lineNumbers);
    m_record.feeds = KeepMoves(toolpath.feeds);
    m_record.distances = KeepMoves(toolpath.distances);
    m_record.times = KeepMoves(toolpath.times);
    m_record.spindleSpeeds = KeepMoves(toolpath.spindleSpeeds);
    m_record.flags = KeepMoves(toolpath.flags);
    m_record.orientations = Keep(toolpath.orientations);
    m_record.coolantTexts = Keep(toolpath.coolantTexts);
    m_record.cycleTexts = Keep(toolpath.cycleTexts);
    m_record.operationNames = Keep(toolpath.operationNames);
    m_record.markers = Keep(toolpath.markers);
    m_record.positionOffsets = Keep(toolpath.positionOffsets);
    m_record.auxiliaryTriples = KeepMoves(toolpath.auxiliaryTriples);

    // The motions name geometries by texts of their own.
    if (toolpath.motions.data)
    {
        auto motions =
            std::make_shared<std::vector<HostMotionRecord>>(toolpath.motions.begin(), toolpath.motions.end());
        m_motionNames.reserve(motions->size());
        // A motion without a name gets an empty placeholder, so that name i belongs to motion i.
        for (const HostMotionRecord& motion : *motions)
            m_motionNames.emplace_back(motion.name ? motion.name : "");
        // Pointers are taken only after the last name is in place. A short string may keep its
        // characters inside the object, so a vector that grew later would move them and leave
        // earlier pointers dangling.
        for (std::size_t i = 0; i < motions->size(); ++i)
            (*motions)[i].name = (*motions)[i].name ? m_motionNames[i].c_str() : nullptr;
        m_record.motions = CountedList<HostMotionRecord>(motions->data(), motions->size());
        m_storage.push_back(std::move(motions));
    }
}

OwnedToolTable::OwnedToolTable(const HostToolTable& table) : m_record(table)
{
    // A null array counts as empty whatever its count says, so the range below is never formed
    // from null and a positive length.
    const std::size_t toolCount = table.tools ? table.toolCount : 0;
    m_tools.assign(table.tools, table.tools + toolCount);
    m_sections.resize(toolCount);
    for (std::size_t tool = 0; tool < toolCount; ++tool)
    {
        ToolTableEntry& entry = m_tools[tool];
        if (!entry.sections)
            continue;
        std::vector<HostToolSection>& sections = m_sections[tool];
        sections.assign(entry.sections, entry.sections + entry.sectionCount);
        for (HostToolSection& section : sections)
        {
            // One holder is made for each section, even one with neither profile nor mesh: two
            // tools with 3 and 1 sections leave 4 holders.
            auto& data = *m_sectionData.emplace_back(std::make_unique<Section>());
            if (section.segments)
            {
                data.segments.assign(section.segments, section.segments + section.segmentCount);
                section.segments = data.segments.data();
            }
            if (section.mesh)
            {
                // This copies only the mesh's own fields; its vertices and indices are still the
                // host's until the two steps below replace them.
                data.mesh = std::make_unique<HostPartMesh>(*section.mesh);
                HostPartMesh& mesh = *data.mesh;
                if (mesh.vertices)
                {
                    data.vertices.assign(mesh.vertices, mesh.vertices + mesh.vertexCount);
                    mesh.vertices = data.vertices.data();
                }
                if (mesh.indices)
                {
                    data.indices.assign(mesh.indices, mesh.indices + mesh.indexCount);
                    mesh.indices = data.indices.data();
                }
                section.mesh = data.mesh.get();
            }
        }
        entry.sections = sections.data();
    }

    const std::size_t meshCount = table.meshes ? table.meshCount : 0;
    m_meshes.assign(table.meshes, table.meshes + meshCount);
    for (HostToolMesh& mesh : m_meshes)
    {
        if (!mesh.path)
            continue;
        // Each path has an allocation of its own, since a short string kept directly in the vector
        // could move its characters when the vector grows, and the c_str() taken here would
        // dangle.
        auto& path = *m_meshPaths.emplace_back(std::make_unique<std::u16string>(mesh.path, TextLength(mesh.path)));
        mesh.path = path.c_str();
    }

    // Tests the host's pointer and not the copy, because data() of an empty vector may be null or
    // not.
    m_record.tools = table.tools ? m_tools.data() : nullptr;
    m_record.meshes = table.meshes ? m_meshes.data() : nullptr;
}

OwnedGeometries::OwnedGeometries(HostArray<GeometryRecord> records) : m_records(records.begin(), records.end())
{
    m_triangles.resize(m_records.size());
    for (std::size_t i = 0; i < m_records.size(); ++i)
    {
        GeometryRecord& record = m_records[i];
        // A count of zero or less is passed over before it can form the end of a range.
        if (!record.triangles || record.triangleCount <= 0)
            continue;
        m_triangles[i].assign(record.triangles, record.triangles + record.triangleCount);
        record.triangles = m_triangles[i].data();
    }
}

HostArray<GeometryRecord> OwnedGeometries::Records() const
{
    return ToHostArray(m_records);
}

} // namespace Ostrel
