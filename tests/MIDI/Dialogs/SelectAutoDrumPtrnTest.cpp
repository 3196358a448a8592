// The Automatic Drum Track dialog on mirrored scores, with the user's and
// the program's pattern folders in a temporary folder: the sequence lines
// and the range controls, inserting and swapping, the library's buttons,
// the part list, and OK applied as the score view applies it.

#include "MIDI/Dialogs/SelectAutoDrumPtrn.h"

#include "MIDI/Model/MidiPart.h"
#include "MIDI/ScoreMirror/MirroredScoreSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Score/ModelOperations/ScoreOperations.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;

// Gives each test a score with its own undo history and a temporary folder for patterns. The
// folders of CDrumData are static, so they are shared by the dialog, the helpers and the test, and
// have to be set before a dialog is built.
class SelectAutoDrumPtrnTest : public testing::Test {
protected:
    // The recorder is given the addresses of the document, its id counter and the history, so it
    // is declared after them: members are built in order of declaration and destroyed in reverse.
    SelectAutoDrumPtrnTest() : recorder(&s.document, &history, &s.document.idCounter)
    {
        history.SetDocument(&s.document);
    }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no pattern is written when
        // the temporary folder could not be made.
        ASSERT_TRUE(folder.isValid());
        userFolder = folder.filePath(QStringLiteral("Style"));
        programFolder = folder.filePath(QStringLiteral("Program"));
        CDrumData::SetFolders(CString(userFolder), CString(programFolder));
    }
    // The static paths would outlive the test, while QTemporaryDir deletes the directory they
    // point into.
    void TearDown() override { CDrumData::SetFolders(CString(), CString()); }

    template <typename Widget>
    static Widget* Child(QWidget* modal, const char* name)
    {
        return modal->findChild<Widget*>(QString::fromLatin1(name));
    }

    // The sequence as the user reads it, one string per line: the measure range, a tab, then the
    // pattern's name.
    static std::vector<std::string> Lines(QWidget* modal)
    {
        std::vector<std::string> lines;
        auto* list = Child<QListWidget>(modal, "listWidgetSelected");
        for (int row = 0; row < list->count(); ++row)
            lines.push_back(list->item(row)->text().toStdString());
        return lines;
    }

    // Selects the table's row of the pattern.
    static void ChoosePattern(QWidget* modal, const char* name)
    {
        auto* table = Child<QTableWidget>(modal, "tableWidgetDrum");
        // The search covers the whole table, so a text like "Swing" can also turn up in another
        // column. Only a hit in column 0 is the pattern's own row.
        for (const QTableWidgetItem* cell : table->findItems(QString::fromUtf8(name), Qt::MatchExactly)) {
            if (cell->column() == 0) {
                table->selectRow(cell->row());
                return;
            }
        }
        // Reached when no row has the name. The failure is not fatal, so the step goes on with the
        // former selection and later checks may fail as a consequence.
        ADD_FAILURE() << name;
    }

    static void Press(QWidget* modal, QDialogButtonBox::StandardButton button)
    {
        modal->findChild<QDialogButtonBox*>()->button(button)->click();
    }

    // Runs the dialog with one step in it; its result.
    static int Run(CSelectAutoDrumPtrn& dialog, const ModalDriver::Step& step)
    {
        // The driver must be in place before DoModal blocks. The two checks after it catch a step
        // that did not run to its end and a dialog that was left waiting.
        ModalDriver driver({ step });
        const auto result = static_cast<int>(dialog.DoModal());
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        return result;
    }

    // Save writes to the folder set as the user's, so that folder is switched to the wanted one
    // for a moment and set back afterwards. This is how a pattern gets into the program's folder;
    // the later lookups rely on the paths being restored.
    void WritePattern(const QString& where, const char* name) const
    {
        CDrumData::SetFolders(CString(where), CString(programFolder));
        CDrumData pattern;
        pattern.SetName(name);
        // One note is enough for HasNotes to be true when the pattern is read back.
        pattern.AddNote({ 0, 0, 0, 36, 100, 100 });
        EXPECT_TRUE(pattern.Save());
        CDrumData::SetFolders(CString(userFolder), CString(programFolder));
    }

    // Declared first and so destroyed last: the directory stays until the score and the history
    // are gone.
    QTemporaryDir folder;
    QString userFolder;
    QString programFolder;
    test::MirroredScore s;
    COperationHistory history;
    COperationRecorder recorder;
};

TEST_F(SelectAutoDrumPtrnTest, AScoreWithoutDrumTrackShowsOneSilentLine)
{
    s.AddPart(1, 8);
    CSelectAutoDrumPtrn dialog(&s.score);
    Run(dialog, [&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle().toStdString(), "Automatic Drum Track");
        // The first measure is padded to three characters, "..." stands for an open end, and
        // nothing follows the tab because no pattern is set.
        EXPECT_EQ(Lines(modal), (std::vector<std::string>{ "  1 - ...\t" }));
        // isVisible is also false for the children of a window that is not shown. The test with
        // two parts checks that the part list is visible, so these checks do not pass merely
        // because the dialog is hidden.
        EXPECT_FALSE(Child<QSpinBox>(modal, "spinBoxBegin")->isVisible());
        EXPECT_FALSE(Child<QSpinBox>(modal, "spinBoxEnd")->isVisible());
        EXPECT_FALSE(Child<QComboBox>(modal, "comboBoxPart")->isVisible()) << "one part";
        EXPECT_FALSE(Child<QLabel>(modal, "labelPart")->isVisible());
        EXPECT_FALSE(Child<QPushButton>(modal, "btnNewPattern")->isVisible());
        auto* table = Child<QTableWidget>(modal, "tableWidgetDrum");
        // This test writes no pattern file and its folders are new, so the count is that of the
        // built-in patterns and changes when one is added or removed.
        EXPECT_EQ(table->rowCount(), 104);
        // Names that others contain, or that name a style, are listed too.
        for (const char* name : { "Ballad", "Ballad Salad", "Swing", "Swingin'" }) {
            // Counts hits in the name column alone, so a style of the same name in another column
            // does not add to it; 1 means listed and not doubled.
            int rows = 0;
            for (const QTableWidgetItem* cell : table->findItems(QString::fromUtf8(name), Qt::MatchExactly))
                rows += cell->column() == 0 ? 1 : 0;
            EXPECT_EQ(rows, 1) << name;
        }
        Press(modal, QDialogButtonBox::Cancel);
    });
}

TEST_F(SelectAutoDrumPtrnTest, InsertingAndSwappingPatterns)
{
    s.AddPart(1, 8);
    s.AddPart(1, 8);
    CSelectAutoDrumPtrn dialog(&s.score);
    Run(dialog, [&](QWidget* modal) {
        EXPECT_TRUE(Child<QComboBox>(modal, "comboBoxPart")->isVisible()) << "two parts";
        ChoosePattern(modal, "Swing");
        // The handler is called directly while the dialog is open, so the outcome can be read from
        // the list at once.
        dialog.OnInsert();
        EXPECT_EQ(Lines(modal), (std::vector<std::string>{ "  1 - ...\tSwing" })) << "measure 1 covers the piece";
        ChoosePattern(modal, "Mambo");
        // Inserting at measure 6 cuts the line that covers the piece: Swing now ends at 6 - 1 = 5,
        // and Mambo takes over the open end.
        Child<QSpinBox>(modal, "spinBoxMeasureNo")->setValue(6);
        dialog.OnInsert();
        EXPECT_EQ(Lines(modal), (std::vector<std::string>{ "  1 - 5  \tSwing", "  6 - ...\tMambo" }));

        // The range of the first line: begin shown, end from the item.
        Child<QListWidget>(modal, "listWidgetSelected")->setCurrentRow(0);
        EXPECT_TRUE(Child<QSpinBox>(modal, "spinBoxBegin")->isEnabled());
        EXPECT_EQ(Child<QSpinBox>(modal, "spinBoxEnd")->value(), 5);
        // The patterns change places while the ranges stay where they are: 1 - 5 gets Mambo and
        // the open line from 6 gets Swing. The selection follows Swing from row 0 to row 1.
        dialog.OnSwapNext();
        EXPECT_EQ(Lines(modal), (std::vector<std::string>{ "  1 - 5  \tMambo", "  6 - ...\tSwing" }));
        EXPECT_EQ(Child<QListWidget>(modal, "listWidgetSelected")->currentRow(), 1) << "the selection moved along";

        // Begin 2 on the second line leaves the first one measure long.
        Child<QSpinBox>(modal, "spinBoxBegin")->setValue(2);
        EXPECT_EQ(Lines(modal), (std::vector<std::string>{ "  1 - 1  \tMambo", "  2 - ...\tSwing" }));
        Press(modal, QDialogButtonBox::Cancel);
    });
}

TEST_F(SelectAutoDrumPtrnTest, TheLibrarysButtons)
{
    s.AddPart(1, 8);
    // Both patterns are written before the dialog is constructed, so that its table can list them.
    WritePattern(userFolder, "Mine");
    WritePattern(programFolder, "Shipped");
    CSelectAutoDrumPtrn dialog(&s.score);
    // Takes the place of the question for the clone's name: it fills in the name and returns true.
    // Joined to the user's folder "Style", this name would lead one level up, to Outside.ovd
    // directly in the temporary folder, which is the path checked at the end.
    dialog.m_askCloneName = [](CString& name) {
        name = "../Outside";
        return true;
    };
    // Declared outside the step because the message text is checked after the dialog has closed.
    QString refused;
    Run(dialog, [&](QWidget* modal) {
        ChoosePattern(modal, "Swing");
        EXPECT_FALSE(Child<QPushButton>(modal, "btnModify")->isEnabled()) << "built in";
        EXPECT_FALSE(Child<QPushButton>(modal, "btnDelete")->isEnabled());
        ChoosePattern(modal, "Mine");
        EXPECT_TRUE(Child<QPushButton>(modal, "btnModify")->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(modal, "btnDelete")->isEnabled());

        // A clone name that is no bare name is refused.
        ChoosePattern(modal, "Swing");
        {
            // The refusal shows a message box inside the running step, so it needs a driver of its
            // own. The block ends that driver before the outer step goes on.
            ModalDriver answer({ test::AnswerMessageBox(&refused) });
            dialog.OnClone();
        }
        // The second attempt gives a bare name. Swing is still the selected row, so it is again
        // the pattern that gets cloned.
        dialog.m_askCloneName = [](CString& name) {
            name = "Swing Copy";
            return true;
        };
        dialog.OnClone();
        auto* table = Child<QTableWidget>(modal, "tableWidgetDrum");
        EXPECT_FALSE(table->findItems(QStringLiteral("Swing Copy"), Qt::MatchExactly).isEmpty());

        // Deleting the program's pattern drops the row, not the file.
        ChoosePattern(modal, "Shipped");
        // Taken after the clone was added, so the difference of one comes from the deletion alone.
        const int rows = table->rowCount();
        dialog.OnDelete();
        EXPECT_EQ(table->rowCount(), rows - 1);
        Press(modal, QDialogButtonBox::Cancel);
    });
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Outside.ovd"))));
    // The source is built in and has no file to sit next to; the clone is written to the user's
    // folder.
    EXPECT_TRUE(QFile::exists(userFolder + QStringLiteral("/Swing Copy.ovd")));
    EXPECT_TRUE(QFile::exists(programFolder + QStringLiteral("/Shipped.ovd")));
}

TEST_F(SelectAutoDrumPtrnTest, ModifyEndsWithThePattern)
{
    s.AddPart(1, 8);
    WritePattern(userFolder, "Mine");
    CSelectAutoDrumPtrn dialog(&s.score);
    // The step presses no OK or Cancel: the Modify button itself ends the dialog, with a result of
    // its own, so that the caller can tell it from OK.
    EXPECT_EQ(Run(dialog,
                  [&](QWidget* modal) {
                      ChoosePattern(modal, "Mine");
                      Child<QPushButton>(modal, "btnModify")->click();
                  }),
              CSelectAutoDrumPtrn::kModifyResult);
    // The dialog object outlives its modal loop, so the chosen pattern can still be fetched from
    // it.
    EXPECT_STREQ(dialog.GetModifiedPattern().GetName(), "Mine");
    EXPECT_TRUE(dialog.GetModifiedPattern().HasNotes());
}

TEST_F(SelectAutoDrumPtrnTest, OkIsOneUndoStepThatFillsTheDrumTrack)
{
    CPart* part = s.AddPart(1, 4);
    s.Attach();
    // The saved form of the score is the yardstick for undo: a leftover that gets saved would make
    // the bytes differ.
    const std::vector<BYTE> before = test::SavedScoreBytes(s.score);
    CSelectAutoDrumPtrn dialog(&s.score);
    // Loads the score's present settings into the dialog's track before it opens, so that OK
    // returns those settings with the edits made on top.
    dialog.GetTrack().ReadSettings(s.score.GetDrumTrackSettings());
    ASSERT_EQ(Run(dialog,
                  [&](QWidget* modal) {
                      ChoosePattern(modal, "Click 4_4");
                      dialog.OnInsert();
                      Press(modal, QDialogButtonBox::Ok);
                  }),
              IDOK);
    // The index must be that of the score's one part, which is the part handed to the operation
    // below.
    ASSERT_EQ(dialog.GetPartIndex(), 0);
    // What is performed between Begin and End becomes one undo step. The dialog itself has not
    // touched the score; the operation applies the settings it gathered.
    recorder.Begin(44156);
    recorder.Perform(std::make_unique<COpScoreDrumTrack>(s.score, dialog.GetTrack().ToSettings(), part));
    recorder.End();
    EXPECT_EQ(history.GetUndoCount(), 1);
    const CMidiTrack* drums = s.model.GetPart(0)->GetDrumTrackIfAny();
    ASSERT_NE(drums, nullptr);
    // Looks into the MIDI model and not the settings: the pattern must have become events in the
    // first measure.
    EXPECT_GT(drums->GetFirstMeasure()->GetEventCount(), 1);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(s.score), before);
    // Undo has to take away the drum track itself, not just empty it.
    EXPECT_EQ(s.model.GetPart(0)->GetDrumTrackIfAny(), nullptr);
}

TEST_F(SelectAutoDrumPtrnTest, TheProgramsDialogHandsBackTheSequenceOrThePatternToModify)
{
    // The two notes differ in each value, and style and beats are set explicitly, so a field lost
    // on the way through the file and the dialog shows up in the comparisons at the end.
    CDrumData written;
    written.SetName("Mine");
    written.SetStyle(7);
    written.SetBeats(3);
    written.AddNote({ 0, 0, 0, 36, 100, 100 });
    written.AddNote({ 1, 2, 250, 42, 250, 80 });
    ASSERT_TRUE(written.Save());
    // The same request serves both calls: the first fills its settings, the second its pattern.
    SDrumPatternRequest request;
    {
        // Each call gets a driver in a block of its own, so the first one is gone before the
        // second dialog opens.
        ModalDriver driver({ [](QWidget* modal) {
            ChoosePattern(modal, "Swing");
            Child<QPushButton>(modal, "btnInsert")->click();
            Press(modal, QDialogButtonBox::Ok);
        } });
        EXPECT_EQ(GetScoreDialogs().DrumPattern(nullptr, request), IDOK);
    }
    ASSERT_EQ(request.settings.GetPatterns().size(), 1u);
    EXPECT_STREQ(request.settings.GetPatterns()[0].name, "Swing");
    // A pattern inserted at the first measure of an empty sequence runs to the end of the piece,
    // which is stored as kOpenEnd and not as a measure number.
    EXPECT_EQ(request.settings.GetPatterns()[0].lastMeasure, CDrumTrackSettings::kOpenEnd);
    {
        ModalDriver driver({ [](QWidget* modal) {
            ChoosePattern(modal, "Mine");
            Child<QPushButton>(modal, "btnModify")->click();
        } });
        // Modify reaches the caller as the result that asks for a new document, and the pattern
        // for it travels in the request.
        EXPECT_EQ(GetScoreDialogs().DrumPattern(nullptr, request), IScoreDialogs::kDrumPatternNewDocumentResult);
    }
    EXPECT_STREQ(request.pattern.GetName(), "Mine") << "the pattern to modify, whole";
    EXPECT_EQ(request.pattern.GetStyle(), 7);
    EXPECT_EQ(request.pattern.GetBeats(), 3);
    // No measure count was set on the written pattern; 2 is what it reports with a note in its
    // second measure.
    EXPECT_EQ(request.pattern.GetMeasures(), 2);
    EXPECT_EQ(request.pattern.GetNotes(), written.GetNotes());
}

} // namespace
} // namespace ov
