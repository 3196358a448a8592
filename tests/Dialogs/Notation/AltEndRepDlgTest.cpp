// The Repeats dialog: its eight boxes show and set the low bits of the
// ending mask and keep the others; run by a click with the start tool on a
// barline it records the mask as one undo step, the barline's type follows
// its ending fields, and OK or Cancel alike switch to the end tool.

#include "Dialogs/Notation/AltEndRepDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Systems/System.h"

#include <QtWidgets/QCheckBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

// Tests CAltEndRepDlg first alone, with a mask put in and read back, and then through the view,
// where a click with the start tool on a barline opens it. In the view tests ClickStart selects
// the tool, clicks the barline and lets a step work the dialog. Afterwards the undo history, the
// barline, the active tool and the saved bytes of the score are compared with their state before
// the click.
constexpr UINT kEndingStartTool = 16468;
constexpr UINT kEndingEndTool = 16469;

// Element n - 1 holds the state of the box named "checkBoxn". A box that is not found counts as
// unticked, so the result has kPassCount elements in any case.
std::vector<bool> CheckedBoxes(QWidget* modal)
{
    std::vector<bool> checked;
    for (int pass = 1; pass <= CAltEndRepDlg::kPassCount; ++pass) {
        auto* box = modal->findChild<QCheckBox*>(QString("checkBox%1").arg(pass));
        checked.push_back(box != nullptr && box->isChecked());
    }
    return checked;
}

TEST(AltEndRepDlgTest, TheBoxesShowAndSetTheLowBitsAndKeepTheOthers)
{
    // Box n stands for bit n - 1, so ticking 1 and 2 gives 1 + 2 = 3, and 8 gives 128. A click
    // toggles: on 0x305, box 1 clears bit 0 and box 4 sets bit 3, which gives 0x30C with bits 8
    // and 9 kept.
    const struct {
        DWORD mask;
        std::vector<int> click;
        DWORD result;
    } cases[] = {
        { 0, {}, 0 },
        { 0, { 1, 2 }, 3 },
        { 0, { 8 }, 128 },
        { 0x305, { 1, 4 }, 0x30C },
        { 0xFFFFFFFF, { 8 }, 0xFFFFFF7F },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        CAltEndRepDlg dialog;
        dialog.m_dwMask = c.mask;
        std::vector<bool> shown;
        ModalDriver driver({ [&](QWidget* modal) {
            // The boxes are read before any click, so the list shows what the dialog made of the
            // mask on opening.
            shown = CheckedBoxes(modal);
            for (const int pass : c.click)
                modal->findChild<QCheckBox*>(QString("checkBox%1").arg(pass))->click();
            test::ProgramDialogsFixture::Ok(modal);
        } });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        ASSERT_EQ(shown.size(), 8u);
        for (int bit = 0; bit < 8; ++bit)
            EXPECT_EQ(shown[static_cast<std::size_t>(bit)], (c.mask & (1u << bit)) != 0) << bit;
        EXPECT_EQ(dialog.m_dwMask, c.result);
    }
}

class AltEndRepDlgViewTest : public ProgramDialogsFixture {
protected:
    CBarlineChunk* FirstBarline() { return Measure(0)->GetSystem()->GetRightBarline(); }

    // A click with the start tool on the barline, the dialog driven by the
    // step.
    void ClickStart(CBarlineChunk& barline, const std::function<void(QWidget*)>& step)
    {
        // Other tools are cleared first, so the click is handled by the start tool alone.
        GetPaletteManager().ClearTools(true);
        Check(kEndingStartTool);
        const CPoint point = AtBox(barline);
        // The click returns only after the dialog it opens has closed, so the step has to be in
        // place beforehand.
        Drive(step, [&] {
            Click(point);
            return 0;
        });
    }
};

TEST_F(AltEndRepDlgViewTest, OkRecordsTheMaskAsOneStepAndTheTypeFollowsTheEndingFields)
{
    // The end flag decides the type: without passes it turns the double barline into kFinal, and
    // with pass 1 it turns a single one into kEndRepeat. Without the flag a single barline stays
    // single, whatever its passes.
    const struct {
        const char* name;
        int type;
        bool endingEnd;
        DWORD mask;
        std::vector<int> click;
        DWORD passes;
        int resultType;
    } cases[] = {
        { "nothing ticked on a double barline with the end flag", CBarlineChunk::kDouble, true, 0, {}, 0,
          CBarlineChunk::kFinal },
        { "one and two", CBarlineChunk::kSingle, false, 0, { 1, 2 }, 3, CBarlineChunk::kSingle },
        { "eight", CBarlineChunk::kSingle, false, 0, { 8 }, 128, CBarlineChunk::kSingle },
        { "bits above 7 kept", CBarlineChunk::kSingle, false, 0x300, { 2 }, 0x302, CBarlineChunk::kSingle },
        { "end flag and passes", CBarlineChunk::kSingle, true, 0, { 1 }, 1, CBarlineChunk::kEndRepeat },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBarlineChunk* barline = FirstBarline();
        ASSERT_NE(barline, nullptr);
        // The starting state is recorded as a step of its own, before the bytes and the undo count
        // are taken, so that only the dialog's step is measured.
        recorder.Begin(44122);
        CBarlineChunk::SetParam(*barline, recorder, 0, c.type);
        CBarlineChunk::SetEndingEnd(*barline, recorder, c.endingEnd);
        CBarlineChunk::SetEndingPasses(*barline, recorder, c.mask);
        // The type is set a second time so that the case starts from its own type, even if setting
        // the ending fields has changed it.
        CBarlineChunk::SetParam(*barline, recorder, 0, c.type);
        recorder.End();
        Context().Refresh();
        view->PaintAllPages();
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        const int undoCount = history.GetUndoCount();
        ClickStart(*barline, [&](QWidget* modal) {
            for (const int pass : c.click)
                Tick(modal, QString("checkBox%1").arg(pass).toLatin1().constData());
            Ok(modal);
        });
        // One step is recorded even in the case where no box is ticked.
        EXPECT_EQ(history.GetUndoCount(), undoCount + 1);
        // The preparing step has the same name id, so it is the count above that proves a new step
        // was added.
        EXPECT_EQ(history.GetCurrent()->GetNameId(), 44122u);
        EXPECT_EQ(barline->GetEndingPasses(), c.passes);
        EXPECT_EQ(barline->GetType(), c.resultType);
        EXPECT_TRUE(GetPaletteManager().IsToolActive(kEndingEndTool));
        // Only the dialog's step is taken back. The preparing step stays, and the next case
        // overwrites the type and both ending fields.
        history.Undo();
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

TEST_F(AltEndRepDlgViewTest, CancelRecordsNothingAndStillSwitchesToTheEndTool)
{
    CBarlineChunk* barline = FirstBarline();
    ASSERT_NE(barline, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    ClickStart(*barline, [&](QWidget* modal) {
        // A box is ticked first, so that Cancel has a change to throw away.
        Tick(modal, "checkBox3");
        Cancel(modal);
    });
    EXPECT_EQ(history.GetUndoCount(), undoCount);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
    EXPECT_TRUE(GetPaletteManager().IsToolActive(kEndingEndTool));
    EXPECT_FALSE(GetPaletteManager().IsToolActive(kEndingStartTool));
}

} // namespace
} // namespace ov
