#pragma once

#include "Quarrix/Source/gl/EmbeddedFile.h"
#include "Quarrix/Source/gl/Program.h"

#include <initializer_list>

namespace Qrx
{

enum class ShaderStage : GLenum
{
    Vertex = GL_VERTEX_SHADER,
    Fragment = GL_FRAGMENT_SHADER,
    Geometry = GL_GEOMETRY_SHADER,
    Compute = GL_COMPUTE_SHADER
};

struct ShaderFile
{
    ShaderStage stage;
    std::string_view name;
};

/// Compiles one stage from a table of sources. On failure it reports the driver's log and returns 0.
GLuint CompileShaderStage(EmbeddedFiles table, const ShaderFile& file);

/// The programs of every context, behind the library's and the module's program caches.
///
/// A program is built when a context first asks for it. One that fails is reported once, with the driver's log, and
/// stays invalid. Any thread may call; each works on the context that is current on it.
class ProgramStore
{
public:
    static Program Get(EmbeddedFiles table, std::initializer_list<ShaderFile> files);

    /// Deletes the programs of the current context, of every table. Due before a context is destroyed: a later one
    /// may get its address.
    static void ReleaseCurrentContext();

private:
    static Program Build(EmbeddedFiles table, std::initializer_list<ShaderFile> files);
};

} // namespace Qrx
