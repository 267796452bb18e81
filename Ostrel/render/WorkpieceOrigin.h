#pragma once

#include <glm/vec3.hpp>

#include <optional>

namespace Ostrel
{

/// Where the workpiece's zero stands on the machine's table, in millimetres: the part of a view that the origin's
/// setter, the workpiece's gizmo and a new machine change. The stock, the toolpath's cut and the workpiece stand
/// relative to it, so a change of it is told to whoever cuts. A view starts without an origin, and then works at the
/// table's zero while the host reads back the machine's suggestion. Used under the view lock.
class WorkpieceOrigin
{
public:
    /// True when the origin moved.
    bool Set(const glm::vec3& millimetres);

    /// Takes up a new machine's origin: its suggestion, but none for a machine without a definition, whose table centre
    /// is a placeholder that would carry the stock away from every cut. True when the origin moved.
    bool Adopt(bool machineHasDefinition, const glm::vec3& suggested);

    /// Where the workpiece's zero stands: the table's zero without an origin.
    glm::vec3 Offset() const { return m_millimetres.value_or(glm::vec3(0.0f)); }

    /// What the host reads back: the origin, else the machine's suggestion.
    glm::vec3 Shown(const glm::vec3& suggested) const { return m_millimetres.value_or(suggested); }

private:
    std::optional<glm::vec3> m_millimetres;
};

} // namespace Ostrel
