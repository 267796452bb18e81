/// Boxes and cylinders as triangles: enough to model a machine and a vice without a file.
#pragma once

#include "Ostrel/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace Example
{

using Point = std::array<float, 3>;

enum class Along
{
    X,
    Y,
    Z
};

/// Any number of closed pieces, which may overlap.
class Solid
{
public:
    Solid& Box(const Point& low, const Point& high)
    {
        return Prism(Along::Z, {{low[0], low[1]}, {high[0], low[1]}, {high[0], high[1]}, {low[0], high[1]}}, low[2],
                     high[2]);
    }

    /// A cylinder, or with few sides a regular prism, that starts at `base`.
    Solid& Cylinder(Along axis, const Point& base, float radius, float length, int sides = 48)
    {
        const size_t w = static_cast<size_t>(axis);
        std::vector<Corner> outline;
        for (int i = 0; i < sides; ++i)
        {
            const float angle = std::numbers::pi_v<float> * static_cast<float>(2 * i + 1) / static_cast<float>(sides);
            outline.push_back(
                {base[(w + 1) % 3] + radius * std::cos(angle), base[(w + 2) % 3] + radius * std::sin(angle)});
        }
        return Prism(axis, outline, base[w], base[w] + length);
    }

    /// The two coordinates that follow the axis: (y, z), (z, x) or (x, y).
    using Corner = std::array<float, 2>;

    /// Extrudes a convex, counter-clockwise outline.
    Solid& Prism(Along axis, const std::vector<Corner>& outline, float from, float to)
    {
        const auto at = [&](size_t corner, float height)
        {
            Point point = {height, outline[corner % outline.size()][0], outline[corner % outline.size()][1]};
            std::ranges::rotate(point, point.end() - static_cast<int>(axis));
            return point;
        };
        for (size_t i = 0; i < outline.size(); ++i)
        {
            Add({at(i, from), at(i + 1, from), at(i + 1, to)});
            Add({at(i, from), at(i + 1, to), at(i, to)});
        }
        for (size_t i = 1; i + 1 < outline.size(); ++i)
        {
            Add({at(0, to), at(i, to), at(i + 1, to)});
            Add({at(0, from), at(i + 1, from), at(i, from)});
        }
        return *this;
    }

    /// One triangle of a surface that the caller closes, facing where its corners turn counter-clockwise.
    Solid& Triangle(const Point& a, const Point& b, const Point& c)
    {
        Add({a, b, c});
        return *this;
    }

    const std::vector<Ostrel::SimTriangle>& Triangles() const { return m_triangles; }

    /// The bytes of a binary STL file. The normals are left zero; readers derive them.
    std::string ToStl() const
    {
        constexpr size_t kHeaderSize = 80, kNormalSize = 12, kAttributeSize = 2;
        const auto count = static_cast<uint32_t>(m_triangles.size());
        std::string bytes(kHeaderSize, '\0');
        bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
        for (const Ostrel::SimTriangle& triangle : m_triangles)
        {
            bytes.append(kNormalSize, '\0');
            bytes.append(reinterpret_cast<const char*>(triangle.corners), sizeof triangle.corners);
            bytes.append(kAttributeSize, '\0');
        }
        return bytes;
    }

private:
    void Add(const std::array<Point, 3>& corners)
    {
        Ostrel::SimTriangle& triangle = m_triangles.emplace_back();
        for (size_t i = 0; i < corners.size(); ++i)
            std::ranges::copy(corners[i], triangle.corners[i]);
    }

    std::vector<Ostrel::SimTriangle> m_triangles;
};

} // namespace Example
