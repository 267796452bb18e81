#pragma once

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace Qrx
{

/// A handle to a linked program of one context. The program belongs to its cache; handles are cheap to copy.
///
/// A program that failed to build, or whose context was released, is invalid: it sets nothing and is never run.
class Program
{
public:
    /// An invalid program.
    Program() = default;

    /// 0 for an invalid program.
    GLuint Name() const;
    explicit operator bool() const { return Name() != 0; }

    /// Makes the program current. False for an invalid one, and then the caller must not draw.
    [[nodiscard]] bool Use() const;

    /// -1 when the program has no such uniform. The driver is asked once a name.
    GLint GetUniformLocation(std::string_view uniform) const;
    bool HasUniform(std::string_view uniform) const { return GetUniformLocation(uniform) >= 0; }

    /// Sets a uniform, whether or not the program is in use; one that it lacks is passed over. The C++ type must be the
    /// twin of the GLSL type; a `bool` suits bool and uint uniforms. Spans of vec3, vec4 and float set arrays.
    template <class T>
    const Program& Set(std::string_view uniform, const T& value) const
    {
        if (const GLint location = GetUniformLocation(uniform); location >= 0)
            Upload(location, value);
        return *this;
    }

    /// The work-group size that a compute shader declares.
    glm::uvec3 LocalSize() const;

    /// Runs work groups of a compute program, then makes its writes visible to later shaders and to drawing.
    /// (Buffers place the barrier for reads and copies themselves.) No count may exceed 65,535.
    void Dispatch(GLuint groupsX, GLuint groupsY = 1, GLuint groupsZ = 1) const;

private:
    friend class ProgramStore;
    struct Linked;

    Program(GLuint name, bool compute);
    void Delete() const;

    void Upload(GLint location, bool value) const;
    void Upload(GLint location, std::int32_t value) const;
    void Upload(GLint location, std::uint32_t value) const;
    void Upload(GLint location, float value) const;
    void Upload(GLint location, double value) const;
    void Upload(GLint location, const glm::vec2& value) const;
    void Upload(GLint location, const glm::vec3& value) const;
    void Upload(GLint location, const glm::vec4& value) const;
    void Upload(GLint location, const glm::dvec3& value) const;
    void Upload(GLint location, const glm::ivec2& value) const;
    void Upload(GLint location, const glm::ivec3& value) const;
    void Upload(GLint location, const glm::ivec4& value) const;
    void Upload(GLint location, const glm::uvec2& value) const;
    void Upload(GLint location, const glm::uvec3& value) const;
    void Upload(GLint location, const glm::uvec4& value) const;
    void Upload(GLint location, const glm::mat3& value) const;
    void Upload(GLint location, const glm::mat4& value) const;
    void Upload(GLint location, const glm::dmat4& value) const;
    void Upload(GLint location, std::span<const float> values) const;
    void Upload(GLint location, std::span<const glm::vec3> values) const;
    void Upload(GLint location, std::span<const glm::vec4> values) const;

    std::shared_ptr<Linked> m_linked;
};

} // namespace Qrx
