// The paste options dialog before a paste of whole bars: it shows the
// clipboard's options, every click changes them, OK pastes with them,
// Cancel pastes nothing and puts back what the dialog changed, and a
// dialog switched off lets later pastes run at once with the last choice.

#include "Dialogs/DialogPaste.h"

#include "Dialogs/TextStylesTestSupport.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Operations/Clipboard/ScoreClipboard.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Spans/BeamTestSupport.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::BeamScore;
using test::ClickBox;
using test::ExpectingModalDriver;
using test::Named;

// The fixture copies one marked column from a source score to a clipboard, and each test pastes it
// at barline 1 of a two-column target. The dialog runs inside the paste call, so a test first sets
// up a driver with one callback per expected dialog; the callback clicks the buttons and must
// close the dialog. What happened is then read from the clipboard's options, the target's column
// count and its undo count. The application option that lets the dialog show sits in a
// process-wide slot, which a guard object fills and later restores.
constexpr char kPasteDialogTitle[] = "Paste options dialog";

// Installs the application option "Show paste options dialog before
// pasting" for the test's life.
class ShowPasteOptionsSetting {
public:
    // Saves the previous owner before replacing it, so these guards can be nested: an inner one
    // hides the outer one and puts it back when it goes.
    explicit ShowPasteOptionsSetting(bool show) : m_previous(GetAppPropertiesOwner())
    {
        m_settings.BeginOptionDefinitions(false);
        m_settings.DefineBool(CScoreClipboard::kShowPasteOptionsSetting, false, show);
        GetAppPropertiesOwner() = &m_settings;
    }
    ~ShowPasteOptionsSetting() { GetAppPropertiesOwner() = m_previous; }

private:
    IPropertiesOwner m_settings;
    // Borrowed, not owned; it is held just to be put back.
    IPropertiesOwner* m_previous;
};

QRadioButton* PasteDialogRadio(QWidget* modal, const char* name)
{
    return Named<QRadioButton>(modal, name);
}

// The checked radio buttons and the enabled barline buttons, by name.
std::string PasteDialogState(QWidget* modal)
{
    std::string state;
    // The mode buttons come before the barline buttons, which fixes the word order of the texts
    // the tests expect, such as "Insert PasteBefore enabled".
    for (const char* name : { "radioButtonMerge", "radioButtonInsert", "radioButtonReplace", "radioButtonPasteBefore",
                              "radioButtonPasteAfter" }) {
        // The 11 skips the prefix "radioButton", so "radioButtonMerge" gives "Merge". Each name in
        // the list has to start with that prefix.
        if (PasteDialogRadio(modal, name)->isChecked())
            state += std::string(name + 11) + " ";
    }
    state += PasteDialogRadio(modal, "radioButtonPasteBefore")->isEnabled() ? "enabled" : "disabled";
    return state;
}

class DialogPasteTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (BeamScore* score : { &source, &target }) {
            for (int column = 0; column < 2; ++column)
                score->grid.At(0, column)->SetVisible(true);
        }
        // The stem goes into the first column, and selecting that column below is what gives the
        // copy something marked.
        source.AddStem(0, 0x2000, 4, { 0x8004 });
        source.grid.At(0, 0)->SelectWhole();
        // A fatal failure in SetUp keeps the test body from running, so no test pastes from a
        // clipboard that was not filled.
        ASSERT_EQ(CScoreClipboard::CountMarkedParts(source.grid.score), 1);
        ASSERT_TRUE(clipboard.Copy(*source.grid.part, true, true));
    }

    int Columns() const { return target.grid.grid->GetSystemCount(); }
    // Returns false when the dialog is cancelled. With the dialog showing, the call does not
    // return until a driver callback has closed it.
    bool Paste() { return clipboard.PasteAtBarline(*target.grid.grid, 1, recorder, 0); }

    // The order of the members matters: the option is in place before the clipboard is made, and
    // the recorder points into target, which must exist first and be destroyed later.
    ShowPasteOptionsSetting setting{ true };
    BeamScore source{ 1, 2 };
    BeamScore target{ 1, 2 };
    COperationRecorder recorder{ &target.grid.document, &target.history, &target.grid.document.idCounter };
    CScoreClipboard clipboard;
};

TEST_F(DialogPasteTest, ANewClipboardShowsMergeAndBeforeAndCancelPastesNothing)
{
    std::string shown;
    bool showBox = false;
    // The callback stores what it sees in locals, because the dialog is gone by the time Paste
    // returns.
    ExpectingModalDriver driver({ { kPasteDialogTitle, [&](QWidget* modal) {
                                       shown = PasteDialogState(modal);
                                       showBox = Named<QCheckBox>(modal, "checkBoxShowBefore")->isChecked();
                                       ClickBox(modal, QDialogButtonBox::Cancel);
                                   } } });
    EXPECT_FALSE(Paste());
    EXPECT_TRUE(driver.Finished());
    // Merge leaves the barline choice disabled, although "before" stays checked.
    EXPECT_EQ(shown, "Merge PasteBefore disabled");
    EXPECT_TRUE(showBox);
    EXPECT_EQ(Columns(), 2);
    // A cancelled paste must not leave an empty step in the undo history either.
    EXPECT_EQ(target.history.GetUndoCount(), 0);
}

TEST_F(DialogPasteTest, ClicksChangeTheOptionsAndOkKeepsThem)
{
    std::string afterInsert;
    std::string afterReplace;
    std::string reopened;
    // The two callbacks answer the two Paste calls below in order: the first dialog ends with OK,
    // the second just reports what it shows.
    ExpectingModalDriver driver({
        { kPasteDialogTitle,
          [&](QWidget* modal) {
              PasteDialogRadio(modal, "radioButtonInsert")->click();
              afterInsert = PasteDialogState(modal);
              PasteDialogRadio(modal, "radioButtonReplace")->click();
              afterReplace = PasteDialogState(modal);
              // Checked while the dialog is still open: a click writes to the clipboard's options
              // at once, without waiting for OK. Choosing one mode also clears the other.
              EXPECT_EQ(clipboard.GetOptions().insert, 0);
              EXPECT_EQ(clipboard.GetOptions().replace, 1);
              PasteDialogRadio(modal, "radioButtonInsert")->click();
              PasteDialogRadio(modal, "radioButtonPasteAfter")->click();
              ClickBox(modal, QDialogButtonBox::Ok);
          } },
        { kPasteDialogTitle,
          [&](QWidget* modal) {
              reopened = PasteDialogState(modal);
              ClickBox(modal, QDialogButtonBox::Cancel);
          } },
    });
    EXPECT_TRUE(Paste());
    EXPECT_EQ(afterInsert, "Insert PasteBefore enabled");
    EXPECT_EQ(afterReplace, "Replace PasteBefore disabled");
    EXPECT_EQ(clipboard.GetOptions().insert, 1);
    EXPECT_EQ(clipboard.GetOptions().replace, 0);
    EXPECT_EQ(clipboard.GetOptions().beforeBarline, 0);
    EXPECT_EQ(Columns(), 3) << "one column inserted";
    // The second call is there to reopen the dialog, which must start from the options that OK
    // kept.
    EXPECT_FALSE(Paste());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(reopened, "Insert PasteAfter enabled");
}

TEST_F(DialogPasteTest, CancelPutsTheOptionsAndTheShowFlagBack)
{
    ExpectingModalDriver driver({
        { kPasteDialogTitle,
          [&](QWidget* modal) {
              PasteDialogRadio(modal, "radioButtonInsert")->click();
              PasteDialogRadio(modal, "radioButtonPasteAfter")->click();
              Named<QCheckBox>(modal, "checkBoxShowBefore")->click();
              // The show flag also changes at the click, so Cancel has something to restore.
              EXPECT_FALSE(clipboard.GetShowOptions());
              ClickBox(modal, QDialogButtonBox::Cancel);
          } },
        { kPasteDialogTitle, [&](QWidget* modal) { ClickBox(modal, QDialogButtonBox::Cancel); } },
    });
    EXPECT_FALSE(Paste());
    EXPECT_TRUE(clipboard.GetShowOptions());
    EXPECT_EQ(clipboard.GetOptions().insert, 0);
    // Back to 1, the "before" choice a new clipboard starts with, after the click had moved it to
    // "after".
    EXPECT_EQ(clipboard.GetOptions().beforeBarline, 1);
    EXPECT_FALSE(Paste()) << "the dialog shows again";
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(Columns(), 2);
}

TEST_F(DialogPasteTest, WithTheDialogSwitchedOffPastesUseTheLastMode)
{
    // One callback for three pastes: the second and third have to run without a dialog.
    ExpectingModalDriver driver({ { kPasteDialogTitle, [&](QWidget* modal) {
                                       PasteDialogRadio(modal, "radioButtonInsert")->click();
                                       Named<QCheckBox>(modal, "checkBoxShowBefore")->click();
                                       ClickBox(modal, QDialogButtonBox::Ok);
                                   } } });
    EXPECT_TRUE(Paste());
    EXPECT_FALSE(clipboard.GetShowOptions());
    EXPECT_EQ(Columns(), 3);
    EXPECT_TRUE(Paste());
    EXPECT_TRUE(Paste());
    EXPECT_TRUE(driver.Finished());
    // Two columns at the start and one more from each of three pastes, each with its own undo
    // step.
    EXPECT_EQ(Columns(), 5) << "each paste inserted its column";
    EXPECT_EQ(target.history.GetUndoCount(), 3);
}

TEST_F(DialogPasteTest, WithoutTheApplicationOptionTheDialogDoesNotShow)
{
    // Hides the fixture's setting, which has the option on, until the end of the test. There is no
    // driver here, so nothing would answer a dialog.
    ShowPasteOptionsSetting off(false);
    // The mode is set straight on the clipboard, because no dialog is there to choose it; the
    // third column shows that the paste used it.
    clipboard.GetOptions().insert = 1;
    EXPECT_TRUE(Paste());
    EXPECT_EQ(Columns(), 3);
}

} // namespace
} // namespace ov
