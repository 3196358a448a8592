#pragma once

// CTheme: how the program's own widgets look in one colour theme: the
// colours of their style sheets, of the application palette and of their
// painting, the column of the command-icon map from which their icons come,
// the bitmaps of the faders and the settings ids of the theme's colour
// choices. CLightTheme and CDarkTheme are the two themes. The application
// object owns the one theme of the run and answers it through IThemeOwner;
// GetCurrentTheme reaches it, or the light theme while there is none. GUI
// thread only.

#include "Mac/MacMFC/GDI/ColorRef.h"
#include "Mac/MacMFC/WinTypes.h"

#include <QtGui/QColor>

#include <map>

class QPalette;
class QString;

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

// The theme's colour choices, by kind (GetColorSettingId).
enum EThemeColorSetting : int {
    kColorSettingKaraokeBackground = 0,
    kColorSettingKaraokeSung = 1,
    kColorSettingKaraokeText = 2,
};

// The states of a slider's pictures (GetSliderBitmapId).
enum ESliderBitmapState : int {
    kSliderTrack = 0,
    kSliderTrackDisabled = 1,
    kSliderThumb = 2,
    kSliderThumbMouseOver = 3,
    kSliderThumbPressed = 4,
    kSliderThumbDisabled = 5,
};

class CTheme {
public:
    // Takes the highlight colours from the application palette of this
    // moment; the derived themes set every other role.
    CTheme();
    virtual ~CTheme();

    CTheme(const CTheme&) = delete;
    CTheme& operator=(const CTheme&) = delete;

    // The bitmap id of a slider's picture in a state (ESliderBitmapState),
    // for the sliders 1175 and 64712 of the mini console and 647969 of the
    // MIDI console's channel strips; 0 for any other slider or state.
    virtual UINT GetSliderBitmapId(int nID, const int& nState) const = 0;

    // The column of the command-icon map for a widget state: 0 to 3 hold
    // the light images, 4 to 7 the dark ones; a state outside 0 to 3 is
    // drawn as normal.
    virtual int GetStateIndex(const int& nState) const = 0;

    // The application option that holds a colour choice of this theme
    // (EThemeColorSetting); an unknown kind is the karaoke background.
    virtual UINT GetColorSettingId(const int& nKind) const = 0;

    // The colour of a role; raises std::out_of_range for a role the theme
    // does not define.
    QColor GetColor(const int& nRole) const;

    // The bitmap id of the icon of a user-interface id in a widget state
    // (EWidgetState) in this theme, from the row of the variant; with
    // bStandardSize a palette tool's large image. 0 when the id has no icon.
    UINT GetIconBitmapId(int nID, int nState, int nRow, bool bStandardSize) const;

    // A colour choice of this theme as a Windows colour value, read from and
    // written to the application's options (GetAppPropertiesOwner). Reads 0,
    // and a write does nothing, when the options hold no unsigned item of
    // that id or the application has no settings yet.
    DWORD GetColorSetting(const int& nKind) const;
    void SetColorSetting(const int& nKind, DWORD value) const;

    // Style sheets of the program's own widgets in this theme's colours.
    // The vertical separator lines of the tab bar's pages (frame shape 5).
    QString SeparatorStyleSheet(int nWidth, int nHeight) const;
    // The tab bar's content widget.
    QString BlueBarStyleSheet() const;
    // Each page of the tab bar and its scroll content.
    QString BluePageStyleSheet() const;
    // The tab widget of the tab bar.
    QString BlueTabWidgetStyleSheet() const;
    // The title row of a context menu.
    QString MenuTitleStyleSheet() const;
    // The text tool buttons of the MIDI console.
    QString ToolButtonStyleSheet() const;
    // Each palette bar.
    QString PaletteBarStyleSheet() const;
    // The main window's status bar.
    QString StatusBarStyleSheet() const;

    // Fills the palette's Active, Inactive and Disabled groups from the
    // theme; BrightText, Link, LinkVisited and AlternateBase keep theirs.
    void FillPalette(QPalette& palette) const;

protected:
    // Sets the roles 0 to 22 from the colours (as QColor::name writes them).
    void SetColors(const char* const (&names)[TC_HIGHLIGHT]);

private:
    std::map<int, QColor> m_colors;
};

// The owner of the run's one theme: the application object. The kit
// declares it so that it never needs the program's shell.
class IThemeOwner {
public:
    virtual CTheme* GetTheme() const = 0;

protected:
    ~IThemeOwner() = default;
};

// The process-wide slot of the theme's owner: filled by the application's
// constructor, emptied by its destructor. Test programs install an owner of
// their own the same way.
IThemeOwner*& GetThemeOwner();

// The theme of the installed owner; the light theme while no owner (or an
// owner without a theme) is installed, so a widget always finds one.
CTheme& GetCurrentTheme();

// The current theme's colour of a role as a Windows colour value.
COLORREF GetThemeColorRef(const int& nRole);

// The conversions between QColor and Windows colour values, under the names
// the kit's callers use; the drawing layer holds their one implementation.
inline constexpr COLORREF (&ColorToColorRef)(const QColor&) = QColorToColorRef;
inline constexpr QColor (&ColorFromColorRef)(COLORREF) = ColorRefToQColor;

} // namespace ov
