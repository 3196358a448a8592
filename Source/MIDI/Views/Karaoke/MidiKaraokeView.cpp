// CMidiKaraokeView: life, the settings and colours, the font, the
// document's hints and the background.

#include "MIDI/Views/Karaoke/MidiKaraokeView.h"

#include "MIDI/Playback/PlayTimeHint.h"
#include "MIDI/Views/MidiFrameServices.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "QtKit/Themes/Theme.h"
#include "Resources/Properties/PropertiesOwner.h"

namespace ov {

namespace {

constexpr LPARAM kKaraokeRefresh = 0;
constexpr LPARAM kKaraokePlayTime = CPlayTimeHint::kHintCode;
constexpr int kKaraokeWeight = 400;
constexpr BYTE kKaraokePrecision = 4;
constexpr char kKaraokeFace[] = "Times New Roman";

// The ball's period divisor of the frequency setting; another value is used
// as it is.
int KaraokeBallFactor(int setting)
{
    // DrawLyrics divides the model's division by this factor, so with a division of 480 the
    // setting 2 gives 4 and a period of 120 ticks.
    switch (setting) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 4;
    default:
        return setting;
    }
}

// The text size (pixels) of the size setting; another value is used as it
// is.
int KaraokeTextSize(int setting)
{
    // Setting 3 gives 50; a stored 24 lies outside 0 to 4 and stands for 24 pixels.
    return setting >= 0 && setting <= 4 ? 20 + 10 * setting : setting;
}

} // namespace

IMPLEMENT_DYNCREATE(CMidiKaraokeView, CMidiScrView)

CMidiKaraokeView::CMidiKaraokeView()
{
    m_ball.LoadBitmap(kBallBitmap);
}

CMidiKaraokeView::~CMidiKaraokeView() = default;

BOOL CMidiKaraokeView::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (pDC != nullptr)
        pDC->FillSolidRect(&client, m_background);
    return TRUE;
}

void CMidiKaraokeView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate) {
        if (auto* frame = dynamic_cast<IMidiFrameServices*>(AfxGetMainWnd()))
            frame->ShowMidiEditorMode();
    }
    CMidiScrView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CMidiKaraokeView::OnDraw(CDC* pDC)
{
    // Until the first play time hint the tick is -1, which comes before a first syllable at tick
    // 0.
    if (pDC != nullptr)
        DrawLyrics(*pDC, m_nPlayPosition);
}

// Without a settings owner the options keep their present values, while the colours are still
// taken from the theme.
void CMidiKaraokeView::ReadSettings()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (settings != nullptr) {
        m_bBallScrolling = settings->GetInt(kSettingScrolling) != 0 ? 1 : 0;
        m_bShowDashes = settings->GetBool(kSettingShowDashes) ? 1 : 0;
        m_nBallFactor = KaraokeBallFactor(settings->GetInt(kSettingBallFrequency));
    }
    const CTheme& theme = GetCurrentTheme();
    m_background = theme.GetColorSetting(kColorSettingKaraokeBackground);
    m_lyricText = theme.GetColorSetting(kColorSettingKaraokeText);
    m_currentLyric = theme.GetColorSetting(kColorSettingKaraokeSung);
}

void CMidiKaraokeView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* pHint)
{
    if (lHint == kKaraokeRefresh) {
        ReadSettings();
        const IPropertiesOwner* settings = GetAppPropertiesOwner();
        const int size = settings != nullptr ? KaraokeTextSize(settings->GetInt(kSettingTextSize)) : m_nTextSize;
        // The m_bFontMade test lets the first refresh make the font even when the setting equals
        // the default 40.
        if (size != m_nTextSize || !m_bFontMade) {
            // The new font's update lays the lines out.
            SetTextSize(size);
            return;
        }
        // Both branches rebuild the lines, so a changed dash setting takes effect; AlignLines does
        // its own layout before it shifts syllables.
        if (m_bBallScrolling != 0)
            AlignLines();
        else
            LayoutAllLines();
        Repaint();
        return;
    }
    if (lHint != kKaraokePlayTime)
        return;
    const auto* time = dynamic_cast<CPlayTimeHint*>(pHint);
    // A hint with a negative or unchanged tick causes no repaint.
    if (time == nullptr || time->GetPlayPosition() < 0 || time->GetPlayPosition() == m_nPlayPosition)
        return;
    m_nPlayPosition = time->GetPlayPosition();
    Repaint();
}

void CMidiKaraokeView::SetTextSize(int size)
{
    if (size == m_nTextSize && m_bFontMade)
        return;
    m_nTextSize = size;
    // The old font object is released before the member takes a new one.
    m_font.DeleteObject();
    m_font.CreateFont(size, 0, 0, 0, kKaraokeWeight, 0, 0, 0, DEFAULT_CHARSET, kKaraokePrecision, 0, 0, 0, kKaraokeFace);
    // Set before the refresh: OnUpdate would otherwise find no font and call SetTextSize again
    // without end. The refresh also reads the size setting, so a caller with a new size must store
    // it first or the old size comes back.
    m_bFontMade = true;
    OnUpdate(this, kKaraokeRefresh, nullptr);
}

} // namespace ov
