// The score view's editing commands on the program's own score window,
// offscreen: the stem-direction preference without a selection, undo and
// redo of a click's insertion, Paste waiting for the click that places the
// copy, the editing controller's commands on selected notes through the
// command table, and the Lyric tool while lyrics are hidden.

#include "UI/ScoreView/Orvella4View.h"

#include "QtKit/Palettes/PaletteSelectorDlg.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/ScoreClipboard.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/ScoreTestSupport.h"
#include "UI/ActionRegistry.h"
#include "UI/Frames/MainFrame.h"
#include "UI/OVQtAction.h"
#include "UI/RecordingCmdUI.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

namespace ov {
namespace test {
namespace {

// Document setting 8247: 1 hides the lyrics.
constexpr UINT kSettingLyricsHidden = 8247;

// The tests act as a user would: they pick a tool, click on the staff and call the edit commands.
// Results are judged by two measures, the bytes the score would be saved as and the number of undo
// steps. Comparing bytes catches a change anywhere in the score, so an undo counts as complete
// only when they match again. The palette manager belongs to the application, so SetUp gives each
// test the same tools and modes and TearDown restores the old ones.
class Orvella4ViewEditingCommandsTest : public ScoreWindowFixture {
protected:
    void SetUp() override
    {
        ScoreWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_savedModes = GetPaletteManager().GetModeFlags();
        GetPaletteManager().ClearTools(true);
        // Auto beaming and auto spacing are in the mask but not in the value, so both are switched
        // off while Insert becomes the exclusive mode.
        GetPaletteManager().SetModeFlags(kExclusiveModeMask | kModeAutoBeaming | kModeAutoSpacing, kModeInsert);
        m_pScore = Pane(1, 0);
        ASSERT_NE(m_pScore, nullptr);
        ASSERT_NE(m_pScore->GetContext(), nullptr);
    }
    void TearDown() override
    {
        // The tools go first and the saved flags are written last, so nothing that clearing the
        // tools does to the flags remains.
        GetPaletteManager().ClearTools(true);
        GetPaletteManager().SetModeFlags(0xFFFFFFFF, m_savedModes);
        ScoreWindowFixture::TearDown();
    }

    // The client point of the third space of the first row's first measure,
    // near the measure's end (or at the fraction, per mille, of its
    // content), where the new score has room.
    CPoint EmptySpot(int perMille = 900)
    {
        ScoreContext& context = *m_pScore->GetContext();
        // The context has to be pointed at the first row and refreshed before its page is read.
        // Refresh is checked with EXPECT because an ASSERT cannot stand in a function that returns
        // a value.
        context.SetIndexes(0, 0, 0);
        EXPECT_TRUE(context.Refresh());
        const CENFStaff* row = context.GetPage()->GetSystem(0)->GetRow(0);
        const CMeasure* measure = row->GetMeasures().front();
        // The multiplication comes before the division, since perMille / 1000 alone would be 0 in
        // integers. A content width of 500 at 900 per mille gives 450.
        const int x = measure->GetContentLeft() + measure->GetContentWidth() * perMille / 1000;
        CScoreDrawContext& dc = context.GetDrawContext();
        dc.SetStaffRow(row);
        // The x position is relative to the staff, so it is converted while the staff is the
        // origin. The pushed origin is popped again, as the draw context is the view's own and is
        // used after the test's click too.
        dc.PushOrigin();
        dc.SetOriginToStaff();
        const int deviceX = dc.ToDeviceX(x);
        dc.PopOrigin();
        const CPoint device(deviceX, dc.StepToY(0x8002 | CScoreDrawContext::kRowSelf));
        // The device point counts from the page's start and the click from the window's corner:
        // the scroll offset is taken off and the ruler strip added. Device x 700 with a scroll of
        // 100 lands 600 to the right of the strip.
        const CPoint scroll = m_pScore->GetContextScrollPosition();
        return CPoint(device.x - scroll.x + COrvella4View::kRulerStrip, device.y - scroll.y + COrvella4View::kRulerStrip);
    }

    COrvella4View* m_pScore = nullptr;
    DWORD m_savedModes = 0;
};

TEST_F(Orvella4ViewEditingCommandsTest, StemDirectionWithNothingSelectedTurnsThePreferenceOfNewNotes)
{
    // Both stem bits are in the mask, so the test starts with Down set and Reverse clear. The flip
    // swaps the two, which makes the comparison cover the bit that goes as well as the bit that
    // comes.
    GetPaletteManager().SetModeFlags(kModeReverseStem | kModeStemDown, kModeStemDown);
    const int steps = m_pDocument->GetHistory().GetUndoCount();
    m_pScore->OnFlipStem();
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & (kModeReverseStem | kModeStemDown), kModeReverseStem);
    // The preference is palette state and not part of the score, so there is nothing to undo.
    EXPECT_EQ(m_pDocument->GetHistory().GetUndoCount(), steps);
}

TEST_F(Orvella4ViewEditingCommandsTest, UndoThenRedoRestoreTheScoreOfAClickedNote)
{
    GetPaletteManager().ToggleTool(kToolNoteQuarter);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
    // RDW_UPDATENOW paints before the call returns, so the click meets a window that has already
    // been drawn with the tool.
    m_pScore->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    CScore& score = *m_pDocument->GetScore();
    const std::vector<BYTE> before = SavedScoreBytes(score);
    const CPoint spot = EmptySpot();
    m_pScore->OnLButtonDown(MK_LBUTTON, spot);
    m_pScore->OnLButtonUp(0, spot);
    const std::vector<BYTE> after = SavedScoreBytes(score);
    // This must stop the test: if the click inserted nothing, undo and redo would compare equal
    // without having done anything.
    ASSERT_NE(after, before) << "the click inserted a note";

    CRecordingCmdUI undoState;
    m_pScore->OnUpdateEditUndo(&undoState);
    EXPECT_TRUE(undoState.m_bEnabled);
    m_pScore->OnEditUndo();
    EXPECT_EQ(SavedScoreBytes(score), before);
    CRecordingCmdUI redoState;
    m_pScore->OnUpdateEditRedo(&redoState);
    EXPECT_TRUE(redoState.m_bEnabled);
    m_pScore->OnEditRedo();
    EXPECT_EQ(SavedScoreBytes(score), after);
    // The same recorder is used again on purpose or not, but it still holds the enabled state from
    // above, so the handler has to write the disabled state actively.
    m_pScore->OnUpdateEditRedo(&redoState);
    EXPECT_FALSE(redoState.m_bEnabled);
}

TEST_F(Orvella4ViewEditingCommandsTest, ARightClickSelectsAMeasureThatEraseEmptiesInOneStep)
{
    GetPaletteManager().ToggleTool(kToolNoteQuarter);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
    m_pScore->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    CScore& score = *m_pDocument->GetScore();
    const CPoint spot = EmptySpot();
    m_pScore->OnLButtonDown(MK_LBUTTON, spot);
    m_pScore->OnLButtonUp(0, spot);
    const std::vector<BYTE> withNote = SavedScoreBytes(score);

    // The note tool is dropped and Select mode set, so that the right click selects the measure
    // and inserts nothing.
    GetPaletteManager().ClearTools(true);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeSelect);
    m_pScore->OnRButtonDown(MK_RBUTTON, spot);
    m_pScore->OnRButtonUp(0, spot);
    // Counted after the selection, so that the one new step can only come from Erase.
    const int steps = m_pDocument->GetHistory().GetUndoCount();
    m_pScore->OnEditErase();
    EXPECT_EQ(m_pDocument->GetHistory().GetUndoCount(), steps + 1);
    EXPECT_NE(SavedScoreBytes(score), withNote) << "the selected measure lost its note";
    m_pScore->OnEditUndo();
    EXPECT_EQ(SavedScoreBytes(score), withNote);
}

TEST_F(Orvella4ViewEditingCommandsTest, PasteWaitsForTheNextClickWhichPlacesTheCopyInOneStep)
{
    GetPaletteManager().ToggleTool(kToolNoteQuarter);
    m_pScore->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    CScore& score = *m_pDocument->GetScore();
    const CPoint spot = EmptySpot();
    m_pScore->OnLButtonDown(MK_LBUTTON, spot);
    m_pScore->OnLButtonUp(0, spot);
    GetPaletteManager().ClearTools(true);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeSelect);
    // The first column, as a rubber band around it selects it.
    CScoreSelection* column = m_pScore->GetContext()->SelectSystems(0, 0, -1);
    // The selection has to exist and be marked before Copy, which works on what is selected.
    ASSERT_NE(column, nullptr);
    column->MarkSelected();
    m_pScore->OnEditCopy();
    CScoreClipboard* clipboard = GetAppScoreClipboard();
    ASSERT_NE(clipboard, nullptr);
    ASSERT_FALSE(clipboard->IsEmpty()) << "the selected column was copied";
    // The baseline is taken after Copy. The checks below then speak of Paste alone, and the undo
    // has to lead back to exactly this state.
    const std::vector<BYTE> copied = SavedScoreBytes(score);
    const int steps = m_pDocument->GetHistory().GetUndoCount();

    m_pScore->OnEditPaste();
    // Paste only arms the clipboard and switches the exclusive mode. The click that follows does
    // the insertion, which is why the undo count is compared after the click and not here.
    EXPECT_TRUE(clipboard->IsPending());
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModePaste);
    EXPECT_EQ(SavedScoreBytes(score), copied) << "the command itself pastes nothing";
    m_pScore->OnLButtonDown(MK_LBUTTON, spot);
    m_pScore->OnLButtonUp(0, spot);
    EXPECT_EQ(m_pDocument->GetHistory().GetUndoCount(), steps + 1);
    EXPECT_NE(SavedScoreBytes(score), copied);
    m_pScore->OnEditUndo();
    EXPECT_EQ(SavedScoreBytes(score), copied);

    // The earlier paste has been undone, and here only the mode is looked at: it is a different
    // one from that of the plain Paste.
    m_pScore->OnEditPasteReplace();
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModePasteReplace);
}

TEST_F(Orvella4ViewEditingCommandsTest, ARightClickedMeasureIsWhatCopyTakes)
{
    GetPaletteManager().ToggleTool(kToolNoteQuarter);
    m_pScore->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    const CPoint spot = EmptySpot();
    m_pScore->OnLButtonDown(MK_LBUTTON, spot);
    m_pScore->OnLButtonUp(0, spot);
    GetPaletteManager().ClearTools(true);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeSelect);
    CScoreClipboard* clipboard = GetAppScoreClipboard();
    ASSERT_NE(clipboard, nullptr);
    // The clipboard belongs to the application and may still hold what an earlier test copied.
    // Emptied here, it can only be filled by the Copy below.
    clipboard->Clear();

    m_pScore->OnRButtonDown(MK_RBUTTON, spot);
    m_pScore->OnRButtonUp(0, spot);
    ScoreContext& context = *m_pScore->GetContext();
    const CMeasure* clicked = context.GetPage()->GetSystem(0)->GetRow(0)->GetMeasures().front();
    EXPECT_TRUE(clicked->IsWhollySelected());
    m_pScore->OnEditCopy();
    EXPECT_FALSE(clipboard->IsEmpty()) << "the right-clicked measure was copied";
}

TEST_F(Orvella4ViewEditingCommandsTest, SelectAllMarksEveryMeasureOfThePart)
{
    m_pScore->OnEditSelectAll();
    const CScoreSelection* selection = m_pScore->GetContext()->GetSelection();
    ASSERT_NE(selection, nullptr);
    ScoreContext& context = *m_pScore->GetContext();
    // The context is set to the first row and refreshed before its measures are read, as in
    // EmptySpot.
    context.SetIndexes(0, 0, 0);
    ASSERT_TRUE(context.Refresh());
    for (const CMeasure* measure : context.GetPage()->GetSystem(0)->GetRow(0)->GetMeasures())
        EXPECT_TRUE(measure->IsWhollySelected());
}

TEST_F(Orvella4ViewEditingCommandsTest, AFunctionKeyShowsItsSelectorPageAndHidesItWhenItIsOnShow)
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    CPaletteSelectorDlg* selector = frame->GetPaletteSelector();
    // The first step expects the page to appear, so the selector must start hidden; on a page
    // already on show the key would hide it.
    selector->ShowWindow(SW_HIDE);
    struct Step {
        UINT key;
        bool visible;
        int page;
    };
    // F3 shows page 1, F3 again hides it, F9 shows page 7, F5 turns to page
    // 3 and stays, F15 turns to the last page.
    const Step steps[] = { { 64760, true, 1 },  { 64760, false, 1 }, { 64766, true, 7 },
                           { 64762, true, 3 }, { 64772, true, 13 } };
    // The page is the key's id less 64759: 64760 gives 1, 64766 gives 7 and 64772 gives 13. Each
    // step starts from what the one before it left, so their order matters: the second key hides
    // the window only because the first opened that page, and hiding keeps page 1 current.
    for (const Step& step : steps) {
        m_pScore->OnPalettePage(step.key);
        EXPECT_EQ(selector->IsWindowVisible() != FALSE, step.visible) << step.key;
        EXPECT_EQ(selector->GetCurrentPage(), step.page) << step.key;
    }
    selector->ShowWindow(SW_HIDE);
}

TEST_F(Orvella4ViewEditingCommandsTest, TheControllersCommandsOnSelectedNotesAreEachOneStepThatUndoTakesBack)
{
    GetPaletteManager().ToggleTool(kToolNoteEighth);
    m_pScore->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    // The spot is worked out anew for each note, because the first insertion may move the
    // measure's content. Two eighths give the beam command something to join.
    for (const int perMille : {700, 900}) {
        const CPoint spot = EmptySpot(perMille);
        m_pScore->OnLButtonDown(MK_LBUTTON, spot);
        m_pScore->OnLButtonUp(0, spot);
    }
    GetPaletteManager().ClearTools(true);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeSelect);
    CScore& score = *m_pDocument->GetScore();
    const std::vector<BYTE> notes = SavedScoreBytes(score);
    COperationHistory& history = m_pDocument->GetHistory();

    CActionRegistry registry;
    // The commands are looked up by id and run through the handler stored in the table, so a
    // missing registration fails the test as well.
    COrvella4View::RegisterCommands(registry);
    // Beam notes, Stem direction, Half-beam direction, Apply auto spacing.
    for (const UINT nID : {32776u, 32837u, 63547u, 63545u}) {
        SCOPED_TRACE(nID);
        const OVQtAction* action = registry.FindAction(nID);
        ASSERT_NE(action, nullptr);
        // Count and modes are read again in each pass, and everything is selected again, because
        // the command and the undo of the pass before have changed the score in between.
        const int steps = history.GetUndoCount();
        const DWORD modes = GetPaletteManager().GetModeFlags();
        m_pScore->OnEditSelectAll();
        action->GetEntries().front().m_handler(m_pScore);
        // The loop moves on without the undo when the count is wrong. With no step recorded, the
        // undo would take back one of the two inserted notes and spoil the comparison for the
        // remaining commands.
        if (history.GetUndoCount() != steps + 1) {
            ADD_FAILURE() << "one step";
            continue;
        }
        // With notes selected, the stem command turns their stems and leaves the palette flags as
        // they were, the reverse of its behaviour without a selection.
        EXPECT_EQ(GetPaletteManager().GetModeFlags(), modes) << "the preference of new notes stays";
        m_pScore->OnEditUndo();
        EXPECT_EQ(SavedScoreBytes(score), notes);
    }
}

TEST_F(Orvella4ViewEditingCommandsTest, TheLyricToolIsDisabledWhileTheDocumentHidesLyrics)
{
    for (const int hidden : {0, 1}) {
        m_pDocument->SetOptionInt(kSettingLyricsHidden, hidden);
        CRecordingCmdUI state;
        // The update handler serves the palette's tools and picks the tool by this id.
        state.m_nID = kToolLyric;
        m_pScore->OnUpdatePaletteTool(&state);
        EXPECT_EQ(state.m_bEnabled, hidden == 0 ? TRUE : FALSE) << hidden;
    }
    // The last pass hides the lyrics, so they are shown again before the fixture closes.
    m_pDocument->SetOptionInt(kSettingLyricsHidden, 0);
}

} // namespace
} // namespace test
} // namespace ov
