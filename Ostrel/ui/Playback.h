#pragma once

#include <optional>

namespace Ostrel::UI
{

/// Position, speed and range of the playback. All times are normalised: 0 and 1 are the ends of the toolpath.
struct Playback
{
    static constexpr double kStandstill = 0.5;   ///< Speed slider value at which nothing moves.
    static constexpr double kNormalSpeed = 0.75; ///< Speed slider value of speed factor 1.

    double rangeStart = 0.0; ///< The stretch that the progress slider spans: the toolpath or one operation.
    double rangeEnd = 1.0;
    double fraction = 0.0;      ///< The progress slider's value, 0 to 1 of the range.
    double speed = kStandstill; ///< The speed slider's value, 0 to 1; below `kStandstill` plays backwards.
    bool playing = false;
    bool loop = false;
    bool autoStartArmed = true; ///< Moving the speed away from standstill starts the playback.
    bool seekReported = false;  ///< The position moved and the view has not followed yet.

    double Time() const;
    bool SpansWholeToolpath() const;
    bool AtStandstill() const;

    /// Signed factor on the normal speed: 0 at the middle of the slider, 1 at three quarters, 113 at the end.
    double SpeedFactor() const;

    /// Moves the slider to `time`, clamped to the range, without asking the view to follow.
    void ShowTime(double time);

    /// As `ShowTime`; when the slider moved, the next `TakeSeek` reports it.
    void Seek(double time);

    /// The time that the user or `Seek` moved to since the last call.
    std::optional<double> TakeSeek();

    /// Sets the speed slider; values near the middle snap to standstill.
    void SetSpeed(double value);

    /// Moves the speed slider by `step` away from standstill, on the side it is on (at standstill, forwards), and no
    /// further than standstill or the slider's end; a negative step slows down.
    void StepSpeed(double step);

    /// Starts playing, at normal speed when the slider is at standstill.
    void Play();

    /// Stops playing, and keeps a speed dot that is still held from starting it again.
    void Stop();

    bool operator==(const Playback&) const = default;
};

/// `value`, or the middle of a centre-zero slider when it is close to it.
double SnapToCenter(double value);

} // namespace Ostrel::UI
