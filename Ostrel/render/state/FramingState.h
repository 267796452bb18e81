#pragma once

#include "Ostrel/Camera.h"

namespace Ostrel
{

/// Who decides where the camera looks: the view frames its first content by itself, until host or user take over.
struct FramingState
{
    StandardView firstView = StandardView::Reset;
    bool firstFramingDone = false;
    bool hasSubject = false; ///< A toolpath or a machine has arrived.
    bool userFramed = false; ///< The camera was placed on purpose, and new content leaves it alone.
};

} // namespace Ostrel
