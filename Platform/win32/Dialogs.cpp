#include "Platform/Dialogs.h"

#include "Platform/win32/Win32.h"

#include <commdlg.h>

#include <functional>
#include <mutex>

namespace Platform
{
namespace
{

constexpr size_t kPathCapacity = MAX_PATH;
constexpr int kDistanceFromCursor = 10;

/// Watches for the dialog that the calling thread is about to show, so that a stop request can cancel it: the system's
/// dialogs block in a message loop of their own. One at a time on a thread.
class DialogWatch
{
public:
    /// `nearCursor` moves the dialog up and to the left of the cursor when it appears.
    DialogWatch(std::stop_token stop, bool nearCursor) : m_nearCursor(nearCursor)
    {
        current = this;
        m_hook = SetWindowsHookExW(WH_CBT, OnEvent, nullptr, GetCurrentThreadId());
        m_onStop.emplace(std::move(stop), [this] { Cancel(); });
    }

    ~DialogWatch()
    {
        m_onStop.reset();
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
        current = nullptr;
    }

    DialogWatch(const DialogWatch&) = delete;
    DialogWatch& operator=(const DialogWatch&) = delete;

private:
    static LRESULT CALLBACK OnEvent(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_ACTIVATE && current)
            current->OnActivate(reinterpret_cast<HWND>(wParam));
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    void OnActivate(HWND window)
    {
        const std::lock_guard lock(m_mutex);
        if (m_dialog)
            return; // A message box of the dialog's own, such as the overwrite prompt.
        m_dialog = window;
        if (m_nearCursor)
            MoveNearCursor(window);
        if (m_cancelled)
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }

    static void MoveNearCursor(HWND window)
    {
        RECT frame{};
        POINT cursor{};
        if (!GetWindowRect(window, &frame) || !GetCursorPos(&cursor))
            return;
        const int width = frame.right - frame.left;
        SetWindowPos(window, nullptr, cursor.x - kDistanceFromCursor - width, cursor.y - kDistanceFromCursor, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    /// On any thread. The dialog may not be there yet; then it is cancelled as soon as it is.
    void Cancel()
    {
        const std::lock_guard lock(m_mutex);
        m_cancelled = true;
        if (m_dialog)
            PostMessageW(m_dialog, WM_COMMAND, IDCANCEL, 0);
    }

    static thread_local DialogWatch* current;

    bool m_nearCursor;
    HHOOK m_hook = nullptr;
    std::mutex m_mutex;
    HWND m_dialog = nullptr;
    bool m_cancelled = false;
    std::optional<std::stop_callback<std::function<void()>>> m_onStop;
};

thread_local DialogWatch* DialogWatch::current = nullptr;

/// Pairs of a name and its patterns, each ended by a zero character, and one more at the end.
std::wstring FilterList(const FileFilter& filter)
{
    std::wstring list;
    for (const std::string& part : {filter.name, filter.pattern, std::string("All Files (*.*)"), std::string("*.*")})
    {
        list += Win32::Widen(part);
        list += L'\0';
    }
    return list + L'\0';
}

COLORREF ToColorRef(Rgb8 color)
{
    return RGB(color.red, color.green, color.blue);
}

} // namespace

std::optional<std::filesystem::path> AskSavePath(const FileFilter& filter, std::stop_token stop)
{
    if (stop.stop_requested())
        return std::nullopt;

    const std::wstring filters = FilterList(filter);
    std::wstring path(kPathCapacity, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;

    const DialogWatch watch(std::move(stop), false);
    if (!GetSaveFileNameW(&dialog))
        return std::nullopt;
    path.resize(path.find(L'\0'));
    return std::filesystem::path(path);
}

std::optional<Rgb8> AskColor(Rgb8 initial, const CustomColors& customColors, std::stop_token stop)
{
    if (stop.stop_requested())
        return std::nullopt;

    std::array<COLORREF, 16> custom{};
    for (size_t i = 0; i < custom.size(); ++i)
        custom[i] = ToColorRef(customColors[i]);
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.rgbResult = ToColorRef(initial);
    dialog.lpCustColors = custom.data();
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN;

    const DialogWatch watch(std::move(stop), true);
    if (!ChooseColorW(&dialog))
        return std::nullopt;
    return Rgb8{GetRValue(dialog.rgbResult), GetGValue(dialog.rgbResult), GetBValue(dialog.rgbResult)};
}

} // namespace Platform
