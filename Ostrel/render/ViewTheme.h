#pragma once

#include "Ostrel/host/ColorTheme.h"

#include <cstdint>

namespace Ostrel
{

/// Which of the process's two built-in colour themes a view draws with, and whether it has taken up the last change to
/// them: the part of a view that the theme commands and the picking of a colour change. Everything draws with the
/// process's current theme, so a view makes its own theme the current one whenever it chooses one, or the themes
/// change (ColorTheme.h). Used under the view lock.
class ViewTheme
{
public:
    /// kDarkTheme or kLightTheme; a view starts dark. Apply makes it the current theme.
    void Choose(int32_t theme) { m_theme = theme; }
    int32_t Chosen() const { return m_theme; }

    /// Whether the built-in themes have changed, by a count of the changes, since the view last applied its own.
    bool Outdated() const { return m_appliedChanges != ThemeChangeCounter(); }

    /// Makes the chosen built-in theme, as it is now, the process's current theme.
    void Apply();

private:
    int32_t m_theme = kDarkTheme;
    int32_t m_appliedChanges = 0; ///< The count of changes when the view last applied its theme.
};

} // namespace Ostrel
