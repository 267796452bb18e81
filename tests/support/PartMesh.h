/*
 * Turns loose triangles into an indexed mesh with vertex normals and edge neighbours, and offers a
 * slow, direct point-to-triangle distance to compare with. Triangles are collected first, as quads
 * or whole boxes, and then welded in one go. The outward winding set at the start matters
 * throughout, since both the normals and the neighbour search are derived from it.
 */
#pragma once

/// Closed meshes as a host hands a target part to the engine: welded corners with angle-weighted normals, and the
/// triangle beyond each edge.

#include "Quarrix/Source/enhance/StockModel.h"
#include "Quarrix/Source/math/PackedNormal.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <vector>

namespace Testing
{

using PartTriangle = std::array<glm::vec3, 3>;

/// By brute force, in double precision: the distance from a point to the nearest point of a triangle.
inline double DistanceToTriangle(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c)
{
    const glm::dvec3 n = glm::normalize(glm::cross(b - a, c - a));
    // The nearest point is the projection onto the plane if that falls within all three edges, and
    // otherwise lies on an edge. For the triangle (0,0,0), (1,0,0), (0,1,0), the point (2,0,1)
    // projects outside, and its nearest point is the corner (1,0,0), at about 1.41.
    const glm::dvec3 q = p - glm::dot(p - a, n) * n;
    const auto inside = [&](glm::dvec3 u, glm::dvec3 v) { return glm::dot(glm::cross(v - u, q - u), n) >= 0.0; };
    if (inside(a, b) && inside(b, c) && inside(c, a))
        return std::abs(glm::dot(p - a, n));
    const auto toSegment = [&](glm::dvec3 u, glm::dvec3 v)
    { return glm::distance(p, u + glm::clamp(glm::dot(p - u, v - u) / glm::dot(v - u, v - u), 0.0, 1.0) * (v - u)); };
    return std::min({toSegment(a, b), toSegment(b, c), toSegment(c, a)});
}

struct PartMesh
{
    QRX_API::MeshView View() const { return {vertices, indices, neighbors}; }

    std::vector<QRX_API::StockModel::Vertex> vertices;
    std::vector<uint32_t> indices;
    // Slot 3t + k holds the triangle across the edge from corner k of triangle t to its next
    // corner.
    std::vector<uint32_t> neighbors;
};

/// The triangles must form a closed surface, each wound counter-clockwise seen from outside.
inline PartMesh ClosedPartMesh(const std::vector<PartTriangle>& triangles)
{
    // Corners weld only when their coordinates compare equal. A difference in the last bit keeps
    // them apart and leaves their edges without a partner.
    std::map<std::array<float, 3>, uint32_t> welded;
    std::vector<glm::vec3> positions;
    PartMesh mesh;
    for (const PartTriangle& triangle : triangles)
        for (const glm::vec3& corner : triangle)
        {
            const auto [at, added] =
                welded.try_emplace({corner.x, corner.y, corner.z}, static_cast<uint32_t>(positions.size()));
            if (added)
                positions.push_back(corner);
            mesh.indices.push_back(at->second);
        }

    std::vector<glm::vec3> normals(positions.size(), glm::vec3(0.0f));
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> edges;
    for (uint32_t t = 0; t < triangles.size(); ++t)
        for (uint32_t k = 0; k < 3; ++k)
        {
            const uint32_t corner = mesh.indices[3 * t + k];
            const uint32_t next = mesh.indices[3 * t + (k + 1) % 3];
            const glm::vec3 u = glm::normalize(positions[next] - positions[corner]);
            const glm::vec3 v = glm::normalize(positions[mesh.indices[3 * t + (k + 2) % 3]] - positions[corner]);
            // Weighting by angle makes the split of a face irrelevant: at a box corner each face
            // adds 90 degrees, as one triangle or as two of 45, so the three faces count equally.
            // The clamp keeps rounding from pushing the cosine past 1, where acos gives NaN.
            normals[corner] += std::acos(glm::clamp(glm::dot(u, v), -1.0f, 1.0f)) * glm::normalize(glm::cross(u, v));
            // In a closed, consistently wound surface each directed edge occurs once, so one
            // triangle per key is enough.
            edges[{corner, next}] = t;
        }

    for (size_t i = 0; i < positions.size(); ++i)
    {
        const glm::vec3 p = positions[i];
        // The fourth float only carries the packed normal's bits and has no meaning as a number.
        mesh.vertices.push_back({p.x, p.y, p.z, std::bit_cast<float>(Qrx::PackNormal(glm::normalize(normals[i])))});
    }
    // The neighbour runs along the shared edge the other way, hence the swapped corners. A quad's
    // two triangles find each other across the diagonal. On an open surface `at` throws.
    for (uint32_t t = 0; t < triangles.size(); ++t)
        for (uint32_t k = 0; k < 3; ++k)
            mesh.neighbors.push_back(edges.at({mesh.indices[3 * t + (k + 1) % 3], mesh.indices[3 * t + k]}));
    return mesh;
}

inline void AddPartQuad(std::vector<PartTriangle>& triangles, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d)
{
    // Both halves keep the order of the corners, so a quad listed counter-clockwise from outside
    // gives two outward triangles.
    triangles.push_back({a, b, c});
    triangles.push_back({a, c, d});
}

inline std::vector<PartTriangle> PartBoxTriangles(const glm::vec3& min, const glm::vec3& max)
{
    std::vector<PartTriangle> triangles;
    const auto at = [&](int x, int y, int z)
    { return glm::vec3(x ? max.x : min.x, y ? max.y : min.y, z ? max.z : min.z); };
    // Each face is listed counter-clockwise from outside, which holds only while `min` is below
    // `max` on every axis. The 12 triangles weld to 8 vertices.
    AddPartQuad(triangles, at(0, 0, 0), at(0, 1, 0), at(1, 1, 0), at(1, 0, 0));
    AddPartQuad(triangles, at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1));
    AddPartQuad(triangles, at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(0, 0, 1));
    AddPartQuad(triangles, at(0, 1, 0), at(0, 1, 1), at(1, 1, 1), at(1, 1, 0));
    AddPartQuad(triangles, at(0, 0, 0), at(0, 0, 1), at(0, 1, 1), at(0, 1, 0));
    AddPartQuad(triangles, at(1, 0, 0), at(1, 1, 0), at(1, 1, 1), at(1, 0, 1));
    return triangles;
}

} // namespace Testing
