#pragma once

#include "Ostrel/Geometry.h"
#include "Ostrel/Meshes.h"
#include "Ostrel/Toolpath.h"
#include "Ostrel/Tools.h"

#include <memory>
#include <string>
#include <vector>

/// Copies of what the host passes by pointer, for the requests that reach the view after their export has returned.
/// Each owns everything that its record points to, and hands out the record as the host gave it, pointing into the
/// copy. They move without their records' pointers changing, and are not copied.
namespace Ostrel
{

/// A whole toolpath.
class OwnedToolpath
{
public:
    explicit OwnedToolpath(const HostToolpath& toolpath);

    OwnedToolpath(OwnedToolpath&&) = default;
    OwnedToolpath& operator=(OwnedToolpath&&) = default;

    const HostToolpath& Record() const { return m_record; }

private:
    template <class T>
    CountedList<T> Keep(const CountedList<T>& list);
    template <class T>
    const T* KeepMoves(const T* values);

    std::size_t m_moveCount = 0;
    std::vector<std::shared_ptr<const void>> m_storage;
    std::vector<std::string> m_motionNames;
    HostToolpath m_record;
};

/// A tool table with its sections, meshes and paths.
class OwnedToolTable
{
public:
    OwnedToolTable() = default;
    explicit OwnedToolTable(const HostToolTable& table);

    OwnedToolTable(OwnedToolTable&&) = default;
    OwnedToolTable& operator=(OwnedToolTable&&) = default;

    const HostToolTable& Record() const { return m_record; }

private:
    struct Section
    {
        std::unique_ptr<HostPartMesh> mesh;
        std::vector<HostMeshVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<ProfileSegment> segments;
    };

    std::vector<ToolTableEntry> m_tools;
    std::vector<std::vector<HostToolSection>> m_sections;
    std::vector<std::unique_ptr<Section>> m_sectionData;
    std::vector<HostToolMesh> m_meshes;
    std::vector<std::unique_ptr<std::u16string>> m_meshPaths;
    HostToolTable m_record;
};

/// Geometry records with the triangles that they carry in place of a file.
class OwnedGeometries
{
public:
    explicit OwnedGeometries(HostArray<GeometryRecord> records);

    OwnedGeometries(OwnedGeometries&&) = default;
    OwnedGeometries& operator=(OwnedGeometries&&) = default;

    HostArray<GeometryRecord> Records() const;

private:
    std::vector<GeometryRecord> m_records;
    std::vector<std::vector<SimTriangle>> m_triangles;
};

} // namespace Ostrel
