/*
 * Draws the playback bar: progress, play and jump buttons, and the speed slider. Progress, speed
 * and play state change directly in the playback object, while jumps and hovering go into the
 * input record for the caller. The jump buttons come from a table with one layout for use with
 * operation lists and one without. The speed slider comes last, so it sees whether the play button
 * has just started playback.
 */
#include "Ostrel/ui/panels/Navigation.h"

#include <cmath>

namespace Ostrel::UI
{
namespace
{
constexpr float kButtonRow = 16.0f; // pixels above the panel's bottom
constexpr int kPlayHoverId = 0;
// Reported when the pointer leaves a button and enters no other.
constexpr int kLeftButtonsHoverId = 8;

/// A button's icon and its offset from the panel's middle; without an icon it is left out.
struct Slot
{
    std::string_view icon;
    float x = 0.0f;
};

// One row of the table; the two slots place the same jump in either layout.
struct JumpButton
{
    Jump jump;
    int hoverId;
    Slot normal;
    Slot withOperations;
};

// clang-format off
constexpr JumpButton kJumpButtons[] = {
    {Jump::FromStart,        6, {"playback-ctrl-from-start-bright", -160},      {"playback-ctrl-from-start-2-bright", -160}},
    {Jump::MovePrev,        10, {"playback-ctrl-move-prev-bright", -32},        {"playback-ctrl-move-prev-bright", -64}},
    {Jump::ZPrev,           11, {"playback-ctrl-z-prev-bright", -64},           {}},
    {Jump::CuttingPassPrev, 12, {"playback-ctrl-cuttingpass-prev-bright", -96}, {}},
    {Jump::ToolPrev,        13, {"playback-ctrl-tool-prev-bright", -128},       {"playback-ctrl-tool-prev-bright", -128}},
    {Jump::OperationStart,  14, {},                                             {"playback-ctrl-from-start-bright", -96}},
    {Jump::MoveNext,         2, {"playback-ctrl-move-next-bright", 32},         {"playback-ctrl-move-next-bright", 0}},
    {Jump::ZNext,            3, {"playback-ctrl-z-next-bright", 64},            {}},
    {Jump::CuttingPassNext,  4, {"playback-ctrl-cuttingpass-next-bright", 96},  {}},
    {Jump::ToolNext,         5, {"playback-ctrl-tool-next-bright", 128},        {"playback-ctrl-tool-next-bright", 64}},
    {Jump::OperationEnd,    15, {},                                             {"playback-ctrl-to-end-bright", 32}},
    {Jump::ToEnd,            7, {"playback-ctrl-to-end-bright", 160},           {"playback-ctrl-to-end-2-bright", 96}},
};
// clang-format on

/// Entering a button outweighs leaving another in the same frame.
void NoteHover(const ControlButton& button, int hoverId, NavigationInput& input)
{
    // Buttons are noted in drawing order. Going from ZNext to ZPrev notes 11 first, and the later
    // leaving does not replace it; the other way, 8 is noted and then overwritten by 3.
    if (button.Entered())
        input.hoverId = hoverId;
    else if (button.Left() && !input.hoverId)
        input.hoverId = kLeftButtonsHoverId;
}
} // namespace

// The progress bar gives up 244 pixels: 20 on the left, 184 for the speed slider, 20 to its right
// and a gap of 20 between them.
Navigation::Navigation(const UIElement* window)
    : UIElement(window, At(kBottom, {0, 20}).Sized(OfWidth(0.9f, -76), Pixels(68))),
      progress(this, At(kTopLeft, {20, -21}).Pivoted(kLeft).Sized(OfWidth(1, -244), Pixels(26))),
      m_speed(this, At(kTopRight, {-20, -21}).Pivoted(kRight).Sized(Pixels(184), Pixels(26)))
{
    // One button for each table entry, in table order, even if a layout leaves it out.
    for (std::size_t i = 0; i < std::size(kJumpButtons); ++i)
        m_jumpButtons.emplace_back(this, At(kBottom));
}

void Navigation::Draw(Playback& playback, NavigationInput& input)
{
    ClaimMouse();
    m_background.Draw(Theme().panelBackground);
    progress.sectionsVisible = playback.SpansWholeToolpath();
    playback.seekReported |= progress.Draw(playback.fraction);
    DrawButtons(playback, input);
    DrawSpeed(playback);
}

void Navigation::DrawSpeed(Playback& playback)
{
    // Taken before the slider is drawn, because drawing may change the speed.
    const bool idle = !playback.playing && m_committedSpeed == Playback::kStandstill;
    m_speed.Draw(playback.speed);
    // Pulling the slider away from standstill starts playback. The committed speed stays put
    // during the drag, so this also works when the speed leaves standstill some frames after the
    // drag began.
    if (idle && !playback.AtStandstill() && playback.autoStartArmed)
        playback.Play();

    if (!m_speed.IsDragging())
    {
        // Speeds that count as standstill are stored as the exact constant, which the equality
        // test above relies on.
        m_committedSpeed = playback.AtStandstill() ? Playback::kStandstill : playback.speed;
        // Armed again only outside a drag, so once disarmed, a drag cannot start playback before
        // it ends.
        playback.autoStartArmed = true;
    }
}

void Navigation::DrawButtons(Playback& playback, NavigationInput& input)
{
    const bool withOperations = Context().operationListsEnabled;
    // Keeps the play button in the middle of its row: with operations the jumps run from -160 to
    // 96, otherwise from -160 to 160.
    m_playPause.pixelOffset = {withOperations ? -32.0f : 0.0f, kButtonRow};
    if (m_playPause.Draw(playback.playing ? "playback-ctrl-pause-bright" : "playback-ctrl-start-bright"))
        playback.playing ? playback.Stop() : playback.Play();
    NoteHover(m_playPause, kPlayHoverId, input);

    auto button = m_jumpButtons.begin();
    for (const JumpButton& entry : kJumpButtons)
    {
        const Slot& slot = withOperations ? entry.withOperations : entry.normal;
        if (!slot.icon.empty())
        {
            button->pixelOffset = {slot.x, kButtonRow};
            if (button->Draw(slot.icon))
                input.jump = entry.jump;
            NoteHover(*button, entry.hoverId, input);
        }
        // Advances for a left-out entry too; otherwise the later jumps would be drawn with the
        // wrong buttons and their hover state.
        ++button;
    }
}

} // namespace Ostrel::UI
