#pragma once

/// Builders of tool definitions, as a host would pass them:
///
///     HostTools tools{FlatMill(5, 30).WithShank(5, 50).WithHolder(20, 90), BallMill(3, 20).Id("ball").Number(2)};
///     const HostToolTable table = tools.Table();

#include "Ostrel/Tools.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace Testing
{

using namespace Ostrel;

inline ProfileSegment Line(float x, float y)
{
    return {SegmentKind::Line, x, y, 0.0f, 0.0f};
}

/// Counter-clockwise to (x, y) about (cx, cy).
inline ProfileSegment Arc(float x, float y, float cx, float cy)
{
    return {SegmentKind::Arc, x, y, cx, cy};
}

inline ProfileSegment ClockwiseArc(float x, float y, float cx, float cy)
{
    return {SegmentKind::ClockwiseArc, x, y, cx, cy};
}

/// One tool definition that owns its arrays. It starts as id "T1", number 1, held at the top of its profile.
class HostTool
{
public:
    HostTool()
    {
        Id("T1").Number(1);
        m_entry.offsetFromProfile = 1;
    }

    /// The text, in ASCII, by which tool changes name the tool.
    HostTool& Id(std::string_view id)
    {
        CopyText(id, m_entry.id);
        return *this;
    }

    HostTool& Name(std::string_view name)
    {
        CopyText(name, m_entry.name);
        return *this;
    }

    /// Sets the tool number and the key.
    HostTool& Number(uint32_t number)
    {
        m_entry.toolNumber = m_entry.key = number;
        return *this;
    }

    HostTool& Turning()
    {
        m_entry.turning = 1;
        return *this;
    }

    HostTool& With(const HostToolSection& section, std::vector<ProfileSegment> profile)
    {
        for (const ProfileSegment& segment : profile)
            m_top = std::max(m_top, segment.y);
        m_sections.push_back(section);
        m_profiles.push_back(std::move(profile));
        return *this;
    }

    HostTool& WithRevolved(ToolPart part, std::vector<ProfileSegment> profile)
    {
        HostToolSection section;
        section.part = part;
        return With(section, std::move(profile));
    }

    /// A prism from y = `from` to y = `to` of the tool frame.
    HostTool& WithExtruded(ToolPart part, std::vector<ProfileSegment> outline, double from, double to)
    {
        HostToolSection section;
        section.part = part;
        section.kind = SectionKind::Extruded;
        section.extrusionBounds[0] = from;
        section.extrusionBounds[1] = to;
        return With(section, std::move(outline));
    }

    /// A cylinder from the top of the tool so far up to the height `top` above the tip.
    HostTool& WithCylinder(ToolPart part, float radius, float top)
    {
        return WithRevolved(part, {Line(0, m_top), Line(radius, m_top), Line(radius, top), Line(0, top)});
    }

    HostTool& WithShank(float radius, float top) { return WithCylinder(ToolPart::Shaft, radius, top); }
    HostTool& WithHolder(float radius, float top) { return WithCylinder(ToolPart::Holder, radius, top); }

    HostToolSection& Section(size_t index) { return m_sections.at(index); }

    /// The definition, open to changes. It points into this object.
    ToolTableEntry& Entry()
    {
        for (size_t i = 0; i < m_sections.size(); ++i)
        {
            m_sections[i].segments = m_profiles[i].data();
            m_sections[i].segmentCount = static_cast<uint32_t>(m_profiles[i].size());
        }
        m_entry.sections = m_sections.data();
        m_entry.sectionCount = static_cast<uint32_t>(m_sections.size());
        return m_entry;
    }

private:
    template <size_t Size>
    static void CopyText(std::string_view text, char16_t (&field)[Size])
    {
        for (size_t i = 0; i < Size; ++i)
            field[i] = i < text.size() && i + 1 < Size ? text[i] : u'\0';
    }

    ToolTableEntry m_entry;
    std::vector<HostToolSection> m_sections;
    std::vector<std::vector<ProfileSegment>> m_profiles;
    float m_top = 0.0f;
};

/// A revolved cutter; the profile runs from the tip up to the axis again.
inline HostTool ProfileMill(std::vector<ProfileSegment> profile)
{
    return HostTool().WithRevolved(ToolPart::Cutter, std::move(profile));
}

inline HostTool FlatMill(float radius, float length)
{
    return ProfileMill({Line(0, 0), Line(radius, 0), Line(radius, length), Line(0, length)});
}

inline HostTool BallMill(float radius, float length)
{
    return ProfileMill({Line(0, 0), Arc(radius, radius, 0, radius), Line(radius, length), Line(0, length)});
}

inline HostTool BullNoseMill(float radius, float cornerRadius, float length)
{
    const float base = radius - cornerRadius;
    return ProfileMill({Line(0, 0), Line(base, 0), Arc(radius, cornerRadius, base, cornerRadius), Line(radius, length),
                        Line(0, length)});
}

/// A drill or chamfer mill: a point that reaches `radius` at `coneHeight`, then a cylinder.
inline HostTool ConeMill(float radius, float coneHeight, float length)
{
    return ProfileMill({Line(0, 0), Line(radius, coneHeight), Line(radius, length), Line(0, length)});
}

/// A disc on a thinner neck, all of it cutting.
inline HostTool TSlotMill(float radius, float thickness, float neckRadius, float length)
{
    return ProfileMill({Line(0, 0), Line(radius, 0), Line(radius, thickness), Line(neckRadius, thickness),
                        Line(neckRadius, length), Line(0, length)});
}

/// A turning insert of that closed outline, extruded from y = -`thickness` to 0.
inline HostTool Insert(std::vector<ProfileSegment> outline, double thickness = 3.0)
{
    return HostTool().WithExtruded(ToolPart::Cutter, std::move(outline), -thickness, 0.0).Turning();
}

/// A rectangular insert with a corner at the origin, reaching to (x, z) of the tool frame.
inline HostTool RectangularInsert(float x, float z, double thickness = 3.0)
{
    return Insert({Line(0, 0), Line(x, 0), Line(x, z), Line(0, z), Line(0, 0)}, thickness);
}

/// A tool table that owns its tools.
class HostTools
{
public:
    HostTools(std::initializer_list<HostTool> list = {}) : tools(list) {}

    /// Points into this object, until the next call.
    HostToolTable Table()
    {
        m_entries.clear();
        for (HostTool& tool : tools)
            m_entries.push_back(tool.Entry());
        return {m_entries.data(), static_cast<uint32_t>(m_entries.size()), meshes.data(),
                static_cast<uint32_t>(meshes.size())};
    }

    std::vector<HostTool> tools;
    std::vector<HostToolMesh> meshes;

private:
    std::vector<ToolTableEntry> m_entries;
};

} // namespace Testing
