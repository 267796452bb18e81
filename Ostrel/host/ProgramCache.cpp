#include "Ostrel/host/ProgramCache.h"

#include "Quarrix/Source/gl/ProgramStore.h"

namespace Ostrel
{
namespace
{

using enum Qrx::ShaderStage;

std::string_view FileName(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

} // namespace

ShaderProgram ProgramCache::GetComputeProgram(std::string_view compute)
{
    return Qrx::ProgramStore::Get(EmbeddedShaders(), {{Compute, FileName(compute)}});
}

ShaderProgram ProgramCache::GetGraphicsProgram(std::string_view vertex, std::string_view fragment)
{
    return Qrx::ProgramStore::Get(EmbeddedShaders(), {{Vertex, FileName(vertex)}, {Fragment, FileName(fragment)}});
}

ShaderProgram ProgramCache::GetGeometryProgram(std::string_view vertex, std::string_view fragment,
                                               std::string_view geometry)
{
    return Qrx::ProgramStore::Get(
        EmbeddedShaders(),
        {{Vertex, FileName(vertex)}, {Fragment, FileName(fragment)}, {Geometry, FileName(geometry)}});
}

void ProgramCache::ReleaseContextPrograms()
{
    Qrx::ProgramStore::ReleaseCurrentContext();
}

void SetCuttingPlaneUniforms(const ShaderProgram& program, bool enabled, const glm::vec3& direction,
                             const glm::vec3& origin)
{
    program.Set("cuttingPlaneEnabled", enabled);
    if (enabled)
        program.Set("cuttingPlaneDirection", direction).Set("cuttingPlaneOrigin", origin);
}

} // namespace Ostrel
