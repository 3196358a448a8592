// The Instrument Templates dialog driven through its widgets: the cell
// editors a click opens (none for a drum row's transposition, the drum
// names for its instrument), Enter storing an edit before a second Enter
// closes the dialog, Escape dropping only the edit, a swatch's colour
// dropped by Default, a template file that does not read kept beside the
// defaults Default writes, Add up to 256 rows, the template file written
// only when asked, and names cut at a character boundary.

#include "Dialogs/Templates/InstrumentTemplatesDialog.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Dialogs/ScopedDataFolder.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "QtKit/FolderPaths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

// Opens the Instrument Templates dialog for real and works it with synthetic clicks and keys. Each
// test fills the dialog's public template table, builds a ModalDriver whose script runs while
// DoModal blocks, and checks the table, the recorded widget states and the template file
// afterwards. The driver must be built before DoModal is called. Cells have no widgets of their
// own, so the helpers work out click points from the headings and list rows. The template file is
// removed before and after each test, since some tests check whether the dialog writes it.
class InstrumentTemplatesDialogTest : public testing::Test {
protected:
    void SetUp() override { QFile::remove(TemplateFile()); }
    void TearDown() override { QFile::remove(TemplateFile()); }

    static QString TemplateFile()
    {
        return GetUserDataFolder(CInstrumentTemplatesDialog::kTemplateFileName).ToQString();
    }

    template <typename Widget>
    static Widget* Child(QWidget* modal, const char* name)
    {
        return ProgramDialogsFixture::Child<Widget>(modal, name);
    }

    // The middle of a cell's left part, in the dialog's coordinates.
    static QPoint CellPoint(QWidget* modal, int column, int row)
    {
        auto* list = Child<QListWidget>(modal, "listWidget");
        // The column number indexes this array, so the order must match the dialog's column
        // constants: name, abbreviation, instrument, transposition.
        const char* headings[] = { "labelName", "labelAbbr", "labelInstrument", "labelTranspose" };
        const QRect item = list->visualItemRect(list->item(row));
        const int x = Child<QLabel>(modal, headings[column])->mapTo(modal, QPoint(4, 0)).x();
        // The item rectangle is in viewport coordinates, so it is mapped from the viewport and not
        // from the list, whose frame would shift it.
        return QPoint(x, list->viewport()->mapTo(modal, item.center()).y());
    }
    // The middle of a row's swatch, in the dialog's coordinates.
    static QPoint SwatchPoint(QWidget* modal, int row)
    {
        auto* list = Child<QListWidget>(modal, "listWidget");
        auto* strip = Child<QWidget>(modal, "colorsFrame");
        const int y = list->viewport()->mapTo(modal, list->visualItemRect(list->item(row)).center()).y();
        // The strip gives only x. The height comes from the list row, as for a cell.
        return QPoint(strip->mapTo(modal, QPoint(strip->width() / 2, 0)).x(), y);
    }
    static void ClickCell(QWidget* modal, int column, int row)
    {
        // The event goes to the dialog itself and not to the child under the point, which is why
        // the helpers return dialog coordinates.
        QTest::mouseClick(modal, Qt::LeftButton, Qt::NoModifier, CellPoint(modal, column, row));
    }
    static QLineEdit* TextEditor(QWidget* modal) { return Child<QLineEdit>(modal, "hiddenEdt2"); }

    // A table of the default rows with row 0 a drum template, drum names
    // from General MIDI.
    static CInstrumentTemplateList DrumTable()
    {
        CInstrumentTemplateList table;
        // An ASSERT would not compile here, as it returns without a value from a function that
        // must return a table.
        EXPECT_TRUE(table.ResetToDefaults());
        table.GetTemplate(0).drum = 1;
        // For a drum template the program number is a drum key: 35 selects entry 35 of the drum
        // names, "Acou Bass Drum".
        table.GetTemplate(0).program = 35;
        table.SetNameSets(0, 8);
        return table;
    }

    test::ScopedDataFolder m_dataFolder;
};

TEST_F(InstrumentTemplatesDialogTest, ADrumRowsCellsOpenTheDrumNamesAndNoTransposition)
{
    CInstrumentTemplatesDialog dialog;
    dialog.m_templates = DrumTable();
    // The starting values are ones the checks reject, so a script that does not run cannot pass.
    // Here -2 differs from the -1 that means no open editor.
    int afterTransposition = -2;
    bool transpositionShown = true;
    bool drumsShown = false;
    bool programsShown = true;
    std::string drumName;
    int drumSelection = -1;
    int otherRowEditor = -2;
    ModalDriver driver({ [&](QWidget* modal) {
        // Row 0 is a drum template, so this click must open nothing and leave the edit column at
        // -1.
        ClickCell(modal, CInstrumentTemplatesDialog::kColumnTransposition, 0);
        afterTransposition = dialog.GetEditColumn();
        transpositionShown = Child<QComboBox>(modal, "hiddenCmb7")->isVisible();
        ClickCell(modal, CInstrumentTemplatesDialog::kColumnInstrument, 0);
        // Drum rows and other rows use separate combo boxes for the instrument, so one must show
        // while the other stays hidden.
        auto* drums = Child<QComboBox>(modal, "hiddenCmb9");
        drumsShown = drums->isVisible();
        programsShown = Child<QComboBox>(modal, "hiddenCmb2")->isVisible();
        drumName = drums->itemText(35).toStdString();
        drumSelection = drums->currentIndex();
        // Row 1 is not a drum template, so the column refused on row 0 opens here. The click also
        // moves the edit away from the drum list that is still open.
        ClickCell(modal, CInstrumentTemplatesDialog::kColumnTransposition, 1);
        otherRowEditor = dialog.GetEditColumn();
        // The first Cancel ends the edit, the second closes the dialog.
        ProgramDialogsFixture::Cancel(modal);
        ProgramDialogsFixture::Cancel(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled()) << "the dialog closed on Cancel";
    EXPECT_EQ(afterTransposition, -1);
    EXPECT_FALSE(transpositionShown);
    EXPECT_TRUE(drumsShown);
    EXPECT_FALSE(programsShown);
    EXPECT_EQ(drumName, "Acou Bass Drum");
    EXPECT_EQ(drumSelection, 35);
    EXPECT_EQ(otherRowEditor, CInstrumentTemplatesDialog::kColumnTransposition);
}

TEST_F(InstrumentTemplatesDialogTest, EnterStoresTheEditAndASecondEnterClosesWithOk)
{
    CInstrumentTemplatesDialog dialog;
    dialog.m_templates.ResetToDefaults();
    std::string storedWhileOpen;
    bool editorAfterEnter = true;
    bool dialogAfterEnter = false;
    ModalDriver driver({ [&](QWidget* modal) {
        ClickCell(modal, CInstrumentTemplatesDialog::kColumnName, 2);
        TextEditor(modal)->setText(QStringLiteral("Oboe d'amore"));
        QTest::keyClick(TextEditor(modal), Qt::Key_Return);
        // Read while the dialog is still open, which shows that Enter stores the name without
        // waiting for OK.
        storedWhileOpen = dialog.m_templates.GetTemplate(2).name;
        editorAfterEnter = TextEditor(modal)->isVisible();
        dialogAfterEnter = modal->isVisible();
        // With the editor closed, Return goes to the dialog and acts as its OK.
        QTest::keyClick(modal, Qt::Key_Return);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(storedWhileOpen, "Oboe d'amore");
    EXPECT_FALSE(editorAfterEnter);
    EXPECT_TRUE(dialogAfterEnter);
    EXPECT_STREQ(dialog.m_templates.GetTemplate(2).name, "Oboe d'amore");
}

TEST_F(InstrumentTemplatesDialogTest, EscapeDropsOnlyTheEdit)
{
    CInstrumentTemplatesDialog dialog;
    dialog.m_templates.ResetToDefaults();
    // Copied into a string, because a pointer into the table would show the edited text and
    // compare equal to itself.
    const std::string before = dialog.m_templates.GetTemplate(3).abbreviation;
    bool editorAfterEscape = true;
    bool dialogAfterEscape = false;
    int programAfterEscape = -1;
    ModalDriver driver({ [&](QWidget* modal) {
        ClickCell(modal, CInstrumentTemplatesDialog::kColumnAbbreviation, 3);
        TextEditor(modal)->setText(QStringLiteral("XYZ"));
        QTest::keyClick(TextEditor(modal), Qt::Key_Escape);
        editorAfterEscape = TextEditor(modal)->isVisible();
        dialogAfterEscape = modal->isVisible();
        ClickCell(modal, CInstrumentTemplatesDialog::kColumnInstrument, 3);
        auto* programs = Child<QComboBox>(modal, "hiddenCmb2");
        // Picking an entry changes the combo box but must not reach the template, so Escape leaves
        // program 6 in the table.
        programs->setCurrentIndex(100);
        QTest::keyClick(programs, Qt::Key_Escape);
        programAfterEscape = dialog.m_templates.GetTemplate(3).program;
        // Closing with OK, not Cancel, shows that the dropped edits are not stored on the way out
        // either.
        ProgramDialogsFixture::Ok(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(editorAfterEscape);
    EXPECT_TRUE(dialogAfterEscape);
    EXPECT_EQ(dialog.m_templates.GetTemplate(3).abbreviation, before);
    EXPECT_EQ(programAfterEscape, 6) << "the harpsichord's program stays";
}

TEST_F(InstrumentTemplatesDialogTest, ASwatchColourIsKeptByOkAndDroppedByDefault)
{
    // Both rounds choose the same colour. The second then presses Default, which must clear it and
    // write the template file.
    for (const bool pressDefault : { false, true }) {
        SCOPED_TRACE(pressDefault);
        QFile::remove(TemplateFile());
        CInstrumentTemplatesDialog dialog;
        dialog.m_templates.ResetToDefaults();
        COLORREF chosen = 0;
        // The script has two steps for two nested dialogs. The double click in the first opens the
        // colour chooser, the second step answers it, and the first then goes on to read the
        // colour.
        ModalDriver driver({ [&](QWidget* modal) {
                                QTest::mouseDClick(modal, Qt::LeftButton, Qt::NoModifier, SwatchPoint(modal, 1));
                                chosen = dialog.GetRowColor(1);
                                if (pressDefault)
                                    Child<QPushButton>(modal, "btnDefault")->click();
                                ProgramDialogsFixture::Ok(modal);
                            },
                             [](QWidget* modal) {
                                 auto* chooser = qobject_cast<QColorDialog*>(modal);
                                 ASSERT_NE(chooser, nullptr);
                                 // A COLORREF keeps red in its lowest byte, so red 0x11, green
                                 // 0x22 and blue 0x33 read back as 0x00332211.
                                 chooser->setCurrentColor(QColor(0x11, 0x22, 0x33));
                                 chooser->accept();
                             } });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(chosen, 0x00332211u);
        EXPECT_EQ(dialog.m_templates.GetTemplate(1).color, pressDefault ? 0u : 0x00332211u);
        // The file was removed at the start of the round and the script ticks no box, so a file
        // found here comes from Default and not from OK.
        EXPECT_EQ(QFile::exists(TemplateFile()), pressDefault) << "Default writes the missing file";
    }
}

TEST_F(InstrumentTemplatesDialogTest, DefaultKeepsAFileThatDoesNotReadBesideTheDefaults)
{
    // Row 0 reads, the second row is numbered 5: the file fails part way.
    const QByteArray damaged = "2, 0, 7,\n"
                               "        0, \"Oboe\\0.....................\", \"Ob\\0.........\", 68,   0, 0, 43520, \"\\000\", \"\\000\", 0,\n"
                               "        5, \"Harp\\0.....................\", \"Hrp\\0........\", 46,   0, 0, 100, \"\\000\", \"\\000\", 0,\n";
    // The unreadable file is kept under the template file's own name with this suffix. If that
    // name is taken, ".2" is added to it.
    const QString kept = TemplateFile() + QStringLiteral(".unreadable");
    const struct {
        const char* what;
        bool keptBefore;
        QString keptAs;
    } cases[] = {
        { "the first file kept", false, kept },
        { "a file kept before stays too", true, kept + QStringLiteral(".2") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Creates the folder first, since it may not exist yet, and reports success when every
        // byte was accepted. The file closes as the lambda returns, before the dialog reads it.
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
                && file.write(bytes) == bytes.size();
        };
        ASSERT_TRUE(write(TemplateFile(), damaged));
        // Occupying the first name forces the second case on to ".2", and the check further down
        // makes sure the older copy was not overwritten.
        if (c.keptBefore) {
            ASSERT_TRUE(write(kept, "kept before"));
        }
        CInstrumentTemplatesDialog dialog;
        dialog.m_templates.ResetToDefaults();
        ModalDriver driver({ [](QWidget* modal) {
            // Default has to move the damaged file aside before it writes, or the user's rows
            // would be lost.
            Child<QPushButton>(modal, "btnDefault")->click();
            ProgramDialogsFixture::Ok(modal);
        } });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        CInstrumentTemplateList defaults;
        ASSERT_TRUE(defaults.ResetToDefaults());
        EXPECT_TRUE(dialog.m_templates.IsSameAs(defaults));
        CInstrumentTemplateList written;
        // Reading the file back shows that the defaults took over the original path, not just the
        // table in memory.
        ASSERT_TRUE(written.ReadFile(CString(TemplateFile())));
        EXPECT_TRUE(written.IsSameAs(defaults)) << "the defaults take the file's place";
        QFile user(c.keptAs);
        ASSERT_TRUE(user.open(QIODevice::ReadOnly)) << "the user's file is kept";
        // Compared byte for byte, so the kept file must be the user's own text and not a rewritten
        // form of the rows that could be read.
        EXPECT_EQ(user.readAll(), damaged);
        if (c.keptBefore) {
            QFile before(kept);
            ASSERT_TRUE(before.open(QIODevice::ReadOnly));
            EXPECT_EQ(before.readAll(), QByteArray("kept before"));
        }
        // TearDown removes the template file but not the kept copies, so they are cleared here for
        // the next case.
        QFile::remove(kept);
        QFile::remove(kept + QStringLiteral(".2"));
    }
}

TEST_F(InstrumentTemplatesDialogTest, AddFillsTheLastRowAndDisablesItself)
{
    CInstrumentTemplatesDialog dialog;
    dialog.m_templates.ResetToDefaults();
    // Stops one short of the limit, so a single Add in the dialog reaches it.
    while (dialog.m_templates.GetCount() < CInstrumentTemplateList::kMaxTemplates - 1)
        dialog.m_templates.AddTemplate();
    bool enabledBefore = false;
    bool enabledAfter = true;
    int editColumn = -1;
    std::string editorText;
    ModalDriver driver({ [&](QWidget* modal) {
        auto* add = Child<QPushButton>(modal, "btnAdd");
        enabledBefore = add->isEnabled();
        add->click();
        // Add opens the name editor on the new row by itself, so the script clicks no cell before
        // reading the edit column and the text.
        editColumn = dialog.GetEditColumn();
        editorText = TextEditor(modal)->text().toStdString();
        // Return ends the edit with the offered name unchanged, so the new row keeps "Piano". The
        // button is read after this, once the table is full.
        QTest::keyClick(TextEditor(modal), Qt::Key_Return);
        enabledAfter = add->isEnabled();
        ProgramDialogsFixture::Ok(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(enabledAfter);
    EXPECT_EQ(editColumn, CInstrumentTemplatesDialog::kColumnName);
    EXPECT_EQ(editorText, "Piano");
    ASSERT_EQ(dialog.m_templates.GetCount(), CInstrumentTemplateList::kMaxTemplates);
    // A new row goes to the end, so with the table full it has the highest valid index.
    const TInstrumentTemplate& added = dialog.m_templates.GetTemplate(CInstrumentTemplateList::kMaxTemplates - 1);
    EXPECT_STREQ(added.name, "Piano");
    EXPECT_STREQ(added.abbreviation, "Pia");
    EXPECT_EQ(added.drum, 0);
}

TEST_F(InstrumentTemplatesDialogTest, OkWritesTheTemplateFileOnlyWhenTicked)
{
    // The same rename is confirmed with OK in both rounds, so the check box alone decides whether
    // a file appears.
    for (const bool ticked : { false, true }) {
        SCOPED_TRACE(ticked);
        QFile::remove(TemplateFile());
        CInstrumentTemplatesDialog dialog;
        dialog.m_templates.ResetToDefaults();
        ModalDriver driver({ [&](QWidget* modal) {
            ClickCell(modal, CInstrumentTemplatesDialog::kColumnName, 0);
            TextEditor(modal)->setText(QStringLiteral("Celesta"));
            QTest::keyClick(TextEditor(modal), Qt::Key_Return);
            // The box is set in both rounds, so the test does not depend on the state in which the
            // dialog opens it.
            Child<QCheckBox>(modal, "checkBoxApplySettings")->setChecked(ticked);
            ProgramDialogsFixture::Ok(modal);
        } });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(QFile::exists(TemplateFile()), ticked);
        if (ticked) {
            CInstrumentTemplateList read;
            ASSERT_TRUE(read.ReadFile(CString(TemplateFile())));
            // Renaming adds no row, so the file must hold all 69 templates along with the new
            // name.
            EXPECT_EQ(read.GetCount(), 69);
            EXPECT_STREQ(read.GetTemplate(0).name, "Celesta");
        }
    }
}

TEST_F(InstrumentTemplatesDialogTest, ALongNameKeepsWholeCharacters)
{
    // 24 bytes, a two-byte character across the 25-byte cut, 4 more bytes.
    const QString typed = QString(24, QLatin1Char('a')) + QChar(0x00E9) + QStringLiteral("bbbb");
    // 24 letters, two bytes for the accented one and four more letters make 30 bytes in UTF-8.
    ASSERT_EQ(typed.toUtf8().size(), 30);
    CInstrumentTemplatesDialog dialog;
    dialog.m_templates.ResetToDefaults();
    ModalDriver driver({ [&](QWidget* modal) {
        ClickCell(modal, CInstrumentTemplatesDialog::kColumnName, 4);
        TextEditor(modal)->setText(typed);
        QTest::keyClick(TextEditor(modal), Qt::Key_Return);
        ProgramDialogsFixture::Ok(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // A plain cut at 25 bytes would keep the first half of the accented letter and leave invalid
    // UTF-8. The whole letter is dropped instead, which leaves 24 bytes.
    EXPECT_EQ(std::string(dialog.m_templates.GetTemplate(4).name), std::string(24, 'a'));
}

} // namespace
} // namespace ov
