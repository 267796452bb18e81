/*
 * Keeps a percentage for each unfinished task and draws one bar for the lowest, so the bar can
 * jump back when a new task joins.
 */
#pragma once

#include "Ostrel/ui/toolkit/Shapes.h"

#include <algorithm>
#include <map>
#include <ranges>

namespace Ostrel::UI
{

/// Shows the least advanced of the background tasks, while there are any.
class ProgressBar : public UIElement
{
public:
    explicit ProgressBar(const UIElement* window)
        : UIElement(window, At(kBottomLeft, {2, 2}).Sized(Pixels(132), Pixels(16)))
    {
    }

    void SetProgress(std::uint32_t task, std::uint32_t percent)
    {
        // From 100 on the task is dropped, so the stored values stay within 0 to 99.
        if (percent < kFinished)
            m_tasks[task] = percent;
        else
            m_tasks.erase(task);
    }

    void Draw()
    {
        if (m_tasks.empty())
            return;
        // `min` needs a non-empty range, which the return above ensures. Tasks at 40 and 75 give
        // 0.4 of the width.
        const std::uint32_t least = std::ranges::min(std::views::values(m_tasks));
        m_bar.width = OfWidth(static_cast<float>(least) / kFinished);
        m_track.Draw(Theme().popupBackground);
        m_bar.Draw(Theme().sliderFill);
    }

private:
    static constexpr std::uint32_t kFinished = 100;

    std::map<std::uint32_t, std::uint32_t> m_tasks; ///< Percent by task.
    Rectangle m_track{this};
    Rectangle m_bar{this};
};

} // namespace Ostrel::UI
