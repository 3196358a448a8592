// The Measure Properties dialog: the three enable rules of its set-up; run
// by the properties click on a barline it opens on the barline's and the
// following column's values, records every value as one undo step, and
// Cancel records nothing.

#include "Dialogs/Notation/BarlinePropertiesDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

// Tests CBarlinePropertiesDlg first alone, for the controls its three flags enable, and then by
// properties clicks on barlines of the fixture's part. The view tests read the controls as the
// dialog opens, change some of them and close it, and then compare the barline, the following
// column and the undo history. The playback choice is stored in the lock of the column after the
// barline, while play count, layout break and parameter 1 are read from the barline itself. Undo
// must bring back the bytes saved before the click.
constexpr UINT kPlayAsWritten = 8321;

TEST(BarlinePropertiesDlgTest, EachAllowedFlagEnablesItsControls)
{
    // The rows switch the flags in different combinations, so a control tied to the wrong flag
    // shows up in at least one of them.
    const struct {
        int split;
        int repeat;
        int playback;
    } cases[] = { { 1, 0, 1 }, { 0, 1, 0 }, { 0, 0, 0 }, { 1, 1, 1 } };
    for (const auto& c : cases) {
        CBarlinePropertiesDlg dialog;
        dialog.m_bSplitAllowed = c.split;
        dialog.m_bRepeatAllowed = c.repeat;
        dialog.m_bPlaybackAllowed = c.playback;
        dialog.m_nRepeat = 3;
        dialog.m_nPageLayout = 2;
        std::vector<bool> enabled;
        int repeatShown = -1;
        int layoutShown = -1;
        ModalDriver driver({ [&](QWidget* modal) {
            // The order of these names must match the expected list below, which is compared
            // element by element.
            for (const char* name : { "check2", "combo2", "static1", "combo1", "static2", "static3", "combo6" })
                enabled.push_back(modal->findChild<QWidget*>(name)->isEnabled());
            repeatShown = modal->findChild<QComboBox*>("combo2")->currentIndex();
            layoutShown = modal->findChild<QComboBox*>("combo6")->currentIndex();
            ProgramDialogsFixture::Ok(modal);
        } });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        // The split flag governs check2, the repeat flag combo2 and static1, and the playback flag
        // combo1, static2 and static3. The page layout list combo6 is enabled in every case.
        const std::vector<bool> expected = { c.split != 0,    c.repeat != 0,   c.repeat != 0,  c.playback != 0,
                                             c.playback != 0, c.playback != 0, true };
        EXPECT_EQ(enabled, expected);
        // The list shows its value whether or not it is enabled.
        EXPECT_EQ(repeatShown, 3);
        EXPECT_EQ(layoutShown, 2);
        EXPECT_EQ(dialog.m_nRepeat, 3) << "a disabled list keeps its value";
    }
}

class BarlinePropertiesDlgViewTest : public ProgramDialogsFixture {
protected:
    // What the dialog showed when it opened.
    struct SShown {
        // -1 is what an empty list reports as its index, so an unread value cannot pass for one of
        // the choices 0 and 1.
        int playback = -1;
        bool playbackEnabled = false;
        bool repeatEnabled = false;
        bool splitEnabled = false;
    };

    // Has to be called while the dialog is open and before the step changes anything, as it reads
    // the live controls.
    static SShown Read(QWidget* modal)
    {
        SShown shown;
        shown.playback = Child<QComboBox>(modal, "combo1")->currentIndex();
        shown.playbackEnabled = Child<QComboBox>(modal, "combo1")->isEnabled();
        shown.repeatEnabled = Child<QComboBox>(modal, "combo2")->isEnabled();
        shown.splitEnabled = Child<QCheckBox>(modal, "check2")->isEnabled();
        return shown;
    }

    CBarlineChunk* BarlineAfter(int column) { return Measure(column)->GetSystem()->GetRightBarline(); }

    // Records the type as an undo step of its own, then lays out and paints again, so that the
    // following click meets the barline in its new form. Callers save their bytes and undo counts
    // after this call.
    void SetType(CBarlineChunk& barline, int type)
    {
        recorder.Begin(44117);
        CBarlineChunk::SetParam(barline, recorder, 0, type);
        recorder.End();
        part->Relayout();
        Context().Refresh();
        view->PaintAllPages();
    }
};

TEST_F(BarlinePropertiesDlgViewTest, APartsLastBarlineOpensOnTheTimeSignatureAndOkChangesNoColumn)
{
    CSystemManager* grid = part->GetSystemManager();
    CSystem* last = grid->GetSystem(grid->GetSystemCount() - 1);
    CBarlineChunk* barline = last->GetRightBarline();
    ASSERT_NE(barline, nullptr);
    // The locks of all columns are kept, because the point is that no column changes, not just a
    // particular one.
    std::vector<int> locks;
    for (int index = 0; index < grid->GetSystemCount(); ++index)
        locks.push_back(grid->GetSystem(index)->GetParamValue(CSystem::kLock));
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    SShown shown;
    ClickProperties(Row(1, 0), *barline, [&](QWidget* modal) {
        shown = Read(modal);
        // "As written" is chosen although no column follows the last barline that could take it,
        // so the locks must stay the same.
        Child<QComboBox>(modal, "combo1")->setCurrentIndex(1);
        Ok(modal);
    });
    // Index 0 is the time signature, the choice shown where there is no following column to read.
    EXPECT_EQ(shown.playback, 0);
    EXPECT_FALSE(shown.splitEnabled) << "the line's last barline";
    std::vector<int> after;
    for (int index = 0; index < grid->GetSystemCount(); ++index)
        after.push_back(grid->GetSystem(index)->GetParamValue(CSystem::kLock));
    EXPECT_EQ(after, locks);
    // The dialog still records its one step, even though the playback choice had nowhere to go.
    EXPECT_EQ(history.GetUndoCount(), undoCount + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44164u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(BarlinePropertiesDlgViewTest, TheRepeatListIsOfferedOnLeftRepeatsAndStoresTheCount)
{
    // Of these four types only 6 and 4 offer the repeat list, and 5 and 1 leave it disabled.
    const struct {
        int type;
        bool offered;
    } cases[] = { { 5, false }, { 6, true }, { 4, true }, { 1, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CBarlineChunk* barline = BarlineAfter(1);
        ASSERT_NE(barline, nullptr);
        SetType(*barline, c.type);
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        SShown shown;
        ClickProperties(Row(0, 0), *barline, [&](QWidget* modal) {
            shown = Read(modal);
            // The choice is made only where a user could make it, so the other types show what OK
            // does with an untouched list.
            if (shown.repeatEnabled)
                Child<QComboBox>(modal, "combo2")->setCurrentIndex(2);
            Ok(modal);
        });
        EXPECT_EQ(shown.repeatEnabled, c.offered);
        EXPECT_TRUE(shown.splitEnabled) << "a barline inside the line";
        // The list starts at two plays, so index 2 is stored as 2 + 2 = 4. A barline without the
        // list is left with 2.
        EXPECT_EQ(barline->GetPlayCount(), c.offered ? 4 : 2);
        // Takes back the dialog's step only. The type set for this case stays, and the next round
        // replaces it.
        history.Undo();
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

TEST_F(BarlinePropertiesDlgViewTest, PlayingAsWrittenDisablesThePlaybackListOnAsWritten)
{
    // The document gets settings of its own with the option set to 1. This happens before the
    // click, because the dialog takes the option into account when it opens.
    document.settings = std::make_unique<IPropertiesOwner>();
    document.settings->BeginOptionDefinitions(false);
    document.settings->DefineInt(kPlayAsWritten, false, 1);
    CBarlineChunk* barline = BarlineAfter(0);
    ASSERT_NE(barline, nullptr);
    CSystem* following = barline->GetRightSystem();
    ASSERT_NE(following, nullptr);
    // Kept to show that OK with a disabled playback list does not write to the following column.
    const int lock = following->GetParamValue(CSystem::kLock);
    // Starts as true, so the check below fails if the step never runs.
    bool labelsEnabled = true;
    SShown shown;
    ClickProperties(Row(0, 0), *barline, [&](QWidget* modal) {
        shown = Read(modal);
        // Joined with "or", so a single label left enabled is enough to fail the check.
        labelsEnabled = Child<QLabel>(modal, "static2")->isEnabled() || Child<QLabel>(modal, "static3")->isEnabled();
        Ok(modal);
    });
    // Index 1 is "as written", which the list shows here although it cannot be changed.
    EXPECT_EQ(shown.playback, 1);
    EXPECT_FALSE(shown.playbackEnabled);
    EXPECT_FALSE(labelsEnabled);
    EXPECT_EQ(following->GetParamValue(CSystem::kLock), lock) << "no column changes";
}

TEST_F(BarlinePropertiesDlgViewTest, OkRecordsTheValuesAndCancelNothing)
{
    CBarlineChunk* barline = BarlineAfter(2);
    ASSERT_NE(barline, nullptr);
    CSystem* following = barline->GetRightSystem();
    ASSERT_NE(following, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    // The first run changes two values and cancels. The second can use the same saved bytes and
    // undo count, because nothing may have changed in between.
    ClickProperties(Row(0, 0), *barline, [&](QWidget* modal) {
        Child<QComboBox>(modal, "combo6")->setCurrentIndex(2);
        Tick(modal, "check1");
        Cancel(modal);
    });
    EXPECT_EQ(history.GetUndoCount(), undoCount);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    ClickProperties(Row(0, 0), *barline, [&](QWidget* modal) {
        Child<QComboBox>(modal, "combo1")->setCurrentIndex(1);
        Child<QComboBox>(modal, "combo6")->setCurrentIndex(2);
        Tick(modal, "check1");
        Ok(modal);
    });
    // Three controls were changed, yet they make one step, and a single Undo below takes all of
    // them back.
    EXPECT_EQ(history.GetUndoCount(), undoCount + 1);
    // The index of combo6 is stored unchanged as the layout break.
    EXPECT_EQ(barline->GetLayoutBreak(), 2);
    // The ticked check1 arrives as parameter 1 of the barline.
    EXPECT_EQ(barline->GetParam(1), 1);
    // Index 1 of combo1 clears the lock of the following column to 0.
    EXPECT_EQ(following->GetParamValue(CSystem::kLock), 0) << "as written";
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
