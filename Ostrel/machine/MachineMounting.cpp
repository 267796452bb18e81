// What changes a machine's parts after loading: revolver and spindle tools, the tailstock, and spinning.

#include "Ostrel/machine/Machine.h"

#include "Ostrel/geometry/Revolution.h"

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Ostrel
{
namespace
{

// An absolute tolerance for each coordinate. Floats from 1 upwards lie more than 1e-7 apart, so
// there it accepts equal values alone; it forgives rounding just near zero.
constexpr float kSamePlace = 1e-7f;
constexpr double kSameDirection = 1e-9;

bool IsSamePlace(const glm::vec3& a, const glm::vec3& b)
{
    return glm::all(glm::epsilonEqual(a, b, kSamePlace));
}

// Returns the first spindle of the chain, or null. The pointer leads into the chain itself and
// dies with it.
const MachineAxis* FindSpindle(const AxisChain& head)
{
    const auto spindle = std::ranges::find(head, AxisTypeCode::Spindle, &MachineAxis::type);
    return spindle == head.end() ? nullptr : &*spindle;
}

/// The largest piece of the profile that `part` sweeps about `spindle`, as (radius, height).
std::vector<glm::vec2> SpindleOutline(const MachinePart& part, const MachineAxis& spindle)
{
    if (!part.sourceMesh)
        return {};
    // Maps machine coordinates into the spindle's frame, so that the sweep turns about the spindle
    // and not about the machine's z.
    const glm::mat4 toSpindle = glm::inverse(glm::mat4(AxisFrame(spindle.direction, spindle.centre)));
    const Qrx::PolygonSet pieces =
        ComputeRevolvedOutline(part.sourceMesh->indexedMesh, toSpindle * part.localTransform);
    if (pieces.empty())
        return {};

    // The signed area depends on the winding, so without the absolute value a large clockwise
    // piece would lose to a small one that runs the other way.
    const auto area = [](const Qrx::Polygon2D& piece) { return std::abs(Qrx::PolygonDoubleArea(piece)); };
    std::vector<glm::vec2> outline = *std::ranges::max_element(pieces, {}, area);
    // The outline comes with the height first. Swapping gives (radius, height), and as a mirroring
    // it also reverses the winding.
    for (glm::vec2& point : outline)
        std::swap(point.x, point.y);
    return outline;
}

// Both senses count, so (0, 0, -1) passes. The direction has to be of unit length: (0, 0, 2)
// fails.
bool IsAlongZ(const glm::dvec3& direction)
{
    return glm::all(glm::epsilonEqual(glm::abs(direction), glm::dvec3(0.0, 0.0, 1.0), kSameDirection));
}

} // namespace

// The pointers lead into the description's chains, so they must not be kept across a Load.
std::vector<const MachineAxis*> Machine::CollectTurretAxes() const
{
    std::vector<const MachineAxis*> turrets;
    for (const AxisChain* chain : {&m_description.head, &m_description.table})
        for (const MachineAxis& axis : *chain)
            if (axis.type == AxisTypeCode::Turret)
                turrets.push_back(&axis);
    return turrets;
}

// MountSpindleProfiles relies on both halves of this test, since it dereferences the spindle and
// the first part on S without checking them.
bool Machine::HasSpindleStockCollisions() const
{
    const MachineAxis* spindle = FindSpindle(m_description.head);
    return spindle && spindle->stockCollisions &&
           std::ranges::count(m_parts, AxisLetterCode::S, &MachinePart::axis) > 0;
}

bool Machine::ShowsToolInSlot(int32_t toolNumber) const
{
    return m_slotToolsMounted && HasSlot(toolNumber);
}

bool Machine::HasSlot(int32_t number) const
{
    return std::ranges::any_of(CollectTurretAxes(),
                               [number](const MachineAxis* turret) { return turret->slots.contains(number); });
}

void Machine::MountSlotTools(ToolTable& tools)
{
    // Without parts there is nothing to mount on; loading them makes it due again.
    m_slotToolsPending = false;
    if (!PartsMatchModels())
        return;

    for (const MachineAxis* turret : CollectTurretAxes())
        MountRevolverTools(tools, *turret);
    if (HasSpindleStockCollisions())
        MountSpindleProfiles(tools);
    RefreshCollisionPairs();
    Invalidate();
}

void Machine::MountRevolverTools(ToolTable& tools, const MachineAxis& turret)
{
    SlotPlacements slots;
    // Takes the rotation from the slot's mount and the position from the turret's own table.
    for (const auto& [number, position] : turret.slots)
        slots[number] = {position, glm::dmat3(turret.GetSlotTransform(number).mount)};

    for (size_t i = 0; i < m_parts.size(); ++i)
    {
        const MachineModelEntry& entry = m_description.models[i];
        if (entry.path != kRevolverToolsName || entry.axis != AxisLetterCode::T)
            continue;

        MachinePart& part = m_parts[i];
        // Meshes that were drawn own GL objects, so they are retired before the assignment below,
        // which would otherwise destroy them here.
        RetireMeshes(part);
        part.kind = CollisionSideKind::RevolverTools;
        part.name = "Tools";
        part.sourceMesh = std::make_unique<Mesh>(tools.BuildMountedToolMeshes(slots, GetRevolverMounts()), false);
        // Set by hand, because Place marks the part stale only when the transform differs, and
        // mounting again uses the same one with a new mesh.
        part.stale = true;
        part.Place(UnitScale(entry.unit));
        m_recordsVersion.Bump();
        m_slotToolsMounted = true;
    }
}

void Machine::MountSpindleProfiles(ToolTable& tools)
{
    // Worked out once and then reused. An empty result is not remembered as such, so a spindle
    // part without a mesh is tried again on the next call.
    if (m_spindleOutline.empty())
        m_spindleOutline = SpindleOutline(*std::ranges::find(m_parts, AxisLetterCode::S, &MachinePart::axis),
                                          *FindSpindle(m_description.head));

    std::vector<uint32_t> keys;
    // Tools whose number belongs to a turret slot are not held by the spindle, so they get no
    // spindle profile.
    for (const auto& [number, key] : tools.GetToolKeysByNumber())
        if (!HasSlot(number))
            keys.push_back(key);
    tools.BuildMountedToolProfiles(keys, m_spindleOutline);
}

// `target` is in millimetres, but the entry's origin is in the model's unit. For an inch model
// with its origin at z = 1, a workpiece origin of 0 and a target of z = 100, the translation is
// 100 - 25.4 = 74.6. Returns false, and leaves everything untouched, when the part is already
// there.
bool Machine::MovePart(size_t index, const glm::vec3& target)
{
    const MachineModelEntry& entry = m_description.models[index];
    MachinePart& part = m_parts[index];
    const glm::vec3 translation = target + m_kinematics.WorkpieceOrigin() - UnitFactor(entry.unit) * entry.origin;
    if (IsSamePlace(translation, part.localTransform[3]))
        return false;

    glm::mat4 moved = part.localTransform;
    // Replacing the last column alone keeps the unit scale in the others.
    moved[3] = glm::vec4(translation, 1.0f);
    part.Place(moved);
    m_recordsVersion.Bump();
    m_revolvedMeshesPending = true;
    Invalidate();
    return true;
}

void Machine::ReleaseTailstock()
{
    // With no last offset the next update cannot stop early, so the tailstock moves even if the
    // stock is the same.
    m_tailstock.lastOffset.reset();
    m_tailstock.placedByHost = false;
    m_tailstock.pending = true;
}

void Machine::UpdateTailstock(const Qrx::AABB& stockBox)
{
    // The host's placement holds until the stock changes next, even when that leaves no stock.
    const bool placedByHost = std::exchange(m_tailstock.placedByHost, false);
    m_tailstock.pending = false;

    // Without a stock there is no far end, and a box's empty bounds would throw the tailstock out of sight.
    if (!stockBox.IsValid() || !PartsMatchModels())
        return;

    const glm::vec3 direction = m_tailstock.direction;
    // The point along the tailstock's direction that is level with the stock's far end. With
    // direction (1, 0, 0) and a box from x = -10 to 50, it is (50, 0, 0).
    const glm::vec3 target = direction * stockBox.MaxProjection(direction);
    if (m_tailstock.lastOffset && IsSamePlace(target, *m_tailstock.lastOffset))
        return;
    // Noted even when the host's placement holds. Later updates with the same stock then stop
    // above, and the tailstock moves again just when the far end does.
    m_tailstock.lastOffset = target;
    if (placedByHost)
        return;

    for (size_t i = 0; i < m_parts.size(); ++i)
        if (m_description.models[i].mounting == MountingCode::Tailstock)
            MovePart(i, target);
}

void Machine::SetSpinning(bool spinning)
{
    if (std::exchange(m_spinning, spinning) != spinning)
        m_revolvedMeshesPending = m_changed = true;
}

void Machine::BakeTablePartMeshes()
{
    // The order matters: while nothing spins the pending flag is left alone, so the work is still
    // due when spinning starts. Once spinning it is cleared, even if the table below turns out to
    // be unsuitable.
    if (!m_spinning || !std::exchange(m_revolvedMeshesPending, false))
        return;

    // Parts without an axis letter stand on the base, and must not be taken for those of an unlettered table.
    const MachineAxis* table = m_kinematics.RotaryTable();
    if (!table || table->letter == AxisLetterCode::None || !IsAlongZ(table->direction))
        return;

    // A shift is enough to bring the spin centre onto the z axis, because tables that turn about
    // another direction were turned away above.
    const glm::mat4 spin = glm::translate(glm::mat4(1.0f), -m_kinematics.SpinCentre());
    for (MachinePart& part : m_parts)
        if (part.axis == table->letter)
            UpdateRevolvedMesh(part, spin);
    RefreshCollisionPairs();
    m_changed = true;
}

} // namespace Ostrel
