#pragma once

#include <array>
#include <cstddef>

namespace Ostrel
{

/// How bold the toolpath is drawn: the more of the window it fills, the bolder. The factor follows the average of the
/// last frames, and hesitates before it turns round, so that it does not flicker while the user zooms.
class ToolpathEmphasis
{
public:
    /// Takes one frame: the share of the window that the toolpath's box covers, and the frame's step factor.
    /// True when the factor moved.
    bool Update(float coveredShare, float stepFactor);

    /// From 0, normal, to 1, large.
    float Factor() const { return m_factor; }

private:
    std::array<float, 16> m_samples{};
    size_t m_nextSample = 0;
    float m_target = 0.0f;
    float m_factor = 0.0f;
    float m_speed = 0.0f;
};

} // namespace Ostrel
