// The page setup of the program's own score window, offscreen: File > Page
// Setup runs the Document Page Setup dialog and its OK is one undo step;
// the all-parts box reaches every part; Fit to Page centres recognised
// pages without showing the dialog.

#include "UI/ScoreView/Orvella4View.h"

#include "Dialogs/ScopedDataFolder.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreTestSupport.h"
#include "UI/Progress/InlineProgress.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <vector>

namespace ov {
namespace test {
namespace page_setup_window_test {

// Drives the page setup command of a score window and reads the result from the page templates of
// the score's parts. A step given to ModalDriver finds the dialog's controls by numeric id, picks
// entries by their visible text and clicks OK, while the fixture's PageSetup wraps the command
// around that step. Undo is judged on the saved bytes of the whole score. Where a test changes
// parts or templates directly, it calls Relayout and then Refresh before the command, so that the
// window works on the current layout.
constexpr int kModeCombo = 2038;
constexpr int kPaperCombo = 2036;
constexpr int kAllPartsBox = 1158;

// Searches all descendants of the dialog and returns the first widget of the asked type with that
// id, or null when none has it.
template <typename Widget>
Widget* Control(QWidget* dialog, int id)
{
    for (auto* widget : dialog->findChildren<Widget*>()) {
        // FALSE is the successful answer here, so the id is compared after the property was really
        // read; widgets without one are passed over.
        ControlID value;
        if (GetControlIDProperty(widget, &value) == FALSE && value.id == id)
            return widget;
    }
    return nullptr;
}

void Choose(QWidget* dialog, int id, const char* text)
{
    // A failed assertion leaves this helper but not the calling step, so ClickOk still runs and
    // the dialog can close.
    auto* combo = Control<QComboBox>(dialog, id);
    ASSERT_NE(combo, nullptr);
    // The text must match an entry in full; findText gives -1 for an unknown one, which the next
    // assertion catches.
    const int index = combo->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
}

void ClickOk(QWidget* dialog)
{
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
}

class Orvella4ViewPageSetupTest : public ScorePaneFixture {
protected:
    CScore& Score() { return *m_pDocument->GetScore(); }

    // Runs File > Page Setup with the step driving its dialog.
    void PageSetup(const ModalDriver::Step& step)
    {
        // The driver has to exist before the command, because the modal dialog keeps OnPageSetup
        // from returning until the step has closed it.
        ModalDriver driver({step});
        m_pScore->OnPageSetup();
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
    }

    ScopedDataFolder m_folder;
    // The page setup is applied without the progress window.
    InlineProgressScope m_inline{true};
};

TEST_F(Orvella4ViewPageSetupTest, FacingOnA4IsOneStepThatUndoTakesBack)
{
    COperationHistory& history = m_pDocument->GetHistory();
    const std::vector<BYTE> before = SavedScoreBytes(Score());
    // Taken as a base, so the test does not depend on how many steps the fixture already recorded.
    const int steps = history.GetUndoCount();
    PageSetup([](QWidget* d) {
        Choose(d, kModeCombo, "Facing");
        Choose(d, kPaperCombo, "A4 (210 x 297 mm)");
        ClickOk(d);
    });
    const CPageTemplateList& templates = Score().GetPart(0)->GetPageTemplates();
    EXPECT_EQ(templates.GetPageMode(), CPageTemplateList::kFacing);
    EXPECT_EQ(templates.GetPaperKind(), CPageTemplate::kA4);
    // The layout has 360 units to the millimetre (9144 to the inch), so A4's 210 mm give 210 x 360
    // = 75600.
    EXPECT_EQ(templates.GetFixedTemplate(2).width, 75600);
    EXPECT_STREQ(templates.GetFixedTemplate(3).name, "Default Right");
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    // Without this the comparison after the undo would also hold for a setup that changed nothing.
    EXPECT_NE(SavedScoreBytes(Score()), before);
    m_pScore->OnEditUndo();
    EXPECT_EQ(SavedScoreBytes(Score()), before);
}

TEST_F(Orvella4ViewPageSetupTest, TheAllPartsBoxReachesEveryPart)
{
    ScoreContext& context = *m_pScore->GetContext();
    COperationRecorder& recorder = *context.GetRecorder();
    recorder.Begin(0);
    const CNewScoreParams params;
    // The vector holds one default staff setup for each staff that the parameters ask for.
    ASSERT_NE(Score().InsertPartFromParams(1, recorder, params,
                                           std::vector<SNewStaffSetup>(static_cast<std::size_t>(params.staffCount)),
                                           CPageTemplateList()),
              nullptr);
    recorder.End();
    Score().Relayout(nullptr);
    ASSERT_EQ(Score().GetPartCount(), 2);
    ASSERT_TRUE(context.Refresh());
    bool shown = false;
    PageSetup([&shown](QWidget* d) {
        Choose(d, kModeCombo, "Facing with Header Page");
        auto* box = Control<QCheckBox>(d, kAllPartsBox);
        // Asks whether the box would show inside the dialog, whatever the state of the dialog
        // itself.
        shown = box->isVisibleTo(d);
        box->setChecked(true);
        ClickOk(d);
    });
    EXPECT_TRUE(shown);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Score().GetPart(index)->GetPageTemplates().GetPageMode(), CPageTemplateList::kFacingWithHeader);
    }
}

TEST_F(Orvella4ViewPageSetupTest, FitToPageCentresRecognisedPagesWithoutADialog)
{
    CPageTemplateList& templates = Score().GetPart(0)->GetPageTemplates();
    CPageTemplate page;
    page.width = 70000;
    page.height = 100000;
    page.topMargin = page.bottomMargin = page.leftMargin = page.rightMargin = 5000;
    templates.AddRecognizedPage(page);
    templates.SetPageMode(CPageTemplateList::kFromRecognition);
    Score().Relayout(nullptr);
    ASSERT_TRUE(m_pScore->GetContext()->Refresh());
    int shown = 0;
    // This step is a trap: a dialog that did appear would be counted and closed, so the test would
    // fail instead of hanging.
    ModalDriver driver({[&shown](QWidget* modal) {
        ++shown;
        modal->close();
    }});
    m_pScore->FormatScoreFromPageSetup();
    // Lets a dialog that was merely queued come up before the count is checked.
    QApplication::processEvents();
    EXPECT_EQ(shown, 0) << "no dialog";
    EXPECT_EQ(templates.GetPageMode(), CPageTemplateList::kFitToPaper);
    EXPECT_EQ(templates.GetOrientation(), CPageTemplate::kPortrait) << "the recognised page is taller than wide";
}

} // namespace page_setup_window_test
} // namespace test
} // namespace ov
