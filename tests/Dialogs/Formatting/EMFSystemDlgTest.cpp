// The System Manager in the program's own score window, offscreen: how the
// view opens it, the staff table of a two-part score (the other part's
// rows greyed with names only, voice cells named only where the voice has
// notes), the rules of "Active", "Super" and the apply scopes, in-place
// editing of names, abbreviations and voice programs, the add-part hint,
// and "Format Score".

#include "Dialogs/Formatting/EMFSystemDlg.h"

#include "Document/Orvella4Doc.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Document/MultiDocTemplate.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/InstrumentNames.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Parts/Part.h"
#include "Orvella4.h"
#include "Score/GridTestSupport.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <string>
#include <vector>

namespace ov {
namespace test {
namespace system_manager_test {

using Steps = std::vector<ModalDriver::Step>;

// Looks through all descendants by Qt object name and type, and gives null when there is no match.
// Callers mostly use the result directly, so the names in the tests have to match those of the
// dialog's form.
template <typename T>
T* Find(QWidget* modal, const char* name)
{
    return modal->findChild<T*>(QString::fromLatin1(name));
}

// Qt ignores click() on a disabled button, so a test that presses OK first has to bring the dialog
// into a state that enables it.
void Press(QWidget* modal, QDialogButtonBox::StandardButton button)
{
    Find<QDialogButtonBox>(modal, "buttonBox")->button(button)->click();
}

std::string Text(const CString& text)
{
    return std::string(static_cast<LPCSTR>(text));
}

// A line is its cells joined by tabs: an empty first cell, the name, the abbreviation and four
// voices. "\tFlute\tFl.\t\t\t\t" therefore has six tabs and seven cells, the four voice cells
// being empty.
std::string ItemText(QWidget* modal, int row)
{
    return Find<QListWidget>(modal, "listWidget")->item(row)->text().toStdString();
}

// Runs the dialog on the context of a real score window. Helpers prepare the score, Run plays
// scripted steps against the modal dialog, and the tests then look at the dialog's rows, its
// widgets and the score itself.
class EMFSystemDlgTest : public ScorePaneFixture {
protected:
    void SetUp() override
    {
        ScorePaneFixture::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function, so the failure
        // has to be looked for here before the document and view are used.
        if (HasFatalFailure())
            return;
        m_pSettings = GetAppPropertiesOwner();
        ASSERT_NE(m_pSettings, nullptr);
        m_bHint = m_pSettings->GetOptionBool(CEMFSystemDlg::kSettingAddPartHint);
        // The hint would be one more modal window for the scripted steps to meet, so it is off by
        // default. The one test about it turns it on again.
        m_pSettings->SetOptionBool(CEMFSystemDlg::kSettingAddPartHint, false);
        ASSERT_TRUE(Context().Refresh());
    }
    void TearDown() override
    {
        // The pointer is still null when SetUp stopped early. The setting is put back because it
        // belongs to the application's own properties, which later tests read too.
        if (m_pSettings != nullptr)
            m_pSettings->SetOptionBool(CEMFSystemDlg::kSettingAddPartHint, m_bHint);
        ScorePaneFixture::TearDown();
    }

    CScore& Score() { return *m_pDocument->GetScore(); }
    ScoreContext& Context() { return *m_pScore->GetContext(); }
    CPart& Part(int index) { return *Score().GetPart(index); }
    CStaff& Staff(int part, int index) { return *Part(part).GetSystemManager()->GetStaff(index); }

    // A second part of two staves after the first, made the current one.
    void AddSecondPart()
    {
        // The insertion goes through the context's own recorder and is bracketed by Begin and End,
        // unlike the other helpers, which make a recorder of their own.
        COperationRecorder& recorder = *Context().GetRecorder();
        recorder.Begin(0);
        CNewScoreParams params;
        // Must agree with the length of the staff setup vector passed below, which is also 2.
        params.staffCount = 2;
        ASSERT_NE(Score().InsertPartFromParams(1, recorder, params, std::vector<SNewStaffSetup>(2),
                                               CPageTemplateList()),
                  nullptr);
        recorder.End();
        Score().Relayout(nullptr);
        ASSERT_TRUE(Context().Refresh());
        // Moves from part 0 to part 1. The context is refreshed before the move, to see the new
        // layout, and again after it.
        Context().NextPart();
        ASSERT_TRUE(Context().Refresh());
        ASSERT_EQ(Context().GetPart(), Score().GetPart(1));
    }

    // A quarter note in the voice (0 to 3) of the staff's measure.
    void AddNote(CStaff& staff, int column, int voice)
    {
        // This recorder shares only the id counter with the context, so chunks created here take
        // ids from the same sequence as the rest of the score.
        COperationRecorder direct(nullptr, nullptr, Context().GetIdCounter());
        auto* event = new CVerticalEventChunk(static_cast<DWORD>(++*Context().GetIdCounter()));
        event->SetPositionDirect(0);
        ASSERT_TRUE(staff.GetMeasure(column)->AddChunk(*event));
        // Voices count from 0 here but from 1 on the dialog's labels, so voice 1 in a call is
        // "Voice 2" to the user. The 4 makes it a quarter note.
        ASSERT_NE(CStemChunk::Insert(direct, *event, voice, 4), nullptr);
        ASSERT_TRUE(staff.GetMeasure(column)->IsVoiceUsed(voice));
    }

    void Rename(CStaff& staff, const char* name, const char* abbreviation)
    {
        COperationRecorder direct(nullptr, nullptr, Context().GetIdCounter());
        staff.SetNameAndAbbreviation(direct, name, abbreviation);
    }

    // Shows the dialog modally and returns what DoModal answers. DoModal blocks, so the driver is
    // set up first and one of the steps has to close the dialog. All steps must have run by then,
    // which catches a window that was expected but never came.
    int Run(CEMFSystemDlg& dialog, Steps steps)
    {
        dialog.SetContext(&Context());
        ModalDriver driver(std::move(steps));
        const int result = static_cast<int>(dialog.DoModal());
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        return result;
    }

    // Looks the name up in the name set the score itself uses, so expected cell texts hold
    // whichever set is chosen.
    CString InstrumentName(int program) const
    {
        return GetInstrumentName(program, m_pDocument->GetScore()->GetInstrumentTemplates().GetInstrumentNameSet());
    }

    IPropertiesOwner* m_pSettings = nullptr;
    bool m_bHint = true;
};

TEST_F(EMFSystemDlgTest, TheViewOpensItOnActiveAndAllAndTheFlagOnSuper)
{
    QString title;
    QString controlling;
    QString scope;
    // OnSystemManager does not return before its dialog closes, so the values are read inside the
    // step and compared afterwards.
    ModalDriver driver({ [&](QWidget* modal) {
        title = modal->windowTitle();
        controlling = Find<QComboBox>(modal, "comboBoxControllingSystem")->currentText();
        scope = Find<QComboBox>(modal, "comboBoxApplyTo")->currentText();
        Press(modal, QDialogButtonBox::Cancel);
    } });
    m_pScore->OnSystemManager();
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(title, "System Manager");
    EXPECT_EQ(controlling, "Active");
    EXPECT_EQ(scope, "All");

    const struct {
        bool super;
        const char* expected;
    } cases[] = { { true, "Super" }, { false, "Active" } };
    // Set once, outside the loop, on purpose: the flag is static, and the dialog that starts next
    // uses it up. The first round therefore opens on "Super" and the second, with nothing set
    // again, on "Active".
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

TEST_F(EMFSystemDlgTest, TheOtherPartsRowsComeFirstGreyedWithNamesOnly)
{
    AddSecondPart();
    Rename(Staff(0, 0), "Flute", "Fl.");
    Rename(Staff(0, 1), "Oboe", "Ob.");
    // Gives the first staff a voice with notes. Its voice cells must stay empty all the same,
    // since the row belongs to the part that is not current.
    AddNote(Staff(0, 0), 0, 0);
    CEMFSystemDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        QListWidget* list = Find<QListWidget>(modal, "listWidget");
        ASSERT_EQ(list->count(), 4);
        // The first part's two staves take rows 0 and 1, so the current part's rows begin at 2.
        EXPECT_EQ(dialog.GetFirstRow(), 2);
        EXPECT_EQ(ItemText(modal, 0), "\tFlute\tFl.\t\t\t\t");
        EXPECT_EQ(ItemText(modal, 1), "\tOboe\tOb.\t\t\t\t");
        for (int row = 0; row < 4; ++row) {
            const bool current = row >= 2;
            SCOPED_TRACE(row);
            EXPECT_EQ((list->item(row)->flags() & Qt::ItemIsUserCheckable) != 0, current);
            EXPECT_EQ(list->item(row)->checkState() == Qt::Checked, current) << "the line shows both staves";
        }
        const std::string second = "\t" + Text(Staff(1, 0).GetName()) + "\t" + Text(Staff(1, 0).GetAbbreviation());
        // rfind with position 0 matches only at the start, so this checks the name and
        // abbreviation and leaves the voice cells open.
        EXPECT_EQ(ItemText(modal, 2).rfind(second, 0), 0u);
        Press(modal, QDialogButtonBox::Cancel);
    } });
}

TEST_F(EMFSystemDlgTest, AVoiceCellNamesItsInstrumentOnlyWhereTheVoiceHasNotes)
{
    // Voice 2 has notes in the current line, voice 3 only in a later one.
    AddNote(Staff(0, 0), 0, 1);
    // The last measure of the part. The check below wants its index above 3 so that it lies past
    // the first line, which the dialog shows in "Active".
    const int later = Part(0).GetSystemManager()->GetSystemCount() - 1;
    ASSERT_GT(later, 3);
    AddNote(Staff(0, 0), later, 2);
    Score().Relayout(nullptr);
    ASSERT_TRUE(Context().Refresh());
    // The low byte of the stored value is the program number that the name table and the voice
    // combo box are indexed by.
    const std::string voice2 = Text(InstrumentName(Staff(0, 0).GetVoiceProgram(1) & 0xFF));
    const std::string voice3 = Text(InstrumentName(Staff(0, 0).GetVoiceProgram(2) & 0xFF));
    const std::string start = "\t" + Text(Staff(0, 0).GetName()) + "\t" + Text(Staff(0, 0).GetAbbreviation()) + "\t\t";
    // "Active" looks at the current line only, so voice 3 has an empty cell that will not open.
    // "Super" looks at the whole part, finds the later note and names the instrument.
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
            // The second staff has no notes in either mode, so its line ends in four tabs with
            // nothing between or after them.
            EXPECT_EQ(ItemText(modal, 1).substr(ItemText(modal, 1).size() - 4), "\t\t\t\t");
            // A cell that may not be edited opens nothing, and GetEditedControl then answers 0.
            dialog.BeginCellEdit(0, CEMFSystemDlg::kColumnFirstVoice);
            EXPECT_EQ(dialog.GetEditedControl(), 0) << "voice 1 has no notes";
            dialog.BeginCellEdit(0, CEMFSystemDlg::kColumnFirstVoice + 2);
            EXPECT_EQ(dialog.GetEditedControl() == CEMFSystemDlg::kIdVoiceEditor, c.voice3Opens);
            // Cancel closes an open editor first, but with none open it would end the dialog, so
            // it is called only when voice 3 did open.
            if (dialog.GetEditedControl() != 0)
                dialog.OnCancel();
            EXPECT_TRUE(modal->isVisible()) << "Cancel only closed the editor";
            dialog.BeginCellEdit(0, CEMFSystemDlg::kColumnFirstVoice + 1);
            ASSERT_EQ(dialog.GetEditedControl(), CEMFSystemDlg::kIdVoiceEditor);
            auto* voices = Find<QComboBox>(modal, "popupComboBoxVoices");
            EXPECT_EQ(voices->count(), 128);
            EXPECT_EQ(voices->currentIndex(), Staff(0, 0).GetVoiceProgram(1) & 0xFF);
            // The combo box index is the program itself, so choosing entry 40 and committing has
            // to store 40. The commit also checks "Voices", as the edit would otherwise not be
            // part of what is applied.
            voices->setCurrentIndex(40);
            Press(modal, QDialogButtonBox::Ok);
            EXPECT_TRUE(modal->isVisible()) << "OK only committed the edit";
            EXPECT_EQ(dialog.GetAllRows().GetProgram(0, 1), 40);
            EXPECT_TRUE(dialog.AreVoicesChecked());
            EXPECT_NE(ItemText(modal, 0).find(Text(InstrumentName(40))), std::string::npos);
            Press(modal, QDialogButtonBox::Cancel);
        } });
    }
}

TEST_F(EMFSystemDlgTest, AProgramOutsideTheNameTableIsShownByNumber)
{
    // The voice needs a note, because a cell without one stays empty and would show neither a name
    // nor a number.
    AddNote(Staff(0, 0), 0, 0);
    CEMFSystemDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        dialog.BeginCellEdit(0, CEMFSystemDlg::kColumnFirstVoice);
        ASSERT_EQ(dialog.GetEditedControl(), CEMFSystemDlg::kIdVoiceEditor);
        dialog.OnCancel();
        EXPECT_EQ(dialog.GetEditedControl(), 0);
        // The editor offers 128 programs and so cannot produce 200. The value is written straight
        // into the dialog's rows, past their const access, and RefreshRows builds the lines again
        // from them.
        const_cast<CStaffRowList&>(dialog.GetAllRows()).SetProgram(0, 0, 200);
        dialog.RefreshRows();
        EXPECT_NE(ItemText(modal, 0).find("\t200\t"), std::string::npos) << ItemText(modal, 0);
        Press(modal, QDialogButtonBox::Cancel);
    } });
}

// Types the name into the row's name editor and commits it with OK.
void TypeName(CEMFSystemDlg& dialog, QWidget* modal, int row, const char* name)
{
    dialog.BeginCellEdit(row, CEMFSystemDlg::kColumnName);
    // An ASSERT here leaves only this helper, and the calling step goes on with its own checks.
    ASSERT_EQ(dialog.GetEditedControl(), CEMFSystemDlg::kIdNameEditor);
    Find<QComboBox>(modal, "popupComboBoxPartName")->setEditText(QString::fromUtf8(name));
    // With an editor open, OK commits the edit and leaves the dialog up. A test that wants to
    // apply the name has to press OK a second time.
    Press(modal, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.GetEditedControl(), 0);
}

TEST_F(EMFSystemDlgTest, ATypedNameTakesATemplateAnotherRowOrAShortenedAbbreviation)
{
    // Works on a copy of the score's list and hands it back whole through SetInstrumentTemplates,
    // so the score never holds a half-filled template.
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
        // Four different programs, 60 to 63, show whether each voice is copied from the other row
        // or one value is spread over all four.
        for (int voice = 0; voice < 4; ++voice)
            Staff(0, 0).SetVoiceProgram(direct, voice, 60 + voice);
    }
    // The typed text is matched without regard to case, against templates and the other rows. A
    // template gives its one program to all four voices, a row gives its own four. Text that
    // matches neither is trimmed and shortened: the 18 characters of "Twenty characters!" become
    // the first 14 and a dot, while "Short" is kept whole. A templateIndex of -1 means that the
    // programs and the index should stay as they were.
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
            // Copied by value, since the edit changes the row in place and a reference would then
            // show the new values on both sides of the comparison.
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

TEST_F(EMFSystemDlgTest, AnOpenEditorClosesWithOkCommittedAndWithCancelDropped)
{
    // The same text is typed in both cases. OK stores it without its outer spaces, and Cancel
    // leaves the abbreviation the staff had.
    const struct {
        QDialogButtonBox::StandardButton button;
        std::string abbreviation;
    } cases[] = { { QDialogButtonBox::Ok, "Pno." }, { QDialogButtonBox::Cancel, Text(Staff(0, 0).GetAbbreviation()) } };
    for (const auto& c : cases) {
        CEMFSystemDlg dialog;
        const int result = Run(dialog, { [&](QWidget* modal) {
            auto* apply = Find<QPushButton>(modal, "btnApply");
            QPushButton* ok = Find<QDialogButtonBox>(modal, "buttonBox")->button(QDialogButtonBox::Ok);
            EXPECT_FALSE(apply->isEnabled()) << "nothing is pending";
            EXPECT_FALSE(ok->isEnabled());
            dialog.BeginCellEdit(0, CEMFSystemDlg::kColumnAbbreviation);
            ASSERT_EQ(dialog.GetEditedControl(), CEMFSystemDlg::kIdAbbreviationEditor);
            // An open editor enables OK, which then serves to commit it. Apply stays off because
            // nothing has reached the rows yet.
            EXPECT_TRUE(ok->isEnabled());
            EXPECT_FALSE(apply->isEnabled());
            Find<QLineEdit>(modal, "popupLineEditAbbr")->setText(" Pno. ");
            Press(modal, c.button);
            EXPECT_TRUE(modal->isVisible());
            EXPECT_TRUE(Find<QLineEdit>(modal, "popupLineEditAbbr")->isHidden());
            EXPECT_EQ(Text(dialog.GetAllRows().GetRow(0).abbreviation), c.abbreviation);
            EXPECT_EQ(apply->isEnabled(), c.button == QDialogButtonBox::Ok) << "a committed edit is pending";
            // With the editor gone, this second press closes the dialog itself, and the committed
            // edit is dropped with it.
            Press(modal, QDialogButtonBox::Cancel);
        } });
        EXPECT_EQ(result, IDCANCEL);
    }
}

TEST_F(EMFSystemDlgTest, TheApplyBoxesFollowTheRules)
{
    CEMFSystemDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        auto* visibility = Find<QCheckBox>(modal, "checkBoxVisibility");
        auto* names = Find<QCheckBox>(modal, "checkBoxPartNames");
        auto* voices = Find<QCheckBox>(modal, "checkBoxVoices");
        auto* voice1 = Find<QCheckBox>(modal, "checkBoxVoice1");
        QListWidget* list = Find<QListWidget>(modal, "listWidget");
        // The link works in both directions: checking "Part names" also checks "Voices", and the
        // second click clears both.
        names->click();
        EXPECT_TRUE(voices->isChecked()) << "\"Part names\" checks \"Voices\"";
        EXPECT_TRUE(dialog.ArePartNamesChecked() && dialog.AreVoicesChecked());
        names->click();
        EXPECT_FALSE(voices->isChecked());
        EXPECT_FALSE(dialog.AreVoicesChecked());

        // The voice boxes describe the current row, so a row has to be selected before they can be
        // enabled.
        list->setCurrentRow(0);
        dialog.UpdateVoiceChecks();
        EXPECT_TRUE(voice1->isEnabled());
        EXPECT_TRUE(voice1->isChecked());
        // Checked first so that the change of scope has something to clear. Without it, the
        // unchecked box below would prove nothing.
        visibility->click();
        EXPECT_TRUE(dialog.IsVisibilityChecked());

        // "Super System": no visibility, no voice boxes.
        Find<QComboBox>(modal, "comboBoxApplyTo")->setCurrentText("Super System");
        EXPECT_FALSE(visibility->isEnabled());
        EXPECT_FALSE(visibility->isChecked());
        EXPECT_FALSE(voice1->isEnabled());

        // "Super": rows cannot be checked, the voice boxes are cleared.
        Find<QComboBox>(modal, "comboBoxApplyTo")->setCurrentText("All");
        // Goes back to a scope that allows the voice boxes and selects the row again, so that the
        // switch to "Super" starts with voice 1 checked.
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

TEST_F(EMFSystemDlgTest, UncheckingARowLeavesTheDataLossFlagUntilTheNextLoad)
{
    CEMFSystemDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        QListWidget* list = Find<QListWidget>(modal, "listWidget");
        EXPECT_FALSE(dialog.IsDataLossFlagged());
        // Changing a check box also makes its row the current one. The flag only rises here:
        // checking the row again does not lower it, and it takes ReloadModel to do that.
        list->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(dialog.IsDataLossFlagged());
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
    // The ossia goes in at index 1 and moves the former second staff to index 2. From here on the
    // rows and staves no longer share their numbers, because row 1 stands for staff 2.
    CStaff* ossia = Part(0).GetSystemManager()->AddStaff(direct, CStaff::kOssiaAbove, 1);
    ASSERT_NE(ossia, nullptr);
    ASSERT_EQ(Part(0).GetSystemManager()->GetStaff(1), ossia);
    AddNote(*ossia, 0, 0);
    AddNote(Staff(0, 2), 0, 1);
    Score().Relayout(nullptr);
    ASSERT_TRUE(Context().Refresh());
    // "Super" is wanted because voice cells then follow the notes of the whole part, wherever the
    // lines break.
    CEMFSystemDlg::SetStartOnSuper(true);
    CEMFSystemDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        ASSERT_EQ(Find<QListWidget>(modal, "listWidget")->count(), 2) << "no row for the ossia staff";
        EXPECT_EQ(ItemText(modal, 1), "\t" + Text(Staff(0, 2).GetName()) + "\t" + Text(Staff(0, 2).GetAbbreviation())
                                          + "\t\t" + Text(InstrumentName(Staff(0, 2).GetVoiceProgram(1) & 0xFF)) + "\t\t");
        // Would open if the row number were taken as a staff index, since staff 1, the ossia, does
        // have notes in voice 1. Staff 2 has them in voice 2 only.
        dialog.BeginCellEdit(1, CEMFSystemDlg::kColumnFirstVoice);
        EXPECT_EQ(dialog.GetEditedControl(), 0) << "the ossia's voice is not the row's";
        dialog.BeginCellEdit(1, CEMFSystemDlg::kColumnFirstVoice + 1);
        ASSERT_EQ(dialog.GetEditedControl(), CEMFSystemDlg::kIdVoiceEditor);
        Find<QComboBox>(modal, "popupComboBoxVoices")->setCurrentIndex(12);
        Press(modal, QDialogButtonBox::Ok);
        EXPECT_EQ(dialog.GetAllRows().GetProgram(1, 1), 12);
        // The row keeps a pointer to its own staff, so the program set in row 1 belongs to staff 2
        // although the ossia stands between.
        EXPECT_EQ(dialog.GetAllRows().GetStaff(1), &Staff(0, 2));
        Press(modal, QDialogButtonBox::Cancel);
    } });
}

TEST_F(EMFSystemDlgTest, RowsPastTheVoiceTablesAreShownButNotEditable)
{
    {
        COperationRecorder direct(nullptr, nullptr, Context().GetIdCounter());
        CSystemManager* grid = Part(0).GetSystemManager();
        // Adds normal staves at the end until there is one more than kMaxRows. The last row then
        // has the index kMaxRows, the first that is past the limit.
        while (grid->GetStaffCount() < CEMFSystemDlg::kMaxRows + 1)
            ASSERT_NE(grid->AddStaff(direct, CStaff::kNormal, grid->GetStaffCount()), nullptr);
    }
    Score().Relayout(nullptr);
    ASSERT_TRUE(Context().Refresh());
    CEMFSystemDlg::SetStartOnSuper(true);
    CEMFSystemDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        ASSERT_EQ(Find<QListWidget>(modal, "listWidget")->count(), CEMFSystemDlg::kMaxRows + 1);
        // Tries both sides of the limit: row kMaxRows - 1 still opens its name editor, and row
        // kMaxRows opens nothing.
        dialog.BeginCellEdit(CEMFSystemDlg::kMaxRows - 1, CEMFSystemDlg::kColumnName);
        EXPECT_EQ(dialog.GetEditedControl(), CEMFSystemDlg::kIdNameEditor);
        dialog.OnCancel();
        dialog.BeginCellEdit(CEMFSystemDlg::kMaxRows, CEMFSystemDlg::kColumnName);
        EXPECT_EQ(dialog.GetEditedControl(), 0);
        Press(modal, QDialogButtonBox::Cancel);
    } });
}

TEST_F(EMFSystemDlgTest, TheHintShowsWhileItsSettingIsOnAndItsBoxTurnsItOff)
{
    m_pSettings->SetOptionBool(CEMFSystemDlg::kSettingAddPartHint, true);
    QString hint;
    bool closed = false;
    // The hint is posted once the dialog shows; either may reach the
    // driver first.
    const ModalDriver::Step step = [&](QWidget* modal) {
        // One step serves both windows and tells them apart by object name. The dialog is left
        // open until the hint has been seen, and is then closed once.
        if (modal->objectName() != "CEMFSystemDlg") {
            hint = modal->windowTitle();
            Find<QCheckBox>(modal, "checkBox1")->setChecked(true);
            // Takes the first button that can be pressed, so the step depends on neither the label
            // nor the standard role of the hint's closing button.
            for (QPushButton* button : modal->findChildren<QPushButton*>()) {
                if (button->isVisible() && button->isEnabled()) {
                    button->click();
                    break;
                }
            }
        } else if (!hint.isEmpty() && !closed) {
            closed = true;
            Press(modal, QDialogButtonBox::Cancel);
        }
    };
    {
        // Three copies cover the longer order: the dialog comes first and is left alone, then the
        // hint, then the dialog again. If the hint comes first, two are enough and one is left
        // over, which is why only Stalled is checked and not Finished.
        ModalDriver driver({ step, step, step });
        m_pScore->OnSystemManager();
        EXPECT_FALSE(driver.Stalled());
    }
    EXPECT_EQ(hint, "Adding Part to Super System");
    EXPECT_TRUE(closed);
    EXPECT_FALSE(m_pSettings->GetOptionBool(CEMFSystemDlg::kSettingAddPartHint));
    int modals = 0;
    ModalDriver again({ [&](QWidget* modal) {
        ++modals;
        Press(modal, QDialogButtonBox::Cancel);
    } });
    m_pScore->OnSystemManager();
    // The hint is posted and not shown at once, so events are run before counting to give an
    // unwanted one the chance to appear.
    Settle();
    EXPECT_EQ(modals, 1) << "no hint once it is turned off";
}

TEST_F(EMFSystemDlgTest, FormatScoreClosesTheDialogAndThenRunsFormatScore)
{
    CEMFSystemDlg dialog;
    // The button ends the dialog with IDCANCEL, so no changes are applied on the way to the next
    // one.
    EXPECT_EQ(Run(dialog, { [](QWidget* modal) { Find<QPushButton>(modal, "btnFormatScore")->click(); } }), IDCANCEL);
    QString next;
    ModalDriver driver({ [&](QWidget* modal) {
        next = modal->windowTitle();
        modal->close();
    } });
    // Format Score opens from the event loop after the first dialog has returned, so events are
    // run until its title has been caught. The limit of 50 rounds turns a dialog that never comes
    // into a failed comparison instead of an endless wait.
    for (int round = 0; round < 50 && next.isEmpty(); ++round)
        Settle();
    EXPECT_EQ(next, "Format Score");
}

TEST_F(EMFSystemDlgTest, TheScopeAndControllingTablesAnswerTheirValues)
{
    // The position in this array is the expected index: kind 128 gives 0, kind 4 gives 1, and so
    // on to kind 16, which gives 4. A kind that is not listed, such as 64, gives -1.
    const int scopes[] = { 128, 4, 32, 8, 16 };
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(CEMFSystemDlg::ScopeIndexOfKind(scopes[index]), index);
    EXPECT_EQ(CEMFSystemDlg::ScopeIndexOfKind(64), -1);
    EXPECT_EQ(CEMFSystemDlg::ControllingKindAt(0), 128);
    EXPECT_EQ(CEMFSystemDlg::ControllingKindAt(1), 8);
}

// The same window on a part of three staves; every applied step is undone
// to the saved bytes.
class EMFSystemDlgApplyTest : public EMFSystemDlgTest {
protected:
    // Replaces the fixture's staff count for every test of this class. With three staves the
    // middle one can be removed and still leave a neighbour on each side.
    void AdjustNewScore(CNewScoreParams& params) override { params.staffCount = 3; }
    void SetUp() override
    {
        EMFSystemDlgTest::SetUp();
        if (HasFatalFailure())
            return;
        m_bWarning = m_pSettings->GetOptionBool(CEMFSystemDlg::kSettingDataLossWarning);
        // Starts each test with the warning on, whatever the application's setting was. Tests
        // whose script has no step for it turn it off themselves.
        m_pSettings->SetOptionBool(CEMFSystemDlg::kSettingDataLossWarning, true);
    }
    void TearDown() override
    {
        if (m_pSettings != nullptr)
            m_pSettings->SetOptionBool(CEMFSystemDlg::kSettingDataLossWarning, m_bWarning);
        EMFSystemDlgTest::TearDown();
    }

    COperationHistory& History() { return m_pDocument->GetHistory(); }
    // Counts all staves of the system manager, so a hidden staff still counts and only a deleted
    // one makes the number fall.
    int StaffCount() { return Part(0).GetSystemManager()->GetStaffCount(); }
    int LastColumn() { return Part(0).GetSystemManager()->GetSystemCount() - 1; }
    // Gives 0 when the history has no current step, so a comparison with a step's id then fails
    // cleanly without touching a null pointer.
    UINT LastStepName() { return History().GetCurrent() != nullptr ? History().GetCurrent()->GetNameId() : 0; }
    // Undoes the steps; the score is as saved before them.
    void UndoTo(int steps, const std::vector<BYTE>& saved)
    {
        // Undoes through the view's command, as the user would, and compares the whole saved
        // score. With 0 steps it just checks that nothing has changed.
        for (int step = 0; step < steps; ++step)
            m_pScore->OnEditUndo();
        EXPECT_EQ(SavedScoreBytes(Score()), saved);
    }
    static void Uncheck(QWidget* modal, int row)
    {
        Find<QListWidget>(modal, "listWidget")->item(row)->setCheckState(Qt::Unchecked);
    }
    static void ClickButton(QWidget* modal, const char* text)
    {
        // The labels identify buttons such as "OK-New" that have no standard role. Hidden buttons
        // are passed over, and a missing label is reported as a failure.
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            if (button->isVisible() && button->text() == QString::fromLatin1(text)) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << text;
    }

    bool m_bWarning = true;
};

constexpr UINT kSystemManagerStep = 44113;

TEST_F(EMFSystemDlgApplyTest, OkAndApplyWarnBeforeAnUncheckedStaffIsDeleted)
{
    // A null answer means that the warning is off and no second window comes. "OK-New" closes the
    // dialog with its own result but leaves this score at three staves with no step. "Apply"
    // deletes the staff and keeps the dialog open, so its row ends in IDCANCEL although one step
    // was recorded.
    const struct {
        const char* what;
        const char* trigger;
        const char* answer;
        int result;
        int staves;
        int steps;
    } cases[] = {
        { "OK", "OK", "OK", IDOK, 2, 1 },
        { "OK-New", "OK", "OK-New", CEMFSystemDlg::kResultApplyToNew, 3, 0 },
        { "Cancel", "OK", "Cancel", IDCANCEL, 3, 0 },
        { "Apply", "Apply", "OK", IDCANCEL, 2, 1 },
        { "warning off", "OK", nullptr, IDOK, 2, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pSettings->SetOptionBool(CEMFSystemDlg::kSettingDataLossWarning, c.answer != nullptr);
        const std::vector<BYTE> saved = SavedScoreBytes(Score());
        const int steps = History().GetUndoCount();
        QString warning;
        CEMFSystemDlg dialog;
        Steps run = {
            [&](QWidget* modal) {
                Uncheck(modal, 1);
                // The row's check alone is not enough: visibility is applied only with this box
                // checked as well.
                Find<QCheckBox>(modal, "checkBoxVisibility")->click();
                if (std::string(c.trigger) == "OK")
                    Press(modal, QDialogButtonBox::Ok);
                else
                    Find<QPushButton>(modal, "btnApply")->click();
            },
        };
        if (c.answer != nullptr) {
            run.push_back([&](QWidget* modal) {
                warning = Find<QLabel>(modal, "label2")->text();
                ClickButton(modal, c.answer);
            });
        }
        // In these rows the dialog outlives the answer, so a third step has to close it. It first
        // checks the staff count, which for "Apply" is already 2 while the dialog is still open.
        if (c.result == IDCANCEL) {
            run.push_back([&](QWidget* modal) {
                EXPECT_EQ(StaffCount(), c.staves) << "the dialog stays open after the answer";
                Press(modal, QDialogButtonBox::Cancel);
            });
        }
        EXPECT_EQ(Run(dialog, run), c.result);
        // With the warning off, the text stays empty and both sides are false. One line therefore
        // covers the rows with a warning and the one without.
        EXPECT_EQ(warning.startsWith("You have selected an option that may result in some loss of note data."),
                  c.answer != nullptr)
            << warning.toStdString();
        EXPECT_EQ(StaffCount(), c.staves);
        EXPECT_EQ(History().GetUndoCount(), steps + c.steps);
        if (c.steps != 0) {
            EXPECT_EQ(LastStepName(), kSystemManagerStep);
        }
        // Brings the deleted staff back, so that the next row starts again from three staves.
        UndoTo(c.steps, saved);
    }
}

TEST_F(EMFSystemDlgApplyTest, AStaffWithNotesTheLineDoesNotShowIsNotDeletedUnasked)
{
    // The second staff is hidden in the first line and holds notes later.
    for (int column = 0; column < 4; ++column)
        Staff(0, 1).GetMeasure(column)->SetVisible(false);
    // The note stands in the last measure, outside the line the dialog shows, so nothing in that
    // line hints that the staff holds any.
    AddNote(Staff(0, 1), LastColumn(), 0);
    Score().Relayout(nullptr);
    ASSERT_TRUE(Context().Refresh());
    const std::vector<BYTE> saved = SavedScoreBytes(Score());
    QString warning;
    CEMFSystemDlg dialog;
    EXPECT_EQ(Run(dialog, {
                              [&](QWidget* modal) {
                                  // The row opens unchecked because the line hides the staff. The
                                  // user has unchecked nothing, so the data loss flag is down, and
                                  // the warning has to come from the notes of the staff itself.
                                  EXPECT_EQ(Find<QListWidget>(modal, "listWidget")->item(1)->checkState(), Qt::Unchecked);
                                  EXPECT_FALSE(dialog.IsDataLossFlagged());
                                  Find<QCheckBox>(modal, "checkBoxVisibility")->click();
                                  Press(modal, QDialogButtonBox::Ok);
                              },
                              [&](QWidget* modal) {
                                  warning = Find<QLabel>(modal, "label2")->text();
                                  ClickButton(modal, "Cancel");
                              },
                              [&](QWidget* modal) { Press(modal, QDialogButtonBox::Cancel); },
                          }),
              IDCANCEL);
    EXPECT_FALSE(warning.isEmpty());
    EXPECT_EQ(StaffCount(), 3);
    EXPECT_EQ(SavedScoreBytes(Score()), saved);
}

TEST_F(EMFSystemDlgApplyTest, EachScopeHidesTheUncheckedStaffAndTheClearedVoiceInItsRange)
{
    m_pSettings->SetOptionBool(CEMFSystemDlg::kSettingDataLossWarning, false);
    const int last = LastColumn();
    ASSERT_GT(last, 3);
    // Voice 2 gets a note at both ends of the part, so that each scope can be seen to clear it in
    // the first line, in the last measure or in both.
    AddNote(Staff(0, 0), 0, 1);
    AddNote(Staff(0, 0), last, 1);
    Score().Relayout(nullptr);
    ASSERT_TRUE(Context().Refresh());
    const struct {
        const char* scope;
        bool shownInLine;
        bool shownLater;
        bool notesInLine;
        bool notesLater;
        int staves;
    } cases[] = {
        { "System", false, true, false, true, 3 },
        { "System +", false, false, false, false, 3 },
        { "Score \\ Part", false, false, false, false, 3 },
        { "All", false, false, false, false, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        const std::vector<BYTE> saved = SavedScoreBytes(Score());
        const int steps = History().GetUndoCount();
        // Taken before the dialog runs, and followed afterwards only if three staves remain,
        // because the scope "All" removes this staff from the part.
        CStaff* second = &Staff(0, 1);
        CEMFSystemDlg dialog;
        EXPECT_EQ(Run(dialog, { [&](QWidget* modal) {
                      Find<QComboBox>(modal, "comboBoxApplyTo")->setCurrentText(c.scope);
                      Uncheck(modal, 1);
                      Find<QListWidget>(modal, "listWidget")->setCurrentRow(0);
                      auto* voice2 = Find<QCheckBox>(modal, "checkBoxVoice2");
                      ASSERT_TRUE(voice2->isEnabled());
                      // The voice has notes, so its box starts out checked and the click clears
                      // it. That asks for the notes of voice 2 to be removed within the scope.
                      voice2->click();
                      Find<QCheckBox>(modal, "checkBoxVisibility")->click();
                      Press(modal, QDialogButtonBox::Ok);
                  } }),
                  IDOK);
        EXPECT_EQ(StaffCount(), c.staves);
        if (c.staves == 3) {
            EXPECT_EQ(second->GetMeasure(0)->IsVisible(), c.shownInLine);
            EXPECT_EQ(second->GetMeasure(last)->IsVisible(), c.shownLater);
        }
        EXPECT_EQ(Staff(0, 0).GetMeasure(0)->IsVoiceUsed(1), c.notesInLine);
        EXPECT_EQ(Staff(0, 0).GetMeasure(last)->IsVoiceUsed(1), c.notesLater);
        // Hiding or deleting the staff and clearing the voice have to form a single step, so one
        // undo takes back both.
        EXPECT_EQ(History().GetUndoCount(), steps + 1);
        EXPECT_EQ(LastStepName(), kSystemManagerStep);
        UndoTo(1, saved);
    }
}

TEST_F(EMFSystemDlgApplyTest, SuperSystemAppliesNamesOnlyAndNoCheckedRowShowsAMessage)
{
    CEMFSystemDlg names;
    EXPECT_EQ(Run(names, { [&](QWidget* modal) {
                  Find<QComboBox>(modal, "comboBoxApplyTo")->setCurrentText("Super System");
                  EXPECT_FALSE(Find<QCheckBox>(modal, "checkBoxVisibility")->isEnabled());
                  // Commits the name into the row. The OK that follows finds no editor open and
                  // applies it, and the visibility of the other staves is left alone.
                  TypeName(names, modal, 2, "Cello");
                  Press(modal, QDialogButtonBox::Ok);
              } }),
              IDOK);
    EXPECT_EQ(Text(Staff(0, 2).GetName()), "Cello");
    EXPECT_EQ(StaffCount(), 3);
    EXPECT_TRUE(Staff(0, 1).GetMeasure(0)->IsVisible());

    // Taken after "Cello" has been applied, since the second half of the test has to leave that
    // state untouched.
    const std::vector<BYTE> saved = SavedScoreBytes(Score());
    QString message;
    CEMFSystemDlg none;
    Run(none, {
                  [&](QWidget* modal) {
                      // With no row checked, applying visibility would leave no staff to show. The
                      // dialog answers with a message and stays open, and the third step closes
                      // it.
                      for (int row = 0; row < 3; ++row)
                          Uncheck(modal, row);
                      Find<QCheckBox>(modal, "checkBoxVisibility")->click();
                      Press(modal, QDialogButtonBox::Ok);
                  },
                  AnswerMessageBox(&message),
                  [&](QWidget* modal) {
                      EXPECT_TRUE(modal->isVisible());
                      Press(modal, QDialogButtonBox::Cancel);
                  },
              });
    EXPECT_EQ(message, "At least one staff must be checked to apply visibility.");
    EXPECT_EQ(SavedScoreBytes(Score()), saved);
}

TEST_F(EMFSystemDlgApplyTest, PartNamesChangeTheKindOfARenamedStaffOnly)
{
    {
        COperationRecorder direct(nullptr, nullptr, Context().GetIdCounter());
        // Two tablature staves are made so that one can be renamed and the other left alone. Only
        // the renamed one may change its kind.
        ASSERT_TRUE(Staff(0, 1).ConvertToTablature(direct, 6, {}, false, nullptr));
        ASSERT_TRUE(Staff(0, 2).ConvertToTablature(direct, 6, {}, false, nullptr));
    }
    Score().Relayout(nullptr);
    ASSERT_TRUE(Context().Refresh());
    {
        CInstrumentTemplateList templates(Score().GetInstrumentTemplates());
        const int row = templates.AddTemplate();
        ASSERT_GE(row, 0);
        templates.SetName(row, "Violoncello");
        templates.SetAbbreviation(row, "Vc.");
        templates.GetTemplate(row).program = 42;
        COperationRecorder direct(nullptr, nullptr, Context().GetIdCounter());
        Score().SetInstrumentTemplates(direct, templates);
    }
    const std::string templateName = "Violoncello";
    CMidiInstrument* instrument = Staff(0, 0).GetVoiceInstrument(0);
    ASSERT_NE(instrument, nullptr);
    // Set before the bytes are saved, so it is part of the state that undo has to bring back. The
    // name from the template later removes it.
    instrument->SetTransposition(5);
    const std::vector<BYTE> saved = SavedScoreBytes(Score());
    CEMFSystemDlg dialog;
    EXPECT_EQ(Run(dialog, { [&](QWidget* modal) {
                  // The typed names decide the kind of staff: "Drum" makes the first one
                  // percussion, and "Guitar part" turns the second from tablature into an ordinary
                  // staff. Both renames are applied together and undone as one step.
                  TypeName(dialog, modal, 0, "Drum");
                  TypeName(dialog, modal, 1, "Guitar part");
                  Press(modal, QDialogButtonBox::Ok);
              } }),
              IDOK);
    EXPECT_TRUE(Staff(0, 0).IsPercussion());
    EXPECT_FALSE(Staff(0, 1).IsTablature());
    for (int column = 0; column <= LastColumn(); ++column)
        EXPECT_EQ(Staff(0, 1).GetMeasure(column)->GetParam(CMeasure::kLineSpacing), 457) << column;
    EXPECT_TRUE(Staff(0, 2).IsTablature()) << "an unedited tablature staff keeps its kind";
    UndoTo(1, saved);

    // A template's name and program are stored as "take the template's".
    CEMFSystemDlg templated;
    EXPECT_EQ(Run(templated, { [&](QWidget* modal) {
                  TypeName(templated, modal, 0, templateName.c_str());
                  Press(modal, QDialogButtonBox::Ok);
              } }),
              IDOK);
    // The staff's own name is left empty and GetName falls back on the template's. The programs
    // work the same way: each voice is marked as following the template and answers 42.
    EXPECT_EQ(Text(Staff(0, 0).GetOwnName()), "");
    EXPECT_EQ(Text(Staff(0, 0).GetName()), templateName);
    for (int voice = 0; voice < 4; ++voice) {
        EXPECT_TRUE(Staff(0, 0).IsVoiceProgramFromTemplate(voice)) << voice;
        EXPECT_EQ(Staff(0, 0).GetVoiceProgram(voice), 42) << voice;
    }
    EXPECT_FALSE(Staff(0, 0).GetVoiceInstrument(0)->HasOwnTransposition()) << "follows the template";
    UndoTo(1, saved);
    EXPECT_EQ(Staff(0, 0).GetVoiceInstrument(0)->GetTransposition(), 5) << "undo restores the transposition";
}

// The documents of the score template other than the fixture's.
std::vector<COrvella4Doc*> OtherScoreDocuments(const COrvella4Doc* own)
{
    // Walks the open documents of application template 1. GetNextDoc moves the position on itself,
    // so the loop has no increment of its own.
    std::vector<COrvella4Doc*> others;
    CDocTemplate* scores = static_cast<COrvella4App*>(AfxGetApp())->GetTemplate(1);
    for (POSITION position = scores->GetFirstDocPosition(); position != nullptr;) {
        auto* document = dynamic_cast<COrvella4Doc*>(scores->GetNextDoc(position));
        if (document != nullptr && document != own)
            others.push_back(document);
    }
    return others;
}

TEST_F(EMFSystemDlgApplyTest, ApplyToNewOpensADocumentOfTheCheckedStavesAndLeavesThisOne)
{
    // Marks the third staff by name. Once the middle one is left out, it has to turn up as staff 1
    // of the new document.
    Rename(Staff(0, 2), "Kept", "K.");
    const struct {
        const char* what;
        bool byWarning;
    } cases[] = { { "OK-New in the warning", true }, { "the Apply to New button", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> saved = SavedScoreBytes(Score());
        const int undoSteps = History().GetUndoCount();
        Steps steps = {
            [&](QWidget* modal) {
                Uncheck(modal, 1);
                Find<QCheckBox>(modal, "checkBoxVisibility")->click();
                if (c.byWarning)
                    Press(modal, QDialogButtonBox::Ok);
                else
                    Find<QPushButton>(modal, "btnApplyToNew")->click();
            },
        };
        if (c.byWarning)
            steps.push_back([&](QWidget* modal) { ClickButton(modal, "OK-New"); });
        // Goes through the view's command and not through Run, because the dialog itself only
        // answers kResultApplyToNew, and the new document is made after it has closed.
        ModalDriver driver(std::move(steps));
        m_pScore->OnSystemManager();
        EXPECT_TRUE(driver.Finished());

        EXPECT_EQ(SavedScoreBytes(Score()), saved) << "this document stays as it was";
        EXPECT_EQ(History().GetUndoCount(), undoSteps);
        const std::vector<COrvella4Doc*> others = OtherScoreDocuments(m_pDocument);
        ASSERT_EQ(others.size(), 1u);
        COrvella4Doc* created = others.front();
        ASSERT_NE(created->GetScore(), nullptr);
        EXPECT_EQ(created->GetHistory().GetUndoCount(), 0) << "the changes are no step to undo";
        EXPECT_NE(created->GetMidi(), nullptr);
        ASSERT_EQ(created->GetScore()->GetPartCount(), 1);
        const CSystemManager* grid = created->GetScore()->GetPart(0)->GetSystemManager();
        ASSERT_EQ(grid->GetStaffCount(), 2) << "the unchecked staff is not in it";
        EXPECT_EQ(Text(grid->GetStaff(1)->GetName()), "Kept");
        // Checks each system and measure of the new score, so a column that kept other spacing
        // values or a hidden measure is reported with its number.
        for (int column = 0; column < grid->GetSystemCount(); ++column) {
            const CSystem* system = grid->GetSystem(column);
            EXPECT_EQ(system->GetParamValue(0), 914) << column;
            for (int row = 0; row < grid->GetStaffCount(); ++row) {
                const CMeasure* measure = system->GetMeasure(row);
                EXPECT_EQ(measure->GetParam(CMeasure::kSpaceAbove), 2743);
                EXPECT_EQ(measure->GetParam(CMeasure::kSpaceBelow), 2743);
                EXPECT_EQ(measure->GetParam(CMeasure::kLineSpacing), 457);
                EXPECT_TRUE(measure->IsVisible());
            }
        }
        test::ExpectScoreReloads(*created->GetScore(), c.what);
        // Closed within the loop, because the next case again expects to find exactly one other
        // document.
        created->OnCloseDocument();
        EXPECT_TRUE(OtherScoreDocuments(m_pDocument).empty());
    }
}

TEST_F(EMFSystemDlgApplyTest, ANewDocumentThatCannotBeMadeIsReportedAndNoneOpens)
{
    // A part of another score is none of this document's parts.
    test::FakeScoreDocument elsewhere;
    CScore other;
    other.SetDocument(&elsewhere);
    CPart* foreign = test::AddBuiltPart(other, elsewhere, 1, 1);
    auto* scores = dynamic_cast<CMultiDocTemplate*>(static_cast<COrvella4App*>(AfxGetApp())->GetTemplate(1));
    ASSERT_NE(scores, nullptr);
    // The counter behind the names of untitled documents. A failed attempt must not use up a
    // number, so it is compared after each try.
    const UINT untitled = scores->m_nUntitledCount;
    std::vector<std::string> messages;
    const ModalDriver::Step answer = [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        messages.push_back(box->text().toStdString());
        box->button(QMessageBox::Ok)->click();
    };
    // One answer for each of the two attempts: a part that belongs to another score, and a null
    // part. Each must report its failure once and leave no document behind.
    ModalDriver driver({ answer, answer });
    for (CPart* part : { foreign, static_cast<CPart*>(nullptr) }) {
        EXPECT_EQ(scores->NewDocumentFromPart(m_pDocument, part), nullptr);
        EXPECT_TRUE(OtherScoreDocuments(m_pDocument).empty());
        EXPECT_EQ(scores->m_nUntitledCount, untitled);
    }
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(messages, std::vector<std::string>(2, "Failed to create an empty document."));
    // Undoes the link made above before the score and the fake document, both locals, come to
    // their end.
    other.SetDocument(nullptr);
}

TEST_F(EMFSystemDlgApplyTest, InsertAndRemoveAreStepsOfTheirOwn)
{
    const std::vector<BYTE> saved = SavedScoreBytes(Score());
    const int steps = History().GetUndoCount();
    CStaff* first = &Staff(0, 0);
    CEMFSystemDlg above;
    Run(above, { [&](QWidget* modal) {
        Find<QComboBox>(modal, "comboBoxControllingSystem")->setCurrentText("Super");
        Find<QListWidget>(modal, "listWidget")->setCurrentRow(0);
        // The insertion takes effect at once. The dialog then goes back to "Active", checks
        // visibility and checks the new row, so that a following OK would show the staff.
        Find<QPushButton>(modal, "btnInsertAbove")->click();
        EXPECT_EQ(Find<QComboBox>(modal, "comboBoxControllingSystem")->currentText(), "Active");
        EXPECT_TRUE(Find<QCheckBox>(modal, "checkBoxVisibility")->isChecked());
        EXPECT_EQ(Find<QListWidget>(modal, "listWidget")->item(0)->checkState(), Qt::Checked);
        Press(modal, QDialogButtonBox::Cancel);
    } });
    // Cancel does not take the insertion back, as it was recorded as a step when the button was
    // pressed. The old first staff is the same object, now at index 1.
    EXPECT_EQ(StaffCount(), 4);
    EXPECT_EQ(Part(0).GetSystemManager()->GetStaff(1), first) << "the new staff stands at 0";
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStepName(), 44112u);
    UndoTo(1, saved);

    CEMFSystemDlg below;
    EXPECT_EQ(Run(below, { [&](QWidget* modal) {
                  Find<QComboBox>(modal, "comboBoxControllingSystem")->setCurrentText("Super");
                  Find<QListWidget>(modal, "listWidget")->setCurrentRow(2);
                  Find<QPushButton>(modal, "btnInsertBelow")->click();
                  // The new staff stands at index 3, below row 2, and exists but is not shown. The
                  // OK that follows makes it visible over the whole part, which is a second step,
                  // so two undos are needed.
                  EXPECT_FALSE(Staff(0, 3).GetMeasure(0)->IsVisible()) << "hidden until applied";
                  Press(modal, QDialogButtonBox::Ok);
              } }),
              IDOK);
    ASSERT_EQ(StaffCount(), 4);
    EXPECT_TRUE(Staff(0, 3).GetMeasure(0)->IsVisible());
    EXPECT_TRUE(Staff(0, 3).GetMeasure(LastColumn())->IsVisible());
    EXPECT_EQ(History().GetUndoCount(), steps + 2);
    UndoTo(2, saved);

    // Ossia staves above and below the second staff go with it.
    {
        COperationRecorder direct(nullptr, nullptr, Context().GetIdCounter());
        CSystemManager* grid = Part(0).GetSystemManager();
        ASSERT_NE(grid->AddStaff(direct, CStaff::kOssiaAbove, 1), nullptr);
        // The staves are now 0 normal, 1 ossia above, 2 the second staff, 3 ossia below and 4
        // normal. The dialog shows three rows, and row 1 stands for staff 2.
        ASSERT_NE(grid->AddStaff(direct, CStaff::kOssiaBelow, 3), nullptr);
        ASSERT_EQ(grid->GetStaff(3)->GetOssiaKind(), CStaff::kOssiaBelow);
    }
    Score().Relayout(nullptr);
    ASSERT_TRUE(Context().Refresh());
    const std::vector<BYTE> withOssias = SavedScoreBytes(Score());
    // Read only after the ossia staves are in place, so the difference counts nothing but the
    // removal.
    const int before = History().GetUndoCount();
    CEMFSystemDlg remove;
    Run(remove, { [&](QWidget* modal) {
        Find<QComboBox>(modal, "comboBoxControllingSystem")->setCurrentText("Super");
        Find<QListWidget>(modal, "listWidget")->setCurrentRow(1);
        auto* button = Find<QPushButton>(modal, "btnRemove");
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_EQ(Find<QListWidget>(modal, "listWidget")->count(), 2);
        Press(modal, QDialogButtonBox::Cancel);
    } });
    // Removing one row took three of the five staves: the second staff and both of its ossias. It
    // is a single step, and one undo brings all three back.
    EXPECT_EQ(StaffCount(), 2);
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_EQ(LastStepName(), 44004u);
    UndoTo(1, withOssias);
}

} // namespace system_manager_test
} // namespace test
} // namespace ov
