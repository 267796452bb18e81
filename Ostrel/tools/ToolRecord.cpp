/*
 * Turns the host's definition of a tool into a self-contained record of profiles, holding point
 * and mount placement. The order of the steps matters: the sections are read first, then the
 * mount, then the gauge offset, which depends on one or the other. Only then are the profiles
 * opened and simplified, because the tolerance is a fraction of the gauge offset's length. The
 * cutter's shape is detected last, on the cleaned profile.
 */
#include "Ostrel/tools/ToolRecord.h"

#include "Ostrel/host/Text.h"
#include "Ostrel/tools/PartAppearance.h"
#include "Ostrel/tools/RevolverMounts.h"
#include "Ostrel/tools/profile/HostProfile.h"
#include "Ostrel/tools/profile/ProfileMath.h"
#include "Ostrel/tools/profile/SimplifyProfile.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace Ostrel
{
namespace
{

/// Shorter profiles were drawn, not sampled, and stay as they are.
constexpr size_t kMostSegmentsKept = 5;

/// How far a simplified profile may stray, as a fraction of the tool's length.
constexpr double kSimplifyFraction = 0.001;
constexpr double kCutterSimplifyFraction = 0.0003;
constexpr double kInsertSimplifyFraction = 0.00009;

/// The parts from the tip to the machine; the tool is held by the last one that it has.
constexpr std::array kPartsFromTip = {ToolPart::Cutter, ToolPart::Shoulder, ToolPart::Shaft, ToolPart::Adapter,
                                      ToolPart::Holder};

/// 0 for a section that cannot be held.
ptrdiff_t GaugePriority(const ToolSection& section)
{
    // A cutter gives 1 and a holder 5, so the largest value marks the part nearest the machine.
    const auto part = std::ranges::find(kPartsFromTip, section.part);
    return section.segments.empty() || part == kPartsFromTip.end() ? 0 : 1 + (part - kPartsFromTip.begin());
}

void Simplify(ToolSection& section, double toolLength)
{
    if (section.segments.size() <= kMostSegmentsKept)
        return;

    const bool cuts = section.part == ToolPart::Cutter;
    const double ofCutter = section.kind == SectionKind::Extruded ? kInsertSimplifyFraction : kCutterSimplifyFraction;
    // With a tool length of 200, a shaft may stray by 0.2, a revolved cutter by 0.06 and an
    // extruded one by 0.018.
    section.segments =
        SimplifyProfileSegments(section.segments, toolLength * (cuts ? ofCutter : kSimplifyFraction), cuts);
}

/// The middle or the outer corner of an outline's far face along coordinate `along`.
glm::vec2 PointOnFarFace(const std::vector<glm::vec2>& outline, int along, bool outerCorner)
{
    const int across = 1 - along;
    // Starting from 0 means that an outline wholly below 0 keeps level 0. Its face can then be
    // empty, and the other coordinate stays 0.
    float level = 0.0f;
    for (const glm::vec2 point : outline)
        level = std::max(level, point[along]);

    std::vector<float> face;
    for (const glm::vec2 point : outline)
    {
        if (level - point[along] <= kProfileEpsilon)
            face.push_back(point[across]);
    }

    glm::vec2 result(0.0f);
    result[along] = level;
    if (!face.empty())
    {
        const auto [inner, outer] = std::ranges::minmax(face);
        // For a face that spans 2 to 6, the outer corner is 6 and the middle is 4.
        result[across] = outerCorner ? outer : (inner + outer) / 2.0f;
    }
    return result;
}

} // namespace

glm::dmat3 ByColumns(const HostMatrix3& values)
{
    // glm fills a matrix column by column, so values 0 to 2 become the first column.
    return glm::make_mat3(values.data());
}

glm::dmat3 ByRows(const HostMatrix3& values)
{
    return glm::transpose(ByColumns(values));
}

void ToolRecord::SetFromHostTool(const ToolTableEntry& entry, const ToolMeshSource* meshSource,
                                 const HostMatrix3& defaultOrientation)
{
    *this = {};
    key = entry.key;
    toolNumber = entry.toolNumber;
    name = FixedText(entry.name);

    for (const HostToolSection& host : HostSpan(entry.sections, entry.sectionCount))
    {
        if (std::optional<ToolSection> section = ReadHostSection(host))
        {
            const PartAppearance appearance = GetPartAppearance(host.part);
            section->colour = appearance.colour;
            section->gloss = appearance.gloss;
            sections.push_back(std::move(*section));
        }
    }

    if (meshSource)
    {
        mountOrientation = defaultOrientation;
        orientation = {meshSource->matrix, true};
        // The source's offset is turned by its own matrix, read by rows, then by the mount's, read
        // by columns, and finally negated.
        mountOffset = -(ByColumns(mountOrientation) * (ByRows(orientation.m) * meshSource->offset));
    }

    if (entry.offsetFromProfile)
    {
        const glm::vec2 gaugePoint = ComputeGaugePoint(meshSource != nullptr);
        // Profile x becomes tool x and profile y becomes tool z, as the profile lies in the plane
        // y = 0.
        gaugeOffset = {gaugePoint.x, 0.0, gaugePoint.y};
    }
    else
    {
        // Uses the orientation set above, so the mesh source has to be handled first.
        gaugeOffset = ByRows(orientation.m) * glm::dvec3(glm::make_vec3(entry.offset));
    }

    for (ToolSection& section : sections)
    {
        // The gauge point was taken from the profiles as read, so changing them here cannot move
        // it.
        section.RemoveClosingAxisEdge();
        Simplify(section, glm::length(gaugeOffset));
    }
    shape = GetPartSection(ToolPart::Cutter).DetectStandardShape();
}

// The result refers into `sections` or to one shared empty section, so it must not be kept across
// a change of the sections.
const ToolSection& ToolRecord::GetPartSection(ToolPart part) const
{
    static const ToolSection kEmpty;

    if (const auto found = std::ranges::find(sections, part, &ToolSection::part); found != sections.end())
        return *found;
    if (part != ToolPart::Cutter)
        return kEmpty;

    const ToolSection* lowest = nullptr;
    for (const ToolSection& section : sections)
    {
        // Height is judged by the first point alone, and the earlier section stays on a tie.
        if (!section.segments.empty() && (!lowest || section.segments.front().y < lowest->segments.front().y))
            lowest = &section;
    }
    return lowest ? *lowest : kEmpty;
}

glm::vec2 ToolRecord::ComputeGaugePoint(bool hasMeshSource)
{
    // Of several sections with the same priority the first one wins. A priority of 0 at the top
    // means that no section can hold the tool.
    const auto top = std::ranges::max_element(sections, {}, GaugePriority);
    if (top == sections.end() || GaugePriority(*top) == 0)
        return glm::vec2(0.0f);

    if (top->IsRevolved())
        return FarEnd(top->segments);

    const glm::vec2 reach = UpperCorner(top->segments);
    // With an upper corner of (10, 40) the axis is y, and the point lies on the face with the
    // largest y. Equal reach chooses x. A mesh source selects the outer corner of that face
    // instead of its middle.
    axisAlongY = reach.x < reach.y;
    return PointOnFarFace(top->GetPositions(), axisAlongY ? 1 : 0, hasMeshSource);
}

} // namespace Ostrel
