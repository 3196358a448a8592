// The System Manager in the program's own score window, offscreen: how the
// view opens it, the staff table of a two-part score (the other part's
// rows greyed with names only, voice cells named only where the voice has
// notes), the rules of "Active", "Super" and the apply scopes, in-place
// editing of names, abbreviations and voice programs, the add-part hint,
// and "Format Score".

#include "Dialogs/EMFSystemDlg.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/StemChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/InstrumentNames.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <string>
#include <vector>

namespace ov {
namespace test {
namespace system_manager_test {

using Steps = std::vector<ModalDriver::Step>;

// The lookup goes by object name and class, so T must be the widget's class or one of its bases.
// findChild answers null for a name that does not match, and the callers here use the result
// directly, so the names must be spelled as in the dialog's form.
template <typename T>
T* Find(QWidget* modal, const char* name)
{
    return modal->findChild<T*>(QString::fromLatin1(name));
}

// The button is clicked as a user would, so the dialog's own OK or Cancel handling runs before
// this returns. QAbstractButton::click() does nothing on a disabled button, so OK has an effect
// only while the dialog enables it.
void Press(QWidget* modal, QDialogButtonBox::StandardButton button)
{
    Find<QDialogButtonBox>(modal, "buttonBox")->button(button)->click();
}

// A std::string copy lets the expectations compare by content and print the text on failure; two
// LPCSTR values would be compared as pointers.
std::string Text(const CString& text)
{
    return std::string(static_cast<LPCSTR>(text));
}

// A row is one string with its cells split by tabs: an empty cell, name, abbreviation, then voices
// 1 to 4. That makes six tabs, so a row with only voice 2 named reads
// "\tname\tabbr\t\tvoice2\t\t".
std::string ItemText(QWidget* modal, int row)
{
    return Find<QListWidget>(modal, "listWidget")->item(row)->text().toStdString();
}

// Runs the dialog on the fixture's own score and document. The add-part hint is an application
// setting, so it is saved, switched off for the tests and put back afterwards; otherwise its extra
// modal would take a step meant for the manager.
class EMFSystemDlgTest : public ScorePaneFixture {
protected:
    void SetUp() override
    {
        ScorePaneFixture::SetUp();
        // A fatal failure inside the base's SetUp() leaves only that function, so it has to be
        // asked for here before the document and view are used.
        if (HasFatalFailure())
            return;
        m_pSettings = GetAppPropertiesOwner();
        ASSERT_NE(m_pSettings, nullptr);
        // Read before the line below overwrites it; TearDown() writes this value back.
        m_bHint = m_pSettings->GetOptionBool(CEMFSystemDlg::kSettingAddPartHint);
        m_pSettings->SetOptionBool(CEMFSystemDlg::kSettingAddPartHint, false);
        ASSERT_TRUE(Context().Refresh());
    }
    void TearDown() override
    {
        // googletest calls TearDown() even when SetUp() stopped early. The pointer is then still
        // null and m_bHint holds its initial value and not a saved one, so nothing may be written
        // back.
        if (m_pSettings != nullptr)
            m_pSettings->SetOptionBool(CEMFSystemDlg::kSettingAddPartHint, m_bHint);
        ScorePaneFixture::TearDown();
    }

    CScore& Score() { return *m_pDocument->GetScore(); }
    ScoreContext& Context() { return *m_pScore->GetContext(); }
    CPart& Part(int index) { return *Score().GetPart(index); }
    // The index counts ossia staves too, so it can differ from the dialog's row: in the ossia test
    // below, staff 2 is shown as row 1.
    CStaff& Staff(int part, int index) { return *Part(part).GetSystemManager()->GetStaff(index); }

    // A second part of two staves after the first, made the current one.
    void AddSecondPart()
    {
        // This uses the context's own recorder and brackets the insertion with Begin and End,
        // unlike the note and name helpers below, which write through a separate recorder.
        COperationRecorder& recorder = *Context().GetRecorder();
        recorder.Begin(0);
        CNewScoreParams params;
        params.staffCount = 2;
        // Position 1 puts the new part behind the existing part 0. A failing ASSERT leaves only
        // this helper, not the test that called it.
        ASSERT_NE(Score().InsertPartFromParams(1, recorder, params, std::vector<SNewStaffSetup>(2),
                                               CPageTemplateList()),
                  nullptr);
        recorder.End();
        // The layout is rebuilt before the context is refreshed, so the context reads a score that
        // already contains the new part's staves.
        Score().Relayout(nullptr);
        ASSERT_TRUE(Context().Refresh());
        // The context still stands on part 0 here; one step forward makes part 1 current, and the
        // last assertion of the helper confirms it.
        Context().NextPart();
        ASSERT_TRUE(Context().Refresh());
        ASSERT_EQ(Context().GetPart(), Score().GetPart(1));
    }

    // A quarter note in the voice (0 to 3) of the staff's measure.
    void AddNote(CStaff& staff, int column, int voice)
    {
        // The recorder gets no other objects than the context's id counter, so ids handed out here
        // continue the score's own sequence and do not collide with it.
        COperationRecorder direct(nullptr, nullptr, Context().GetIdCounter());
        // The counter is advanced first and its new value used, so the event takes an id that
        // later insertions will not get again.
        auto* event = new CVerticalEventChunk(static_cast<DWORD>(++*Context().GetIdCounter()));
        event->SetPositionDirect(0);
        ASSERT_TRUE(staff.GetMeasure(column)->AddChunk(*event));
        ASSERT_NE(CStemChunk::Insert(direct, *event, voice, 4), nullptr);
        // Confirms that the measure now counts the voice as used, so a later failure on a voice
        // cell points at the dialog and not at this preparation.
        ASSERT_TRUE(staff.GetMeasure(column)->IsVoiceUsed(voice));
    }

    // Changes the staff itself, not a row of the dialog, so it has to run before the dialog loads
    // its rows for the new names to be seen.
    void Rename(CStaff& staff, const char* name, const char* abbreviation)
    {
        COperationRecorder direct(nullptr, nullptr, Context().GetIdCounter());
        staff.SetNameAndAbbreviation(direct, name, abbreviation);
    }

    // Runs the dialog modally while the driver plays the steps, and returns DoModal's result. One
    // step is played per modal turn, and a step normally ends by pressing a button that lets the
    // modal loop finish.
    int Run(CEMFSystemDlg& dialog, Steps steps)
    {
        dialog.SetContext(&Context());
        // The driver has to exist before DoModal(), which does not return until the dialog has
        // ended. The dialog needs its context by then as well.
        ModalDriver driver(std::move(steps));
        const int result = static_cast<int>(dialog.DoModal());
        // A dialog that ended before all steps were played fails here, so expectations inside a
        // step that never ran cannot pass unnoticed.
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        return result;
    }

    // Takes the name from the score's current name set, so the expected cell texts follow that set
    // and no instrument names are written into the tests.
    CString InstrumentName(int program) const
    {
        return GetInstrumentName(program, m_pDocument->GetScore()->GetInstrumentTemplates().GetInstrumentNameSet());
    }

    // Null until SetUp() has got past the base class; TearDown() uses that to tell whether there
    // is a setting to restore.
    IPropertiesOwner* m_pSettings = nullptr;
    bool m_bHint = true;
};

// The texts are copied out during the step and compared after the dialog has gone, since its
// widgets are available only while the step runs.
TEST_F(EMFSystemDlgTest, TheViewOpensItOnActiveAndAllAndTheFlagOnSuper)
{
    QString title;
    QString controlling;
    QString scope;
    ModalDriver driver({ [&](QWidget* modal) {
        title = modal->windowTitle();
        controlling = Find<QComboBox>(modal, "comboBoxControllingSystem")->currentText();
        scope = Find<QComboBox>(modal, "comboBoxApplyTo")->currentText();
        Press(modal, QDialogButtonBox::Cancel);
    } });
    // The view creates the dialog itself here, so the step can reach it only through the modal
    // widget; the driver is therefore set up first.
    m_pScore->OnSystemManager();
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(title, "System Manager");
    EXPECT_EQ(controlling, "Active");
    EXPECT_EQ(scope, "All");

    const struct {
        bool super;
        const char* expected;
    } cases[] = { { true, "Super" }, { false, "Active" } };
    // Set once ahead of the loop and not in it. The flag is static and outlives a dialog, so the
    // first case starts on "Super" and the second, with nothing set in between, must be back on
    // "Active".
    CEMFSystemDlg::SetStartOnSuper(true);
    for (const auto& c : cases) {
        CEMFSystemDlg dialog;
        EXPECT_EQ(Run(dialog,
                      { [&](QWidget* modal) {
                          controlling = Find<QComboBox>(modal, "comboBoxControllingSystem")->currentText();
                          Press(modal, QDialogButtonBox::Cancel);
                      } }),
                  IDCANCEL);
        EXPECT_EQ(controlling, c.expected) << "the first dialog takes the flag over and clears it";
        EXPECT_EQ(dialog.IsSuperMode(), c.super);
    }
}

// Part 0's two staves take rows 0 and 1, and the current part's staves take rows 2 and 3, which is
// why the first row of the current part is 2.
TEST_F(EMFSystemDlgTest, TheOtherPartsRowsComeFirstGreyedWithNamesOnly)
{
    AddSecondPart();
    Rename(Staff(0, 0), "Flute", "Fl.");
    Rename(Staff(0, 1), "Oboe", "Ob.");
    // Voice 1 of the flute staff gets a note on purpose: its voice cell would otherwise be empty
    // for lack of notes, and row 0 could not show that the other part's voices are left out.
    AddNote(Staff(0, 0), 0, 0);
    CEMFSystemDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        QListWidget* list = Find<QListWidget>(modal, "listWidget");
        ASSERT_EQ(list->count(), 4);
        EXPECT_EQ(dialog.GetFirstRow(), 2);
        EXPECT_EQ(ItemText(modal, 0), "\tFlute\tFl.\t\t\t\t");
        EXPECT_EQ(ItemText(modal, 1), "\tOboe\tOb.\t\t\t\t");
        // Rows 0 and 1 must be neither checkable nor checked; rows 2 and 3 must be both.
        for (int row = 0; row < 4; ++row) {
            const bool current = row >= 2;
            SCOPED_TRACE(row);
            EXPECT_EQ((list->item(row)->flags() & Qt::ItemIsUserCheckable) != 0, current);
            EXPECT_EQ(list->item(row)->checkState() == Qt::Checked, current) << "the line shows both staves";
        }
        const std::string second = "\t" + Text(Staff(1, 0).GetName()) + "\t" + Text(Staff(1, 0).GetAbbreviation());
        // rfind with position 0 can match only at the start, so 0 means "begins with". What
        // follows the abbreviation depends on the voices and is not compared.
        EXPECT_EQ(ItemText(modal, 2).rfind(second, 0), 0u);
        Press(modal, QDialogButtonBox::Cancel);
    } });
}

// "Active" looks at the current line only, "Super" at the whole part. Voice 2 therefore has a name
// in both modes, voice 3 only in "Super", and voices 1 and 4 in neither.
TEST_F(EMFSystemDlgTest, AVoiceCellNamesItsInstrumentOnlyWhereTheVoiceHasNotes)
{
    // Voice 2 has notes in the current line, voice 3 only in a later one.
    AddNote(Staff(0, 0), 0, 1);
    // The last column of the part. The check below makes sure that it is past column 3, so that it
    // does not fall into the line that starts with column 0.
    const int later = Part(0).GetSystemManager()->GetSystemCount() - 1;
    ASSERT_GT(later, 3);
    AddNote(Staff(0, 0), later, 2);
    // The notes were added directly to the measures, so the layout and then the context are
    // brought up to date before a dialog reads them.
    Score().Relayout(nullptr);
    ASSERT_TRUE(Context().Refresh());
    // The low byte of the stored voice program is the instrument number; the same masked value is
    // expected as the combo box's index further down.
    const std::string voice2 = Text(InstrumentName(Staff(0, 0).GetVoiceProgram(1) & 0xFF));
    const std::string voice3 = Text(InstrumentName(Staff(0, 0).GetVoiceProgram(2) & 0xFF));
    const std::string start = "\t" + Text(Staff(0, 0).GetName()) + "\t" + Text(Staff(0, 0).GetAbbreviation()) + "\t\t";
    // Both texts are built once before the loop, so the second case also relies on the first
    // dialog's Cancel having left the score's programs alone.
    const struct {
        bool super;
        std::string text;
        bool voice3Opens;
    } cases[] = {
        { false, start + voice2 + "\t\t", false },
        { true, start + voice2 + "\t" + voice3 + "\t", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.super);
        CEMFSystemDlg::SetStartOnSuper(c.super);
        CEMFSystemDlg dialog;
        Run(dialog, { [&](QWidget* modal) {
            EXPECT_EQ(ItemText(modal, 0), c.text);
            // Staff 1 has no notes at all, so its row ends in four tabs, one in front of each
            // empty voice cell.
            EXPECT_EQ(ItemText(modal, 1).substr(ItemText(modal, 1).size() - 4), "\t\t\t\t");
            // The column is kColumnFirstVoice plus the voice counted from 0. A cell that cannot be
            // edited opens nothing, and GetEditedControl() stays 0.
            dialog.BeginCellEdit(0, CEMFSystemDlg::kColumnFirstVoice);
            EXPECT_EQ(dialog.GetEditedControl(), 0) << "voice 1 has no notes";
            dialog.BeginCellEdit(0, CEMFSystemDlg::kColumnFirstVoice + 2);
            EXPECT_EQ(dialog.GetEditedControl() == CEMFSystemDlg::kIdVoiceEditor, c.voice3Opens);
            // OnCancel() closes an open editor first. With no editor open it would end the dialog
            // itself, so it is called only in the case where voice 3 did open.
            if (dialog.GetEditedControl() != 0)
                dialog.OnCancel();
            EXPECT_TRUE(modal->isVisible()) << "Cancel only closed the editor";
            dialog.BeginCellEdit(0, CEMFSystemDlg::kColumnFirstVoice + 1);
            ASSERT_EQ(dialog.GetEditedControl(), CEMFSystemDlg::kIdVoiceEditor);
            auto* voices = Find<QComboBox>(modal, "popupComboBoxVoices");
            EXPECT_EQ(voices->count(), 128);
            EXPECT_EQ(voices->currentIndex(), Staff(0, 0).GetVoiceProgram(1) & 0xFF);
            // The combo's index is the program number, so choosing index 40 must be stored as
            // program 40 for row 0, voice index 1.
            voices->setCurrentIndex(40);
            Press(modal, QDialogButtonBox::Ok);
            EXPECT_TRUE(modal->isVisible()) << "OK only committed the edit";
            EXPECT_EQ(dialog.GetAllRows().GetProgram(0, 1), 40);
            // Committing a program also ticks "Voices", so the change is included when the dialog
            // is applied.
            EXPECT_TRUE(dialog.AreVoicesChecked());
            EXPECT_NE(ItemText(modal, 0).find(Text(InstrumentName(40))), std::string::npos);
            // No editor is open any more, so this Cancel ends the dialog, where the OK above only
            // closed the editor.
            Press(modal, QDialogButtonBox::Cancel);
        } });
    }
}

TEST_F(EMFSystemDlgTest, AProgramOutsideTheNameTableIsShownByNumber)
{
    AddNote(Staff(0, 0), 0, 0);
    CEMFSystemDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        // The note in voice 1 is what lets this cell open. The editor is dropped again before the
        // row is changed underneath it.
        dialog.BeginCellEdit(0, CEMFSystemDlg::kColumnFirstVoice);
        ASSERT_EQ(dialog.GetEditedControl(), CEMFSystemDlg::kIdVoiceEditor);
        dialog.OnCancel();
        EXPECT_EQ(dialog.GetEditedControl(), 0);
        // The combo box offers programs 0 to 127 only, so 200 cannot be chosen there and is
        // written straight into the dialog's row list. RefreshRows() then builds the visible text
        // from that list.
        const_cast<CStaffRowList&>(dialog.GetAllRows()).SetProgram(0, 0, 200);
        dialog.RefreshRows();
        // The tabs on both sides make sure that 200 is the whole cell. Voice 1 is followed by
        // three more cells, so there is a tab after it.
        EXPECT_NE(ItemText(modal, 0).find("\t200\t"), std::string::npos) << ItemText(modal, 0);
        Press(modal, QDialogButtonBox::Cancel);
    } });
}

// Types the name into the row's name editor and commits it with OK.
void TypeName(CEMFSystemDlg& dialog, QWidget* modal, int row, const char* name)
{
    // Needs a dialog with no editor open. The name is put into the editable combo box as text,
    // without picking an entry, so the dialog has to match it itself when OK commits it.
    dialog.BeginCellEdit(row, CEMFSystemDlg::kColumnName);
    ASSERT_EQ(dialog.GetEditedControl(), CEMFSystemDlg::kIdNameEditor);
    Find<QComboBox>(modal, "popupComboBoxPartName")->setEditText(QString::fromUtf8(name));
    Press(modal, QDialogButtonBox::Ok);
    // The first OK closes the editor and keeps the dialog open, so the caller can go on to look at
    // the row.
    EXPECT_EQ(dialog.GetEditedControl(), 0);
}

// A typed name is trimmed and then looked up without regard to case, in the score's templates and
// in the other rows. A match brings its own spelling, abbreviation, programs and template; with no
// match only the name and an abbreviation made from it change.
TEST_F(EMFSystemDlgTest, ATypedNameTakesATemplateAnotherRowOrAShortenedAbbreviation)
{
    // Works on a copy of the score's list, which is complete before it is handed back as a whole;
    // the score does not see the half-filled template.
    CInstrumentTemplateList templates(Score().GetInstrumentTemplates());
    const int cello = templates.AddTemplate();
    ASSERT_GE(cello, 0);
    templates.SetName(cello, "Violoncello");
    templates.SetAbbreviation(cello, "Vc.");
    templates.GetTemplate(cello).program = 42;
    {
        COperationRecorder direct(nullptr, nullptr, Context().GetIdCounter());
        Score().SetInstrumentTemplates(direct, templates);
    }
    Rename(Staff(0, 0), "Horn", "Hn.");
    Rename(Staff(0, 1), "Tuba", "Tb.");
    {
        COperationRecorder direct(nullptr, nullptr, Context().GetIdCounter());
        // Four different programs, 60 to 63, show that a name taken from another row brings each
        // voice's own program, while the template's single 42 goes to all four voices.
        for (int voice = 0; voice < 4; ++voice)
            Staff(0, 0).SetVoiceProgram(direct, voice, 60 + voice);
    }
    // An index of -1 marks a name without a match: programs and template must then equal the row's
    // earlier ones, and the empty program list is not used. "Twenty characters!" has 18 characters
    // and is cut to its first 14 plus a period, 15 in all; "Short" is its own abbreviation.
    const struct {
        const char* typed;
        const char* name;
        const char* abbreviation;
        std::array<int, 4> programs;
        int templateIndex;
    } cases[] = {
        { "VIOLONCELLO", "Violoncello", "Vc.", { 42, 42, 42, 42 }, cello },
        { "horn", "Horn", "Hn.", { 60, 61, 62, 63 }, Staff(0, 0).GetTemplateRow() },
        { "  Twenty characters! ", "Twenty characters!", "Twenty charact.", {}, -1 },
        { "Short", "Short", "Short", {}, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CEMFSystemDlg dialog;
        Run(dialog, { [&](QWidget* modal) {
            // A copy and not a reference, because the row in the dialog is about to change and the
            // old programs and template are needed for the comparison.
            const CStaffRow before = dialog.GetAllRows().GetRow(1);
            TypeName(dialog, modal, 1, c.typed);
            const CStaffRow& row = dialog.GetAllRows().GetRow(1);
            EXPECT_EQ(Text(row.name), c.name);
            EXPECT_EQ(Text(row.abbreviation), c.abbreviation);
            EXPECT_EQ(row.programs, c.templateIndex >= 0 ? c.programs : before.programs);
            EXPECT_EQ(row.templateIndex, c.templateIndex >= 0 ? c.templateIndex : before.templateIndex);
            EXPECT_TRUE(dialog.ArePartNamesChecked());
            EXPECT_TRUE(dialog.AreVoicesChecked());
            EXPECT_EQ(ItemText(modal, 1).rfind("\t" + std::string(c.name) + "\t" + c.abbreviation + "\t", 0), 0u);
            Press(modal, QDialogButtonBox::Cancel);
        } });
        EXPECT_EQ(Text(Staff(0, 1).GetName()), "Tuba") << "nothing is applied by Cancel";
    }
}

// With an editor open, both buttons act on the editor and leave the dialog open. OK stores the
// trimmed text, so " Pno. " becomes "Pno."; Cancel leaves the row with the staff's abbreviation.
TEST_F(EMFSystemDlgTest, AnOpenEditorClosesWithOkCommittedAndWithCancelDropped)
{
    const struct {
        QDialogButtonBox::StandardButton button;
        std::string abbreviation;
    } cases[] = { { QDialogButtonBox::Ok, "Pno." }, { QDialogButtonBox::Cancel, Text(Staff(0, 0).GetAbbreviation()) } };
    for (const auto& c : cases) {
        CEMFSystemDlg dialog;
        const int result = Run(dialog, { [&](QWidget* modal) {
            auto* apply = Find<QPushButton>(modal, "btnApply");
            QPushButton* ok = Find<QDialogButtonBox>(modal, "buttonBox")->button(QDialogButtonBox::Ok);
            // Without an open editor or a pending change, both OK and Apply are off. Opening an
            // editor turns on OK, which is needed to commit the text, but not Apply, which waits
            // for a committed change.
            EXPECT_FALSE(apply->isEnabled()) << "nothing is pending";
            EXPECT_FALSE(ok->isEnabled());
            dialog.BeginCellEdit(0, CEMFSystemDlg::kColumnAbbreviation);
            ASSERT_EQ(dialog.GetEditedControl(), CEMFSystemDlg::kIdAbbreviationEditor);
            EXPECT_TRUE(ok->isEnabled());
            EXPECT_FALSE(apply->isEnabled());
            Find<QLineEdit>(modal, "popupLineEditAbbr")->setText(" Pno. ");
            Press(modal, c.button);
            EXPECT_TRUE(modal->isVisible());
            // The editor is hidden and not destroyed, so it can still be found by name after the
            // edit has ended.
            EXPECT_TRUE(Find<QLineEdit>(modal, "popupLineEditAbbr")->isHidden());
            EXPECT_EQ(Text(dialog.GetAllRows().GetRow(0).abbreviation), c.abbreviation);
            EXPECT_EQ(apply->isEnabled(), c.button == QDialogButtonBox::Ok) << "a committed edit is pending";
            // The editor is closed by now, so this second press ends the dialog, and both cases
            // return IDCANCEL.
            Press(modal, QDialogButtonBox::Cancel);
        } });
        EXPECT_EQ(result, IDCANCEL);
    }
}

// The steps build on each other: each box is ticked or enabled first, so that its being cleared or
// greyed by the next choice is a visible change.
TEST_F(EMFSystemDlgTest, TheApplyBoxesFollowTheRules)
{
    CEMFSystemDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        auto* visibility = Find<QCheckBox>(modal, "checkBoxVisibility");
        auto* names = Find<QCheckBox>(modal, "checkBoxPartNames");
        auto* voices = Find<QCheckBox>(modal, "checkBoxVoices");
        auto* voice1 = Find<QCheckBox>(modal, "checkBoxVoice1");
        QListWidget* list = Find<QListWidget>(modal, "listWidget");
        names->click();
        EXPECT_TRUE(voices->isChecked()) << "\"Part names\" checks \"Voices\"";
        EXPECT_TRUE(dialog.ArePartNamesChecked() && dialog.AreVoicesChecked());
        // The link works both ways: unticking "Part names" also takes back the tick it gave
        // "Voices".
        names->click();
        EXPECT_FALSE(voices->isChecked());
        EXPECT_FALSE(dialog.AreVoicesChecked());

        // The voice boxes describe the current row, so a row is selected first and the boxes are
        // then brought up to date directly.
        list->setCurrentRow(0);
        dialog.UpdateVoiceChecks();
        EXPECT_TRUE(voice1->isEnabled());
        EXPECT_TRUE(voice1->isChecked());
        // Ticked so that "Super System" has something to clear: the box must lose its tick as well
        // as being greyed.
        visibility->click();
        EXPECT_TRUE(dialog.IsVisibilityChecked());

        // "Super System": no visibility, no voice boxes.
        Find<QComboBox>(modal, "comboBoxApplyTo")->setCurrentText("Super System");
        EXPECT_FALSE(visibility->isEnabled());
        EXPECT_FALSE(visibility->isChecked());
        EXPECT_FALSE(voice1->isEnabled());

        // "Super": rows cannot be checked, the voice boxes are cleared.
        Find<QComboBox>(modal, "comboBoxApplyTo")->setCurrentText("All");
        // Back on "All", the voice boxes work again. This is the starting point for "Super", which
        // must clear and disable them although the scope has not changed.
        list->setCurrentRow(0);
        dialog.UpdateVoiceChecks();
        EXPECT_TRUE(voice1->isChecked());
        Find<QComboBox>(modal, "comboBoxControllingSystem")->setCurrentText("Super");
        EXPECT_TRUE(dialog.IsSuperMode());
        EXPECT_FALSE(voice1->isChecked());
        EXPECT_FALSE(voice1->isEnabled());
        EXPECT_FALSE(list->item(0)->flags() & Qt::ItemIsUserCheckable);
        EXPECT_TRUE(Find<QPushButton>(modal, "btnInsertAbove")->isEnabled());
        Press(modal, QDialogButtonBox::Cancel);
    } });
}

// The flag is a latch: unchecking row 1 sets it, checking the row again does not take it back, and
// ReloadModel() clears it.
TEST_F(EMFSystemDlgTest, UncheckingARowLeavesTheDataLossFlagUntilTheNextLoad)
{
    CEMFSystemDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        QListWidget* list = Find<QListWidget>(modal, "listWidget");
        EXPECT_FALSE(dialog.IsDataLossFlagged());
        list->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(dialog.IsDataLossFlagged());
        // Changing a row's check box also makes that row the current one.
        EXPECT_EQ(list->currentRow(), 1);
        list->item(1)->setCheckState(Qt::Checked);
        EXPECT_TRUE(dialog.IsDataLossFlagged());
        dialog.ReloadModel();
        EXPECT_FALSE(dialog.IsDataLossFlagged());
        Press(modal, QDialogButtonBox::Cancel);
    } });
}

TEST_F(EMFSystemDlgTest, WithAnOssiaStaffARowEditsItsOwnStaffsVoices)
{
    // Staves: 0 normal, 1 an ossia above the next, 2 normal. The ossia's
    // voice 1 and the lower staff's voice 2 hold notes.
    COperationRecorder direct(nullptr, nullptr, Context().GetIdCounter());
    // The ossia is inserted at index 1, so the part's former second staff moves to index 2. The
    // assertions make sure of this order, since the notes below are placed by index.
    CStaff* ossia = Part(0).GetSystemManager()->AddStaff(direct, CStaff::kOssiaAbove, 1);
    ASSERT_NE(ossia, nullptr);
    ASSERT_EQ(Part(0).GetSystemManager()->GetStaff(1), ossia);
    AddNote(*ossia, 0, 0);
    AddNote(Staff(0, 2), 0, 1);
    Score().Relayout(nullptr);
    ASSERT_TRUE(Context().Refresh());
    CEMFSystemDlg::SetStartOnSuper(true);
    CEMFSystemDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        // Three staves give two rows: row 0 is staff 0 and row 1 is staff 2.
        ASSERT_EQ(Find<QListWidget>(modal, "listWidget")->count(), 2) << "no row for the ossia staff";
        EXPECT_EQ(ItemText(modal, 1), "\t" + Text(Staff(0, 2).GetName()) + "\t" + Text(Staff(0, 2).GetAbbreviation())
                                          + "\t\t" + Text(InstrumentName(Staff(0, 2).GetVoiceProgram(1) & 0xFF)) + "\t\t");
        dialog.BeginCellEdit(1, CEMFSystemDlg::kColumnFirstVoice);
        // If the row looked up its voices by its own number it would reach staff 1, the ossia,
        // whose voice 1 has notes, and the cell would open.
        EXPECT_EQ(dialog.GetEditedControl(), 0) << "the ossia's voice is not the row's";
        dialog.BeginCellEdit(1, CEMFSystemDlg::kColumnFirstVoice + 1);
        ASSERT_EQ(dialog.GetEditedControl(), CEMFSystemDlg::kIdVoiceEditor);
        Find<QComboBox>(modal, "popupComboBoxVoices")->setCurrentIndex(12);
        Press(modal, QDialogButtonBox::Ok);
        // Row 1 and voice index 1 hold the new program, and the row's staff pointer shows that it
        // is meant for staff 2 and not for the ossia.
        EXPECT_EQ(dialog.GetAllRows().GetProgram(1, 1), 12);
        EXPECT_EQ(dialog.GetAllRows().GetStaff(1), &Staff(0, 2));
        Press(modal, QDialogButtonBox::Cancel);
    } });
}

TEST_F(EMFSystemDlgTest, TheHintShowsWhileItsSettingIsOnAndItsBoxTurnsItOff)
{
    // SetUp() turned the hint off for the other tests, so it is turned on again here.
    m_pSettings->SetOptionBool(CEMFSystemDlg::kSettingAddPartHint, true);
    QString hint;
    bool closed = false;
    // The hint is posted once the dialog shows; either may reach the
    // driver first.
    const ModalDriver::Step step = [&](QWidget* modal) {
        // The same step serves both modals and tells them apart by object name. Any modal other
        // than the manager is taken for the hint.
        if (modal->objectName() != "CEMFSystemDlg") {
            hint = modal->windowTitle();
            Find<QCheckBox>(modal, "checkBox1")->setChecked(true);
            // The hint is closed with the first button that can be pressed, whatever its name. The
            // loop ends there, since the click may already have closed the box that owns the other
            // buttons.
            for (QPushButton* button : modal->findChildren<QPushButton*>()) {
                if (button->isVisible() && button->isEnabled()) {
                    button->click();
                    break;
                }
            }
        } else if (!hint.isEmpty() && !closed) {
            // The manager is cancelled only after the hint's title has been recorded; a turn that
            // comes earlier does nothing. The flag prevents a second Cancel.
            closed = true;
            Press(modal, QDialogButtonBox::Cancel);
        }
    };
    {
        // Three turns cover the longer order: manager, hint, manager again. If the hint comes
        // first, two are enough, so only a stall is checked here and not whether every step was
        // used.
        ModalDriver driver({ step, step, step });
        m_pScore->OnSystemManager();
        EXPECT_FALSE(driver.Stalled());
    }
    EXPECT_EQ(hint, "Adding Part to Super System");
    EXPECT_TRUE(closed);
    EXPECT_FALSE(m_pSettings->GetOptionBool(CEMFSystemDlg::kSettingAddPartHint));
    int modals = 0;
    // The manager is opened a second time with the setting now off; its one step cancels it.
    ModalDriver again({ [&](QWidget* modal) {
        ++modals;
        Press(modal, QDialogButtonBox::Cancel);
    } });
    m_pScore->OnSystemManager();
    Settle();
    EXPECT_EQ(modals, 1) << "no hint once it is turned off";
}

// The button does not open the next dialog from inside the manager: the manager first ends with
// IDCANCEL, and "Format Score" appears afterwards from the event loop.
TEST_F(EMFSystemDlgTest, FormatScoreClosesTheDialogAndThenRunsFormatScore)
{
    CEMFSystemDlg dialog;
    EXPECT_EQ(Run(dialog, { [](QWidget* modal) { Find<QPushButton>(modal, "btnFormatScore")->click(); } }), IDCANCEL);
    QString next;
    ModalDriver driver({ [&](QWidget* modal) {
        next = modal->windowTitle();
        modal->close();
    } });
    // The next dialog comes up while events are processed, so the loop goes on until its title has
    // been seen. The limit of 50 rounds turns a dialog that never comes into a failure instead of
    // an endless wait.
    for (int round = 0; round < 50 && next.isEmpty(); ++round)
        Settle();
    EXPECT_EQ(next, "Format Score");
}

TEST_F(EMFSystemDlgTest, TheScopeAndControllingTablesAnswerTheirValues)
{
    // Listed in the order of the scope box's entries, so each value's position here is the index
    // expected for it: 128 gives 0, 4 gives 1, 32 gives 2. A value that is not in the table, such
    // as 64, gives -1.
    const int scopes[] = { 128, 4, 32, 8, 16 };
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(CEMFSystemDlg::ScopeIndexOfKind(scopes[index]), index);
    EXPECT_EQ(CEMFSystemDlg::ScopeIndexOfKind(64), -1);
    EXPECT_EQ(CEMFSystemDlg::ControllingKindAt(0), 128);
    EXPECT_EQ(CEMFSystemDlg::ControllingKindAt(1), 8);
}

} // namespace system_manager_test
} // namespace test
} // namespace ov
