#include "tests/fuzz/Readers.h"

#include "Ostrel/Machine.h"
#include "Ostrel/geometry/IdxList.h"
#include "Ostrel/geometry/MeshFactory.h"
#include "Ostrel/geometry/Stl.h"
#include "Ostrel/machine/definition/ReadDefinition.h"
#include "Ostrel/session/SessionFormat.h"
#include "Ostrel/tools/ToolMeshFile.h"
#include "Quarrix/Source/math/ContentHash.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace Testing
{
namespace
{

using namespace Ostrel;

/// Ends the process with a message: a broken promise of a reader, which the fuzzer then keeps as a finding.
[[noreturn]] void Broken(const char* promise)
{
    std::fprintf(stderr, "A reader broke its promise: %s\n", promise);
    std::abort();
}

void ReadStl(Bytes bytes)
{
    // An ASCII file may end in an incomplete triangle, which the mesh builder refuses.
    ParseStl(bytes);
    const HostMachineModel model{.bytes = bytes.data(), .byteCount = static_cast<uint32_t>(bytes.size())};
    MakeMeshFromData(&model);
}

void ReadIdxListBlob(Bytes bytes)
{
    const std::optional<IndexedMesh> mesh = ReadIdxList(bytes);
    if (mesh)
    {
        if (mesh->indices.size() % 3 != 0)
            Broken("an .idxlist mesh holds whole triangles");
        for (const uint32_t index : mesh->indices)
            if (index >= mesh->positions.size())
                Broken("an .idxlist mesh has its indices in range");
    }
    const HostMachineModel model{.bytes = bytes.data(), .byteCount = static_cast<uint32_t>(bytes.size())};
    MakeMeshFromData(&model);
}

/// The tool mesh reader takes a path, so the bytes go to a file of this process's own first.
void ReadToolData(Bytes bytes)
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuzz-" + std::to_string(getpid()) + ".ToolData");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::u16string wide(path.u16string());
    if (LoadToolMeshFile(wide, glm::vec3(0.5f), kMeshFileGloss).size() % 3 != 0)
        Broken("a tool mesh is a list of whole triangles");
}

/// The first byte chooses the layout and unit; the rest is the text.
void ReadMachineDefinition(Bytes bytes)
{
    if (bytes.empty())
        return;
    MachineDescription description;
    description.layout = static_cast<DefinitionLayout>(bytes[0] & 1);
    description.hostUnit = static_cast<MachineUnit>(bytes[0] >> 1 & 1);
    description.definitionText.assign(bytes.begin() + 1, bytes.end());
    try
    {
        description = ReadDefinition(std::move(description));
    }
    catch (const std::exception&)
    {
        return; // Not a definition, which is what the reader promises to say.
    }
    // A user configuration is read against a definition that loaded.
    ApplyUserConfiguration(description.definitionText, description);
}

/// The image as it is, and with the closing hash that makes the reader look past it.
void ReadSetupImage(Bytes bytes)
{
    SessionContent content;
    ReadSessionBlob(content, bytes);

    std::vector<std::uint8_t> sealed(bytes.begin(), bytes.end());
    const std::uint64_t hash = Qrx::HashBytes(bytes.data(), bytes.size());
    const auto* hashBytes = reinterpret_cast<const std::uint8_t*>(&hash);
    sealed.insert(sealed.end(), hashBytes, hashBytes + sizeof hash);
    SessionContent sealedContent;
    ReadSessionBlob(sealedContent, sealed);
}

constexpr Reader kReaders[] = {{"stl", ReadStl},
                               {"idxlist", ReadIdxListBlob},
                               {"tooldata", ReadToolData},
                               {"definition", ReadMachineDefinition},
                               {"setup", ReadSetupImage}};

} // namespace

std::span<const Reader> Readers()
{
    return kReaders;
}

const Reader& FindReader(std::string_view name)
{
    for (const Reader& reader : kReaders)
        if (reader.name == name)
            return reader;
    std::fprintf(stderr, "There is no reader \"%.*s\"\n", static_cast<int>(name.size()), name.data());
    std::abort();
}

} // namespace Testing
