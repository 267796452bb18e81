#pragma once

#include <glm/glm.hpp>

#include <optional>

namespace Ostrel
{

/// The sum of a point's squared distances to a set of planes (Garland and Heckbert): p.A.p + 2 b.p + c.
class Quadric
{
public:
    Quadric() = default;

    /// Of the plane through `point` with a unit normal.
    Quadric(const glm::dvec3& normal, const glm::dvec3& point)
    {
        const double offset = -glm::dot(normal, point);
        m_diagonal = normal * normal;
        m_mixed = MixedProducts(normal);
        m_linear = normal * offset;
        m_constant = offset * offset;
    }

    Quadric& operator+=(const Quadric& other)
    {
        m_diagonal += other.m_diagonal;
        m_mixed += other.m_mixed;
        m_linear += other.m_linear;
        m_constant += other.m_constant;
        return *this;
    }

    double ErrorAt(const glm::dvec3& p) const
    {
        return glm::dot(m_diagonal, p * p) + 2.0 * (glm::dot(m_mixed, MixedProducts(p)) + glm::dot(m_linear, p)) +
               m_constant;
    }

    /// The point of least error, by Cramer's rule; nothing when the planes do not single one out.
    std::optional<glm::dvec3> Minimum() const
    {
        const glm::dvec3 x(m_diagonal.x, m_mixed.z, m_mixed.y);
        const glm::dvec3 y(m_mixed.z, m_diagonal.y, m_mixed.x);
        const glm::dvec3 z(m_mixed.y, m_mixed.x, m_diagonal.z);
        const double determinant = glm::dot(x, glm::cross(y, z));
        if (determinant == 0.0)
            return std::nullopt;
        return -(m_linear * glm::dmat3(glm::cross(y, z), glm::cross(z, x), glm::cross(x, y))) / determinant;
    }

private:
    static glm::dvec3 MixedProducts(const glm::dvec3& v) { return {v.y * v.z, v.z * v.x, v.x * v.y}; }

    glm::dvec3 m_diagonal{0.0}; ///< xx, yy and zz of A
    glm::dvec3 m_mixed{0.0};    ///< yz, zx and xy of A
    glm::dvec3 m_linear{0.0};
    double m_constant = 0.0;
};

} // namespace Ostrel
