#pragma once

/// A cut stock in closed form, as an oracle that shares nothing with the product.

#include <glm/glm.hpp>

#include <algorithm>
#include <functional>
#include <vector>

namespace Testing::Analytic
{

/// A signed distance, negative inside.
using Solid = std::function<double(const glm::dvec3&)>;

/// The signed distance from a convex revolved shape, of (radius, height above the tip).
using Piece = std::function<double(const glm::dvec2&)>;
using Cutter = std::vector<Piece>;

/// The distance from an intersection of perpendicular slabs, given how far the point is beyond each.
inline double Beyond(const glm::dvec3& beyond)
{
    return glm::length(glm::max(beyond, 0.0)) + std::min(std::max({beyond.x, beyond.y, beyond.z}), 0.0);
}

inline Solid Box(const glm::dvec3& min, const glm::dvec3& max, const glm::dmat4& placement = glm::dmat4(1.0))
{
    return [=, inverse = glm::inverse(placement)](const glm::dvec3& point)
    {
        const glm::dvec3 local = inverse * glm::dvec4(point, 1.0);
        return Beyond(glm::max(min - local, local - max));
    };
}

/// Along z.
inline Solid Tube(double radius, double innerRadius, double bottom, double top)
{
    return [=](const glm::dvec3& point)
    {
        const double r = glm::length(glm::dvec2(point));
        return Beyond({r - radius, innerRadius - r, std::max(bottom - point.z, point.z - top)});
    };
}

/// A flat, bull-nose or ball cutter.
inline Piece EndMill(double radius, double cornerRadius, double length)
{
    return [=](const glm::dvec2& p) {
        return Beyond({p.x - (radius - cornerRadius), cornerRadius - p.y, p.y - (length - cornerRadius)}) -
               cornerRadius;
    };
}

class CutStock
{
public:
    explicit CutStock(Solid initial) : m_initial(std::move(initial)) {}

    /// Moves the cutter through the points, while its axis turns from the first direction to the second on each move.
    CutStock& Cut(const Cutter& cutter, const std::vector<glm::dvec3>& path, const glm::dvec3& firstAxis = {0, 0, 1},
                  glm::dvec3 lastAxis = {})
    {
        if (lastAxis == glm::dvec3(0.0))
            lastAxis = firstAxis;
        for (size_t i = 1; i < path.size(); ++i)
            for (const Piece& piece : cutter)
                m_sweeps.push_back({piece, path[i - 1], path[i], firstAxis, lastAxis});
        return *this;
    }

    /// Negative in the material. Exact there and on the surface; in the air it is a lower bound.
    double operator()(const glm::dvec3& point) const
    {
        double distance = m_initial(point);
        for (const Sweep& sweep : m_sweeps)
            distance = std::max(distance, -sweep.Distance(point, -distance));
        return distance;
    }

private:
    struct Sweep
    {
        Piece piece;
        glm::dvec3 from, to, firstAxis, lastAxis;

        double At(const glm::dvec3& point, double t) const
        {
            const glm::dvec3 axis = glm::normalize(glm::mix(firstAxis, lastAxis, t));
            const glm::dvec3 offset = point - glm::mix(from, to, t);
            return piece({glm::length(glm::cross(offset, axis)), glm::dot(offset, axis)});
        }

        /// The distance is convex along a straight move, and nearly so along each part of a turning one.
        double Distance(const glm::dvec3& point, double ofInterestBelow) const
        {
            const int parts = firstAxis == lastAxis ? 1 : 64;
            const double travel = glm::distance(from, to);
            const double speed =
                travel + 2.0 * glm::distance(firstAxis, lastAxis) * (glm::distance(point, from) + travel);
            double least = ofInterestBelow;
            for (int part = 0; part < parts; ++part)
            {
                double low = double(part) / parts;
                double high = double(part + 1) / parts;
                if (At(point, 0.5 * (low + high)) - 0.5 * speed / parts > least)
                    continue;
                while (high - low > 1e-6)
                {
                    const double third = (high - low) / 3.0;
                    At(point, low + third) < At(point, high - third) ? high -= third : low += third;
                }
                least = std::min(least, At(point, low));
            }
            return least;
        }
    };

    Solid m_initial;
    std::vector<Sweep> m_sweeps;
};

} // namespace Testing::Analytic
