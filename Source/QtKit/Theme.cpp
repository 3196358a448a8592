/*
 * Keeps a theme's colours in a map by role, and finds icons by letting the derived theme turn the
 * widget state into a column.
 */
#include "QtKit/Theme.h"

#include "QtKit/LightTheme.h"
#include "Resources/CommandIconMap.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

namespace ov {

// A later change of the application palette does not reach these two colours.
CTheme::CTheme()
{
    const QPalette palette = QGuiApplication::palette();
    m_colors[TC_HIGHLIGHT] = palette.color(QPalette::Active, QPalette::Highlight);
    m_colors[TC_HIGHLIGHTED_TEXT] = palette.color(QPalette::Active, QPalette::HighlightedText);
}

CTheme::~CTheme() = default;

QColor CTheme::GetColor(const int& nRole) const
{
    return m_colors.at(nRole);
}

UINT CTheme::GetIconBitmapId(int nID, int nState, int nRow, bool bStandardSize) const
{
    return FindIconBitmapId(nID, GetStateIndex(nState), nRow, bStandardSize);
}

void CTheme::SetColors(const char* const (&names)[TC_HIGHLIGHT])
{
    for (int role = 0; role < TC_HIGHLIGHT; ++role)
        m_colors[role] = QColor(QLatin1String(names[role]));
}

CTheme* GetCurrentTheme()
{
    // Built on the first call, which must come after the application's palette is set up.
    static CLightTheme theme;
    return &theme;
}

} // namespace ov
