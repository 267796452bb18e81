#pragma once

#include "Quarrix/Source/gl/Program.h"
#include "Quarrix/Source/gl/SSBO.h"
#include "Quarrix/Source/gl/UBO.h"

namespace Qrx
{
/// One compute shader of the library on the current context. A use reads as the shader's interface:
///
///     ComputeKernel("MapValues.comp").Bind(values, mapping).Set("nElements", count).Dispatch(count);
///
/// The program and its uniform locations are cached per context, so making a kernel costs a lookup. The local size is
/// the one the shader declares. Shaders take their index from Kernel.glsl and check it.
class ComputeKernel
{
public:
    /// Throws when the shader does not build: what it would have left unwritten must never pass for a result.
    explicit ComputeKernel(std::string_view file);

    /// Binds storage buffers at 0, 1, 2 and so on.
    template <class... Buffers>
    const ComputeKernel& Bind(const Buffers&... buffers) const
    {
        return BindFrom(0, buffers...);
    }

    /// Binds buffers at consecutive indices, beginning with `binding`.
    template <class... Buffers>
    const ComputeKernel& BindFrom(GLuint binding, const Buffers&... buffers) const
    {
        (buffers.BindShaderLayout(binding++), ...);
        return *this;
    }

    /// See `Program::Set`: the type must be that of the uniform.
    template <class T>
    const ComputeKernel& Set(std::string_view uniform, const T& value) const
    {
        m_program.Set(uniform, value);
        return *this;
    }

    /// Runs at least `count` invocations; none for 0. Later kernels see what they wrote.
    void Dispatch(uint32_t count) const;
    /// Runs at least `count` work groups in each of `slices` layers along z.
    void DispatchGroups(uint32_t count, uint32_t slices = 1) const;

    glm::uvec3 LocalSize() const { return m_program.LocalSize(); }

private:
    Program m_program;
};

/// The bytes of `count` elements.
template <class T = uint32_t>
constexpr size_t BytesOf(size_t count)
{
    return count * sizeof(T);
}
} // namespace Qrx
