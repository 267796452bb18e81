#pragma once

#include "Ostrel/geometry/IndexedMesh.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <map>

/// Meshes with known measures, and the invariants to check them by.
namespace Testing
{

inline void AddQuad(Ostrel::TriangleSoup& soup, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d)
{
    soup.insert(soup.end(), {a, b, c, a, c, d});
}

/// The quads of a surface over the unit square, facing along the cross product of its two directions.
template <class Surface>
void AddPatch(Ostrel::TriangleSoup& soup, int columns, int rows, Surface&& surface)
{
    const auto at = [&](int i, int j) { return glm::vec3(surface(double(i) / columns, double(j) / rows)); };
    for (int i = 0; i < columns; ++i)
    {
        for (int j = 0; j < rows; ++j)
            AddQuad(soup, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
}

inline Ostrel::TriangleSoup BoxSoup(glm::dvec3 min, glm::dvec3 max, int divisions = 1)
{
    Ostrel::TriangleSoup soup;
    for (int axis = 0; axis < 3; ++axis)
    {
        for (const int side : {0, 1})
        {
            AddPatch(soup, divisions, divisions,
                     [&](double u, double v)
                     {
                         glm::dvec3 t;
                         t[axis] = side;
                         t[(axis + 1) % 3] = side ? u : v;
                         t[(axis + 2) % 3] = side ? v : u;
                         return min + t * (max - min);
                     });
        }
    }
    return soup;
}

/// Turns a counter-clockwise profile of (radius, z) points about the z axis.
inline Ostrel::IndexedMesh Lathe(const std::vector<glm::dvec2>& profile, int facets)
{
    Ostrel::TriangleSoup soup;
    const int count = static_cast<int>(profile.size());
    AddPatch(soup, facets, count,
             [&](double u, double v)
             {
                 const glm::dvec2 point = profile[std::lround(v * count) % count];
                 const double angle = glm::two_pi<double>() * std::fmod(u, 1.0);
                 return glm::dvec3(point.x * std::cos(angle), point.x * std::sin(angle), point.y);
             });
    return Ostrel::IndexedMesh(soup);
}

inline double Volume(const Ostrel::IndexedMesh& mesh)
{
    double sum = 0.0;
    for (size_t t = 0; t < mesh.TriangleCount(); ++t)
    {
        const auto [a, b, c] = mesh.Corners(t);
        sum += glm::dot(glm::dvec3(a), glm::cross(glm::dvec3(b), glm::dvec3(c)));
    }
    return sum / 6.0;
}

/// Whether every edge is run through exactly once in each direction.
inline bool IsClosedManifold(const Ostrel::IndexedMesh& mesh)
{
    std::map<std::pair<uint32_t, uint32_t>, int> uses;
    for (size_t i = 0; i < mesh.indices.size(); ++i)
        ++uses[{mesh.indices[i], mesh.indices[i % 3 == 2 ? i - 2 : i + 1]}];
    for (const auto& [edge, count] : uses)
    {
        if (count != 1 || edge.first == edge.second || !uses.contains({edge.second, edge.first}))
            return false;
    }
    return !uses.empty();
}

/// V - E + F of a closed manifold.
inline int EulerCharacteristic(const Ostrel::IndexedMesh& mesh)
{
    return static_cast<int>(mesh.positions.size()) - static_cast<int>(mesh.TriangleCount()) / 2;
}

} // namespace Testing
