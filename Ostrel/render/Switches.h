#pragma once

#include "Ostrel/Interface.h"
#include "Ostrel/ui/UICommand.h"

#include <optional>
#include <span>

namespace Ostrel
{

class Render;

/// A plain switch of the view: the question that it answers, the host's command and the toolbar's item that flip it,
/// and where the view keeps it. The one table of these is the only place that ties an action to a question.
struct Switch
{
    Question question;
    std::optional<Command> command; ///< Flips it; none when only the view's own calls set it.
    UICommand item;                 ///< Flips it and shows it checked; None when the toolbar has no such item.
    bool* (*find)(Render& view);    ///< Where the view keeps it; null where it keeps none (a hidden view).
};

/// Every switch, once.
std::span<const Switch> Switches();

/// The switch that answers `question`, or that `command` or `item` flips; null when there is none.
const Switch* SwitchAnswering(Question question);
const Switch* SwitchFlippedBy(Command command);
const Switch* SwitchFlippedBy(UICommand item);

} // namespace Ostrel
