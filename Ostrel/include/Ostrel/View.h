#pragma once

#include "Ostrel/Base.h"

#include <cstdint>

/// The life of a view, and the two channels through which it reports to the host.
namespace Ostrel
{

/// An HWND on Windows; on X11 a window id cast to a pointer.
using WindowHandle = void*;

enum class ListenerCode : int32_t
{
    CollisionFinished = 2,   ///< A collision run ended, also one cut short (see 18); the value is 100.
    CollisionProgress = 3,   ///< Percent.
    CutProgress = 7,         ///< Percent, 0 to 99.
    StockMeshProgress = 14,  ///< Percent.
    StockMeshFinished = 15,  ///< 100 or more; 0 when there was nothing to refine or the stock was replaced.
    CompareValuesReady = 16, ///< The refined mesh's deviations can be read; the value is 100.
    StockFinished = 17,      ///< The stock is cut up to the requested position; the value is 100.
    CollisionAborted = 18,   ///< A run was cut short, so its report is incomplete; code 2 follows for a host's run.
    LucidraReady = 19        ///< The value is 1.
};

/// Implemented by the host. Notify is called on any thread, with no lock held, so it may call the interface; only
/// OSV_CloseView is refused there, and a call that would wait for the notifying thread returns without waiting.
class CallbackListener
{
public:
    virtual void Notify(ListenerCode code, int32_t value) = 0;

protected:
    ~CallbackListener() = default; // Not virtual: Notify is the first slot with every compiler.
};

/// Messages that a view posts to its host window.
///
/// On Windows they arrive in the window's queue. On X11 the client that created the window receives a ClientMessage of
/// type "OSTREL_MESSAGE" and format 32, whose five items are the message, the low and the high half of wParam, and the
/// low and the high half of lParam.
inline constexpr uint32_t kTaskMessage = 1258;        ///< wParam is a TaskKind, lParam its value.
inline constexpr uint32_t kViewClosedMessage = 0x402; ///< The user closed the window; the host still closes the view.

/// The value is a percentage for the kinds named "Progress", and 0 where nothing else is said.
enum class TaskKind : uint32_t
{
    ToolpathSet = 0,
    MachineModelsLoaded = 1,
    CollisionFinished = 2,
    CollisionProgress = 3,
    RightClick = 6, ///< The right button was pressed and released in one place: time for a context menu.
    CutProgress = 7,
    StockMeshProgress = 8,
    StockExportProgress = 9,
    Tooltip = 10, ///< The cursor entered a playback button (its tooltip code) or left the buttons (8).
    TargetPartProgress = 12,
    WorkpieceMoved = 13 ///< The user placed the workpiece anew, and the stock is being recomputed.
};

/// The graphics driver's description of itself. An entry is null when it is unknown.
struct GLInfo
{
    const char16_t* vendor = nullptr;
    const char16_t* renderer = nullptr;
    const char16_t* version = nullptr;
};
static_assert(sizeof(GLInfo) == 24);

/// Opens a view that fills the client area of `hostWindow`, or a window of its own when that is null (see also Hint).
/// Blocks until the view runs. Null when the library is not started or OpenGL 4.3 is not available.
/// Close the view before destroying the host window: a view that is drawing at that moment takes the driver down.
OSV_API Render* OSV_CreateView(WindowHandle hostWindow);

/// Ends all work and all blocked calls of the view, and frees it. Returns 0; inside the view's listener, -1 and an
/// error.
OSV_API int32_t OSV_CloseView(Render* view);

/// The listener, or null for none, stays the host's and must live until the view is closed.
OSV_API void OSV_SetCallbackListener(Render* view, CallbackListener* listener);

/// Writes the window that shows the view; a host resizes it along with its own. Returns 0.
OSV_API int32_t OSV_GetWindowHandle(Render* view, WindowHandle* window);

/// The caller frees the result with OSV_DestroyGLInfo.
OSV_API GLInfo OSV_GetGLInfo(Render* view);
OSV_API void OSV_DestroyGLInfo(GLInfo info);

} // namespace Ostrel
