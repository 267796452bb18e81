#pragma once

#include "Ostrel/Base.h"

#include <cstddef>
#include <cstdint>

/// What exists before and between views: starting the library, its errors, hints and version.
///
/// Rules for every function of the interface:
/// - It may be called from any thread, and never throws; what goes wrong inside becomes an entry of OSV_GetErrors.
/// - A null view, a null pointer and a view whose window the user has closed give the function's failure value.
/// - Texts are zero-terminated UTF-16, unless they are `char`.
/// - A returned array belongs to the view and is valid until the next call of the same function on that view.
namespace Ostrel
{

struct ErrorRecord
{
    const char* file = nullptr; ///< The reporting source file; "ErrorList" for errors of the window system.
    uint32_t line = 0;          ///< Its line, or the window system's error code.
    const char* function = nullptr;
    const char16_t* message = nullptr;
};
static_assert(sizeof(ErrorRecord) == 32 && offsetof(ErrorRecord, function) == 16);

struct ErrorArray
{
    ErrorRecord* items = nullptr;
    uint32_t count = 0;
    uint32_t reserved = 0;
};
static_assert(sizeof(ErrorArray) == 16);

/// Choices for the views that are created afterwards. All are off at first.
enum class Hint : int32_t
{
    /// A view with a host window draws offscreen, and a plain child window shows its frames.
    OffscreenPresentation = 0,
    /// The tool-axis triples of the toolpath's moves are directions instead of rotary angles.
    ToolAxisIsDirection = 1,
    /// The view only computes: it shows nothing, has no camera and takes no input.
    HiddenWindow = 2
};

/// Connects to the window system; needed before any view. Calls nest. Returns 1, or 0 on failure. With glibc it also
/// has blocks of 1 MiB and more mapped on their own, so that the memory of closed views goes back to the system,
/// unless the environment tunes the allocator (MALLOC_MMAP_THRESHOLD_, MALLOC_TRIM_THRESHOLD_, MALLOC_TOP_PAD_ or
/// GLIBC_TUNABLES).
OSV_API int32_t OSV_InitOpenGL();

/// Undoes one successful OSV_InitOpenGL. Close all views before the last call.
OSV_API void OSV_TerminateOpenGL();

/// Moves the errors of all views, oldest first, to the caller, who frees them with OSV_DestroyErrors.
OSV_API ErrorArray OSV_GetErrors();
OSV_API void OSV_DestroyErrors(ErrorArray errors);

/// Switches for testing a host's error handling:
/// - "OSV_InitOpenGL_force_error", "OSV_CreateView_force_error": unless `value` is 0, the next such call fails, once;
/// - "ERROR_FAIL" adds an error; "ActivateAssertions" is accepted and has no effect;
/// - "LoopBudget": the loop iterations that an invocation of a cutting kernel may run, in every view, from the next cut
///   on; work that runs out is split finer and cut again, so a small budget tests that splitting. 0 restores the full
///   budget, which is also the most.
/// Returns 0; for an unknown key -2 with a view and -1 without.
OSV_API int32_t OSV_SetInt(Render* view, const char* key, int32_t value);

/// The library's "version" or "minor_version"; for an unknown key -2 with a view and -1 without.
OSV_API int32_t OSV_GetInt(Render* view, const char* key);

/// Turns a hint on (`value` 1 or more) or off; unknown kinds are ignored. Returns 0.
OSV_API int32_t OSV_Hint(Hint kind, int32_t value);

} // namespace Ostrel
