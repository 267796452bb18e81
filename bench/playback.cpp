/// Frames of the finishing job in the view's own window of 1600 x 900: frames that only draw the scene again, of the
/// uncut block and of the cut stock; frames while the job plays at full speed, with the stock cut as the tool goes;
/// and the floor of a still frame of the cut stock: a plain lit indexed draw of the same triangles, welded, with the
/// same camera, lighting, size and samples, which is about the least that such a frame can cost on this renderer.

#include "bench/FinishingJob.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/ProgramCache.h"
#include "Ostrel/render/Render.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Quarrix/Source/gl/Context.h"
#include "Quarrix/Source/gl/ProgramStore.h"
#include "Quarrix/Source/gl/VertexArray.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <mutex>
#include <unordered_map>

namespace
{

using namespace Bench;

// Times one job in four states per benchmark iteration and reports the ratios between them. The
// view renders and counts its own frames, so the first three figures come from issuing commands to
// it and waiting on its frame counter. The last comes from a separate hidden context, which draws
// a welded copy of the view's mesh under the view's camera. The order matters: the uncut stock is
// timed before playback cuts it, and the cut is completed before the still frame is timed and the
// picture for the floor is taken.
constexpr int kStillFrames = 60;
constexpr double kLongestPlay = 5.0; // Seconds
// These size only the floor's framebuffers, so they have to be kept equal to the view's own size
// and samples for still/floor to compare like with like.
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kSamples = 4;

/// The mean length of a frame that only draws the scene.
double StillFrameSeconds(Render* view)
{
    Ostrel::FrameSignals& signals = view->Signals();
    const auto frame = [&]
    {
        // Read before the request. With 10 frames finished, frame 11 may already be under way
        // without the request in it, so the wait has to go beyond 11.
        const std::uint64_t finished = signals.FinishedFrames();
        OSV_Command(view, Command::Redraw);
        signals.WaitForFrameAfter(finished + 1); // One that began after the request.
    };
    // Left out of the mean, so that work still pending from whatever came before is not charged to
    // the timed frames.
    frame();
    return Seconds(
               [&]
               {
                   for (int i = 0; i < kStillFrames; ++i)
                       frame();
               }) /
           kStillFrames;
}

/// The mean length of a frame while the playback runs from the start, for as long as it plays or for kLongestPlay.
double PlayingFrameSeconds(Render* view, std::uint64_t& frames)
{
    Ostrel::FrameSignals& signals = view->Signals();
    OSV_UpdateSpeed(view, 1.0);
    const std::uint64_t first = signals.FinishedFrames();
    const auto start = std::chrono::steady_clock::now();
    OSV_Command(view, Command::Play);
    double elapsed = 0.0;
    // The time is taken only after a frame has finished, so the run can exceed kLongestPlay by the
    // length of the last frame.
    while (elapsed < kLongestPlay && OSV_Question(view, Question::Playing))
    {
        signals.WaitForFrameAfter(signals.FinishedFrames());
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Counted before the stop command, so that frames drawn because of it are not included.
    frames = signals.FinishedFrames() - first;
    OSV_Command(view, Command::Stop);
    return elapsed / static_cast<double>(std::max<std::uint64_t>(frames, 1));
}

// ---- The floor

constexpr std::string_view kFloorVertex = R"(#version 430
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform dmat4 camMatrix;
out vec3 world;
out vec3 worldNormal;
void main()
{
    world = (model * vec4(position, 1.0)).xyz;
    worldNormal = mat3(model) * normal;
    gl_Position = vec4(camMatrix * dvec4(world, 1.0));
})";

// GLSL itself has no #include; Lighting.glsl is found among the files handed over with this
// source. With projectionView set, camPos is already the direction to the eye and is the same for
// every fragment; otherwise the direction is taken from the fragment to the eye point.
constexpr std::string_view kFloorFragment = R"(#version 430
#include "Lighting.glsl"
uniform vec3 lightDir;
uniform vec3 camPos;
uniform uint projectionView;
in vec3 world;
in vec3 worldNormal;
layout(location = 0) out vec4 fragmentColour;
void main()
{
    vec3 toEye = projectionView != 0u ? camPos : camPos - world;
    fragmentColour = vec4(Shade(vec3(0.7), worldNormal, lightDir, toEye, kDefaultGloss), 1.0);
})";

/// What the view shows of the cut stock: its triangles in the stock's coordinates, the placement and the camera.
struct StockPicture
{
    std::vector<glm::vec3> positions;
    // One for each position, at the same index. They are sums of cross products and get unit
    // length only when the vertex buffer is filled.
    std::vector<glm::vec3> normals;
    // Three to a triangle, in the order of its corners.
    std::vector<std::uint32_t> indices;
    glm::mat4 model{1.0f};
    glm::dmat4 camMatrix{1.0};
    // The eye point in a perspective view, but the direction towards the viewer in an orthographic
    // one.
    glm::vec3 camPos{0.0f};
    glm::vec3 lightDir{0.0f};
    bool orthographic = false;
};

/// The triangles welded where their corners are equal, with normals weighted by the triangles' areas.
void Weld(const StockMeshResult& triangles, StockPicture& picture)
{
    // Compares the bits of the coordinates, so only identical corners are joined: 0.0 and -0.0
    // stay apart, as do corners that differ by rounding.
    struct Key
    {
        std::uint32_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash
    {
        // The products wrap at 32 bits, which is harmless: a collision costs time only, since
        // equality decides.
        std::size_t operator()(const Key& key) const { return (key.x * 73856093u) ^ (key.y * 19349663u) ^ key.z; }
    };
    std::unordered_map<Key, std::uint32_t, Hash> vertexOf;
    for (std::uint32_t t = 0; t < triangles.count; ++t)
    {
        const SimTriangle& triangle = triangles.triangles[t];
        glm::vec3 corners[3];
        for (int k = 0; k < 3; ++k)
        {
            corners[k] = {triangle.corners[k][0], triangle.corners[k][1], triangle.corners[k][2]};
            const Key key{std::bit_cast<std::uint32_t>(corners[k].x), std::bit_cast<std::uint32_t>(corners[k].y),
                          std::bit_cast<std::uint32_t>(corners[k].z)};
            // Offers the next free index, which is kept only if the corner is new. Two triangles
            // that share an edge give six indices but four positions, such as 0 1 2 and 0 2 3.
            const auto [found, added] = vertexOf.try_emplace(key, static_cast<std::uint32_t>(picture.positions.size()));
            if (added)
            {
                picture.positions.push_back(corners[k]);
                picture.normals.emplace_back(0.0f);
            }
            picture.indices.push_back(found->second);
        }
        // Twice as long as the triangle's area, so plain addition weights each normal by area, and
        // a triangle without area adds nothing.
        const glm::vec3 area = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        // The last three indices are this triangle's own: after the second triangle there are six,
        // and k runs over entries 3 to 5.
        for (int k = 0; k < 3; ++k)
            picture.normals[picture.indices[picture.indices.size() - 3 + k]] += area;
    }
}

// The mesh is copied into the picture before the lock is taken; the lock covers the placement and
// the camera, so that these belong to one state of the view.
StockPicture TakePicture(Render* view)
{
    StockPicture picture;
    Weld(OSV_GetCurrentStockModel(view, nullptr), picture);
    const std::lock_guard lock(view->Lock());
    const Ostrel::Camera& camera = *view->GetCamera();
    picture.model = view->Workspace().ActiveSetup()->DisplayTransform();
    picture.camMatrix = camera.camMatrix;
    // The light shines from the viewer's side, along the line of sight.
    picture.lightDir = glm::vec3(-camera.pose.forward);
    picture.camPos = camera.perspective ? glm::vec3(camera.pose.eye) : picture.lightDir;
    picture.orthographic = !camera.perspective;
    return picture;
}

/// A multisampled framebuffer of the view's size, resolved into one of single samples as a window would be.
class FloorTarget
{
public:
    // Needs a current context, as does the destructor, so a target has to be destroyed before its
    // context.
    FloorTarget()
    {
        glGenFramebuffers(2, m_framebuffers);
        glGenRenderbuffers(3, m_renderbuffers);
        Attach(m_framebuffers[0], m_renderbuffers[0], kSamples, GL_RGBA8, GL_COLOR_ATTACHMENT0);
        Attach(m_framebuffers[0], m_renderbuffers[1], kSamples, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
        // Zero samples makes this ordinary single-sample storage. It has no depth buffer, as only
        // colour is resolved into it.
        Attach(m_framebuffers[1], m_renderbuffers[2], 0, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    }
    ~FloorTarget()
    {
        glDeleteFramebuffers(2, m_framebuffers);
        glDeleteRenderbuffers(3, m_renderbuffers);
    }

    // Has to bind the framebuffer for each frame, because Resolve leaves the default one bound.
    // Without the depth clear, the default depth test would reject the same triangles at the same
    // depths from the second frame on.
    void Begin() const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffers[0]);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    void Resolve() const
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffers[0]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffers[1]);
        // Both rectangles have the same size, which OpenGL demands when it resolves samples in a
        // blit.
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

private:
    static void Attach(GLuint framebuffer, GLuint renderbuffer, int samples, GLenum format, GLenum attachment)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
    }

    GLuint m_framebuffers[2] = {};
    GLuint m_renderbuffers[3] = {};
};

/// The mean length of a floor frame: clear, draw, resolve and wait for the picture.
double FloorFrameSeconds(const StockPicture& picture)
{
    const Qrx::HiddenContext context;
    std::vector<Qrx::EmbeddedFile> files{{"floor.frag", kFloorFragment}, {"floor.vert", kFloorVertex}};
    files.push_back({"Lighting.glsl", *Qrx::FindEmbeddedFile(Ostrel::EmbeddedShaders(), "Lighting.glsl")});
    // Capitals sort before small letters, so Lighting.glsl moves to the front, ahead of floor.frag
    // and floor.vert.
    std::ranges::sort(files, {}, &Qrx::EmbeddedFile::name);
    const Qrx::Program program = Qrx::ProgramStore::Get(
        files, {{Qrx::ShaderStage::Vertex, "floor.vert"}, {Qrx::ShaderStage::Fragment, "floor.frag"}});
    // Set once, since the picture stays the same through all frames.
    program.Set("model", picture.model)
        .Set("camMatrix", picture.camMatrix)
        .Set("lightDir", picture.lightDir)
        .Set("camPos", picture.camPos)
        .Set("projectionView", picture.orthographic);

    // Position and normal alternate: a vertex takes 24 bytes, with its normal 12 bytes in.
    std::vector<glm::vec3> vertices;
    for (std::size_t i = 0; i < picture.positions.size(); ++i)
        vertices.insert(vertices.end(), {picture.positions[i], glm::normalize(picture.normals[i])});
    {
        Qrx::VertexArray mesh;
        mesh.Bind();
        mesh.SetVertexBuffer(vertices);
        mesh.Layout(0, 3, GL_FLOAT, 2 * sizeof(glm::vec3), 0);
        mesh.Layout(1, 3, GL_FLOAT, 2 * sizeof(glm::vec3), sizeof(glm::vec3));
        GLuint indices = 0;
        glGenBuffers(1, &indices);
        // The element buffer's binding belongs to the vertex array, so the array has to be bound
        // by now.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(std::uint32_t) * picture.indices.size()),
                     picture.indices.data(), GL_STATIC_DRAW);

        const FloorTarget target;
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        const auto frame = [&]
        {
            target.Begin();
            if (program.Use())
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(picture.indices.size()), GL_UNSIGNED_INT, nullptr);
            target.Resolve();
            // Waits until the GPU is done; otherwise the clock would measure little more than the
            // issuing of commands.
            glFinish();
        };
        // Keeps work that the driver puts off until the first draw out of the mean.
        frame();
        const double seconds = Seconds(
                                   [&]
                                   {
                                       for (int i = 0; i < kStillFrames; ++i)
                                           frame();
                                   }) /
                               kStillFrames;
        mesh.Unbind();
        glDeleteBuffers(1, &indices);
        return seconds;
    }
}

// Each pass starts with a fresh job, whose stock is uncut. The view's OpenGL is started before the
// first job and ended after the last one is gone.
void Playing(benchmark::State& state)
{
    const std::vector<glm::dvec3> path = FinishingPath(state.range(0));
    OSV_InitOpenGL();
    for (auto _ : state)
    {
        Job job(false);
        job.Load(path);
        const double uncut = StillFrameSeconds(job.View());
        std::uint64_t frames = 0;
        const double playing = PlayingFrameSeconds(job.View(), frames);
        job.Settle();
        // Playback may have hit its time limit part way, so the cut is taken to the end here;
        // still frame and floor then show the same finished stock at either path length.
        job.CutTo(1.0);
        const double still = StillFrameSeconds(job.View());
        const StockPicture picture = TakePicture(job.View());
        const double floor = FloorFrameSeconds(picture);
        // The reported time is that of a playing frame; the other figures appear as counters.
        state.SetIterationTime(playing);
        state.counters["uncut_ms"] = 1000.0 * uncut;
        state.counters["still_ms"] = 1000.0 * still;
        state.counters["playing_ms"] = 1000.0 * playing;
        state.counters["floor_ms"] = 1000.0 * floor;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["triangles"] = static_cast<double>(picture.indices.size() / 3);
        state.counters["playing/still"] = playing / still;
        state.counters["still/floor"] = still / floor;
    }
    OSV_TerminateOpenGL();
}

// One iteration is enough, as each figure is already a mean over many frames, and it keeps the
// counters, which are overwritten on every pass, those of the run reported. The three repetitions
// show the spread.
BENCHMARK(Playing)->Arg(5'000)->Arg(50'000)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
