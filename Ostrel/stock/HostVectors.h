#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <type_traits>

/// Between the plain arrays of host records and vectors or column-major matrices.
namespace Ostrel
{

template <class T>
glm::vec<3, T> ToVector(const T (&values)[3])
{
    return {values[0], values[1], values[2]};
}

inline glm::mat4 ToMatrix(const float (&values)[16])
{
    return glm::make_mat4(values);
}

template <class T>
void Store(T (&values)[3], const std::type_identity_t<glm::vec<3, T>>& vector)
{
    std::copy_n(glm::value_ptr(vector), 3, values);
}

inline void Store(float (&values)[16], const glm::mat4& matrix)
{
    std::copy_n(glm::value_ptr(matrix), 16, values);
}

} // namespace Ostrel
