/*
 * Converts between normalised times and the progress slider's share of the current range, and
 * turns the speed slider into a signed factor. Seek builds on ShowTime and raises a flag that
 * TakeSeek clears, so a move is handed on once. Nothing here advances the time by itself.
 */
#include "Ostrel/ui/Playback.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Ostrel::UI
{
namespace
{
constexpr double kTimeTolerance = 1e-9;
constexpr double kSpeedTolerance = 1e-7;
constexpr double kSnapDistance = 0.03;
constexpr double kSpeedBase = 3200.0;
constexpr double kSpeedScale = 0.03535533905; // 1 / (0.5 sqrt(kSpeedBase)): three quarters gives factor 1
} // namespace

double SnapToCenter(double value)
{
    return std::abs(value - 0.5) < kSnapDistance ? 0.5 : value;
}

double Playback::Time() const
{
    // The end is returned as stored, free of the rounding that the interpolation may bring.
    return fraction == 1.0 ? rangeEnd : rangeStart + (rangeEnd - rangeStart) * fraction;
}

bool Playback::SpansWholeToolpath() const
{
    return std::abs(rangeStart) <= kTimeTolerance && std::abs(rangeEnd - 1.0) <= kTimeTolerance;
}

bool Playback::AtStandstill() const
{
    return std::abs(speed - kStandstill) < kSpeedTolerance;
}

double Playback::SpeedFactor() const
{
    const double deflection = 2.0 * speed - 1.0;
    // At 0.25 the deflection is -0.5, and sqrt(3200) * -0.5 * kSpeedScale gives -1.
    return std::pow(kSpeedBase, std::abs(deflection)) * deflection * kSpeedScale;
}

void Playback::ShowTime(double time)
{
    if (std::isnan(time))
        return;
    const double length = rangeEnd - rangeStart;
    // A range of almost no length would divide by zero, so the slider rests at its start.
    fraction = length < kTimeTolerance ? 0.0 : std::clamp((time - rangeStart) / length, 0.0, 1.0);
}

void Playback::Seek(double time)
{
    const double before = fraction;
    ShowTime(time);
    // Or-ing keeps an earlier move that has not been taken yet.
    seekReported |= fraction != before;
}

std::optional<double> Playback::TakeSeek()
{
    if (!std::exchange(seekReported, false))
        return std::nullopt;
    return Time();
}

void Playback::SetSpeed(double value)
{
    speed = SnapToCenter(value);
}

void Playback::StepSpeed(double step)
{
    // Below standstill the step is subtracted: 0.3 with step 0.1 becomes 0.2, which is faster
    // backwards.
    const double wanted =
        speed >= kStandstill ? std::clamp(speed + step, kStandstill, 1.0) : std::clamp(speed - step, 0.0, kStandstill);
    if (wanted != speed && !std::isnan(wanted))
        SetSpeed(wanted);
}

void Playback::Play()
{
    if (!playing && AtStandstill())
        speed = kNormalSpeed;
    playing = true;
}

void Playback::Stop()
{
    if (playing)
        autoStartArmed = false;
    playing = false;
}

} // namespace Ostrel::UI
