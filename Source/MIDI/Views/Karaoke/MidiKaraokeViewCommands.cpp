// CMidiKaraokeView: the Options commands (colours, text size, ball
// frequency, scrolling and dashes), each stored in the application's
// settings.

#include "MIDI/Views/Karaoke/MidiKaraokeView.h"

#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "QtKit/Dialogs/OVColorDlg.h"
#include "QtKit/Themes/Theme.h"
#include "Resources/Properties/PropertiesOwner.h"

namespace ov {

namespace {

// Must equal kKaraokeRefresh in the view's main file, the one hint for which OnUpdate rebuilds the
// lines.
constexpr LPARAM kKaraokeCommandRefresh = 0;

// The pixels of a text-size command: 60 for the largest down to 20.
int KaraokeTextSizeOfCommand(UINT nID)
{
    // Ids fall as sizes grow: 57395 is 3 below the smallest-text id and gives 50 pixels.
    return 20 + 10 * static_cast<int>(CMidiKaraokeView::kSmallestTextCommand - nID);
}

int KaraokeBallFactorOfCommand(UINT nID)
{
    // 57399 gives 1, 57400 gives 2 and 57401 gives 4, matching what ReadSettings derives from the
    // stored 0, 1 and 2.
    return 1 << (nID - CMidiKaraokeView::kQuarterBallCommand);
}

void StoreKaraokeSetting(UINT id, int value)
{
    // Without a settings owner the choice is not stored and lives only in the view's member.
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetInt(id, value);
}

} // namespace

void CMidiKaraokeView::RegisterKaraokeCommands(ICommandActions& actions)
{
    const ActionTargetTest isView = [](CObject* pTarget) {
        return dynamic_cast<CMidiKaraokeView*>(pTarget) != nullptr;
    };
    // The unchecked cast relies on isView having accepted the target first.
    auto view = [](CObject* pTarget) { return static_cast<CMidiKaraokeView*>(pTarget); };
    // The id is captured by value, since nID changes with each turn of the loop. The range also
    // takes in 57407, which has no constant of its own.
    for (UINT nID = kBackgroundColourCommand; nID <= kLyricTextColourCommand; ++nID)
        actions.RegisterCommand(nID, kActionTargetView, isView,
                                [view, nID](CObject* pTarget) { view(pTarget)->OnColors(nID); });
    for (UINT nID = kLargestTextCommand; nID <= kSmallestTextCommand; ++nID) {
        actions.RegisterCommand(
            nID, kActionTargetView, isView, [view, nID](CObject* pTarget) { view(pTarget)->OnTextSize(nID); },
            [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateTextSize(pCmdUI); });
    }
    for (UINT nID = kQuarterBallCommand; nID <= kSixteenthBallCommand; ++nID) {
        actions.RegisterCommand(
            nID, kActionTargetView, isView, [view, nID](CObject* pTarget) { view(pTarget)->OnBallFrequency(nID); },
            [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateBallFrequency(pCmdUI); });
    }
    for (UINT nID = kLyricScrollingCommand; nID <= kBallScrollingCommand; ++nID) {
        actions.RegisterCommand(
            nID, kActionTargetView, isView, [view, nID](CObject* pTarget) { view(pTarget)->OnScrolling(nID); },
            [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateScrolling(pCmdUI); });
    }
    actions.RegisterCommand(
        kShowDashesCommand, kActionTargetView, isView, [view](CObject* pTarget) { view(pTarget)->OnShowDashes(); },
        [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateShowDashes(pCmdUI); });
}

void CMidiKaraokeView::OnColors(UINT nID)
{
    // The commands follow the theme's karaoke colour choices: background,
    // current lyric, lyric text.
    const int kind = static_cast<int>(nID - kBackgroundColourCommand);
    CTheme& theme = GetCurrentTheme();
    COVColorDlg dialog(theme.GetColorSetting(kind), 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    // The colour goes into the theme, and the refresh reads it back from there into the view's
    // members.
    theme.SetColorSetting(kind, dialog.GetColor());
    OnUpdate(this, kKaraokeCommandRefresh, nullptr);
}

void CMidiKaraokeView::OnTextSize(UINT nID)
{
    // Stored before SetTextSize, whose refresh reads this setting: with the old value still there,
    // the view would return to the old size. The setting holds 0 to 4, not pixels.
    StoreKaraokeSetting(kSettingTextSize, static_cast<int>(kSmallestTextCommand - nID));
    SetTextSize(KaraokeTextSizeOfCommand(nID));
}

void CMidiKaraokeView::OnUpdateTextSize(CCmdUI* pCmdUI)
{
    // A size outside the five choices, such as 24, leaves all five unmarked.
    pCmdUI->SetRadio(KaraokeTextSizeOfCommand(pCmdUI->m_nID) == m_nTextSize);
}

void CMidiKaraokeView::OnBallFrequency(UINT nID)
{
    m_nBallFactor = KaraokeBallFactorOfCommand(nID);
    // The setting keeps the index, not the factor, because ReadSettings maps it again during the
    // refresh; 57401 stores 2 for factor 4.
    StoreKaraokeSetting(kSettingBallFrequency, static_cast<int>(nID - kQuarterBallCommand));
    OnUpdate(this, kKaraokeCommandRefresh, nullptr);
}

void CMidiKaraokeView::OnUpdateBallFrequency(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(KaraokeBallFactorOfCommand(pCmdUI->m_nID) == m_nBallFactor);
}

void CMidiKaraokeView::OnScrolling(UINT nID)
{
    const bool ball = nID == kBallScrollingCommand;
    m_bBallScrolling = ball ? 1 : 0;
    StoreKaraokeSetting(kSettingScrolling, ball ? 1 : 0);
    // Switching to lyric scrolling needs the full rebuild, since aligning has moved the syllables'
    // pixel positions.
    OnUpdate(this, kKaraokeCommandRefresh, nullptr);
}

void CMidiKaraokeView::OnUpdateScrolling(CCmdUI* pCmdUI)
{
    // Equality marks one of the pair: with lyric scrolling, 57403 compares false with false and is
    // marked, while 57404 compares false with true.
    pCmdUI->SetRadio((m_bBallScrolling != 0) == (pCmdUI->m_nID == kBallScrollingCommand));
}

void CMidiKaraokeView::OnShowDashes()
{
    m_bShowDashes = m_bShowDashes != 0 ? 0 : 1;
    // Written with SetBool because ReadSettings fetches this option with GetBool.
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetBool(kSettingShowDashes, m_bShowDashes != 0);
    OnUpdate(this, kKaraokeCommandRefresh, nullptr);
}

void CMidiKaraokeView::OnUpdateShowDashes(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bShowDashes != 0 ? 1 : 0);
}

} // namespace ov
