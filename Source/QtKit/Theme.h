#pragma once

// CTheme: how the program's own widgets look in one colour theme: the
// colours of their painting and the column of the command-icon map from
// which their icons come. CLightTheme and CDarkTheme are the two themes;
// one theme object serves the whole program (GetCurrentTheme). GUI thread
// only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtGui/QColor>

#include <map>

namespace ov {

// Colour roles of a theme.
enum EThemeColor : int {
    TC_BASE = 0,
    TC_TEXT = 1,
    TC_CHECKED_TEXT = 2,
    TC_DISABLED_TEXT = 3,
    TC_WINDOW = 4,
    TC_SHADOW = 5,
    TC_ACCENT = 6,
    TC_ACCENT_TEXT = 7,
    TC_ACCENT_HOVER = 8,
    TC_TAB_SELECTED_TEXT = 9,
    TC_TAB_DISABLED_TEXT = 10,
    TC_CHANNEL_BACK = 11,
    TC_CHANNEL_BACK_ALT = 12,
    TC_BUTTON_BORDER = 13,
    TC_BUTTON_HOVER = 14,
    TC_BUTTON_HOVER_BORDER = 15,
    TC_BUTTON_CHECKED = 16,
    TC_BUTTON_CHECKED_BORDER = 17,
    TC_DISABLED_BASE = 18,
    TC_DISABLED_WINDOW = 19,
    TC_DISABLED_SHADOW = 20,
    TC_TOOLTIP_BASE = 21,
    TC_TOOLTIP_TEXT = 22,
    TC_HIGHLIGHT = 23,        // the platform's, taken when the theme is made
    TC_HIGHLIGHTED_TEXT = 24, // the platform's, taken when the theme is made
};

// Widget states as the icon lookups name them.
enum EWidgetState : int {
    kStateNormal = 0,
    kStateMouseOver = 1,
    kStatePressed = 2, // pressed or checked
    kStateDisabled = 3,
};

class CTheme {
public:
    // Takes the highlight colours from the application palette of this
    // moment; the derived themes set every other role.
    CTheme();
    virtual ~CTheme();

    CTheme(const CTheme&) = delete;
    CTheme& operator=(const CTheme&) = delete;

    // The column of the command-icon map for a widget state: 0 to 3 hold
    // the light images, 4 to 7 the dark ones; a state outside 0 to 3 is
    // drawn as normal.
    virtual int GetStateIndex(const int& nState) const = 0;

    // The colour of a role; raises std::out_of_range for a role the theme
    // does not define.
    QColor GetColor(const int& nRole) const;

    // The bitmap id of the icon of a user-interface id in a widget state
    // (EWidgetState) in this theme, from the row of the variant; with
    // bStandardSize a palette tool's large image. 0 when the id has no icon.
    UINT GetIconBitmapId(int nID, int nState, int nRow, bool bStandardSize) const;

protected:
    // Sets the roles 0 to 22 from the colours (as QColor::name writes them).
    void SetColors(const char* const (&names)[TC_HIGHLIGHT]);

private:
    std::map<int, QColor> m_colors;
};

// The program's theme, made on first use and kept to the end of the
// process: the light theme, since the program offers no dark appearance.
CTheme* GetCurrentTheme();

} // namespace ov
