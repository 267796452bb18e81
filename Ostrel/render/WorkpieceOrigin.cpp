/*
 * Both setters swap the new value into the stored optional and judge by the old one whether the
 * origin moved, so a first origin counts as a move even when it is zero.
 */
#include "Ostrel/render/WorkpieceOrigin.h"

#include <utility>

namespace Ostrel
{

bool WorkpieceOrigin::Set(const glm::vec3& millimetres)
{
    return std::exchange(m_millimetres, millimetres) != millimetres;
}

bool WorkpieceOrigin::Adopt(bool machineHasDefinition, const glm::vec3& suggested)
{
    if (machineHasDefinition)
        return Set(suggested);
    return std::exchange(m_millimetres, std::nullopt).has_value();
}

} // namespace Ostrel
