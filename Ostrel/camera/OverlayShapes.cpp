/*
 * Computes the vertices of simple shapes on the CPU, as plain lists without shared vertices. Round
 * shapes are cut into flat facets by a step in degrees, and BuildArrow joins a shaft and a cone.
 * Solids are built along +z, and RotationToAxis gives the matrix that turns them to another axis.
 * A step of zero gives an empty solid, where the loops would otherwise not end.
 */
#include "Ostrel/camera/OverlayShapes.h"

#include "Quarrix/Source/math/PackedNormal.h"

#include <cmath>

namespace Ostrel
{

namespace
{

constexpr unsigned kFullTurn = 360;
constexpr double kPoleLatitude = 90.0;

PackedNormalVertex MakeVertex(const glm::dvec3& position, const glm::dvec3& normal)
{
    return {position, Qrx::PackNormal(normal)};
}

// The unit vector at this angle in the plane z = 0, counted from +x towards +y.
glm::dvec3 Spoke(unsigned degrees)
{
    const double angle = glm::radians(static_cast<double>(degrees));
    return {std::cos(angle), std::sin(angle), 0.0};
}

} // namespace

// Two triangles for each step, wound counter-clockwise as seen from outside. A step of 15 gives 24
// facets and 144 vertices. The step must divide 360: with 100 the loop ends at 300 and leaves a
// gap.
OverlayShape BuildShaft(double radius, double length, unsigned step)
{
    const auto vertex = [&](unsigned angle, double z)
    { return MakeVertex(radius * Spoke(angle) + glm::dvec3(0.0, 0.0, z), Spoke(angle)); };

    OverlayShape shape;
    for (unsigned to = step; step != 0 && to <= kFullTurn; to += step)
    {
        const unsigned from = to - step;
        shape.insert(shape.end(), {vertex(from, length), vertex(from, 0.0), vertex(to, 0.0)});
        shape.insert(shape.end(), {vertex(from, length), vertex(to, 0.0), vertex(to, length)});
    }
    return shape;
}

// Adds a triangle of the side and one of the base for each step, which must divide 360 to close
// the cone.
OverlayShape BuildCone(double radius, double base, double length, unsigned step)
{
    const glm::dvec3 centre(0.0, 0.0, base);
    const glm::dvec3 apex(0.0, 0.0, base + length);
    const glm::dvec3 down(0.0, 0.0, -1.0);

    OverlayShape shape;
    for (unsigned angle = step; step != 0 && angle <= kFullTurn; angle += step)
    {
        const glm::dvec3 from = centre + radius * Spoke(angle - step);
        const glm::dvec3 to = centre + radius * Spoke(angle);
        const glm::dvec3 side = glm::normalize(glm::cross(to, from));
        shape.insert(shape.end(), {MakeVertex(apex, side), MakeVertex(from, side), MakeVertex(to, side)});
        shape.insert(shape.end(), {MakeVertex(centre, down), MakeVertex(from, down), MakeVertex(to, down)});
    }
    return shape;
}

OverlayShape BuildArrow(double shaftRadius, double shaftLength, double coneRadius, double coneLength, unsigned step)
{
    OverlayShape shape = BuildShaft(shaftRadius, shaftLength, step);
    // The cone's base lies where the shaft ends.
    const OverlayShape cone = BuildCone(coneRadius, shaftLength, coneLength, step);
    shape.insert(shape.end(), cone.begin(), cone.end());
    return shape;
}

// The step must divide 180. With 50, the last band would run from 60 to 110 degrees, past the
// pole, and the meridians would stop at 300. A step of 15 gives 12 bands of 12 patches, or 864
// vertices.
OverlayShape BuildSphere(double radius, unsigned step)
{
    const auto vertex = [&](unsigned longitude, double latitude)
    {
        const double rise = glm::radians(latitude);
        // Sine and cosine are swapped, so longitude runs from +y towards +x. With the order of
        // vertices below, this makes the triangles counter-clockwise from outside.
        const glm::dvec3 direction(std::cos(rise) * Spoke(longitude).y, std::cos(rise) * Spoke(longitude).x,
                                   std::sin(rise));
        return MakeVertex(radius * direction, direction);
    };

    OverlayShape shape;
    for (double low = -kPoleLatitude; step != 0 && low < kPoleLatitude; low += step)
    {
        const double high = low + step;
        for (unsigned from = 0, to = 2 * step; to <= kFullTurn; from = to, to += 2 * step)
        {
            // At the poles two corners of a patch coincide, and one of its triangles has no area.
            shape.insert(shape.end(), {vertex(from, low), vertex(from, high), vertex(to, high)});
            shape.insert(shape.end(), {vertex(from, low), vertex(to, high), vertex(to, low)});
        }
    }
    return shape;
}

// Points go in pairs, one pair to a stroke, with the letter's lower left corner at the origin. Y
// names its middle three times, because three strokes meet there: at width 2 and height 4 that is
// (1, 2).
OverlayShape BuildLetter(char letter, float width, float height)
{
    const auto at = [&](float x, float y) { return MakeVertex({x * width, y * height, 0.0}, glm::dvec3(0.0)); };
    switch (letter)
    {
    case 'X':
    case 'x': return {at(0, 0), at(1, 1), at(1, 0), at(0, 1)};
    case 'Y':
    case 'y': return {at(0.5f, 0), at(0.5f, 0.5f), at(0.5f, 0.5f), at(0, 1), at(0.5f, 0.5f), at(1, 1)};
    case 'Z':
    case 'z': return {at(1, 0), at(0, 0), at(0, 0), at(1, 1), at(1, 1), at(0, 1)};
    default: return {};
    }
}

glm::mat4 RotationToAxis(int axis)
{
    // Spelt out, because a computed quarter turn would leave a plane slightly askew.
    constexpr glm::vec3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
    // The columns are the images of x, y and z. For axis 0, z goes to x and x to -z, so (0, 0, 5)
    // becomes (5, 0, 0). These are rotations, not mirrorings, so the winding stays. Values other
    // than 0 and 1 change nothing.
    return axis == 0 ? glm::mat3(-z, y, x) : axis == 1 ? glm::mat3(x, -z, y) : glm::mat3(x, y, z);
}

} // namespace Ostrel
