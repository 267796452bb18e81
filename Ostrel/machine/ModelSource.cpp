/*
 * Loads part meshes and holder vertices either from files below a folder or from models that the
 * host keeps in memory. The host variant indexes its models once, by path and by bare file name,
 * and each load then looks its keys up there. The tables point into the caller's span, so those
 * models must outlive the source.
 */
#include "Ostrel/machine/ModelSource.h"

#include "Ostrel/geometry/MeshFactory.h"
#include "Ostrel/geometry/Stl.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/tools/ToolMeshFile.h"

namespace Ostrel
{
namespace
{

std::string FileName(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

} // namespace

ModelSource::PartMesh FolderModels::LoadPart(const std::string& path) const
{
    return {m_folder + path, LoadMeshFile(m_folder + path)};
}

std::vector<DisplayVertex> FolderModels::LoadHolder(const HolderModel& model) const
{
    return LoadToolMesh(m_folder + model.path, model.colour, kMeshFileGloss);
}

HostModels::HostModels(std::span<const HostMachineModel> models, std::string folder) : m_folder(std::move(folder))
{
    for (const HostMachineModel& model : models)
    {
        const std::string path = FromHostText(model.path);
        m_byPath[path] = &model;
        m_byFileName[FileName(path)] = &model;
    }
}

ModelSource::PartMesh HostModels::LoadPart(const std::string& path) const
{
    const std::string utf8 = m_folder + path;
    const std::string ansi = WideToMultiByte(MultiByteToWide(utf8), CodePage::Ansi);
    // Each table is tried with all four keys, full paths before bare names. For "C:/m/" and
    // "a/b.stl" a model stored as "D:/x/b.stl" is missed by path, then found as "b.stl" in the
    // second table.
    for (const Table* table : {&m_byPath, &m_byFileName})
        for (const std::string& key : {utf8, ansi, FileName(utf8), FileName(ansi)})
            if (const auto found = table->find(key); found != table->end())
                return {key, MakeMeshFromData(found->second)};
    return {utf8, nullptr};
}

std::vector<DisplayVertex> HostModels::LoadHolder(const HolderModel& model) const
{
    const auto found = m_byPath.find(model.path);
    if (found == m_byPath.end())
        return {};

    const HostMachineModel& file = *found->second;
    // Ready triangles take precedence over bytes, which are parsed as STL.
    if (file.triangles && file.triangleCount > 0)
        return BuildToolMeshVerticesIndexed({file.triangles, file.triangleCount}, model.colour, kMeshFileGloss, 1.0f);
    const TriangleSoup soup = ParseStl({file.bytes, file.bytes ? file.byteCount : 0});
    return BuildToolMeshVertices(soup, model.colour, kMeshFileGloss, 1.0f, glm::vec3(0.0f));
}

} // namespace Ostrel
