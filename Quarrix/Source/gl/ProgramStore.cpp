#include "Quarrix/Source/gl/ProgramStore.h"

#include "Quarrix/Source/gl/OpenGLObjectContext.h"
#include "Quarrix/Source/gl/ShaderSource.h"
#include "Quarrix/Source/math/Fnv1a.h"

#include <atomic>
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
/// Counts the entries erased, so that a thread never takes the entry it found for a context for that of a later
/// context at the same address.
std::atomic<std::uint64_t> releases{0};

/// The entry a thread last used. Kernels are made at every use, and most of them on the one context of the thread, so
/// this spares them the process-wide mutex. Plain values: see the thread-local state of the buffers.
struct LastUsed
{
    const Platform::GlWindow* context = nullptr;
    std::uint64_t releases = 0;
    ContextPrograms* programs = nullptr;
};
thread_local LastUsed t_lastUsed;

ContextPrograms& CurrentPrograms()
{
    const Platform::GlWindow* context = OpenGLObjectContext::CurrentContext();
    const std::uint64_t released = releases.load(std::memory_order_acquire);
    if (t_lastUsed.programs && t_lastUsed.context == context && t_lastUsed.releases == released)
        return *t_lastUsed.programs;

    const std::scoped_lock lock(contextsMutex);
    // Entries of a map stay where they are while others come and go.
    ContextPrograms& programs = contexts[context];
    t_lastUsed = {context, released, &programs};
    return programs;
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
    releases.fetch_add(1, std::memory_order_release);
    t_lastUsed = {};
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
