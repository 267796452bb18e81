/*
 * Keeps one shared pair of matrices for each scalar type, built on first use.
 */
#include "Quarrix/Source/math/UnitScale.h"

#include <glm/mat3x3.hpp>

namespace Qrx
{

namespace
{

template <class T>
const glm::mat<4, 4, T>& UnitScale(bool inch)
{
    static const glm::mat<4, 4, T> kIdentity(T{1});
    // The 3x3 matrix scales x, y and z only; w stays 1.
    static const glm::mat<4, 4, T> kFromInches(glm::mat<3, 3, T>(static_cast<T>(kMillimetresPerInch)));
    return inch ? kFromInches : kIdentity;
}

} // namespace

const glm::mat4& GetUnitScaleMatrix(bool inch)
{
    return UnitScale<float>(inch);
}

const glm::dmat4& GetUnitScaleMatrixD(bool inch)
{
    return UnitScale<double>(inch);
}

} // namespace Qrx
