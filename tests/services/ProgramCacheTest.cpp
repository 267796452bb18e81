/*
 * Builds shader programs from embedded sources and checks how long they live and how they fail.
 * The store hands out the same program for the same stages within a context, and a handle turns
 * false once its context is gone. A program that cannot be built is false as well, and using it
 * must do nothing. Small sources made for the purpose serve these tests, while the last one goes
 * through the real shader tables.
 */
#include "Ostrel/host/ProgramCache.h"
#include "Quarrix/Source/gl/ProgramCache.h"
#include "Quarrix/Source/gl/SSBO.h"
#include "tests/support/GLTest.h"

#include <gmock/gmock.h>

#include <map>

namespace Ostrel
{
namespace
{

using Programs = Testing::GLTest;
using Qrx::ProgramStore;
using enum Qrx::ShaderStage;

// "Broken.comp" calls a function that does not exist. "Write.comp" includes the same file twice,
// which compiles only if the second include adds nothing, since GLSL does not allow a function to
// be defined twice.
constexpr Qrx::EmbeddedFile kSources[] = {
    {"Broken.comp", "#version 430\n#include \"Twice.glsl\"\nvoid main() { nonsense(); }\n"},
    {"Twice.glsl", "uint Twice(uint x) { return 2u * x; }"},
    {"Write.comp", "#version 430\n#include \"Twice.glsl\"\n#include \"Twice.glsl\"\nlayout(local_size_x = 4) in;\n"
                   "layout(binding = 0) buffer B { uint word; };\nuniform uint value;\n"
                   "void main() { word = Twice(value); }\n"}};

TEST_F(Programs, AreBuiltOnceAContextAndDieWithIt)
{
    const Qrx::Program program = ProgramStore::Get(kSources, {{Compute, "Write.comp"}});
    // Equal names mean that the second request built nothing new.
    EXPECT_EQ(ProgramStore::Get(kSources, {{Compute, "Write.comp"}}).Name(), program.Name());
    EXPECT_EQ(program.LocalSize().x, 4u);

    Qrx::Program foreign;
    {
        // The block ends this context while `foreign` lives on, which is what the check after it
        // needs.
        const Qrx::HiddenContext other;
        foreign = ProgramStore::Get(kSources, {{Compute, "Write.comp"}});
        EXPECT_TRUE(glIsProgram(foreign.Name()));
    }
    EXPECT_FALSE(foreign);

    const Qrx::SSBO result(4, 0u);
    result.BindShaderLayout(0);
    // A uniform that the shader lacks is passed over and the chain goes on. The shader doubles 21,
    // so the buffer holds 42, which also shows that the first context is in use again.
    program.Set("value", 21u).Set("absent", 1.0f).Dispatch(1);
    EXPECT_EQ(result.GetElement(0), 42u);
}

TEST_F(Programs, AFailureIsReportedOnceAndNeverRun)
{
    // The handler captures nothing and can reach the list only because it is static. A static list
    // outlives the test, so it is emptied first for a repeated run.
    static std::vector<std::string> errors;
    errors.clear();
    Qrx::SetErrorHandler([](const std::string& message, const std::source_location&) { errors.push_back(message); });

    // The broken program is asked for twice but may be reported once; the third name is not among
    // the sources.
    for (const char* name : {"Broken.comp", "Broken.comp", "Absent.comp"})
    {
        const Qrx::Program program = ProgramStore::Get(kSources, {{Compute, name}});
        EXPECT_FALSE(program);
        // Neither call may add an error of its own, since the list below has to hold exactly two.
        program.Set("value", 1u).Dispatch(1);
    }
    EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("nonsense"), testing::HasSubstr("Absent.comp")));
}

TEST_F(Programs, EveryEmbeddedShaderBuilds)
{
    // Fragment shaders that use the vertex shader of another name.
    const std::map<std::string, std::string> vertexShaderOf = {{"toolpathPoints", "toolpath"},
                                                               {"TextureDraw2", "TextureDraw"},
                                                               {"Lucidra", "TextureDraw"},
                                                               {"cubeMeshSection", "cubeMesh"}};

    for (const Qrx::EmbeddedFiles table : {EmbeddedShaders(), Qrx::EmbeddedShaders()})
    {
        // A vertex shader is compiled by itself, and a fragment shader is linked with its vertex
        // shader and, where one shares its name, a geometry shader. Geometry shaders have no
        // branch of their own and are built only through that fragment shader.
        for (const auto& [name, text] : table)
        {
            SCOPED_TRACE(name);
            const std::string stem(name.substr(0, name.find('.')));
            // A fragment shader goes with the vertex shader of its own name unless the map above
            // names another.
            const std::string vertex = (vertexShaderOf.contains(stem) ? vertexShaderOf.at(stem) : stem) + ".vert";
            const std::string geometry = stem + ".geom";
            if (name.ends_with(".comp"))
                ProgramStore::Get(table, {{Compute, name}});
            else if (name.ends_with(".vert"))
                glDeleteShader(CompileShaderStage(table, {Vertex, name}));
            else if (name.ends_with(".frag") && FindEmbeddedFile(table, geometry))
                ProgramStore::Get(table, {{Vertex, vertex}, {Fragment, name}, {Geometry, geometry}});
            else if (name.ends_with(".frag"))
                ProgramStore::Get(table, {{Vertex, vertex}, {Fragment, name}});
        }
    }
}

} // namespace
} // namespace Ostrel
