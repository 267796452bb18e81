/*
 * Turns tool sections and the host's own part meshes into packed triangle vertices, and places
 * finished vertices by a rotation and a shift. A section first becomes a solid according to its
 * kind, and the solid's corners are then packed with the section's colour and gloss. The part
 * class shares one word with the packed normal, so whoever packs a normal has to write the class
 * after it.
 */
#include "Ostrel/tools/mesh/DisplayVertices.h"

#include "Ostrel/host/Text.h"
#include "Ostrel/tools/ToolMeshFile.h"
#include "Ostrel/tools/mesh/SectionSolid.h"
#include "Ostrel/tools/profile/HostProfile.h"
#include "Quarrix/Source/math/PackedNormal.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace Ostrel
{
namespace
{

constexpr int kStepsPerTurn = 42;

/// Its twin is in tool.vert.
constexpr int kPartClassShift = 30;

DisplayVertex MakeVertex(const glm::vec3& position, const glm::vec3& normal, const PartAppearance& appearance)
{
    DisplayVertex vertex{position, PackDisplayNormal(normal), PackDisplayColour(appearance.colour), appearance.gloss};
    SetPartClass(vertex, appearance.partClass);
    return vertex;
}

Solid BuildDisplaySolid(const ToolSection& section)
{
    switch (section.kind)
    {
    case SectionKind::Extruded: return BuildExtrudedSolid(section);
    case SectionKind::Revolved: return BuildRevolvedSolid(section.segments, Lathe(section, kStepsPerTurn));
    case SectionKind::Elliptic: return BuildEllipticSolid(section);
    }
    return {};
}

} // namespace

// The shift drops the normal's bits and leaves the class from bit 30 up.
PartClass GetPartClass(const DisplayVertex& vertex)
{
    return static_cast<PartClass>(vertex.normal >> kPartClassShift);
}

// The mask clears the old class first, so a vertex can be given another class without harm to its
// normal.
void SetPartClass(DisplayVertex& vertex, PartClass partClass)
{
    vertex.normal = (vertex.normal & Qrx::kPackedNormalMask) | static_cast<uint32_t>(partClass) << kPartClassShift;
}

std::vector<DisplayVertex> BuildPartGroupVertices(std::span<const ToolSection> sections, PartGroup group)
{
    std::vector<DisplayVertex> vertices;
    for (const ToolSection& section : sections)
    {
        // Skips the section when exactly one of the two holds: it belongs to the holder, or the
        // holder is asked for.
        if (BelongsToHolder(section.part) != (group == PartGroup::Holder))
            continue;

        const PartClass partClass = GetPartAppearance(section.part).partClass;
        for (const SolidVertex& vertex : BuildDisplaySolid(section))
        {
            // Colour and gloss come from the section, the class from the kind of part. An elliptic
            // face counts as cutter whatever part it is on.
            const PartAppearance appearance{section.colour, section.gloss,
                                            vertex.onEllipticFace ? PartClass::Cutter : partClass};
            vertices.push_back(MakeVertex(vertex.position, vertex.normal, appearance));
        }
    }
    return vertices;
}

std::vector<DisplayVertex> BuildPartMeshVertices(const HostPartMesh& mesh, const PartAppearance& appearance)
{
    const auto scale = static_cast<float>(mesh.scale);
    // A mesh without vertices and indices is one that lives in a file.
    if (mesh.vertexCount == 0 && mesh.indexCount == 0)
        return LoadToolMeshFile(FixedText(mesh.path), appearance.colour, appearance.gloss, scale,
                                glm::make_vec3(mesh.offset));

    const auto source = HostSpan(mesh.vertices, mesh.vertexCount);
    // Drops an incomplete last triangle: 8 indices are read as 6. The check below must pass before
    // the lambdas use an index unchecked.
    const auto indices = HostSpan(mesh.indices, mesh.indexCount / 3 * 3);
    if (std::ranges::any_of(indices, [&](uint32_t index) { return index >= source.size(); }))
        return {};

    const auto position = [&](size_t corner) { return scale * glm::make_vec3(source[indices[corner]].position); };
    const auto normal = [&](size_t corner)
    {
        if (!mesh.flatNormals)
            return glm::make_vec3(source[indices[corner]].normal);
        // Corner 7 belongs to the triangle that starts at corner 6, so corners 6, 7 and 8 get the
        // same normal. It points to the side from which they run counter-clockwise.
        const size_t first = corner - corner % 3;
        return glm::normalize(glm::cross(position(first + 1) - position(first), position(first + 2) - position(first)));
    };

    std::vector<DisplayVertex> vertices(indices.size());
    for (size_t corner = 0; corner < indices.size(); ++corner)
        vertices[corner] = MakeVertex(position(corner), normal(corner), appearance);
    return vertices;
}

// `vertices` must not be a view of `out`, whose storage may move as it grows. The matrix must be a
// pure rotation, because it is applied to the normals unchanged.
void AppendPlacedVertices(std::vector<DisplayVertex>& out, std::span<const DisplayVertex> vertices,
                          const glm::dmat3& rotation, const glm::dvec3& translation)
{
    for (const DisplayVertex& vertex : vertices)
    {
        DisplayVertex& placed = out.emplace_back(vertex);
        placed.position = rotation * glm::dvec3(vertex.position) + translation;
        // Packing writes the whole word, so the class is taken from the source vertex again
        // afterwards.
        placed.normal = PackDisplayNormal(rotation * glm::dvec3(Qrx::UnpackNormal(vertex.normal)));
        SetPartClass(placed, GetPartClass(vertex));
    }
}

} // namespace Ostrel
