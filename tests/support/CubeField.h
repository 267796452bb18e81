/*
 * Samples a distance function on a grid and encodes where its zero surface cuts the cells, five
 * words for each cell it passes through. The grid's points are classified first and the cells then
 * read those flags, so neighbouring cells agree on a shared corner. Both passes number x slowest
 * and z fastest, and the index arithmetic relies on that.
 */
#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace Testing
{

/// The cube records of a shape, encoded here from their description. `distance` is negative inside, in grid
/// coordinates.
inline std::vector<uint32_t> EncodeCubes(const std::function<float(const glm::vec3&)>& distance,
                                         const glm::ivec3& cells)
{
    constexpr glm::ivec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    constexpr glm::ivec2 edgeOfByte[] = {{0, 1}, {0, 3}, {0, 4}, {1, 2}, {1, 5}, {2, 6},
                                         {3, 2}, {3, 7}, {4, 5}, {4, 7}, {5, 6}, {7, 6}};
    const auto place = [](int index, const glm::ivec3& size)
    { return glm::ivec3(index / (size.y * size.z), index / size.z % size.y, index % size.z); };
    const auto stepsInside = [&](const glm::vec3& inside, const glm::vec3& outside)
    {
        // Bisects for the last 128th that is still inside, assuming one crossing along the edge. A
        // crossing at 0.3 lies at 38.4 steps: 32, 4 and 2 are kept, which gives 38.
        uint32_t steps = 0;
        for (uint32_t bit = 64; bit != 0; bit /= 2)
            steps += distance(glm::mix(inside, outside, static_cast<float>(steps + bit) / 128.0f)) < 0 ? bit : 0;
        return steps;
    };

    const glm::ivec3 points = cells + 1;
    std::vector<bool> isInside;
    for (int point = 0; point < points.x * points.y * points.z; ++point)
        isInside.push_back(distance(place(point, points)) < 0);

    std::vector<uint32_t> words;
    for (int cell = 0; cell < cells.x * cells.y * cells.z; ++cell)
    {
        const auto corner = [&](int k) { return place(cell, cells) + corners[k]; };
        const auto inside = [&](int k) -> bool
        { return isInside[(corner(k).x * points.y + corner(k).y) * points.z + corner(k).z]; };
        uint32_t cube[5] = {0, 0, 0, 0, static_cast<uint32_t>(cell)};
        for (int k = 0; k < 8; ++k)
            cube[3] |= uint32_t{inside(k)} << 4 * k;
        // With no corner inside, or all eight, no edge is crossed and the cell gets no record.
        if (cube[3] == 0 || cube[3] == 0x11111111)
            continue;

        for (int byte = 0; byte < 12; ++byte)
        {
            // Steps count from the inside end, whichever way the pair is listed. Byte 5 lands in
            // bits 8 to 15 of cube[1].
            const int a = edgeOfByte[byte].x, b = edgeOfByte[byte].y;
            if (inside(a) != inside(b))
                cube[byte / 4] |= (inside(a) ? stepsInside(corner(a), corner(b)) : stepsInside(corner(b), corner(a)))
                                  << 8 * (byte % 4);
        }
        words.insert(words.end(), cube, cube + 5);
    }
    return words;
}

} // namespace Testing
