#pragma once

#include "Quarrix/Source/gl/EmbeddedFile.h"

#include <string>
#include <vector>

namespace Qrx
{

/// A shader's text as the compiler gets it.
struct ShaderSource
{
    /// Empty when the table has no such shader.
    std::string text;
    /// The file behind each source number of the compiler's log.
    std::vector<std::string_view> files;
};

/// Looks a shader up and expands its `#include "Name.glsl"` lines from the same table, each file once.
/// A missing include becomes an `#error`.
ShaderSource GetShaderSource(EmbeddedFiles table, std::string_view name);

} // namespace Qrx
