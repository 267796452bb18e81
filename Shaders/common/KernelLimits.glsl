// Limits that the kernels and the C++ code that feeds them share. C++ reads this very file, through
// Quarrix/Source/gl/KernelLimits.h, so it holds nothing but what both languages read alike: constants of type uint
// and comments.

// The most entries of a tool's profile or outline: as many as a uniform block of 16 KiB holds, the size that every
// implementation gives. A profile of n points that is closed by its mirror image takes 2n + 2 of them.
const uint kProfileCapacity = 1020u;

// Some drivers end an invocation silently after 65,535 iterations of all its loops. The loops that walk a profile, an
// outline or a chain of sweeps draw on a budget of this many (LoopBudget.glsl); the rest of that limit is left to the
// short loops that draw on none, such as those over the words of a line or the corners of a box.
const uint kLoopBudget = 49152u;

// The elements, from the one that the host names when it arms the flag buffer, for which the buffer notes each that
// ran out, one bit apiece; of those beyond, it notes the least.
const uint kOverrunElements = 65536u;

// The storage binding of the flag buffer of the loop budget. GLSL takes only a literal there, so LoopBudget.glsl
// writes the same number.
const uint kLoopBudgetBinding = 11u;
