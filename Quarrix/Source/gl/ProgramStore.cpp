#include "Quarrix/Source/gl/ProgramStore.h"

#include "Quarrix/Source/gl/OpenGLObjectContext.h"
#include "Quarrix/Source/gl/ShaderSource.h"
#include "Quarrix/Source/math/Fnv1a.h"

#include <map>
#include <mutex>

namespace Qrx
{
namespace
{

/// The table, since both layers have shaders of the same name, and the hash of the file names.
using ProgramKey = std::pair<const EmbeddedFile*, std::uint64_t>;
using ContextPrograms = std::map<ProgramKey, Program>;

/// The mutex guards the outer map only. An entry is used by the one thread that has its context current.
std::mutex contextsMutex;
std::map<const Platform::GlWindow*, ContextPrograms> contexts;

ContextPrograms& CurrentPrograms()
{
    const std::scoped_lock lock(contextsMutex);
    return contexts[OpenGLObjectContext::CurrentContext()];
}

std::string StageName(ShaderStage stage)
{
    switch (stage)
    {
    case ShaderStage::Vertex: return "VERTEX";
    case ShaderStage::Fragment: return "FRAGMENT";
    case ShaderStage::Geometry: return "GEOMETRY";
    case ShaderStage::Compute: break;
    }
    return "COMPUTE";
}

std::string InfoLog(GLuint object, PFNGLGETSHADERINFOLOGPROC getLog)
{
    constexpr GLsizei kLongestLog = 1024;
    std::string log(kLongestLog, '\0');
    GLsizei length = 0;
    getLog(object, kLongestLog, &length, log.data());
    log.resize(static_cast<std::size_t>(length));
    return log;
}

} // namespace

GLuint CompileShaderStage(EmbeddedFiles table, const ShaderFile& file)
{
    const std::string failure = "ERROR::SHADER_COMPILATION_ERROR of type: " + StageName(file.stage) + "\n";
    const ShaderSource source = GetShaderSource(table, file.name);
    if (source.text.empty())
    {
        ReportError(failure + "There is no shader named " + std::string(file.name));
        return 0;
    }

    const GLuint shader = glCreateShader(static_cast<GLenum>(file.stage));
    const char* text = source.text.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;

    std::string legend;
    for (std::size_t i = 0; i < source.files.size(); ++i)
        legend += std::to_string(i) + ": " + std::string(source.files[i]) + "\n";
    ReportError(failure + legend + InfoLog(shader, glGetShaderInfoLog));
    glDeleteShader(shader);
    return 0;
}

Program ProgramStore::Get(EmbeddedFiles table, std::initializer_list<ShaderFile> files)
{
    std::uint64_t hash = 0;
    for (const ShaderFile& file : files)
        hash = hash * 31 + Fnv1a(file.name);

    const auto [entry, isNew] = CurrentPrograms().try_emplace({table.data(), hash});
    if (isNew)
        entry->second = Build(table, files);
    return entry->second;
}

void ProgramStore::ReleaseCurrentContext()
{
    for (const auto& [key, program] : CurrentPrograms())
        program.Delete();

    const std::scoped_lock lock(contextsMutex);
    contexts.erase(OpenGLObjectContext::CurrentContext());
}

Program ProgramStore::Build(EmbeddedFiles table, std::initializer_list<ShaderFile> files)
{
    const GLuint program = glCreateProgram();
    std::string names;
    for (const ShaderFile& file : files)
    {
        const GLuint shader = CompileShaderStage(table, file);
        if (!shader)
        {
            glDeleteProgram(program);
            return {};
        }
        glAttachShader(program, shader);
        glDeleteShader(shader); // It lives on with the program.
        names.append(file.name) += '\n';
    }

    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked)
        return {program, files.begin()->stage == ShaderStage::Compute};

    ReportError("ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM\n" + names + InfoLog(program, glGetProgramInfoLog));
    glDeleteProgram(program);
    return {};
}

} // namespace Qrx
