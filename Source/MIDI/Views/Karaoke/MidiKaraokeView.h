#pragma once

// CMidiKaraokeView: the lyrics of the document's MIDI performance while it
// plays. One line of syllables per track (the lines of KaraokeLine.h), the
// syllable being sung in its own colour, sung syllables fading toward the
// left edge, and a ball bouncing in time in the band above the text. With
// ball scrolling the lines share one time axis and page together while the
// ball moves; with lyric scrolling the ball stays at a tenth of the width
// and each line scrolls under it. The view follows the play time hint every
// MIDI view hears; its options are application settings and its colours the
// current theme's karaoke colour choices.
//
// The view owns its lines, font and ball picture. GUI thread only.

#include "MIDI/Views/Karaoke/KaraokeLine.h"
#include "MIDI/Views/MidiScrView.h"
#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/GDI/Font.h"

#include <vector>

namespace ov {

class CCmdUI;
class CDC;
class CPlayOrder;
class ICommandActions;

class CMidiKaraokeView : public CMidiScrView {
    DECLARE_DYNCREATE(CMidiKaraokeView)

public:
    // The settings: show dashes; 0 lyric scrolling, else ball scrolling; the
    // ball frequency (0 quarter, 1 eighth, 2 sixteenth); the text size (0 to
    // 4: 20 to 60 pixels).
    static constexpr UINT kSettingShowDashes = 1448;
    static constexpr UINT kSettingScrolling = 1449;
    static constexpr UINT kSettingBallFrequency = 1451;
    static constexpr UINT kSettingTextSize = 1452;
    // The commands.
    static constexpr UINT kLargestTextCommand = 57394;
    static constexpr UINT kSmallestTextCommand = 57398;
    static constexpr UINT kQuarterBallCommand = 57399;
    static constexpr UINT kSixteenthBallCommand = 57401;
    static constexpr UINT kShowDashesCommand = 57402;
    static constexpr UINT kLyricScrollingCommand = 57403;
    static constexpr UINT kBallScrollingCommand = 57404;
    static constexpr UINT kBackgroundColourCommand = 57406;
    static constexpr UINT kLyricTextColourCommand = 57408;
    // The ball's picture and its side in pixels.
    static constexpr UINT kBallBitmap = 267;
    static constexpr int kBallSize = 32;
    // The gap a measure without lyrics leaves on its line.
    static constexpr int kBlankWidth = 100;

    CMidiKaraokeView();
    ~CMidiKaraokeView() override;

    // The class's entries in the action registry, for active views that are
    // CMidiKaraokeViews.
    static void RegisterKaraokeCommands(ICommandActions& actions);

    // ---- the view ----
    BOOL OnEraseBkgnd(CDC* pDC) override;
    // Active, the main window shows the MIDI views' palettes.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDraw(CDC* pDC) override;
    // Hint 0 reads the settings and colours, makes the font and rebuilds
    // the lines; hint 2 (the play time) moves the syllables and the ball.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The font of the size (pixels), when it changed or is missing; then
    // hint 0.
    void SetTextSize(int size);

    // ---- the options (MidiKaraokeViewCommands.cpp) ----
    // The colour dialog on the theme's background, current-lyric or
    // lyric-text colour.
    virtual void OnColors(UINT nID);
    virtual void OnTextSize(UINT nID);
    virtual void OnUpdateTextSize(CCmdUI* pCmdUI);
    virtual void OnBallFrequency(UINT nID);
    virtual void OnUpdateBallFrequency(CCmdUI* pCmdUI);
    virtual void OnScrolling(UINT nID);
    virtual void OnUpdateScrolling(CCmdUI* pCmdUI);
    virtual void OnShowDashes();
    virtual void OnUpdateShowDashes(CCmdUI* pCmdUI);

    // ---- the lines (MidiKaraokeViewLines.cpp) ----
    // The track's line: the line at the track's model-wide order, made
    // when that place holds another track's or none.
    TKaraokeLine& GetLine(CMidiTrack& track);
    // The line's syllables from the track's measures in the play order's
    // passes (without one, the part's systems once).
    void LayoutLine(TKaraokeLine& line, const CPlayOrder* order);
    // Every track of every part laid out.
    void LayoutAllLines();
    // Laid out, then on one time axis.
    void AlignLines();
    CString GetSyllableText(const TKaraokeSyllable& syllable) const;

    // ---- drawing (MidiKaraokeViewDraw.cpp) ----
    // The lines and the ball at the play tick on the client rectangle.
    void DrawLyrics(CDC& dc, LONG tick);
    // The colour between the background and the lyric text of a sung
    // syllable whose centre is at x, with the ball at ballX.
    COLORREF FadedColour(int x, int ballX) const;

    const std::vector<TKaraokeLine>& GetLines() const { return m_lines; }
    LONG GetPlayPosition() const { return m_nPlayPosition; }
    int GetTextSize() const { return m_nTextSize; }
    int GetBallFactor() const { return m_nBallFactor; }
    bool IsBallScrolling() const { return m_bBallScrolling != 0; }
    bool IsShowingDashes() const { return m_bShowDashes != 0; }
    int GetCommonOffset() const { return m_nCommonOffset; }
    CPoint GetBallPosition() const { return CPoint(m_nBallLeft, m_nBallTop); }

private:
    // The settings and colours of hint 0.
    void ReadSettings();

    CBitmap m_ball;
    LONG m_nPlayPosition = -1;
    int m_nBallLeft = 0;
    int m_nBallTop = 0;
    std::vector<TKaraokeLine> m_lines;
    int m_nTextSize = 40;
    CFont m_font;
    bool m_bFontMade = false;
    BYTE m_bBallScrolling = 1;
    BYTE m_bShowDashes = 0;
    int m_nCommonOffset = 0;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_lyricText = 0;
    COLORREF m_currentLyric = 0xFF0000;
    int m_nBallFactor = 1;
};

} // namespace ov
