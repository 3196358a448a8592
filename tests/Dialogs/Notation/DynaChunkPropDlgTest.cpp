// The dynamics properties dialog: the two values kept to their constraint
// whichever moves, "Reset Defaults" and "Back to default", the none box,
// the custom text trimmed; run by the properties click on a slur or a tempo
// word it records one undo step, and Cancel changes neither the score nor
// the settings.

#include "Dialogs/Notation/DynaChunkPropDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Pagging/ScopedAppOptions.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Staves/Staff.h"

#include <QtWidgets/QCheckBox>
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
using test::ScopedAppOptions;

// The last test hands this to Check before clicking in the score; the click must then leave a
// CTempoSymbolChunk in the first measure, or that test stops at its null check.
constexpr UINT kToolLargo = 16518;

// Runs the dialog; the step acts, then OK.
INT_PTR RunRange(CDynaChunkPropDlg& dialog, const std::function<void(QWidget*)>& step)
{
    // The driver has to exist before DoModal, which blocks until the dialog closes. The step runs
    // inside that call, so the values it captures by reference are ready once RunRange returns.
    ModalDriver driver({ [&](QWidget* modal) {
        step(modal);
        ProgramDialogsFixture::Ok(modal);
    } });
    const INT_PTR result = dialog.DoModal();
    // An EXPECT, since the ASSERT macros of GoogleTest can't be used in a function that returns a
    // value.
    EXPECT_TRUE(driver.Finished());
    return result;
}

// The name must be the widget's object name. findChild gives null when nothing matches, and the
// callers use the result without a check.
QSpinBox* Box(QWidget* modal, const char* name)
{
    return modal->findChild<QSpinBox*>(name);
}

TEST(DynaChunkPropDlgTest, TheOtherValueFollowsWhereTheConstraintAsks)
{
    enum EMove { kStartSlider, kEndSlider, kStartBox, kEndBox };
    // A row holds the range, the constraint, the values before, one move, and the values after.
    // First row: start 60 and end 35 with start not below end; moving the end to 80 would put the
    // start under it, so the start is pulled up to 80 as well. In the third row the end goes to
    // 20, 60 is still above it, and the start stays.
    const struct {
        const char* name;
        int minimum, maximum;
        // notAbove asks for start <= end, notBelow for start >= end. No row sets both; with
        // neither, as in the last row, 20 and 60 stand side by side.
        bool notAbove, notBelow;
        int start, end;
        EMove move;
        int to;
        int resultStart, resultEnd;
    } cases[] = {
        { "deceleration end above start", 15, 100, false, true, 60, 35, kEndSlider, 80, 80, 80 },
        { "deceleration start below end", 15, 100, false, true, 60, 35, kStartSlider, 20, 20, 20 },
        { "deceleration end below start", 15, 100, false, true, 60, 35, kEndSlider, 20, 60, 20 },
        { "accelerando start typed above end", 100, 400, true, false, 100, 150, kStartBox, 200, 200, 200 },
        { "accelerando end typed below start", 100, 400, true, false, 120, 150, kEndBox, 110, 110, 110 },
        { "accelerando end above start", 100, 400, true, false, 100, 150, kEndSlider, 300, 100, 300 },
        { "no constraint", 10, 127, false, false, 90, 60, kStartSlider, 20, 20, 60 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDynaChunkPropDlg dialog;
        dialog.m_nMinimum = c.minimum;
        dialog.m_nMaximum = c.maximum;
        dialog.m_bStartNotAboveEnd = c.notAbove;
        dialog.m_bStartNotBelowEnd = c.notBelow;
        dialog.m_nStart = c.start;
        dialog.m_nEnd = c.end;
        // The widgets have to be read while the dialog is open, so what the boxes show is copied
        // out here. The dialog's own members are compared after OK.
        int shownStart = 0;
        int shownEnd = 0;
        RunRange(dialog, [&](QWidget* modal) {
            // setValue emits valueChanged when the value differs, which is what makes the dialog
            // react as to a user's move. The target of each row therefore differs from the value
            // it replaces, such as 35 to 80.
            switch (c.move) {
            case kStartSlider:
                modal->findChild<QSlider*>("slider1")->setValue(c.to);
                break;
            case kEndSlider:
                modal->findChild<QSlider*>("slider2")->setValue(c.to);
                break;
            case kStartBox:
                Box(modal, "spinBoxStart")->setValue(c.to);
                break;
            case kEndBox:
                Box(modal, "spinBoxEnd")->setValue(c.to);
                break;
            }
            // Both boxes are read whichever control moved, so a slider move that failed to reach
            // its own box, or the other row, shows up here.
            shownStart = Box(modal, "spinBoxStart")->value();
            shownEnd = Box(modal, "spinBoxEnd")->value();
        });
        EXPECT_EQ(dialog.m_nStart, c.resultStart);
        EXPECT_EQ(dialog.m_nEnd, c.resultEnd);
        EXPECT_EQ(shownStart, c.resultStart) << "the boxes follow";
        EXPECT_EQ(shownEnd, c.resultEnd);
    }
}

// Three different pairs are in play: 70/40 current, 90/50 default and 100/35 factory. Whichever
// pair the sliders show afterwards tells which source a button used; equal numbers would hide a
// mix-up.
TEST(DynaChunkPropDlgTest, ResetDefaultsMovesNothingAndBackToDefaultThenShowsTheBuiltInValues)
{
    CDynaChunkPropDlg dialog;
    dialog.m_nMinimum = 15;
    dialog.m_nMaximum = 100;
    dialog.m_nStart = 70;
    dialog.m_nEnd = 40;
    dialog.m_nDefaultStart = 90;
    dialog.m_nDefaultEnd = 50;
    dialog.m_nFactoryStart = 100;
    dialog.m_nFactoryEnd = 35;
    std::vector<int> afterReset;
    std::vector<int> afterBack;
    RunRange(dialog, [&](QWidget* modal) {
        // The reset is clicked first and the sliders read at once, to show 70/40 untouched. The
        // second click then has to give 100/35; 90/50 would mean that it still used the defaults
        // the reset had given up.
        modal->findChild<QPushButton*>("btnResetDefaults")->click();
        afterReset = { modal->findChild<QSlider*>("slider1")->value(), modal->findChild<QSlider*>("slider2")->value() };
        modal->findChild<QPushButton*>("btnDefault")->click();
        afterBack = { modal->findChild<QSlider*>("slider1")->value(), modal->findChild<QSlider*>("slider2")->value() };
    });
    EXPECT_EQ(afterReset, (std::vector<int>{ 70, 40 }));
    EXPECT_EQ(afterBack, (std::vector<int>{ 100, 35 }));
    // This flag is how the caller learns of the reset after the dialog has closed, as no slider
    // moved for it.
    EXPECT_TRUE(dialog.m_bResetPressed);
    EXPECT_EQ(dialog.m_nStart, 100);
    EXPECT_EQ(dialog.m_nEnd, 35);
}

// Goes through GetScoreDialogs with a request that is both input and result. The single value
// travels in request.start although the end row's slider2 edits it: 40 goes in, the default button
// makes it 85, and 85 comes back in request.start.
TEST(DynaChunkPropDlgTest, OneValueShowsInTheEndRowAndADynamicMarkOfType16Offers85)
{
    SRangePropertiesRequest request;
    request.titleId = 61459;
    request.startLabelId = 61461;
    request.applyTextId = 61460;
    request.nameShown = true;
    request.name = "  forte possibile ";
    request.minimum = 10;
    request.maximum = 127;
    request.builtInStart = 85;
    request.rememberedStart = 85;
    request.start = 40;
    request.applyToAll = true;
    // The locals start at the opposite of what is expected, so a step that didn't run can't pass
    // as a success.
    bool startRowShown = true;
    bool noneShown = true;
    int back = 0;
    bool applyShown = false;
    ModalDriver driver({ [&](QWidget* modal) {
        // isHidden reports whether the widget itself was hidden, whereas isVisible also depends on
        // its parents being shown.
        startRowShown = !modal->findChild<QSlider*>("slider1")->isHidden();
        noneShown = !modal->findChild<QCheckBox*>("none")->isHidden();
        applyShown = modal->findChild<QCheckBox*>("check1")->isChecked();
        modal->findChild<QPushButton*>("btnDefault")->click();
        back = modal->findChild<QSlider*>("slider2")->value();
        ProgramDialogsFixture::Ok(modal);
    } });
    EXPECT_TRUE(GetScoreDialogs().RangeProperties(nullptr, request));
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(startRowShown);
    EXPECT_FALSE(noneShown);
    EXPECT_TRUE(applyShown);
    EXPECT_EQ(back, 85);
    EXPECT_EQ(request.start, 85);
    EXPECT_EQ(request.name, "forte possibile") << "blanks around the text go";
    // Going back to the default is neither a reset nor a wish to remember the value, so both flags
    // stay false.
    EXPECT_FALSE(request.reset);
    EXPECT_FALSE(request.remember);
}

class DynaChunkPropDlgViewTest : public ProgramDialogsFixture {
protected:
    // The kind is compared before the cast, and the search ends at the first object of that kind.
    // The result is null if there is none or if that object isn't a Span, so callers assert on it.
    template <typename Span>
    static Span* FirstSpan(const CStaff& staff, DWORD kind)
    {
        for (CScoreObject* object : staff.GetSpanData()) {
            if (object->GetKind() == kind)
                return dynamic_cast<Span*>(object);
        }
        return nullptr;
    }
};

TEST_F(DynaChunkPropDlgViewTest, NoneOnASlurDisablesTheSliderAndStoresTheNoneState)
{
    // Gives setting 1027 a known value, so the check after Cancel can tell that ticking
    // "applyToLib" didn't write to it.
    ScopedAppOptions options([](IPropertiesOwner& settings) {
        settings.BeginValueDefinitions(false);
        settings.DefineInt(1027, false, 25);
    });
    auto* slur = FirstSpan<CSlurChunkData>(*Measure(0)->GetStaff(), MakeKind("slu-"));
    ASSERT_NE(slur, nullptr);
    // Tick toggles a box, so the slur must start without the none state; otherwise the first Tick
    // would clear "none" instead of setting it.
    ASSERT_FALSE(slur->IsExtendDurationOff());
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    // The cancelled run changes both the slur's state and the library choice, so score, undo count
    // and setting each have something to lose.
    ClickProperties(Row(0, 0), *slur, [&](QWidget* modal) {
        Tick(modal, "none");
        Tick(modal, "applyToLib");
        Cancel(modal);
    });
    EXPECT_EQ(history.GetUndoCount(), undoCount);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
    EXPECT_EQ(GetAppPropertiesOwner()->GetInt(1027), 25);

    bool sliderEnabled = true;
    ClickProperties(Row(0, 0), *slur, [&](QWidget* modal) {
        Tick(modal, "none");
        // Read after "none" is ticked and before OK, since it is the open dialog that must disable
        // the slider.
        sliderEnabled = Child<QSlider>(modal, "slider2")->isEnabled();
        Tick(modal, "check1");
        Ok(modal);
    });
    EXPECT_FALSE(sliderEnabled);
    EXPECT_TRUE(slur->IsExtendDurationOff());
    EXPECT_EQ(history.GetUndoCount(), undoCount + 1);
    history.Undo();
    part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(DynaChunkPropDlgViewTest, TheDefaultStateOfATempoWordStoresTempoZeroAndTheTextTrimmed)
{
    // Insert mode and an empty tool selection come first, so that the click places the one tool
    // checked here. The tools are cleared again before the properties clicks.
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
    GetPaletteManager().ClearTools(true);
    Check(kToolLargo);
    Click(At(XIn(0, 900), 0x8010 | kOwn));
    GetPaletteManager().ClearTools(true);
    CTempoSymbolChunk* word = nullptr;
    // The loop doesn't stop at a match, so the last tempo word of the measure is taken.
    for (CScoreObject* object : Measure(0)->GetChunks()) {
        if (auto* found = dynamic_cast<CTempoSymbolChunk*>(object))
            word = found;
    }
    ASSERT_NE(word, nullptr);
    // Taken after the insertion, so the bytes contain the word and the undo count includes its
    // step.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    ClickProperties(Row(0, 0), *word, [&](QWidget* modal) {
        // The word may open with "none" ticked, which would store tempo 0 in place of the slider's
        // 77. The box is read first because Tick would otherwise set it when it is clear.
        if (Child<QCheckBox>(modal, "none")->isChecked())
            Tick(modal, "none");
        Child<QSlider>(modal, "slider2")->setValue(77);
        Child<QLineEdit>(modal, "edit1")->setText("  Very broad  ");
        Tick(modal, "check1");
        Ok(modal);
    });
    EXPECT_EQ(word->GetTempoValue(), 77);
    EXPECT_EQ(word->GetUncommonName(), "Very broad");
    EXPECT_EQ(history.GetUndoCount(), undoCount + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44111u);

    // The second run leaves the slider alone and sets "none", so the stored tempo drops from 77 to
    // 0 through the box.
    ClickProperties(Row(0, 0), *word, [&](QWidget* modal) {
        if (!Child<QCheckBox>(modal, "none")->isChecked())
            Tick(modal, "none");
        Ok(modal);
    });
    EXPECT_EQ(word->GetTempoValue(), 0);
    // Two undos for the two dialogs confirmed with OK. The insertion lies before the saved bytes
    // and is left in place.
    history.Undo();
    history.Undo();
    part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
