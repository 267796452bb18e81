/*
 * Finds the next collision along the toolpath and names its two solids for the user. The search
 * takes at most one candidate from each pair and keeps the nearest. Labels follow the kind of
 * solid, and for machine models the axis letter.
 */
#include "Ostrel/machine/PairCollisions.h"

#include "Ostrel/host/UiLabelTable.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

std::u16string AxisLabel(AxisLetterCode axis, const UiLabelTable& labels)
{
    switch (axis)
    {
    case AxisLetterCode::A: return labels[Label::AAxis];
    case AxisLetterCode::B: return labels[Label::BAxis];
    case AxisLetterCode::C: return labels[Label::CAxis];
    case AxisLetterCode::X: return labels[Label::XAxis];
    case AxisLetterCode::Y: return labels[Label::YAxis];
    case AxisLetterCode::Z: return labels[Label::ZAxis];
    case AxisLetterCode::T: return labels[Label::Turret];
    case AxisLetterCode::S: return labels[Label::Spindle];
    case AxisLetterCode::U: return u"U Axis";
    case AxisLetterCode::V: return u"V Axis";
    case AxisLetterCode::W: return u"W Axis";
    case AxisLetterCode::None: break;
    }
    return labels[Label::BaseModel];
}

} // namespace

std::u16string CollisionSideLabel(const CollisionSide& side, const UiLabelTable& labels)
{
    switch (side.kind)
    {
    case CollisionSideKind::Workpiece: return labels[Label::Workpiece];
    case CollisionSideKind::Fixture: return labels[Label::Fixture];
    case CollisionSideKind::MachineModel: return AxisLabel(side.axis, labels);
    case CollisionSideKind::Tool:
    case CollisionSideKind::RevolverTools: return labels[Label::Tool];
    case CollisionSideKind::None: break;
    }
    return {};
}

NextCollision FindNextCollision(const PairCollisions& collisions, double position, double limit,
                                const UiLabelTable& labels)
{
    // Intervals count in steps: with a step of 0.01, first 10 and last 14 have their middle at
    // 0.12.
    const auto middle = [&collisions](const CollisionInterval& interval)
    { return 0.5 * (interval.first * collisions.step + interval.last * collisions.step); };

    NextCollision next;
    // Serves as the bound for the first hit, and is the answer when there is none.
    next.position = std::min(limit, collisions.rangeEnd);
    for (const auto& [solids, intervals] : collisions.pairs)
    {
        // Needs intervals whose middles ascend. A middle equal to `position` is passed over, so a
        // search from the last result moves on.
        const auto interval = std::ranges::upper_bound(intervals, position, {}, middle);
        if (interval == intervals.end())
            continue;
        // The first hit may lie exactly on the bound; later ones must be strictly nearer, so the
        // earlier pair wins a tie.
        if (const double at = middle(*interval); next.found ? at < next.position : at <= next.position)
            next = {true, CollisionSideLabel(solids.first, labels), CollisionSideLabel(solids.second, labels), at};
    }
    return next;
}

} // namespace Ostrel
