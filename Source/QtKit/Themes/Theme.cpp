/*
 * Holds a theme's colours by role and connects it with the icon map, the application's options and
 * the object that owns it. The constructor sets the two highlight roles and SetColors the rest, so
 * GetColor is complete only after both. Options and owner are looked up again at each call, so the
 * answers change once they are installed or removed.
 */
#include "QtKit/Themes/Theme.h"

#include "QtKit/Themes/LightTheme.h"
#include "Resources/CommandIconMap.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

namespace ov {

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

DWORD CTheme::GetColorSetting(const int& nKind) const
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr ? settings->GetOptionDword(GetColorSettingId(nKind)) : 0;
}

void CTheme::SetColorSetting(const int& nKind, DWORD value) const
{
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetOptionDword(GetColorSettingId(nKind), value);
}

void CTheme::SetColors(const char* const (&names)[TC_HIGHLIGHT])
{
    // TC_HIGHLIGHT, 23, also serves as the number of named roles, so the names must stand in the
    // order of EThemeColor and a role taken from the palette must come after them.
    for (int role = 0; role < TC_HIGHLIGHT; ++role)
        m_colors[role] = QColor(QLatin1String(names[role]));
}

IThemeOwner*& GetThemeOwner()
{
    // Returned by reference so that the owner can be written into the slot.
    static IThemeOwner* owner = nullptr;
    return owner;
}

CTheme& GetCurrentTheme()
{
    const IThemeOwner* owner = GetThemeOwner();
    if (CTheme* theme = owner != nullptr ? owner->GetTheme() : nullptr)
        return *theme;
    // Widgets made before the application object or after it (or in a
    // program without one) look light; made on first use, when a GUI
    // application exists, because a theme reads the application palette.
    static CLightTheme fallback;
    return fallback;
}

COLORREF GetThemeColorRef(const int& nRole)
{
    return ColorToColorRef(GetCurrentTheme().GetColor(nRole));
}

} // namespace ov
