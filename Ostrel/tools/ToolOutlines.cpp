/*
 * Collects the profile lines of a tool through `GPUTool` and draws them in two colours, one for
 * the cutter and one for everything else. The record is read only during construction, so a
 * changed record needs a new object, whereas the pose is passed in at each draw.
 */
#include "Ostrel/tools/ToolOutlines.h"

#include "Ostrel/tools/GPUTool.h"
#include "Ostrel/tools/ToolRecord.h"

namespace Ostrel
{
namespace
{

constexpr glm::vec4 kCutterColour(1.0f, 0.66f, 0.0f, 1.0f);
constexpr glm::vec4 kOtherPartsColour(1.0f, 0.0f, 0.0f, 1.0f);
constexpr float kLineWidth = 2.0f;

std::vector<float> PartLines(const ToolRecord& record, ToolPart part)
{
    GPUTool tool;
    tool.SetFromToolRecord(record, part, part == ToolPart::Cutter);
    return tool.GetProfileLines();
}

std::vector<float> NonCuttingLines(const ToolRecord& record)
{
    // The spindle is no part of the tool's own sections; its profile comes from the record's extra
    // section.
    GPUTool spindle;
    spindle.SetFromToolSection(record.extraSection, {ToolKind::ConcavePart}, PartIndex::Spindle, true);

    std::vector<float> lines;
    // All these lines share one colour, so they are joined into a single list for one renderer.
    for (const std::vector<float>& part : {PartLines(record, ToolPart::Shoulder), PartLines(record, ToolPart::Shaft),
                                           PartLines(record, ToolPart::Holder), spindle.GetProfileLines()})
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

} // namespace

ToolOutlines::ToolOutlines(const ToolRecord& record)
{
    m_cutter.SetVertices(PartLines(record, ToolPart::Cutter));
    m_cutter.ownColour = kCutterColour;
    m_otherParts.SetVertices(NonCuttingLines(record));
    m_otherParts.ownColour = kOtherPartsColour;
    m_cutter.visible = m_otherParts.visible = true;
}

void ToolOutlines::Draw(const glm::mat4& model, const Camera& camera)
{
    // Both sets get the same pose, which keeps them aligned with each other.
    for (BoxRenderer* lines : {&m_cutter, &m_otherParts})
    {
        lines->model = model;
        lines->Draw(camera, kLineWidth);
    }
}

} // namespace Ostrel
