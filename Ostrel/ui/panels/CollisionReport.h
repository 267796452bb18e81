/*
 * Declares the panel that controls a collision check and lists its results. The setters bring the
 * owner's data in, Draw works on it each frame, and Poll gives back what the user did since the
 * last call.
 */
#pragma once

#include "Ostrel/ui/Requests.h"
#include "Ostrel/ui/State.h"
#include "Ostrel/ui/toolkit/ClickableList.h"
#include "Ostrel/ui/toolkit/InputField.h"
#include "Ostrel/ui/toolkit/Panel.h"

#include <chrono>

namespace Ostrel::UI
{

/// The collision panel: starts and aborts a check, sets how it runs, and lists what it found.
class CollisionReport : public Panel
{
public:
    static constexpr float kWidth = 360.0f; ///< Pixels.

    explicit CollisionReport(const UIElement* window);

    // Raises no input, so the owner does not get its own settings back as a change.
    void SetSettings(const CollisionSettings& settings) { m_settings = settings; }
    void SetRunning(bool running);
    void SetRows(const std::vector<CollisionRow>& rows);

    void Draw(State& state);
    CollisionInput Poll();

private:
    using Clock = std::chrono::steady_clock;

    void DrawSettings(const State& state);

    CollisionSettings m_settings;
    bool m_running = false;
    // When a refresh was last asked for; steady, so changes to the system clock do not disturb the
    // interval.
    Clock::time_point m_refreshTime;
    // Seconds of each list row, by the same index.
    std::vector<double> m_rowSeconds;
    // Gathers over several frames until Poll takes it.
    CollisionInput m_input;

    Button m_runButton{this, At(kTopLeft, {4, -31}).Sized(Pixels(200), Pixels(28))};
    Text m_modeTitle{this, At(kTopLeft, {8, -71}), Alignment::Left, u"Tool Workpiece Collisions"};
    RadioButton m_off{this, CheckBoxPlace(0.17f, -91, 0.3f), u"Off"};
    RadioButton m_onlyRapid{this, CheckBoxPlace(0.5f, -91, 0.35f), u"Only Rapid Moves"};
    RadioButton m_on{this, CheckBoxPlace(0.83f, -91, 0.3f), u"On"};
    InputPair m_stepSize{this, -131, 0.26f};
    ClickableList m_report;
};

} // namespace Ostrel::UI
