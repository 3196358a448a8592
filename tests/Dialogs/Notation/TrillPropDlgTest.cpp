// The trill dialog: the example counts of a level, slider and number box
// kept equal, "Back to default" and "Reset Defaults" on setting 1030; run
// by the properties click on a trill it records the level on that trill
// (or on all) as one undo step, and Cancel changes neither score nor
// setting.

#include "Dialogs/Notation/TrillPropDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/ScopedAppOptions.h"
#include "Score/Spans/TrillChunkData.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;
using test::ScopedAppOptions;

// Each test defines this setting afresh through DefineLevel. The dialog reads and writes it on its
// own, apart from the level stored on a trill.
constexpr UINT kLevelSetting = 1030;

// Handed to ScopedAppOptions, which runs it for the test, so the setting starts at its built-in 8.
// The expectations of an unchanged 8 further down rest on this number.
void DefineLevel(IPropertiesOwner& settings)
{
    settings.BeginValueDefinitions(false);
    settings.DefineInt(kLevelSetting, false, 8);
}

// Joins the texts of the labels example1 to example5 with single blanks, so level 5 gives "20 10 6
// 4 2". A label the form lacks adds "?", which makes the comparison fail with a readable text
// instead of following a null pointer.
std::string ExamplesShown(QWidget* modal)
{
    std::string shown;
    for (int index = 1; index <= 5; ++index) {
        auto* label = modal->findChild<QLabel*>(QString("example%1").arg(index));
        shown += (index > 1 ? " " : "") + (label != nullptr ? label->text().toStdString() : std::string("?"));
    }
    return shown;
}

TEST(TrillPropDlgTest, ExampleCountsOfALevel)
{
    // The counts fit four times the level, halved from column to column, with a result that is not
    // even raised to the next even number. Level 5 gives 20 and 10, then 5 becomes 6, 2.5 becomes
    // 4 and 1.25 becomes 2. Level 8 divides evenly down to 2, and level 1 stays at 2 after the
    // first column.
    const struct {
        int level;
        std::array<int, 5> counts;
    } cases[] = {
        { 1, { 4, 2, 2, 2, 2 } },
        { 5, { 20, 10, 6, 4, 2 } },
        { 8, { 32, 16, 8, 4, 2 } },
        { 32, { 128, 64, 32, 16, 8 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTrillPropDlg::ExampleCounts(c.level), c.counts) << c.level;
}

TEST(TrillPropDlgTest, TypingMovesTheSliderAndTheExamples)
{
    ScopedAppOptions options(DefineLevel);
    CTrillPropDlg dialog;
    // Both members are set before DoModal, since the dialog opens on them.
    dialog.m_nLevel = dialog.m_nNumber = 5;
    std::string opened;
    std::string typed;
    int slider = 0;
    // The driver has to exist before DoModal, which does not return until the dialog is closed.
    // The step runs inside that call and leaves what it saw in the locals, because the widgets are
    // not at hand afterwards.
    ModalDriver driver({ [&](QWidget* modal) {
        opened = ExamplesShown(modal);
        // Only the number box is touched here, so a slider that reads 32 proves that the box moved
        // it.
        modal->findChild<QSpinBox*>("spinBox")->setValue(32);
        slider = modal->findChild<QSlider*>("slider1")->value();
        typed = ExamplesShown(modal);
        // Now the other direction: the slider alone goes to 1, and after OK both members have to
        // hold 1.
        modal->findChild<QSlider*>("slider1")->setValue(1);
        ProgramDialogsFixture::Ok(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(opened, "20 10 6 4 2");
    EXPECT_EQ(slider, 32);
    EXPECT_EQ(typed, "128 64 32 16 8");
    EXPECT_EQ(dialog.m_nLevel, 1);
    EXPECT_EQ(dialog.m_nNumber, 1);
    EXPECT_EQ(GetAppPropertiesOwner()->GetInt(kLevelSetting), 8) << "future files not ticked";
}

TEST(TrillPropDlgTest, ResetDefaultsThenCancelLeavesTheBuiltInLevel)
{
    ScopedAppOptions options(DefineLevel);
    GetAppPropertiesOwner()->SetInt(kLevelSetting, 20);
    CTrillPropDlg dialog;
    // The level 3 differs from the saved 20 and from the built-in 8, so each value read below
    // shows where it came from.
    dialog.m_nLevel = dialog.m_nNumber = 3;
    int afterReset = 0;
    int afterBack = 0;
    bool boxKept = false;
    ModalDriver driver({ [&](QWidget* modal) {
        ProgramDialogsFixture::Tick(modal, "check2");
        // The slider is read between the two clicks. After btnDefault it stands at 8 and could no
        // longer show that the reset by itself left the 3 alone.
        modal->findChild<QPushButton*>("btnResetDefaults")->click();
        afterReset = modal->findChild<QSlider*>("slider1")->value();
        modal->findChild<QPushButton*>("btnDefault")->click();
        afterBack = modal->findChild<QSlider*>("slider1")->value();
        boxKept = modal->findChild<QCheckBox*>("check2")->isChecked();
        ProgramDialogsFixture::Cancel(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(afterReset, 3) << "the controls do not change";
    EXPECT_EQ(afterBack, 8);
    EXPECT_TRUE(boxKept);
    // The reset takes effect at the click: the setting went from 20 to 8, and Cancel does not
    // bring the 20 back.
    EXPECT_EQ(GetAppPropertiesOwner()->GetInt(kLevelSetting), 8);
}

class TrillPropDlgViewTest : public ProgramDialogsFixture {
protected:
    // Two trills in the first two measures of the upper staff, at the
    // levels.
    std::vector<CTrillChunkData*> AddTrills(int first, int second)
    {
        std::vector<CTrillChunkData*> trills;
        // Both trills are recorded between one Begin and End, thus as one step. A trill that could
        // not be created is left out of the result, so the tests check the size before they index
        // it.
        recorder.Begin(44107);
        for (int column = 0; column < 2; ++column) {
            CTrillChunkData* trill = CTrillChunkData::Create(recorder, *Measure(column), 0x4000, *Measure(column), 0x7000);
            if (trill != nullptr) {
                trill->SetTrillValue(column == 0 ? first : second);
                trills.push_back(trill);
            }
        }
        recorder.End();
        // ClickProperties looks for a trill among the boxes of its row, so the score is laid out
        // and painted again once the trills are recorded.
        part->Relayout();
        Context().Refresh();
        view->PaintAllPages();
        return trills;
    }
};

TEST_F(TrillPropDlgViewTest, OkChangesOnlyTheClickedTrillAsOneStep)
{
    ScopedAppOptions options(DefineLevel);
    // The mask keeps the low six bits and leaves 40 as it is. It is a level above the dialog's 32,
    // stored on purpose to see how the slider opens.
    const auto trills = AddTrills(40 & 0x3F, 6);
    ASSERT_EQ(trills.size(), 2u);
    // Taken after AddTrills, so that the step which added the trills is not counted and one Undo
    // has to lead back to exactly these bytes.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    int opened = 0;
    ClickProperties(Row(0, 0), *trills[0], [&](QWidget* modal) {
        opened = Child<QSlider>(modal, "slider1")->value();
        Child<QSlider>(modal, "slider1")->setValue(12);
        Ok(modal);
    });
    EXPECT_EQ(opened, 32) << "a stored 40 opens at the end of the range";
    EXPECT_EQ(trills[0]->GetTrillValue(), 12);
    EXPECT_EQ(trills[1]->GetTrillValue(), 6);
    EXPECT_EQ(GetAppPropertiesOwner()->GetInt(kLevelSetting), 8);
    EXPECT_EQ(history.GetUndoCount(), undoCount + 1);
    // AddTrills used the same id for its own step, so the name alone would not prove a new step;
    // the count above does.
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44107u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(TrillPropDlgViewTest, BothBoxesGiveEveryTrillTheLevelAndCancelNothing)
{
    ScopedAppOptions options(DefineLevel);
    const auto trills = AddTrills(4, 6);
    ASSERT_EQ(trills.size(), 2u);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    // The first run is cancelled with the slider moved. It must leave nothing behind, because the
    // second run goes on with the same saved bytes and undo count.
    ClickProperties(Row(0, 0), *trills[0], [&](QWidget* modal) {
        Child<QSlider>(modal, "slider1")->setValue(20);
        // Tick clicks any button by its name, here a push button. The setting is at 8 already, so
        // the reset has nothing to change.
        Tick(modal, "btnResetDefaults");
        Cancel(modal);
    });
    EXPECT_EQ(history.GetUndoCount(), undoCount);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    // With both boxes ticked the 20 reaches the trill that was not clicked and the setting as
    // well. Both trills change in one step, so a single Undo restores the score.
    ClickProperties(Row(0, 0), *trills[0], [&](QWidget* modal) {
        Child<QSlider>(modal, "slider1")->setValue(20);
        Tick(modal, "check2");
        Tick(modal, "applyToLib");
        Ok(modal);
    });
    EXPECT_EQ(trills[0]->GetTrillValue(), 20);
    EXPECT_EQ(trills[1]->GetTrillValue(), 20);
    EXPECT_EQ(GetAppPropertiesOwner()->GetInt(kLevelSetting), 20);
    EXPECT_EQ(history.GetUndoCount(), undoCount + 1);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
