/*
 * Builds meshes from triangle soups, host records and files. Record bytes and index list files
 * share one path: the index list reader has the first try, and whatever it declines goes to the
 * STL parser, whose soup is checked before a mesh is made.
 */
#include "Ostrel/geometry/MeshFactory.h"

#include "Ostrel/Machine.h"
#include "Ostrel/geometry/IdxList.h"
#include "Ostrel/geometry/Stl.h"
#include "Ostrel/host/Files.h"
#include "Ostrel/host/Text.h"

namespace Ostrel
{

namespace
{

/// How the tool shader is to show triangles that a host hands over without colours.
constexpr glm::vec3 kHostTriangleColour(0.25f);
constexpr float kHostTriangleKind = 2.0f;

constexpr std::string_view kIdxListExtension = ".idxlist";

std::unique_ptr<Mesh> MakeMeshFromBytes(ByteView bytes)
{
    std::optional<IndexedMesh> mesh = ReadIdxList(bytes);
    if (!mesh)
        return MakeMeshFromSoup(ParseStl(bytes));
    return std::make_unique<Mesh>(std::move(*mesh));
}

} // namespace

std::unique_ptr<Mesh> MakeMeshFromSoup(const TriangleSoup& soup)
{
    if (soup.empty() || soup.size() % 3 != 0)
        return nullptr;
    return std::make_unique<Mesh>(soup);
}

std::unique_ptr<Mesh> MakeMeshFromData(const HostMachineModel* record)
{
    if (!record)
        return nullptr;

    if (record->triangles && record->triangleCount != 0)
    {
        const std::span triangles(record->triangles, record->triangleCount);
        // With `false` the mesh is built without GL calls; its owner has to call Upload on the
        // render thread later.
        return std::make_unique<Mesh>(
            BuildToolMeshVerticesIndexed(triangles, kHostTriangleColour, kHostTriangleKind, 1.0f), false);
    }
    return record->bytes ? MakeMeshFromBytes({record->bytes, record->byteCount}) : nullptr;
}

std::unique_ptr<Mesh> LoadMeshFile(const std::string& path)
{
    if (path.size() > kIdxListExtension.size() && path.ends_with(kIdxListExtension))
    {
        try
        {
            // Here the content decides, so an STL image under this extension still loads. Only an
            // exception leads on to the STL reader below; bytes that give no mesh return null at
            // once.
            return MakeMeshFromBytes(ReadFileBytes(ToPath(path)));
        }
        catch (const std::exception&)
        {
            // The STL reader knows further spellings of a path.
        }
    }
    return MakeMeshFromSoup(ReadStlFile(path));
}

} // namespace Ostrel
