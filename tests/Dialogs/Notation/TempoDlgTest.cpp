// The Tempo dialog: number field, slider of tens and base note kept in
// step, the speed kept across base notes, clamping to 30..200, the mark
// drawn in the paint frame; run by the metronome-mark tool it inserts the
// chosen mark as one undo step, and Cancel records nothing.

#include "Dialogs/Notation/TempoDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Pagging/Palette/PaletteTools.h"

#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

// The number field (control 1152): the spin box's buddy edit, whose text
// the dialog reads.
QLineEdit* Number(QWidget* modal)
{
    auto* spin = modal->findChild<OVQtSpinBox*>("spinBox");
    return spin != nullptr ? spin->GetBuddyEdit() : nullptr;
}

// Runs the dialog preset with the three values; the step acts, then OK.
INT_PTR RunTempo(CTempoDlg& dialog, const std::function<void(QWidget*)>& step)
{
    ModalDriver driver({ [&](QWidget* modal) {
        step(modal);
        ProgramDialogsFixture::Ok(modal);
    } });
    const INT_PTR result = dialog.DoModal();
    EXPECT_TRUE(driver.Finished());
    return result;
}

// Sets no member before opening, so this fixes the dialog's own starting values. The slider counts
// tens: 120 / 10 = 12. Beat unit 4 is the quarter, on the same scale as the unit of 5 for an
// eighth and 3 for a half.
TEST(TempoDlgTest, DefaultsShowAQuarterAt120WithTheSliderAt12)
{
    CTempoDlg dialog;
    std::string base;
    std::string number;
    int slider = 0;
    EXPECT_EQ(RunTempo(dialog,
                       [&](QWidget* modal) {
                           base = modal->findChild<QComboBox*>("comboBox")->currentText().toStdString();
                           number = Number(modal)->text().toStdString();
                           slider = modal->findChild<QSlider*>("slider")->value();
                       }),
              IDOK);
    EXPECT_EQ(base, "quarter");
    EXPECT_EQ(number, "120");
    EXPECT_EQ(slider, 12);
    EXPECT_EQ(dialog.m_nBeatUnit, 4);
    EXPECT_EQ(dialog.m_nDots, 0);
    EXPECT_EQ(dialog.m_nBeatsPerMinute, 120);
}

// Each case performs at most one action and then checks the slider while the dialog is open and
// the members after OK. The slider rounds to the nearest ten, with 95 going up to 10. A typed 250
// becomes 200, and a text without digits ends at the lower limit of 30.
TEST(TempoDlgTest, TheNumberSliderAndBaseNoteStayInStep)
{
    const struct {
        const char* name;
        int unit, dots, beats;
        const char* typed;
        int slider; // 0: not moved
        int baseItem; // -1: not changed
        int shownSlider;
        int resultUnit, resultDots, resultBeats;
    } cases[] = {
        { "typing 95", 4, 0, 120, "95", 0, -1, 10, 4, 0, 95 },
        { "typing 250", 4, 0, 120, "250", 0, -1, 20, 4, 0, 200 },
        { "a text without digits", 4, 0, 120, "abc", 0, -1, 3, 4, 0, 30 },
        { "slider to 7", 4, 0, 120, nullptr, 7, -1, 7, 4, 0, 70 },
        { "quarter 120 to eighth", 4, 0, 120, nullptr, 0, 0, 20, 5, 0, 200 },
        { "quarter 120 to half", 4, 0, 120, nullptr, 0, 3, 6, 3, 0, 60 },
        { "quarter 90 to dotted quarter", 4, 0, 90, nullptr, 0, 2, 6, 4, 1, 60 },
        { "a dotted quarter opens as itself", 4, 1, 80, nullptr, 0, -1, 8, 4, 1, 80 },
        { "an unlisted value opens on quarter", 6, 0, 100, nullptr, 0, -1, 10, 4, 0, 100 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTempoDlg dialog;
        dialog.m_nBeatUnit = c.unit;
        dialog.m_nDots = c.dots;
        dialog.m_nBeatsPerMinute = c.beats;
        int shownSlider = 0;
        RunTempo(dialog, [&](QWidget* modal) {
            if (c.typed != nullptr)
                Number(modal)->setText(c.typed);
            if (c.slider != 0)
                modal->findChild<QSlider*>("slider")->setValue(c.slider);
            if (c.baseItem >= 0)
                modal->findChild<QComboBox*>("comboBox")->setCurrentIndex(c.baseItem);
            shownSlider = modal->findChild<QSlider*>("slider")->value();
        });
        EXPECT_EQ(shownSlider, c.shownSlider);
        EXPECT_EQ(dialog.m_nBeatUnit, c.resultUnit);
        EXPECT_EQ(dialog.m_nDots, c.resultDots);
        EXPECT_EQ(dialog.m_nBeatsPerMinute, c.resultBeats);
    }
}

// One step up in the unit halves the duration and one step down doubles it, starting from 16384
// for unit 4. Unit 0 gives the quarter's value too. Dots add half and then a quarter of the base:
// 16384 + 8192 = 24576, and a further 4096 makes 28672.
TEST(TempoDlgTest, DurationsOfBaseNotes)
{
    EXPECT_EQ(CTempoDlg::Duration(4, 0), 16384);
    EXPECT_EQ(CTempoDlg::Duration(0, 0), 16384);
    EXPECT_EQ(CTempoDlg::Duration(5, 0), 8192);
    EXPECT_EQ(CTempoDlg::Duration(3, 0), 32768);
    EXPECT_EQ(CTempoDlg::Duration(4, 1), 24576);
    EXPECT_EQ(CTempoDlg::Duration(4, 2), 28672);
}

// Checks the drawing by the position of its dark columns rather than by comparing pictures, so
// small differences in fonts or smoothing do not break it.
TEST(TempoDlgTest, ThePaintFrameShowsTheNoteLeftOfTheNumber)
{
    CTempoDlg dialog;
    QImage picture;
    RunTempo(dialog, [&](QWidget* modal) {
        auto* frame = modal->findChild<QFrame*>("paintFrame");
        // A failing ASSERT leaves only this lambda. RunTempo still presses OK, so the dialog
        // closes and the test goes on to the null check of the picture.
        ASSERT_NE(frame, nullptr);
        picture = frame->grab().toImage();
    });
    ASSERT_FALSE(picture.isNull());
    // The columns holding dark ink, from the left.
    std::vector<int> inked;
    for (int x = 0; x < picture.width(); ++x) {
        // Two rows at the top and bottom are left out: a dark horizontal edge there would mark
        // every column as inked and hide the gap looked for below.
        for (int y = 2; y < picture.height() - 2; ++y) {
            if (qGray(picture.pixel(x, y)) < 96) {
                inked.push_back(x);
                // One dark pixel is enough, so each column enters the list once and in rising
                // order. That makes front() the leftmost and back() the rightmost inked column.
                break;
            }
        }
    }
    ASSERT_FALSE(inked.empty());
    EXPECT_GE(inked.front(), 18) << "the note starts at x = 20";
    EXPECT_LE(inked.front(), 30);
    // A gap after the note head and stem, then the "= 120" text further
    // right.
    bool gap = false;
    for (std::size_t index = 1; index < inked.size(); ++index)
        gap = gap || inked[index] - inked[index - 1] > 2;
    EXPECT_TRUE(gap);
    EXPECT_GT(inked.back(), inked.front() + 30);
}

class TempoDlgViewTest : public ProgramDialogsFixture {};

// Runs the dialog through a click with the palette tool, once cancelled and once confirmed, and
// follows the chosen values into the inserted chunk.
TEST_F(TempoDlgViewTest, TheMetronomeToolInsertsTheChosenMarkAsOneStep)
{
    CMeasure* measure = Measure(0);
    // Multiplying before dividing matters in integer arithmetic, as 9 / 10 on its own would be 0
    // and put the click at the left edge of the content.
    const CPoint spot = At(measure->GetContentLeft() + measure->GetContentWidth() * 9 / 10, 0x800C | kOwn);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    // Collects the marks anew on each call. The later check for exactly one therefore also
    // requires that the measure held none before.
    const auto marks = [&] {
        std::vector<CTempoMarkChunk*> found;
        for (CScoreObject* object : measure->GetChunks()) {
            if (auto* mark = dynamic_cast<CTempoMarkChunk*>(object))
                found.push_back(mark);
        }
        return found;
    };
    const auto clickWith = [&](const std::function<void(QWidget*)>& step) {
        // The tools are cleared and the metronome tool chosen again before each click, so the
        // second run does not depend on what the first one left selected.
        GetPaletteManager().ClearTools(true);
        Check(kToolMetronomeMark);
        Drive(step, [&] {
            Click(spot);
            return 0;
        });
    };
    clickWith([](QWidget* modal) {
        Number(modal)->setText("80");
        Cancel(modal);
    });
    EXPECT_EQ(history.GetUndoCount(), undoCount);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    clickWith([](QWidget* modal) {
        // The base note goes first because changing it rescales the number. In the other order the
        // typed 72 would become 72 * 16384 / 32768 = 36 for the half note.
        Child<QComboBox>(modal, "comboBox")->setCurrentIndex(3);
        Number(modal)->setText("72");
        Ok(modal);
    });
    const auto inserted = marks();
    ASSERT_EQ(inserted.size(), 1u);
    int unit = 0;
    int dots = 0;
    int beats = 0;
    inserted.front()->GetTempoMark(unit, dots, beats);
    EXPECT_EQ(unit, 3);
    EXPECT_EQ(dots, 0);
    EXPECT_EQ(beats, 72);
    EXPECT_EQ(history.GetUndoCount(), undoCount + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44096u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
