/*
 * Implements program handles that share one record holding the GL name, the work-group size and
 * the uniform locations found so far. Copies of a handle point to the same record, so deleting the
 * program through one makes them all invalid at once. Uniforms are set through the
 * glProgramUniform calls, which name their program and so leave the current one alone.
 */
#include "Quarrix/Source/gl/Program.h"

#include "Quarrix/Source/math/Fnv1a.h"

#include <string>
#include <unordered_map>

namespace Qrx
{

struct Program::Linked
{
    GLuint name = 0;
    glm::ivec3 localSize{1};
    std::unordered_map<std::uint64_t, GLint> locations;
};

Program::Program(GLuint name, bool compute) : m_linked(std::make_shared<Linked>())
{
    m_linked->name = name;
    // Writes three integers, filling x, y and z from the address of x. The query is an error on a
    // program without a compute stage, so others keep the size of 1.
    if (compute)
        glGetProgramiv(name, GL_COMPUTE_WORK_GROUP_SIZE, &m_linked->localSize.x);
}

void Program::Delete() const
{
    if (*this)
    {
        glDeleteProgram(m_linked->name);
        // Zero in the shared record invalidates every copy of the handle and makes a second call
        // do nothing.
        m_linked->name = 0;
    }
}

GLuint Program::Name() const
{
    return m_linked ? m_linked->name : 0;
}

bool Program::Use() const
{
    // An invalid program has the name 0, so this leaves no program current rather than the one
    // used before.
    glUseProgram(Name());
    return Name() != 0;
}

GLint Program::GetUniformLocation(std::string_view uniform) const
{
    if (!*this)
        return -1;
    // Keyed by the hash of the name, so the null-terminated string that GL needs is built only on
    // the first lookup. A result of -1 is stored too, and a missing uniform is not asked for
    // again.
    const auto [entry, isNew] = m_linked->locations.try_emplace(Fnv1a(uniform));
    if (isNew)
        entry->second = glGetUniformLocation(Name(), std::string(uniform).c_str());
    return entry->second;
}

glm::uvec3 Program::LocalSize() const
{
    return m_linked ? glm::uvec3(m_linked->localSize) : glm::uvec3(1);
}

void Program::Dispatch(GLuint groupsX, GLuint groupsY, GLuint groupsZ) const
{
    // The counts are tested before `Use`, so an empty dispatch also leaves the current program as
    // it was.
    if (groupsX == 0 || groupsY == 0 || groupsZ == 0 || !Use())
        return;
    glDispatchCompute(groupsX, groupsY, groupsZ);
    // Shader storage writes are incoherent: without the barrier, a later dispatch or draw could
    // read old contents.
    glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT | GL_ATOMIC_COUNTER_BARRIER_BIT | GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT |
                    GL_ELEMENT_ARRAY_BARRIER_BIT);
}

void Program::Upload(GLint location, bool value) const
{
    glProgramUniform1ui(Name(), location, value);
}

void Program::Upload(GLint location, std::int32_t value) const
{
    glProgramUniform1i(Name(), location, value);
}

void Program::Upload(GLint location, std::uint32_t value) const
{
    glProgramUniform1ui(Name(), location, value);
}

void Program::Upload(GLint location, float value) const
{
    glProgramUniform1f(Name(), location, value);
}

void Program::Upload(GLint location, double value) const
{
    glProgramUniform1d(Name(), location, value);
}

void Program::Upload(GLint location, const glm::vec2& value) const
{
    glProgramUniform2fv(Name(), location, 1, &value.x);
}

void Program::Upload(GLint location, const glm::vec3& value) const
{
    glProgramUniform3fv(Name(), location, 1, &value.x);
}

void Program::Upload(GLint location, const glm::vec4& value) const
{
    glProgramUniform4fv(Name(), location, 1, &value.x);
}

void Program::Upload(GLint location, const glm::dvec3& value) const
{
    glProgramUniform3dv(Name(), location, 1, &value.x);
}

void Program::Upload(GLint location, const glm::ivec2& value) const
{
    glProgramUniform2iv(Name(), location, 1, &value.x);
}

void Program::Upload(GLint location, const glm::ivec3& value) const
{
    glProgramUniform3iv(Name(), location, 1, &value.x);
}

void Program::Upload(GLint location, const glm::ivec4& value) const
{
    glProgramUniform4iv(Name(), location, 1, &value.x);
}

void Program::Upload(GLint location, const glm::uvec2& value) const
{
    glProgramUniform2uiv(Name(), location, 1, &value.x);
}

void Program::Upload(GLint location, const glm::uvec3& value) const
{
    glProgramUniform3uiv(Name(), location, 1, &value.x);
}

void Program::Upload(GLint location, const glm::uvec4& value) const
{
    glProgramUniform4uiv(Name(), location, 1, &value.x);
}

void Program::Upload(GLint location, const glm::mat3& value) const
{
    // Not transposed, since glm stores matrices column by column, as GL expects.
    glProgramUniformMatrix3fv(Name(), location, 1, GL_FALSE, &value[0].x);
}

void Program::Upload(GLint location, const glm::mat4& value) const
{
    glProgramUniformMatrix4fv(Name(), location, 1, GL_FALSE, &value[0].x);
}

void Program::Upload(GLint location, const glm::dmat4& value) const
{
    glProgramUniformMatrix4dv(Name(), location, 1, GL_FALSE, &value[0].x);
}

void Program::Upload(GLint location, std::span<const float> values) const
{
    glProgramUniform1fv(Name(), location, static_cast<GLsizei>(values.size()), values.data());
}

// The count is in vectors, not floats. The cast relies on the vectors lying tightly packed, three
// floats each.
void Program::Upload(GLint location, std::span<const glm::vec3> values) const
{
    glProgramUniform3fv(Name(), location, static_cast<GLsizei>(values.size()),
                        reinterpret_cast<const float*>(values.data()));
}

void Program::Upload(GLint location, std::span<const glm::vec4> values) const
{
    glProgramUniform4fv(Name(), location, static_cast<GLsizei>(values.size()),
                        reinterpret_cast<const float*>(values.data()));
}

} // namespace Qrx
