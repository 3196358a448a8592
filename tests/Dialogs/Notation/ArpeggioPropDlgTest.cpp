// The arpeggio dialog: the slider's five positions against the spread
// values, "Back to default" from the remembered spread, "Reset Defaults"
// writing the built-in spread at once; run by the properties click it
// records the spread of the arpeggio (or of all) as one undo step and
// remembers it when asked.

#include "Dialogs/Notation/ArpeggioPropDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Pagging/ScopedAppOptions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;
using test::ScopedAppOptions;

// Tests how CArpeggioPropDlg turns spreads into slider positions and back, how its two default
// buttons treat the remembered setting, and what the properties click records in the score. The
// tests that open the dialog first create a ScopedAppOptions with DefineSpread, which supplies the
// setting that the dialog and RememberedSpread read. The view tests then insert two arpeggios,
// save the score's bytes and compare them after Undo or Cancel. The setting is checked apart from
// the score, because it is written outside the undo history.
constexpr UINT kSpreadSetting = 1062;

// Defines the setting with the built-in value 32, the one that "Reset Defaults" brings back. It
// has the signature ScopedAppOptions takes, so each test can pass it directly.
void DefineSpread(IPropertiesOwner& settings)
{
    settings.BeginValueDefinitions(false);
    settings.DefineInt(kSpreadSetting, false, 32);
}

int RememberedSpread()
{
    return GetAppPropertiesOwner()->GetInt(kSpreadSetting);
}

TEST(ArpeggioPropDlgTest, SpreadsAndPositionsMapAsTheSliderShowsThem)
{
    // Positions count steps of 32, so 96 is position 3. A spread that is none of the five steps
    // goes to the middle, not to the nearest step: both 40 and 255 give 2.
    const struct {
        int spread;
        int position;
    } toPosition[] = { { 0, 0 }, { 32, 1 }, { 40, 2 }, { 64, 2 }, { 96, 3 }, { 128, 4 }, { 255, 2 } };
    for (const auto& c : toPosition)
        EXPECT_EQ(CArpeggioPropDlg::PositionOfSpread(c.spread), c.position) << c.spread;
    // Positions outside 0 to 4, here 7 and -1, give the full spread 128. The two mappings are not
    // inverse for odd values: 40 goes to position 2 and comes back as 64.
    const struct {
        int position;
        int spread;
    } toSpread[] = { { 0, 0 }, { 1, 32 }, { 2, 64 }, { 3, 96 }, { 4, 128 }, { 7, 128 }, { -1, 128 } };
    for (const auto& c : toSpread)
        EXPECT_EQ(CArpeggioPropDlg::SpreadOfPosition(c.position), c.spread) << c.position;
}

TEST(ArpeggioPropDlgTest, ResetDefaultsWritesAtOnceAndBackToDefaultShowsIt)
{
    ScopedAppOptions options(DefineSpread);
    // The remembered 128, the dialog's position 3 and the built-in 32 belong to three different
    // positions, so each expected value has only one possible source.
    GetAppPropertiesOwner()->SetInt(kSpreadSetting, 128);
    CArpeggioPropDlg dialog;
    dialog.m_nPosition = 3;
    // The -1 values lie outside the slider's range, so a step that did not run fails the checks
    // below.
    int shown = -1;
    int afterReset = -1;
    int afterBack = -1;
    int maximum = -1;
    ModalDriver driver({ [&](QWidget* modal) {
        auto* slider = modal->findChild<QSlider*>("slider1");
        shown = slider->value();
        maximum = slider->maximum();
        // The reset writes 32 to the setting and leaves the slider at 3. Only the next button
        // reads the setting, and moves the slider to 32 / 32 = 1.
        modal->findChild<QPushButton*>("btnResetDefaults")->click();
        afterReset = slider->value();
        modal->findChild<QPushButton*>("btnDefault")->click();
        afterBack = slider->value();
        ProgramDialogsFixture::Cancel(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(maximum, 4);
    EXPECT_EQ(afterReset, 3) << "the slider does not move";
    EXPECT_EQ(afterBack, 1);
    EXPECT_EQ(RememberedSpread(), 32) << "Cancel does not take the reset back";
}

class ArpeggioPropDlgViewTest : public ProgramDialogsFixture {
protected:
    // An arpeggio on the first event of the first measure of each staff,
    // with the spreads, recorded as one step; the arpeggios.
    std::vector<CArpeggioChunk*> AddArpeggios(int upperSpread, int lowerSpread)
    {
        std::vector<CArpeggioChunk*> arpeggios;
        // Both insertions lie between one Begin and End, so they make a single undo step.
        recorder.Begin(44163);
        for (int row = 0; row < 2; ++row) {
            CMeasure* measure = Row(0, row)->GetMeasures().front();
            const auto events = EventsOf(*measure);
            // A measure without events, or an insertion that fails, ends the loop and leaves the
            // list short. End is still reached, and the callers require two arpeggios before they
            // go on.
            if (events.empty())
                break;
            CArpeggioChunk* arpeggio = CArpeggioChunk::InsertArpeggio(recorder, *events.front(), 0);
            if (arpeggio == nullptr)
                break;
            CArpeggioChunk::SetSpreadRecorded(*arpeggio, recorder, row == 0 ? upperSpread : lowerSpread);
            arpeggios.push_back(arpeggio);
        }
        recorder.End();
        // The new arpeggios are laid out and painted before anything is clicked, since the click
        // has to find them on the page.
        part->Relayout();
        Context().Refresh();
        view->PaintAllPages();
        return arpeggios;
    }
};

TEST_F(ArpeggioPropDlgViewTest, ASpreadOfFortyOpensInTheMiddleAndIsWrittenBackAsSixtyFour)
{
    ScopedAppOptions options(DefineSpread);
    const auto arpeggios = AddArpeggios(40, 96);
    ASSERT_EQ(arpeggios.size(), 2u);
    // Taken after the arpeggios were added, so Undo is expected to lead back to this state and not
    // to the empty measures.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    int shown = -1;
    // The slider is not touched: OK alone writes back the spread of the position shown, which
    // turns 40 into 64.
    ClickProperties(Row(0, 0), *arpeggios[0], [&](QWidget* modal) {
        shown = Child<QSlider>(modal, "slider1")->value();
        Ok(modal);
    });
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(arpeggios[0]->GetSpread(), 64);
    // With no box ticked, the other arpeggio keeps its 96 and the setting keeps its 32.
    EXPECT_EQ(arpeggios[1]->GetSpread(), 96);
    EXPECT_EQ(RememberedSpread(), 32);
    EXPECT_EQ(history.GetUndoCount(), undoCount + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44163u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ArpeggioPropDlgViewTest, BothBoxesAtTheFullSpreadGiveEveryArpeggioAndTheSetting128)
{
    ScopedAppOptions options(DefineSpread);
    const auto arpeggios = AddArpeggios(0, 32);
    ASSERT_EQ(arpeggios.size(), 2u);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    ClickProperties(Row(0, 0), *arpeggios[0], [&](QWidget* modal) {
        // Position 4 is the full spread, 4 * 32 = 128. With both boxes ticked it reaches the
        // second arpeggio and the setting too.
        Child<QSlider>(modal, "slider1")->setValue(4);
        Tick(modal, "check1");
        Tick(modal, "applyToLib");
        Ok(modal);
    });
    EXPECT_EQ(arpeggios[0]->GetSpread(), 128);
    EXPECT_EQ(arpeggios[1]->GetSpread(), 128);
    EXPECT_EQ(RememberedSpread(), 128);
    // One Undo takes back the change to both arpeggios.
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ArpeggioPropDlgViewTest, CancelAfterResetDefaultsRecordsNothingAndKeepsTheReset)
{
    ScopedAppOptions options(DefineSpread);
    // The setting starts at 96, so the 32 found at the end must come from the reset.
    GetAppPropertiesOwner()->SetInt(kSpreadSetting, 96);
    const auto arpeggios = AddArpeggios(64, 64);
    ASSERT_EQ(arpeggios.size(), 2u);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    ClickProperties(Row(0, 0), *arpeggios[0], [&](QWidget* modal) {
        // The slider is moved away from the arpeggio's 64, so that Cancel has a change to drop.
        Child<QSlider>(modal, "slider1")->setValue(0);
        Tick(modal, "btnResetDefaults");
        Cancel(modal);
    });
    EXPECT_EQ(history.GetUndoCount(), undoCount);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
    // The reset wrote the setting at once, so Cancel does not bring back the 96.
    EXPECT_EQ(RememberedSpread(), 32);
}

} // namespace
} // namespace ov
