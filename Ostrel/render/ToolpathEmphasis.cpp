/*
 * Smooths the covered share over a ring of samples and moves the factor towards the average at a
 * limited speed. Arriving, or a target that crosses to the factor's other side, resets the speed
 * below zero.
 */
#include "Ostrel/render/ToolpathEmphasis.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace Ostrel
{
namespace
{

constexpr float kNormalShare = 0.1f;
constexpr float kLargeShare = 0.5f;

constexpr float kHesitation = -0.05f; ///< A negative speed does not move; it takes some frames to wear off.
constexpr float kAcceleration = 0.01f;
constexpr float kTopSpeed = 0.06f;
constexpr float kArrived = 1e-7f;

} // namespace

bool ToolpathEmphasis::Update(float coveredShare, float stepFactor)
{
    const float share = std::clamp(coveredShare, kNormalShare, kLargeShare);
    // Maps the clamped share to 0 to 1: 0.3 gives 0.5.
    m_samples[m_nextSample] = (share - kNormalShare) / (kLargeShare - kNormalShare);
    m_nextSample = (m_nextSample + 1) % m_samples.size();
    const float average = std::accumulate(m_samples.begin(), m_samples.end(), 0.0f) / m_samples.size();
    const float previousTarget = std::exchange(m_target, average);

    const float remaining = m_target - m_factor;
    const bool arrived = std::abs(remaining) <= kArrived;
    if (arrived || (m_target > m_factor) != (previousTarget > m_factor))
        m_speed = kHesitation;
    if (arrived)
        return false;

    // At a step factor of 1, the climb from -0.05 takes about five frames before the factor moves.
    m_speed = std::min(m_speed + kAcceleration * stepFactor, kTopSpeed);
    if (m_speed <= 0.0f)
        return false;
    // The clamp keeps the last step from overshooting the target.
    m_factor += std::clamp(remaining, -m_speed * stepFactor, m_speed * stepFactor);
    return true;
}

} // namespace Ostrel
