// One budget for the loops of an invocation. C++ twin: Qrx::LoopBudget (Quarrix/Source/gl/LoopBudget.h).
//
// Some drivers end an invocation silently once all its loops have run 65,535 iterations; a real GPU has no such cap,
// but its driver kills a dispatch that runs for seconds. So every loop that walks a profile, an outline or a chain of
// sweeps pays for its iterations with `Spend` and stops when that fails. An invocation that runs out notes in the
// flag buffer which element and which line it left, and marks the element, and the host, which reads the flags with
// the other results of the dispatch, splits the work of the elements marked and runs it again. Nothing is left uncut
// without a word.
//
// Use:
//     BeginLoopBudget(element, line);     once, when the invocation knows what it works on first
//     WorkOn(element, line);              whenever it goes on to other work, which the flag then names
//     while (... && Spend(cost)) { }      in every costly loop, or `if (!Spend(cost)) break;` in its body
//     if (OutOfBudget()) return;          after a loop whose result is then incomplete; carve nothing of it
//     if (LoopsCutShort()) ...            the same, and also when the driver stopped the loops before the budget did

#include "KernelLimits.glsl"

// The host writes the budget and clears the rest before the dispatches whose flags it reads.
layout(std430, binding = 11) coherent buffer LoopBudgetFlags
{
    uint granted;      // Iterations an invocation may spend; at most kLoopBudget.
    uint overruns;     // Invocations that ran out.
    uint firstElement; // The least element that an invocation ran out on; ~0 while none did.
    uint lineOfFirst;  // A line of that element that was left, in the kernel's own numbering.
    uint markedFrom;   // The element of the first bit of `marked`.
    uint firstUnmarked; // The least element outside those that `marked` holds that ran out; ~0 while none did.
    uint unused[2];
    uint marked[kOverrunElements / 32u]; // A bit for each element from `markedFrom` on that ran out.
}
g_loopBudgetFlags;

uint g_loopBudgetLeft = 0u;
bool g_loopBudgetOut = false;
uint g_loopBudgetElement = 0u;
uint g_loopBudgetLine = 0u;

/// The work that a flag names from now on.
void WorkOn(uint element, uint line)
{
    g_loopBudgetElement = element;
    g_loopBudgetLine = line;
}

/// Gives the invocation the whole budget. The driver's count is of the invocation, so it is begun once.
void BeginLoopBudget(uint element, uint line)
{
    g_loopBudgetLeft = min(g_loopBudgetFlags.granted, kLoopBudget);
    WorkOn(element, line);
}

void NoteOverrun()
{
    if (g_loopBudgetOut)
        return;
    g_loopBudgetOut = true;
    atomicAdd(g_loopBudgetFlags.overruns, 1u);
    if (atomicMin(g_loopBudgetFlags.firstElement, g_loopBudgetElement) > g_loopBudgetElement)
        g_loopBudgetFlags.lineOfFirst = g_loopBudgetLine;
    const uint offset = g_loopBudgetElement - g_loopBudgetFlags.markedFrom;
    if (g_loopBudgetElement >= g_loopBudgetFlags.markedFrom && offset < kOverrunElements)
        atomicOr(g_loopBudgetFlags.marked[offset >> 5], 1u << (offset & 31u));
    else
        atomicMin(g_loopBudgetFlags.firstUnmarked, g_loopBudgetElement);
}

/// Takes `iterations` from what is left; false, and the invocation is flagged, when they are not there.
bool Spend(uint iterations)
{
    if (!g_loopBudgetOut && iterations <= g_loopBudgetLeft)
    {
        g_loopBudgetLeft -= iterations;
        return true;
    }
    NoteOverrun();
    return false;
}

/// Whether some loop of this invocation stopped short.
bool OutOfBudget()
{
    return g_loopBudgetOut;
}

/// Whether the driver has ended loops of this invocation early, which flags it as out of budget. A driver that caps
/// iterations may count them for all the invocations that run in step on one vector, as often as any of them loops,
/// so an invocation that spends well within its budget may still be stopped when the others of its vector loop at
/// other times. Every loop then stops after one iteration, whatever its condition: a loop of two whose count the
/// compiler cannot know stops after one. Call it where a result that the loops gave is about to be kept.
bool LoopsCutShort()
{
    uint laps = 1u + min(g_loopBudgetFlags.granted, 1u);
    uint ran = 0u;
    for (uint lap = 0u; lap < laps; ++lap)
        ++ran;
    if (ran < laps)
        NoteOverrun();
    return OutOfBudget();
}
