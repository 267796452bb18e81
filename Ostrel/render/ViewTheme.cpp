/*
 * Notes the count of theme changes, then applies the chosen theme.
 */
#include "Ostrel/render/ViewTheme.h"

namespace Ostrel
{

void ViewTheme::Apply()
{
    m_appliedChanges = ThemeChangeCounter();
    ApplyBuiltInTheme(m_theme);
}

} // namespace Ostrel
