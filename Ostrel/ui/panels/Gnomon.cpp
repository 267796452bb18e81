/*
 * Shows up to three coordinates as editable rows and reports typed values or a closing through
 * Poll. Configure chooses the rows and opens the panel, Draw edits the position, and Close hides
 * it with a report where Hide does so silently. The position stays in millimetres; only the text
 * uses the unit factor. The cutting plane's check boxes write straight to the shared state
 * instead.
 */
#include "Ostrel/ui/panels/Gnomon.h"

#include "Ostrel/ui/Format.h"

#include <utility>

namespace Ostrel::UI
{
namespace
{
constexpr float kTitleHeight = 18.0f;
constexpr float kBottomMargin = 8.0f;
constexpr float kFieldShare = 0.48f;
constexpr std::uint8_t kDecimals = 4;
} // namespace

Gnomon::Gnomon(const UIElement* window)
    : Panel(window, kTitleHeight, kRoundness), m_rows{{{this, 0, kFieldShare},
                                                       {this, 0, kFieldShare},
                                                       {this, 0, kFieldShare}}}
{
    visible = false;
}

void Gnomon::Configure(GnomonMode mode, Label title, const RowLabels& rows, const glm::vec3& position)
{
    // Opening again before the poll would let a later edit overwrite the report of the closing.
    if (m_input.closed) // the owner has yet to hear of it
        return;
    visible = true;
    m_mode = mode;
    m_title = title;
    m_labels = rows;
    m_position = position;

    float y = kTitleHeight;
    for (std::size_t axis = 0; axis < m_rows.size(); ++axis)
    {
        m_rows[axis].pixelOffset.y = -y;
        // An axis without a label takes no height, so the next row moves up into its place.
        y += m_labels[axis] ? kLineHeight : 0.0f;
    }
    height = Pixels(y + kBottomMargin);
}

void Gnomon::Hide()
{
    visible = false;
}

void Gnomon::Close()
{
    // A hidden panel reports nothing. An edit not yet polled is replaced, but its value survives
    // in the position.
    if (visible)
        m_input = {m_mode, m_position, true};
    Hide();
}

void Gnomon::Draw(double unitFactor)
{
    DrawFrame(LabelText(m_title));
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!m_labels[axis])
            continue;
        InputPair& row = m_rows[axis];
        // The first labelled row sits exactly at the title height and gets no line above it,
        // whichever axis it is.
        if (row.pixelOffset.y < -kTitleHeight)
        {
            m_separator.Place(SeparatorPlace(row.pixelOffset.y - 5.0f));
            m_separator.Draw(Theme().separator);
        }
        const std::u16string shown = FormatFixed(m_position[axis] * unitFactor, kDecimals);
        if (const auto typed = row.Draw(LabelText(*m_labels[axis]), Theme().textSecondary, shown))
        {
            m_position[axis] = static_cast<float>(*typed / unitFactor);
            m_input = {m_mode, m_position, false};
        }
    }
    if (DrawCloseButton())
        Close();
}

GnomonInput Gnomon::Poll()
{
    return std::exchange(m_input, {});
}

void CuttingPlaneSettings::Draw(State& state)
{
    ClaimMouse();
    m_background.Draw(Theme().popupBackground);
    m_toolPlane.Draw(state.planeFollowsTool);
    m_workpiece.Draw(state.planeClipsWorkpiece);
}

} // namespace Ostrel::UI
