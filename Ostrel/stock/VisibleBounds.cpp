/*
 * Finds the box around what the camera sees by drawing the scene into a small depth buffer and
 * reading it back. Each sample that shows a surface is turned back into a point of the scene, and
 * those that pass the tests of region and distance extend the box. With `nearestOnly`, the same
 * depths are first gone through once more to find the limit of distance. The box is enlarged at
 * the end, so that even a single flat face yields a volume.
 */
#include "Ostrel/stock/VisibleBounds.h"

#include "Ostrel/camera/CameraModel.h"
#include "Quarrix/Source/gl/ScopedRenderTarget.h"

#include <algorithm>
#include <limits>

namespace Ostrel
{
namespace
{

constexpr int kPixelsPerSample = 2;
// Both the value the buffer is cleared to and the test for an empty sample, so a surface exactly
// on the far plane counts as background.
constexpr float kBackgroundDepth = 1.0f;
constexpr double kFarthestPerNearest = 2.0;

constexpr float kMinSidePerLongest = 0.05f;
constexpr float kMarginPerShortest = 0.05f;
constexpr float kMinSide = 0.1f; // millimetres

/// Rows from the bottom.
std::vector<float> CaptureDepths(const glm::ivec2& size, const std::function<void()>& draw)
{
    std::vector<float> depths(static_cast<size_t>(size.x) * size.y);
    const Qrx::ScopedRenderTarget previous;

    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    // The framebuffer has no colour attachment, so there is nothing to draw to or read from but
    // depth.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);

    glViewport(0, 0, size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    glClearBufferfv(GL_DEPTH, 0, &kBackgroundDepth);
    draw();
    // Waits for the drawing to finish. Rows of four-byte floats need no padding at the default
    // pack alignment, so they fill the vector exactly.
    glReadPixels(0, 0, size.x, size.y, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());

    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    return depths;
}

/// Calls `visit` with the place in the window and the point in the scene of every sample that shows a surface.
void ForEachSurfacePoint(const CameraModel& camera, const glm::ivec2& size, const std::vector<float>& depths,
                         auto visit)
{
    for (int i = 0; i < std::ssize(depths); ++i)
    {
        if (depths[i] >= kBackgroundDepth)
            continue;
        // The half takes the middle of the sample: at 960 by 540, index 961 is column 1 of row 1,
        // at (1.5 / 960, 1.5 / 540).
        const glm::dvec2 place = (glm::dvec2(i % size.x, i / size.x) + 0.5) / glm::dvec2(size);
        // Place and depth go from 0..1 to the -1..1 of clip space; the division by `w` below
        // undoes the perspective.
        const glm::dvec4 point = camera.inverseCamMatrix * glm::dvec4(2.0 * glm::dvec3(place, depths[i]) - 1.0, 1.0);
        visit(place, glm::dvec3(point) / point.w);
    }
}

bool Contains(const WindowRegion& region, const glm::dvec2& place)
{
    return region.topLeft.x <= place.x && place.x <= region.bottomRight.x && region.bottomRight.y <= place.y &&
           place.y <= region.topLeft.y;
}

/// What is seen may be one flat face, and a stock needs a volume.
Qrx::AABB Enlarged(const Qrx::AABB& box)
{
    // A flat face of 100 by 100 by 0 is widened to a depth of 5, which makes the margin 0.25. The
    // box becomes 100.5 by 100.5 by 5.5, about the same centre. A single point becomes a cube of
    // side 0.1.
    const glm::vec3 seen = box.Size();
    const glm::vec3 widened = glm::max(seen, kMinSidePerLongest * std::max({seen.x, seen.y, seen.z}));
    const float margin = kMarginPerShortest * std::min({widened.x, widened.y, widened.z});
    const glm::vec3 growth = 0.5f * (glm::max(widened + 2.0f * margin, kMinSide) - seen);
    return {box.min - growth, box.max + growth};
}

} // namespace

Qrx::AABB GetVisibleBounds(const CameraModel& camera, const WindowRegion& region, bool nearestOnly,
                           const glm::mat4& model, const std::function<void()>& draw)
{
    // Whole division: a window one pixel wide gives no samples, and so an empty box.
    const glm::ivec2 size = camera.viewport / kPixelsPerSample;
    if (size.x < 1 || size.y < 1)
        return {};
    const std::vector<float> depths = CaptureDepths(size, draw);

    // Without `nearestOnly` this stays infinite and shuts nothing out.
    double farthest = std::numeric_limits<double>::infinity();
    if (nearestOnly)
    {
        // The nearest surface is sought in the whole window, not just in `region`. If it is 300
        // from the eye, the limit is 600.
        ForEachSurfacePoint(camera, size, depths,
                            [&](const glm::dvec2&, const glm::dvec3& point) {
                                farthest =
                                    std::min(farthest, kFarthestPerNearest * glm::distance(point, camera.pose.eye));
                            });
    }

    Qrx::AABB box;
    // Points are taken back one by one before they extend the box, which keeps it tight when
    // `model` rotates.
    const glm::dmat4 fromScene = glm::inverse(glm::dmat4(model));
    ForEachSurfacePoint(camera, size, depths,
                        [&](const glm::dvec2& place, const glm::dvec3& point)
                        {
                            if (Contains(region, place) && glm::distance(point, camera.pose.eye) <= farthest)
                                box.Extend(glm::vec3(fromScene * glm::dvec4(point, 1.0)));
                        });
    return box.IsValid() ? Enlarged(box) : box;
}

} // namespace Ostrel
