#pragma once

#include <glm/mat4x4.hpp>

namespace Qrx
{

inline constexpr double kMillimetresPerInch = 25.4;

/// The matrix that takes a model in inches (`inch` set) or in millimetres to millimetres.
const glm::mat4& GetUnitScaleMatrix(bool inch);
const glm::dmat4& GetUnitScaleMatrixD(bool inch);

} // namespace Qrx
