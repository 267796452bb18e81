#pragma once

#include "Ostrel/Interface.h"

#include <array>
#include <cstdint>

namespace Ostrel
{

/// What the host's questions answer, with what the view is where a command's effect depends on it: the one record
/// that a command changes. The view gives its state as a record, changes it by ApplyCommand and takes back what that
/// made of it; the readings change their copy by the same rule while the command waits for a frame. So a question
/// answers the same right after a command as once the frame has run it.
struct CommandRecord
{
    static constexpr uint32_t kQuestionCount = static_cast<uint32_t>(Question::CollisionPanelShown) + 1;

    /// No for a question that does not exist.
    bool Answer(Question question) const
    {
        const auto id = static_cast<uint32_t>(question);
        return id < kQuestionCount && answers[id];
    }

    void SetAnswer(Question question, bool value) { answers[static_cast<uint32_t>(question)] = value; }

    std::array<bool, kQuestionCount> answers{};
    std::array<bool, kQuestionCount> switches{}; ///< Whether a switch of the view stands behind the answer.
    bool hasCamera = false;                      ///< Hidden views have none: no drag modes, rectangle or horizon.
    bool hasStock = false;
    bool qualityAllowed = false; ///< The quality panel may open beside the stock.
    bool simulationOn = false;   ///< The stock follows the playback whenever there is one.
    bool rectangleZooms = false; ///< The rectangle that is being dragged zooms the view to it; else it selects.

    bool operator==(const CommandRecord&) const = default;
};

/// The simulation runs when it is on and there is a stock: what the view answers, and what a command leaves.
constexpr bool SimulationRuns(bool on, bool hasStock)
{
    return on && hasStock;
}

/// The one rule by which `command` changes what the host reads back of the view's questions. Where the view does not
/// do what the command asks (without a camera, without a stock, where the quality panel is not allowed), the record
/// says what it does instead.
void ApplyCommand(Command command, CommandRecord& record);

} // namespace Ostrel
