#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Testing
{

/// Red, green and blue from 0 to 255.
using Rgb = std::array<int, 3>;

/// What a window shows. Positions count from the top-left corner.
struct Picture
{
    /// A rectangle of pixels, its edges included.
    struct Region
    {
        int left = 0;
        int top = 0;
        int right = -1;
        int bottom = -1;
        int count = 0; ///< Of the pixels that made it.

        double CentreX() const { return (left + right + 1) / 2.0; }
        double CentreY() const { return (top + bottom + 1) / 2.0; }
    };

    Rgb At(int x, int y) const;

    /// Around the pixels that are within `tolerance` of `color` in every channel.
    Region Find(const Rgb& color, int tolerance = 2) const;
    Region Find(const std::function<bool(const Rgb&)>& matches) const;

    /// See SavePng.
    void Save(const std::string& name) const;

    bool operator==(const Picture&) const = default;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

/// Tests `condition` until it holds, for what the window system gives no event for. False when it never does.
bool Eventually(const std::function<bool()>& condition);

struct PostedMessage
{
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;

    bool operator==(const PostedMessage&) const = default;
};

enum class Mouse
{
    Left = 1,
    Middle,
    Right,
    WheelForwards,
    WheelBackwards
};

/// A real top-level window for views to live in, with a real mouse and keyboard to operate them.
class HostWindow
{
public:
    HostWindow(int width, int height);
    ~HostWindow();

    void* Handle() const;

    /// What is on the screen in this window, its children included.
    Picture Capture() const;

    /// All that were posted to it so far, oldest first.
    const std::vector<PostedMessage>& Messages();

    /// How many key presses have reached this window itself.
    int KeyPresses();

    /// Resizes this window and, as a host does, the view's window in it.
    void Resize(void* child, int width, int height);

    /// Does to a window what its close button does.
    void RequestClose(void* window);

    /// Destroys the window, and all that is in it, under its views.
    void Destroy();

    void GiveKeyboard(void* window);
    bool HasKeyboard(void* window) const;

    void MoveMouse(int x, int y);
    void Press(Mouse button);
    void Release(Mouse button);

    /// Keys go by their X11 names: "Control_L", "Return", "t".
    void PressKey(const std::string& key);
    void ReleaseKey(const std::string& key);

private:
    struct Native;
    std::unique_ptr<Native> m_native;
    std::vector<PostedMessage> m_messages;
    int m_keyPresses = 0;
};

} // namespace Testing
