// The score view's voice and display commands on the program's own score
// window, offscreen: the voice colouring and its buttons' rules, the
// current voice, the graphical controllers' states, view modes and the scan
// view window, part names, measure numbers and the other display switches.

#include "UI/ScoreView/Orvella4View.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/ScoreContext.h"
#include "UI/EmfSplitter.h"
#include "UI/RecordingCmdUI.h"
#include "UI/ScoreWindowFixture.h"
#include "UI/ZoomWnd.h"

#include <gtest/gtest.h>

namespace ov {
namespace test {
namespace {

// Value setting 160: the voice colouring in its low two bits.
constexpr UINT kSettingVoiceColouring = 160;

// The tests call the view's command handlers directly on the score pane, then read the outcome
// from the settings, the palette manager, the pane's context, the document or the scan view
// window. The matching update handlers are called the same way, so a test sees both the stored
// state and what a menu would show. The mode flags and setting 160 belong to the application and
// outlive a test, so SetUp saves them and TearDown writes them back.
class Orvella4ViewDisplayCommandsTest : public ScoreWindowFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only returns from that function, so this one has to
        // ask for the failure itself before it uses the window.
        ScoreWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Both values are read ahead of the assertions below, because TearDown runs even when one
        // of those ends SetUp, and it writes them back.
        m_savedModes = GetPaletteManager().GetModeFlags();
        m_savedColouring = GetAppPropertiesOwner()->GetDword(kSettingVoiceColouring);
        m_pScore = Pane(1, 0);
        ASSERT_NE(m_pScore, nullptr);
        ASSERT_NE(m_pScore->GetContext(), nullptr);
        // The window comes from a static function, not from this pane, so it is hidden first: a
        // window left open would make the tests that expect it to open pass without a command.
        m_pWindow = COrvella4View::GetScanViewWindow();
        ASSERT_NE(m_pWindow, nullptr);
        HideScanViewWindow();
    }
    void TearDown() override
    {
        // The pointer is still null when SetUp stopped early.
        if (m_pWindow != nullptr)
            HideScanViewWindow();
        GetAppPropertiesOwner()->SetDword(kSettingVoiceColouring, m_savedColouring);
        // The first argument is the mask of the bits to write, so all ones puts back the whole
        // word and not just the exclusive mode.
        GetPaletteManager().SetModeFlags(0xFFFFFFFF, m_savedModes);
        ScoreWindowFixture::TearDown();
    }

    void HideScanViewWindow()
    {
        // The window keeps a shown flag of its own next to its real visibility. Both are cleared,
        // since the commands are tested against each of them.
        m_pWindow->SetShown(false);
        m_pWindow->ShowWindow(SW_HIDE);
    }
    static DWORD Colouring() { return GetAppPropertiesOwner()->GetDword(kSettingVoiceColouring) & 3; }
    // Replaces the low two bits and keeps the rest: with 0x1234 stored, colouring 1 gives 0x1235.
    // The argument is not masked, so it must lie between 0 and 3.
    static void SetColouring(DWORD colouring)
    {
        const DWORD value = GetAppPropertiesOwner()->GetDword(kSettingVoiceColouring);
        GetAppPropertiesOwner()->SetDword(kSettingVoiceColouring, (value & ~3u) | colouring);
    }
    // The state the update handler gives the id.
    CRecordingCmdUI State(UINT nID, void (COrvella4View::*update)(CCmdUI*))
    {
        // A new recorder for each query keeps an earlier check mark or enabled state out of the
        // answer. The id is set before the call because one update handler serves several commands
        // and tells them apart by it.
        CRecordingCmdUI state;
        state.m_nID = nID;
        (m_pScore->*update)(&state);
        return state;
    }
    bool IsScanViewWindowVisible() const { return m_pWindow->IsWindowVisible() != FALSE; }

    COrvella4View* m_pScore = nullptr;
    CZoomWnd* m_pWindow = nullptr;
    DWORD m_savedModes = 0;
    DWORD m_savedColouring = 0;
};

TEST_F(Orvella4ViewDisplayCommandsTest, VoiceColouringKeepsTheOtherLowBitsAndIsOneRadioGroup)
{
    // The start value is 0xABCD1236, so the colouring is 2 and there are bits set in both the part
    // that stays and the part that goes. Command 116 stores 1, its distance from 115, which leaves
    // 0x1235.
    GetAppPropertiesOwner()->SetDword(kSettingVoiceColouring, 0xABCD0000 | 0x1234 | 2);
    m_pScore->OnVoiceColouring(116);
    EXPECT_EQ(GetAppPropertiesOwner()->GetDword(kSettingVoiceColouring), 0x1234u | 1u)
        << "bits 2 to 15 stay, bits 16 to 31 go";
    for (const UINT nID : {115u, 116u, 117u})
        EXPECT_EQ(State(nID, &COrvella4View::OnUpdateVoiceColouring).m_nCheck, nID == 116 ? 1 : 0) << nID;
}

TEST_F(Orvella4ViewDisplayCommandsTest, VoiceVisibilityNeverSelectsColourByPart)
{
    struct Case {
        DWORD before;
        DWORD after;
    };
    // The command does not step through the values. It turns 0 into 1 and everything else into 0,
    // so 2 can be left by it but not reached.
    const Case cases[] = { { 0, 1 }, { 1, 0 }, { 2, 0 }, { 3, 0 } };
    for (const Case& c : cases) {
        SetColouring(c.before);
        m_pScore->OnVoiceVisibility();
        EXPECT_EQ(Colouring(), c.after) << c.before;
    }
}

TEST_F(Orvella4ViewDisplayCommandsTest, VoiceColorNeedsColourByVoiceAndIsCheckedInItsMode)
{
    // The command is enabled for colouring 1 alone; 0 and 2 both disable it.
    for (const DWORD colouring : {0u, 1u, 2u}) {
        SetColouring(colouring);
        EXPECT_EQ(State(32839, &COrvella4View::OnUpdateVoiceColor).m_bEnabled, colouring == 1 ? TRUE : FALSE)
            << colouring;
    }
    // The loop leaves the colouring at 2, where the command is disabled, and still the check mark
    // is expected. The mark follows the palette's exclusive mode and not the colouring.
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeVoiceColour);
    EXPECT_EQ(State(32839, &COrvella4View::OnUpdateVoiceColor).m_nCheck, 1);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
    EXPECT_EQ(State(32839, &COrvella4View::OnUpdateVoiceColor).m_nCheck, 0);
}

TEST_F(Orvella4ViewDisplayCommandsTest, TheCurrentVoiceRangeReachesAFifthVoice)
{
    // The voice is the id less 64753: 64754 gives 1, 64757 gives 4 and 64758 gives 5.
    for (const UINT nID : {64754u, 64757u, 64758u}) {
        m_pScore->OnCurrentVoice(nID);
        EXPECT_EQ(m_pScore->GetContext()->GetVoice(), static_cast<int>(nID) - 64753) << nID;
    }
}

TEST_F(Orvella4ViewDisplayCommandsTest, ControllerStatesFollowTheStateByte)
{
    struct Case {
        BYTE mode;
        UINT display;
        int velocity;
        int tempo;
    };
    // Display in the low nibble, 0x10 velocity or 0x20 tempo above it.
    const Case cases[] = {
        { 0x00, 32980, 0, 0 }, { 0x13, 32983, 1, 0 }, { 0x11, 32981, 1, 0 },
        { 0x10, 32980, 0, 0 }, { 0x22, 32982, 0, 1 }, { 0x20, 32980, 0, 0 },
    };
    ScoreContext& context = *m_pScore->GetContext();
    // The display command is 32980 plus the low nibble, so 0x13 checks 32983 and, through 0x10,
    // the velocity command. A kind without a display, as in 0x10 or 0x20, checks neither kind
    // command, because nothing is on show.
    for (const Case& c : cases) {
        context.SetControllerState(c.mode);
        for (UINT nID = 32980; nID <= 32983; ++nID)
            EXPECT_EQ(State(nID, &COrvella4View::OnUpdateControllerDisplay).m_nCheck, nID == c.display ? 1 : 0)
                << int(c.mode) << " " << nID;
        EXPECT_EQ(State(32988, &COrvella4View::OnUpdateControllerKind).m_nCheck, c.velocity) << int(c.mode);
        EXPECT_EQ(State(32989, &COrvella4View::OnUpdateControllerKind).m_nCheck, c.tempo) << int(c.mode);
        // Editing is on exactly when one of the two kinds is on show. The two columns are never
        // both 1, so their sum works as a yes or no.
        EXPECT_EQ(context.IsControllerEdited(), c.velocity + c.tempo != 0) << int(c.mode);
    }
    context.SetControllerState(0);
    context.SetControllerEditing(false, false);
}

TEST_F(Orvella4ViewDisplayCommandsTest, TheDisplayOnShowChosenAgainChangesNothing)
{
    ScoreContext& context = *m_pScore->GetContext();
    // State 0x13 already has display 3, the one command 32983 asks for. Insert mode is set
    // beforehand so that a command that went on regardless would betray itself by changing the
    // mode as well as the state.
    context.SetControllerState(0x13);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
    m_pScore->OnControllerDisplay(32983);
    EXPECT_EQ(context.GetControllerMode(), 0x13);
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModeInsert);
    context.SetControllerState(0);
}

TEST_F(Orvella4ViewDisplayCommandsTest, ControllerKindCommandsStepTheStateAndTheHiddenSymbolsMode)
{
    struct Case {
        BYTE before;
        UINT command;
        BYTE after;
        bool hiddenSymbols;
    };
    // Kind 0x10 velocity, 0x20 tempo; display 0 invisible, 1 background, 3
    // line view. Hidden symbols show exactly while velocity is shown.
    const Case cases[] = {
        { 0x00, 32988, 0x13, true },  { 0x13, 32988, 0x10, false }, { 0x10, 32988, 0x13, true },
        { 0x11, 32989, 0x21, false }, { 0x23, 32989, 0x20, false }, { 0x21, 32988, 0x11, true },
        { 0x20, 32988, 0x13, true },
    };
    ScoreContext& context = *m_pScore->GetContext();
    CPaletteManager& palette = GetPaletteManager();
    // A kind command for the kind on show hides it and keeps the kind: 0x13 becomes 0x10. For the
    // other kind it swaps the kind and keeps the display: 0x11 becomes 0x21. When the display is 0
    // there is none to keep, so line view is taken, and 0x20 with the velocity command becomes
    // 0x13.
    for (const Case& c : cases) {
        context.SetControllerState(c.before);
        // The editing flags and the hidden symbols mode are derived from the state byte by hand,
        // so each case starts with all three in agreement, whatever the case before it left
        // behind.
        const bool velocityShown = (c.before & 0x10) != 0 && (c.before & 0x0F) != 0;
        context.SetControllerEditing(velocityShown, (c.before & 0x20) != 0 && (c.before & 0x0F) != 0);
        palette.SetModeFlags(kModeHiddenSymbols, velocityShown ? kModeHiddenSymbols : 0);
        m_pScore->OnControllerKind(c.command);
        EXPECT_EQ(context.GetControllerMode(), c.after) << int(c.before) << " " << c.command;
        EXPECT_EQ((palette.GetModeFlags() & kModeHiddenSymbols) != 0, c.hiddenSymbols)
            << int(c.before) << " " << c.command;
    }
    // The palette's flag is shared with other views, so it is cleared together with the context's
    // state.
    context.SetControllerState(0);
    context.SetControllerEditing(false, false);
    palette.SetModeFlags(kModeHiddenSymbols, 0);
}

TEST_F(Orvella4ViewDisplayCommandsTest, ViewModeCommandsSetTheScoresModeAndShowIt)
{
    struct Case {
        UINT nID;
        int mode;
    };
    // The modes do not follow the order of the ids: 902 to 905 give 3, 2, 0 and 1. Mode 1 comes
    // first and again last, so it is also entered from another mode.
    const Case cases[] = { { 905, 1 }, { 903, 2 }, { 904, 0 }, { 902, 3 }, { 905, 1 } };
    CScore& score = *m_pDocument->GetScore();
    for (const Case& c : cases) {
        switch (c.nID) {
        case 902:
            m_pScore->OnViewLong();
            break;
        case 903:
            m_pScore->OnViewFacing();
            break;
        case 904:
            m_pScore->OnViewHorizontal();
            break;
        // Stands for 905. A new id in the table needs a case of its own here, or it would run the
        // vertical view.
        default:
            m_pScore->OnViewVertical();
            break;
        }
        EXPECT_EQ(score.GetViewMode(), c.mode) << c.nID;
        for (const UINT nID : {902u, 903u, 904u, 905u})
            EXPECT_EQ(State(nID, &COrvella4View::OnUpdateViewMode).m_nCheck, nID == c.nID ? 1 : 0)
                << c.nID << " shows " << nID;
    }
}

TEST_F(Orvella4ViewDisplayCommandsTest, LongViewWithBothPanesOpensTheScanViewWindowAndTheNextModeClosesIt)
{
    Splitter().SetSplitterPos(200);
    Settle();
    // This is the premise of the test. With one pane alone, Long view would be tried under other
    // conditions and the checks below would say nothing about two panes.
    ASSERT_EQ(Splitter().GetPaneState(), CEMFSplitter::kBothPanes);
    m_pScore->OnViewLong();
    EXPECT_TRUE(IsScanViewWindowVisible());
    EXPECT_TRUE(m_pWindow->IsShown());
    // Three things have to agree: the real visibility, the window's own flag and the view's note
    // to show the window again. Leaving Long view clears all three.
    EXPECT_TRUE(m_pScore->GetReshowScanWindow());
    EXPECT_NE(Splitter().GetPaneState(), CEMFSplitter::kBothPanes) << "the score pane alone";

    m_pScore->OnViewVertical();
    EXPECT_FALSE(IsScanViewWindowVisible());
    EXPECT_FALSE(m_pWindow->IsShown());
    EXPECT_FALSE(m_pScore->GetReshowScanWindow());
}

TEST_F(Orvella4ViewDisplayCommandsTest, AZoomCommandOpensAHiddenWindowAndOnlySetsTheModeOfAShownOne)
{
    // On a hidden window the zoom command does two things: it opens the window and sets the zoom,
    // here 50 percent for 286.
    m_pScore->OnScanViewWindow(286);
    EXPECT_TRUE(IsScanViewWindowVisible());
    EXPECT_EQ(m_pWindow->GetZoomPercent(), 50);
    for (const UINT nID : {285u, 286u, 287u})
        EXPECT_EQ(State(nID, &COrvella4View::OnUpdateScanViewWindow).m_nCheck, nID == 286 ? 1 : 0) << nID;
    // Command 288 is no part of the zoom group. Its mark tells whether the window is visible, so
    // it is checked alongside 286.
    EXPECT_EQ(State(288, &COrvella4View::OnUpdateScanViewWindow).m_nCheck, 1);

    // The window is already open, so the same kind of command leaves it visible and only takes the
    // zoom from 50 to 25 percent.
    m_pScore->OnScanViewWindow(287);
    EXPECT_TRUE(IsScanViewWindowVisible());
    EXPECT_EQ(m_pWindow->GetZoomPercent(), 25);

    m_pScore->OnScanViewWindow(288);
    EXPECT_FALSE(IsScanViewWindowVisible());
    EXPECT_EQ(State(288, &COrvella4View::OnUpdateScanViewWindow).m_nCheck, 0);
    // The second toggle shows the window with the last chosen 25 percent, not with the 50 it was
    // first opened at.
    m_pScore->OnScanViewWindow(288);
    EXPECT_TRUE(IsScanViewWindowVisible());
    EXPECT_EQ(m_pWindow->GetZoomPercent(), 25) << "showing keeps the zoom";
}

TEST_F(Orvella4ViewDisplayCommandsTest, TheImagePaneHandsTheScanViewWindowToTheScorePaneWhileBothShow)
{
    Splitter().SetSplitterPos(200);
    Settle();
    COrvella4View* image = Pane(0, 0);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsImagePane());
    // The command goes to the image pane, at column 0, while the other tests send it to the score
    // pane at column 1.
    image->OnScanViewWindow(288);
    EXPECT_TRUE(IsScanViewWindowVisible());
}

TEST_F(Orvella4ViewDisplayCommandsTest, TheSourceCommandsAreOneRadioGroupOverTheWindowsFlags)
{
    // Two bits of the flags hold the source, 0x200 for 64777 and 0x100 for 64776. Comparing under
    // the mask 0x300 shows that choosing one also clears the other.
    m_pScore->OnZoomWindowSource(64777);
    EXPECT_EQ(m_pWindow->GetFlags() & 0x300, 0x200u);
    EXPECT_EQ(State(64776, &COrvella4View::OnUpdateZoomWindowSource).m_nCheck, 0);
    EXPECT_EQ(State(64777, &COrvella4View::OnUpdateZoomWindowSource).m_nCheck, 1);
    m_pScore->OnZoomWindowSource(64776);
    EXPECT_EQ(m_pWindow->GetFlags() & 0x300, 0x100u);
    EXPECT_EQ(State(64776, &COrvella4View::OnUpdateZoomWindowSource).m_nCheck, 1);
    EXPECT_EQ(State(64777, &COrvella4View::OnUpdateZoomWindowSource).m_nCheck, 0);
}

TEST_F(Orvella4ViewDisplayCommandsTest, PartNameCommandsStoreTheirValues)
{
    // Indexed by the id less 63580. The stored values are not simply that distance: 63583 stores
    // 4, 63584 stores 5 and the last, 63585, stores 3.
    const int values[] = { 0, 1, 2, 4, 5, 3 };
    for (UINT nID = 63580; nID <= 63585; ++nID) {
        // Cleared in each pass, as otherwise the first command's change would answer for the later
        // ones.
        m_pDocument->SetModifiedFlag(FALSE);
        m_pScore->OnPartNames(nID);
        EXPECT_EQ(m_pDocument->GetOptionInt(8240), values[nID - 63580]) << nID;
        EXPECT_TRUE(m_pDocument->IsModified()) << nID;
        for (UINT other = 63580; other <= 63585; ++other)
            EXPECT_EQ(State(other, &COrvella4View::OnUpdatePartNames).m_nCheck, other == nID ? 1 : 0)
                << nID << " shows " << other;
    }
}

TEST_F(Orvella4ViewDisplayCommandsTest, MeasureNumbersOffKeepTheStyleThatOnBringsBack)
{
    // Style 1 differs from the default 2, so getting 1 back shows that the style was remembered
    // while the setting held 0.
    m_pDocument->SetOptionInt(8243, 1);
    m_pScore->OnMeasureNumbers();
    EXPECT_EQ(m_pDocument->GetOptionInt(8243), 0);
    EXPECT_EQ(State(63591, &COrvella4View::OnUpdateMeasureNumbers).m_nCheck, 0);
    m_pScore->OnMeasureNumbers();
    EXPECT_EQ(m_pDocument->GetOptionInt(8243), 1);
    EXPECT_EQ(State(63591, &COrvella4View::OnUpdateMeasureNumbers).m_nCheck, 1);
}

TEST_F(Orvella4ViewDisplayCommandsTest, MeasureNumbersNeverSwitchedOffComeBackInTheDefaultStyle)
{
    // The 0 is written directly and not by the command, so no style was put aside and the command
    // falls back to 2.
    m_pDocument->SetOptionInt(8243, 0);
    m_pScore->OnMeasureNumbers();
    EXPECT_EQ(m_pDocument->GetOptionInt(8243), 2);
}

TEST_F(Orvella4ViewDisplayCommandsTest, SwitchesFlipTheirSettings)
{
    // Two commands share the setting and the update handler: 63544 is checked while it holds 1,
    // and 63543 while it holds 0.
    m_pScore->OnHideLyrics();
    EXPECT_EQ(m_pDocument->GetOptionInt(8247), 1);
    EXPECT_EQ(State(63544, &COrvella4View::OnUpdateLyrics).m_nCheck, 1);
    EXPECT_EQ(State(63543, &COrvella4View::OnUpdateLyrics).m_nCheck, 0);
    m_pScore->OnShowLyrics();
    EXPECT_EQ(m_pDocument->GetOptionInt(8247), 0);
    EXPECT_EQ(State(63543, &COrvella4View::OnUpdateLyrics).m_nCheck, 1);

    // The start value is read and not assumed, so the test holds for either default.
    const bool errors = m_pDocument->GetOptionBool(8252);
    m_pScore->OnShowErrorMeasures();
    EXPECT_EQ(m_pDocument->GetOptionBool(8252), !errors);
    EXPECT_EQ(State(32960, &COrvella4View::OnUpdateShowErrorMeasures).m_nCheck, errors ? 0 : 1);

    // Only 1 counts as on. From 3, as from 0, the command goes to 1, and from 1 it goes to 0.
    for (const int before : {0, 1, 3}) {
        m_pDocument->SetOptionInt(8321, before);
        m_pScore->OnPlayAsWritten();
        EXPECT_EQ(m_pDocument->GetOptionInt(8321), before == 1 ? 0 : 1) << before;
        EXPECT_EQ(State(32770, &COrvella4View::OnUpdatePlayAsWritten).m_nCheck, before == 1 ? 0 : 1) << before;
    }

    IPropertiesOwner& settings = *GetAppPropertiesOwner();
    for (const UINT setting : {65u, 66u}) {
        const bool before = settings.GetOptionBool(setting);
        if (setting == 65)
            m_pScore->OnShowActiveStaff();
        else
            m_pScore->OnShowMargins();
        EXPECT_EQ(settings.GetOptionBool(setting), !before) << setting;
        // These two settings belong to the application and not to the document, so they are put
        // back at once.
        settings.SetOptionBool(setting, before);
    }
}

} // namespace
} // namespace test
} // namespace ov
