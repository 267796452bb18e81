/*
 * Builds the uniform blocks and dimensions by which the kernels know one part of a tool.
 * SetFromToolSection classifies the section first, because the kind decides what follows: flat,
 * ball and bull-nose cutters get an outline computed from their parameters, while other kinds go
 * through BuildProfile, which packs the section itself and measures it. Errors clear valid and go
 * to the error list, so valid must be read before the rest. The query methods read the finished
 * blocks and fields and change nothing.
 */
#include "Ostrel/tools/GPUTool.h"

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/tools/ToolRecord.h"
#include "Ostrel/tools/profile/ProfileMath.h"
#include "Quarrix/Source/gl/UBO.h"

#include <algorithm>
#include <cmath>

namespace Ostrel
{
namespace
{

// The tested outline of a non-cutting part, in radial extents. Parts that run in the cutter's wake are shrunk, so that
// they pass the walls it leaves; those behind them get a clearance.
constexpr double kShaftShrink = 0.01;
constexpr double kHolderGrowth = 0.002;
constexpr double kSpindleGrowth = 0.005;
constexpr float kHolderClearance = 0.012f;
constexpr double kOffsetSimplification = 0.01;

// The host knows these errors by their place.
constexpr std::uint32_t kOffAxisErrorLine = 280;
constexpr std::uint32_t kCollapsedErrorLine = 305;
constexpr std::uint32_t kTooLongErrorLine = 330;

void ReportSectionError(std::uint32_t line, std::u16string_view message)
{
    AddError("GPUTool", line, "SetFromToolSection", message);
}

// Adapters are tested as holders, and anything unlisted counts as the cutter. Spindle never comes
// from here.
PartIndex PartIndexOf(ToolPart part)
{
    switch (part)
    {
    case ToolPart::Shaft: return PartIndex::Shaft;
    case ToolPart::Shoulder: return PartIndex::Shoulder;
    case ToolPart::Holder:
    case ToolPart::Adapter: return PartIndex::Holder;
    default: return PartIndex::Cutter;
    }
}

// A share of the radial extent; positive shrinks, negative grows. A shaft of extent 10 is taken in
// by 0.1, a holder of extent 30 grows by 0.06.
double ShrinkFactor(PartIndex part)
{
    switch (part)
    {
    case PartIndex::Shaft:
    case PartIndex::Shoulder: return kShaftShrink;
    case PartIndex::Holder: return -kHolderGrowth;
    case PartIndex::Spindle: return -kSpindleGrowth;
    default: return 0.0;
    }
}

bool IsRevolvedAboutOrigin(const ToolSection& section)
{
    constexpr float kTolerance = 1e-6f;
    // Projects the origin onto the axis, which needs a revolveAxis of unit length. With axis (0,
    // 1), origin (0, 5) passes, since sliding along the axis changes nothing, and (2, 5) fails,
    // being 2 off it.
    const glm::vec2 onAxis = glm::dot(section.revolveOrigin, section.revolveAxis) * section.revolveAxis;
    return SamePoint(section.revolveOrigin, onAxis, kTolerance) && std::abs(section.lateralOffset) <= kTolerance;
}

ToolKind NonCuttingKind(const ToolSection& section)
{
    if (!section.IsRevolved())
        return ToolKind::NonRevolvedPart;
    // Arcs are looked for before convexity, so a convex outline with an arc is still an ArcPart,
    // and BuildProfile gives it a hull.
    if (std::ranges::any_of(section.segments, IsArc))
        return ToolKind::ArcPart;
    return section.IsConvex() ? ToolKind::ConvexPart : ToolKind::ConcavePart;
}

/// Splits arcs at their highest and lowest points, so that each has one radius at each height.
Profile SplitAtVerticalExtremes(const Profile& profile)
{
    constexpr float kLeastRise = 1e-5f;
    Profile split;
    for (size_t i = 0; i < profile.size(); ++i)
    {
        if (i > 0 && IsArc(profile[i]))
        {
            const ProfileArc arc = ArcAt(profile, i);
            for (const float direction : {-1.0f, 1.0f})
            {
                const glm::vec2 extreme = arc.PointTowards({0.0f, direction});
                // An end that already lies at the extreme gives no rise, and a split there would
                // leave an arc of almost no length. From (-3, 4) to (3, 4) about (0, 0), the top
                // (0, 5) rises 1 above both ends, so the arc is split there.
                const float rise = std::min(std::abs(extreme.y - arc.start.y), std::abs(extreme.y - arc.end.y));
                if (arc.Covers(extreme) && rise > kLeastRise)
                    split.push_back(ArcTo(extreme, arc.centre));
            }
        }
        split.push_back(profile[i]);
    }
    return split;
}

/// The outline that the parameters of a flat, ball or bull-nose cutter stand for: up its side from where it leaves the
/// bottom, across the axis at the top, and down the mirror image of its side. Turning and the exact model read it.
GPUTool::ToolDataUBO StandardProfile(const GPUTool& tool)
{
    using Entry = GPUTool::ProfileEntry;
    const glm::vec2 straight(Entry::kNoCentre);
    const Entry shank{{tool.widestRadius, tool.length}, straight};
    glm::vec2 start(0.0f);
    std::vector<Entry> side;
    switch (tool.kind)
    {
    case ToolKind::Flat:
        start = {tool.radius, 0.0f};
        side = {shank};
        break;
    case ToolKind::Ball: side = {{{tool.radius, tool.radius}, {0.0f, tool.radius}}, shank}; break;
    default:
        side = {{{tool.baseRadius, 0.0f}, straight},
                {{tool.widestRadius, tool.radius}, {tool.baseRadius, tool.radius}},
                shank};
    }

    const glm::vec2 mirror(-1.0f, 1.0f);
    std::vector<Entry> outline = side;
    outline.push_back({mirror * side.back().end, straight});
    // The way down visits the side backwards, so each entry ends where its original began and
    // takes the mirrored centre. A flat cutter of radius 3 and length 20 gives (3, 20), (-3, 20),
    // (-3, 0) and (3, 0): one side entry, four in all.
    for (size_t i = side.size(); i-- > 0;)
        outline.push_back(
            {mirror * (i == 0 ? start : side[i - 1].end), side[i].IsArc() ? mirror * side[i].centre : straight});
    outline.push_back({start, straight});

    GPUTool::ToolDataUBO block;
    block.sideCount = static_cast<std::uint32_t>(side.size());
    block.pointCount = static_cast<std::uint32_t>(outline.size());
    block.start = start;
    std::ranges::copy(outline, block.entries.begin());
    return block;
}

void MoveOutwards(ToolSection& section, float distance)
{
    // Only end points are shifted below, so an arc would keep its old centre; hence arcs are
    // flattened first.
    section.TessellateArcs();
    for (ProfileSegment& segment : section.segments)
        segment.x += distance;
}

} // namespace

// Defined here, where UBO.h makes Qrx::UBO complete, because the unique_ptr members need that to
// delete it.
GPUTool::GPUTool() = default;
GPUTool::GPUTool(GPUTool&&) noexcept = default;
GPUTool& GPUTool::operator=(GPUTool&&) noexcept = default;
GPUTool::~GPUTool() = default;

void GPUTool::SetFromToolRecord(const ToolRecord& record, ToolPart part, bool forceProfile)
{
    SetFromToolSection(record.GetPartSection(part), record.shape, PartIndexOf(part), forceProfile);
}

void GPUTool::SetFromToolSection(ToolSection section, ShapeParameters shape, PartIndex part, bool forceProfile)
{
    partIndex = part;
    valid = !section.segments.empty();
    if (!valid)
        return;

    section.TessellateInteractingArcs();
    if (section.IsRevolved())
    {
        // A closed profile skips the tidying, even with forceProfile. An open one is tidied before
        // detection, so a custom outline that is really a standard shape gets that shape's code
        // and dimensions; forceProfile skips the detection and keeps it Custom.
        if (section.IsClosed())
            shape.code = ToolKind::Closed;
        else if (forceProfile || shape.code == ToolKind::Custom)
        {
            section.TrimToAxialExtent();
            section.SharpenSmallFillets();
            section.RemoveCollinearPoints();
            shape.code = ToolKind::Custom;
            if (part == PartIndex::Cutter && !forceProfile)
                shape = section.DetectStandardShape();
        }
    }

    kind = part == PartIndex::Cutter ? shape.code : NonCuttingKind(section);
    if (part == PartIndex::Cutter)
    {
        length = shape.length;
        baseRadius = shape.baseRadius;
        radius = shape.radius;
        widestRadius = kind == ToolKind::BullNose ? radius + baseRadius : radius;
    }

    if (section.IsRevolved() && !IsRevolvedAboutOrigin(section))
    {
        valid = false;
        ReportSectionError(kOffAxisErrorLine, u"Revolve tool profile must be around origin");
        return;
    }
    // The steps above may leave no segment. There is no return here, but valid is already false,
    // which keeps BuildProfile from reporting a second error.
    if (section.segments.empty())
    {
        valid = false;
        ReportSectionError(kCollapsedErrorLine, u"Revolve tool profile collapsed");
    }

    sectionKind = section.kind;
    axis = section.IsRevolved() ? section.revolveAxis : glm::vec2(0.0f, 1.0f);
    if (section.kind == SectionKind::Extruded)
        extrusion = {static_cast<float>(std::ranges::min(section.extrusionBounds)),
                     static_cast<float>(std::ranges::max(section.extrusionBounds))};
    if (kind == ToolKind::Custom && section.IsConvex())
        kind = ToolKind::Convex;
    if (!IsStandardShape())
        BuildProfile(std::move(section));
    else if (valid)
    {
        // Reads kind and the dimensions of this tool, so those must be set by now.
        profile = StandardProfile(*this);
        const AABB box = GetProfileBounds(profile);
        profileMin = box.min;
        profileMax = box.max;
    }
}

bool GPUTool::IsStandardShape() const
{
    return kind == ToolKind::Flat || kind == ToolKind::Ball || kind == ToolKind::BullNose;
}

bool GPUTool::TurnsMirrorImage() const
{
    return sectionKind == SectionKind::Revolved && kind == ToolKind::Closed;
}

std::pair<glm::vec2, glm::vec2> GPUTool::TurningBounds() const
{
    if (!TurnsMirrorImage())
        return {profileMin, profileMax};
    // The mirror image reaches as far on the other side: x from 3 to 8 becomes -8 to 8, with the
    // heights unchanged.
    const float reach = std::max(std::abs(profileMin.x), std::abs(profileMax.x));
    return {{-reach, profileMin.y}, {reach, profileMax.y}};
}

void GPUTool::BuildProfile(ToolSection section)
{
    const bool mirror = section.IsRevolved() && kind != ToolKind::Closed;
    // Taken before the offset, so that growth and clearance are both shares of the size as given.
    const float extent = section.GetRadialExtent();
    if (section.IsRevolved())
        section.Offset(ShrinkFactor(partIndex) * extent, kOffsetSimplification);
    if (kind == ToolKind::Closed)
        section.segments = SplitAtVerticalExtremes(section.segments);

    profile = MakeToolDataUBO(section, mirror, axis);
    // A profile that does not fit comes back as an empty block. A single segment is just a start
    // point, so an empty block is no overflow there.
    if (valid && profile.pointCount == 0 && section.segments.size() > 1)
    {
        // Such a tool cuts nothing, rather than something else than the host gave.
        valid = false;
        ReportSectionError(kTooLongErrorLine, u"Tool profile has more segments than a tool can hold");
    }
    AABB box = GetProfileBounds(profile);

    hasVariants = section.IsRevolved() && partIndex == PartIndex::Holder;
    if (hasVariants)
    {
        // Copied before the dilation, so that variantA gets its clearance only along the axis and
        // variantB only across it; for an extent of 25 both are 0.3. With any other axis, both
        // variants equal the main profile.
        ToolSection widened = section;
        if (SamePoint(axis, {0.0f, 1.0f}) && extent > 0.0f)
        {
            section.DilateAlongAxis(kHolderClearance * extent);
            MoveOutwards(widened, kHolderClearance * extent);
        }
        variantA = MakeToolDataUBO(section, mirror, axis);
        variantB = MakeToolDataUBO(widened, mirror, axis);
        box.Extend(GetProfileBounds(variantA));
        box.Extend(GetProfileBounds(variantB));
    }

    if (kind == ToolKind::ConcavePart || kind == ToolKind::ArcPart)
    {
        section.TessellateArcs();
        section.segments = section.GetConvexHull();
        hull = MakeConvexToolDataUBO(section, axis);
    }

    // The box covers the variants as well, so a holder's radius and length include its clearance.
    // For a cutter, measured values replace the parameters here.
    profileMin = box.min;
    profileMax = box.max;
    widestRadius = box.max.x;
    length = box.max.y;
    offset = box.min.y;
}

AABB GPUTool::GetProfileBounds(const ToolDataUBO& profile)
{
    constexpr glm::vec2 kCompass[] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};

    AABB box;
    glm::vec2 from = profile.start;
    box.Extend({from, 0.0f});
    // Entries beyond pointCount are zeros and would draw the box to the origin.
    for (const ProfileEntry& entry : std::span(profile.entries).first(profile.pointCount))
    {
        const ProfileArc arc{from, entry.end, entry.centre};
        // An arc can bulge past both its ends: from (3, -4) to (3, 4) about (0, 0) it reaches x =
        // 5, which the direction (1, 0) finds.
        for (const glm::vec2 direction : kCompass)
            if (entry.IsArc() && arc.Covers(arc.PointTowards(direction)))
                box.Extend({arc.PointTowards(direction), 0.0f});
        from = entry.end;
        box.Extend({from, 0.0f});
    }
    return box;
}

glm::vec2 GPUTool::RevolveAxis() const
{
    const bool hasProfile = kind == ToolKind::Custom || kind == ToolKind::Convex || kind == ToolKind::Closed;
    return partIndex == PartIndex::Cutter && hasProfile ? axis : glm::vec2(0.0f, 1.0f);
}

GPUTool::Extent GPUTool::RevolvedExtent() const
{
    const glm::vec2 along = RevolveAxis();
    if (along == glm::vec2(0.0f, 1.0f))
        return {offset, length, widestRadius};

    // The main profile in the frame of its own axis: x away from it, y along it. Arcs turn with it.
    const auto intoAxisFrame = [&](glm::vec2 point)
    { return glm::vec2(Cross2D(point, along), glm::dot(point, along)); };
    ToolDataUBO turned = profile;
    turned.start = intoAxisFrame(profile.start);
    // A straight entry keeps its kNoCentre marker unturned: about the axis (-1, 0) its y would
    // become 2,000,000, and IsArc would take it for an arc.
    for (ProfileEntry& entry : std::span(turned.entries).first(turned.pointCount))
        entry = {intoAxisFrame(entry.end), entry.IsArc() ? intoAxisFrame(entry.centre) : entry.centre};
    const AABB box = GetProfileBounds(turned);
    // The profile may lie on either side of its axis, so the radius is the larger reach.
    return {box.min.y, box.max.y, std::max(box.max.x, -box.min.x)};
}

std::vector<float> GPUTool::GetProfileLines() const
{
    constexpr int kLinesPerArc = 8;

    std::vector<float> lines;
    if (!valid)
        return lines;

    const bool endsOnAxis = sectionKind == SectionKind::Revolved && kind != ToolKind::Closed;
    glm::vec2 pen = endsOnAxis ? glm::vec2(0.0f, profile.start.y) : profile.start;
    const auto drawTo = [&](glm::vec2 point)
    {
        lines.insert(lines.end(), {pen.x, 0.0f, pen.y, point.x, 0.0f, point.y});
        pen = point;
    };

    if (endsOnAxis)
        drawTo(profile.start);
    for (const ProfileEntry& entry : std::span(profile.entries).first(profile.pointCount))
    {
        const ProfileArc arc{pen, entry.end, entry.centre};
        // Steps along the chord and pushes each point out to the circle. Seven points here and
        // entry.end below make eight lines, and using the stored end leaves no gap to the next
        // entry.
        for (int k = 1; entry.IsArc() && k < kLinesPerArc; ++k)
            drawTo(arc.PointTowards(glm::mix(arc.start, arc.end, static_cast<float>(k) / kLinesPerArc) - arc.centre));
        drawTo(entry.end);
    }
    if (endsOnAxis)
        drawTo({0.0f, pen.y});
    return lines;
}

} // namespace Ostrel
