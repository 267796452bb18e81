/*
 * Builds tool sections and records from short lists of points and compares results within a
 * tolerance, for the tests of tool geometry. A profile made here goes straight into a section, or
 * through a host tool into a record. The comparisons return assertion results that print the
 * actual value on failure, so a test can wrap them in an expectation. The functions share no
 * state.
 */
#pragma once

#include "Ostrel/tools/ToolRecord.h"
#include "tests/support/HostTools.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace Testing
{

inline Profile Lines(std::initializer_list<glm::vec2> points)
{
    Profile profile;
    for (const glm::vec2 point : points)
        profile.push_back(LineTo(point));
    return profile;
}

inline ToolSection Section(Profile profile, SectionKind kind = SectionKind::Revolved)
{
    ToolSection section;
    section.segments = std::move(profile);
    section.kind = kind;
    return section;
}

inline ToolRecord RecordOf(HostTool tool)
{
    ToolRecord record;
    record.SetFromHostTool(tool.Entry());
    return record;
}

inline testing::AssertionResult SameProfile(const Profile& actual, const Profile& expected, float tolerance = 2e-5f)
{
    // The kind is compared first, so when a is an arc, b is one too and both centres can be read.
    // Segments are matched in order, so the same outline listed from another start counts as
    // different.
    const auto same = [&](const ProfileSegment& a, const ProfileSegment& b)
    {
        return a.kind == b.kind && glm::distance(EndPoint(a), EndPoint(b)) <= tolerance &&
               (!IsArc(a) || glm::distance(ArcCentre(a), ArcCentre(b)) <= tolerance);
    };
    if (std::ranges::equal(actual, expected, same))
        return testing::AssertionSuccess();

    testing::AssertionResult failure = testing::AssertionFailure() << "the profile is";
    for (const ProfileSegment& segment : actual)
    {
        failure << " (" << segment.x << ", " << segment.y << ")";
        if (IsArc(segment))
            failure << " about (" << segment.cx << ", " << segment.cy << ")";
    }
    return failure;
}

inline testing::AssertionResult Near(const glm::dvec3& actual, const glm::dvec3& expected, double tolerance = 1e-5)
{
    if (glm::distance(actual, expected) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it is (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

} // namespace Testing
