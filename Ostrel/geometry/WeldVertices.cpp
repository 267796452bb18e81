#include "Ostrel/geometry/CellMap.h"
#include "Ostrel/geometry/IndexedMesh.h"

#include <algorithm>
#include <optional>

namespace Ostrel
{

namespace
{

constexpr float kMinSquaredEdge = 1e-14f;
constexpr float kMinCornerSine = 1e-7f;

/// Cells along the longest extent. They are counted from 1, so that every neighbour fits in its bits too.
constexpr double kCellsAlongLongest = 1048574.0;
constexpr int kBitsPerAxis = 21;

/// A position this close to a face of its cell, in cell widths, also looks across that face.
constexpr double kFaceMargin = 0.01;

/// The neighbours in the order in which they are tried: across faces, then edges, then corners.
constexpr glm::ivec3 kProbes[] = {
    {-1, 0, 0},   {0, -1, 0},  {0, 0, -1},  {1, 0, 0},  {0, 1, 0},   {0, 0, 1},   {-1, -1, 0}, {-1, 1, 0}, {-1, 0, -1},
    {-1, 0, 1},   {1, -1, 0},  {1, 1, 0},   {1, 0, -1}, {1, 0, 1},   {0, -1, -1}, {0, -1, 1},  {0, 1, -1}, {0, 1, 1},
    {-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1}, {1, -1, -1}, {1, -1, 1},  {1, 1, -1},  {1, 1, 1}};

/// Written so that NaN fails, which is what an infinite coordinate also comes to.
bool IsProperCorner(const glm::dvec3& apex, const glm::dvec3& first, const glm::dvec3& second)
{
    const glm::vec3 a(first - apex);
    const glm::vec3 b(second - apex);
    return glm::dot(a, a) >= kMinSquaredEdge && glm::dot(b, b) >= kMinSquaredEdge &&
           glm::length(glm::cross(a / glm::length(a), b / glm::length(b))) >= kMinCornerSine;
}

TriangleSoup RemoveDegenerateTriangles(const TriangleSoup& soup)
{
    TriangleSoup kept;
    kept.reserve(soup.size());
    for (size_t first = 0; first + 3 <= soup.size(); first += 3)
    {
        const glm::vec3* p = &soup[first];
        if (IsProperCorner(p[0], p[1], p[2]) && IsProperCorner(p[1], p[2], p[0]) && IsProperCorner(p[2], p[0], p[1]))
            kept.insert(kept.end(), p, p + 3);
    }
    return kept;
}

/// Hands out one id for each occupied cell of a fine grid over a box.
class WeldGrid
{
public:
    struct Place
    {
        glm::ivec3 cell;
        glm::ivec3 nearFace; ///< on each axis -1 near the lower face, +1 near the upper, else 0
    };

    WeldGrid(const Qrx::AABB& box, size_t expectedCells) : m_origin(box.min)
    {
        const glm::vec3 size = box.Size();
        m_scale = kCellsAlongLongest / std::max({size.x, size.y, size.z});
        m_ids.reserve(expectedCells);
    }

    Place Locate(const glm::vec3& position) const
    {
        const glm::dvec3 scaled = (glm::dvec3(position) - m_origin) * m_scale + 1.0;
        const glm::ivec3 cell(scaled);
        const glm::dvec3 fraction = scaled - glm::dvec3(cell);
        return {cell, glm::ivec3(glm::greaterThan(fraction, glm::dvec3(1.0 - kFaceMargin))) -
                          glm::ivec3(glm::lessThan(fraction, glm::dvec3(kFaceMargin)))};
    }

    /// The id of the cell, which is occupied from now on.
    uint32_t Occupy(const glm::ivec3& cell) { return m_ids.try_emplace(Key(cell), Count()).first->second; }

    /// The id of the place's own cell or of an occupied neighbour that it is close to.
    std::optional<uint32_t> FindNear(const Place& place) const
    {
        if (const auto own = m_ids.find(Key(place.cell)); own != m_ids.end())
            return own->second;

        for (const glm::ivec3& probe : kProbes)
        {
            if (glm::abs(probe) * place.nearFace != probe)
                continue;
            if (const auto neighbour = m_ids.find(Key(place.cell + probe)); neighbour != m_ids.end())
                return neighbour->second;
        }
        return std::nullopt;
    }

    uint32_t Count() const { return static_cast<uint32_t>(m_ids.size()); }

private:
    static uint64_t Key(const glm::ivec3& cell)
    {
        const glm::vec<3, uint64_t> wide(cell);
        return wide.x << 2 * kBitsPerAxis | wide.y << kBitsPerAxis | wide.z;
    }

    glm::dvec3 m_origin;
    double m_scale;
    CellMap m_ids;
};

/// Writes an id for each position and returns the number of ids.
uint32_t WeldPositions(const TriangleSoup& soup, const Qrx::AABB& box, std::vector<uint32_t>& ids)
{
    constexpr size_t kCornersPerVertex = 6; // of a closed mesh

    WeldGrid grid(box, soup.size() / kCornersPerVertex);
    ids.resize(soup.size());

    // Positions near a face wait until all that are safely inside a cell have claimed theirs.
    std::vector<size_t> deferred;
    for (size_t i = 0; i < soup.size(); ++i)
    {
        const WeldGrid::Place place = grid.Locate(soup[i]);
        if (place.nearFace == glm::ivec3(0))
            ids[i] = grid.Occupy(place.cell);
        else
            deferred.push_back(i);
    }

    for (const size_t i : deferred)
    {
        const WeldGrid::Place place = grid.Locate(soup[i]);
        const std::optional<uint32_t> found = grid.FindNear(place);
        ids[i] = found ? *found : grid.Occupy(place.cell);
    }
    return grid.Count();
}

} // namespace

void WeldVertices(IndexedMesh& mesh, const TriangleSoup& soup)
{
    const TriangleSoup kept = RemoveDegenerateTriangles(soup);
    mesh.SetBounds(BoundsOf(kept));
    mesh.positions.resize(WeldPositions(kept, mesh.Bounds(), mesh.indices));
    for (size_t i = 0; i < kept.size(); ++i)
        mesh.positions[mesh.indices[i]] = kept[i];
}

} // namespace Ostrel
