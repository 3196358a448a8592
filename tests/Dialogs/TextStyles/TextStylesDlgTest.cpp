// The text-style dialog over a style table: the listed rows and buttons,
// adding with the name check, deleting, the frame controls, OK's
// write-back, the locked form, and saving to and loading from the library
// file (in a private user-data folder), all driven through the running
// dialogs.

#include "Dialogs/TextStyles/TextStylesDlg.h"

#include "Dialogs/TextStylesTestSupport.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::Answer;
using test::ChooseRow;
using test::ClickBox;
using test::ClickNamed;
using test::CurrentRow;
using test::ExpectingModalDriver;
using test::kFontDialog;
using test::kLibraryTitle;
using test::kNameTitle;
using test::kTextStyleTitle;
using test::Named;
using test::Rows;
using test::ScopedLibraryFolder;
using test::TableWith;
using test::UserStyle;

using Names = std::vector<std::string>;

// Runs the dialog against a CETextStyleMgr table and a library file, with an ExpectingModalDriver
// that pairs the title of each expected dialog with the step to run in it. The pairs are listed in
// the order the dialogs take their turn, and a title comes up again when control returns to that
// dialog. Steps check rows and buttons while the dialog is open; the table, the deleted indices
// and the current style are checked after DoModal. Enabled gives false for a missing widget as
// well as for a disabled one.
bool Enabled(QWidget* modal, const char* name)
{
    auto* widget = Named<QWidget>(modal, name);
    return widget != nullptr && widget->isEnabled();
}

class TextStylesDlgTest : public testing::Test {
protected:
    // Constructed anew for each test, so a library written by one test is not seen by the next.
    ScopedLibraryFolder m_library;
};

TEST_F(TextStylesDlgTest, ANewScoreListsFiveStylesWhoseButtonsStayDisabled)
{
    CETextStyleMgr table = TableWith({ "Chorus" });
    // A copy taken before the dialog runs; comparing with it after Cancel shows that browsing the
    // rows changed nothing.
    const CETextStyleMgr before = table;
    CTextStylesDlg dialog(&table, "Let's make music!");
    ExpectingModalDriver driver({ { kTextStyleTitle, [&](QWidget* modal) {
                                       const Names expected = { "Default",    " Title",           " Composer",
                                                                " Part names", " Rehearsal Marks", "Chorus" };
                                       // Five built-in rows, then "Chorus". The table itself has
                                       // six entries before the first added style, so "Chorus" is
                                       // row 5 but table index 6; the tests below rely on that
                                       // offset.
                                       EXPECT_EQ(Rows(modal), expected);
                                       EXPECT_EQ(CurrentRow(modal), "Default");
                                       for (const std::string& row : expected) {
                                           // Each row is made current in turn, because the buttons
                                           // follow the current row: Delete and Save are open to
                                           // "Chorus" alone, Add to every row.
                                           ChooseRow(modal, row.c_str());
                                           const bool user = row == "Chorus";
                                           EXPECT_EQ(Enabled(modal, "btnDeleteStyle"), user) << row;
                                           EXPECT_EQ(Enabled(modal, "btnSaveStyle"), user) << row;
                                           EXPECT_TRUE(Enabled(modal, "btnAddStyle"));
                                       }
                                       ClickBox(modal, QDialogButtonBox::Cancel);
                                   } } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(table.IsSameAs(before));
}

TEST_F(TextStylesDlgTest, ATakenNameBringsTheNameDialogBackAndOkAppendsTheStyle)
{
    CETextStyleMgr table;
    CTextStylesDlg dialog(&table, "Let's make music!");
    // Starts on a built-in style, so the 6 found at the end shows that the added style became the
    // current one.
    dialog.m_nCurrentStyle = 2;
    QString shownAgain;
    ExpectingModalDriver driver({
        { kTextStyleTitle, [](QWidget* modal) { ClickNamed(modal, "btnAddStyle"); } },
        { kFontDialog, [](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); } },
        { kNameTitle,
          [](QWidget* modal) {
              // Differs from "Default" only in case, and has to be refused as taken all the same.
              Named<QLineEdit>(modal, "lineEdit")->setText("default");
              ClickBox(modal, QDialogButtonBox::Ok);
          } },
        { kNameTitle,
          [&](QWidget* modal) {
              // Read before the new text is set, to see what the second name dialog opened with.
              shownAgain = Named<QLineEdit>(modal, "lineEdit")->text();
              Named<QLineEdit>(modal, "lineEdit")->setText("Chorus");
              ClickBox(modal, QDialogButtonBox::Ok);
          } },
        { kTextStyleTitle,
          [](QWidget* modal) {
              // Five built-in rows and the added one. The table gets 7 entries in the end, as one
              // of its six built-in entries has no row.
              EXPECT_EQ(Rows(modal).size(), 6u);
              EXPECT_EQ(CurrentRow(modal), "Chorus");
              EXPECT_TRUE(Enabled(modal, "btnDeleteStyle"));
              ClickBox(modal, QDialogButtonBox::Ok);
          } },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(shownAgain, "default") << "the name dialog came back with the last text";
    // Stops before GetAt(6) could reach past the end of a shorter table.
    ASSERT_EQ(table.GetSize(), 7);
    EXPECT_STREQ(table.GetAt(6).name, "Chorus");
    EXPECT_EQ(dialog.m_nCurrentStyle, 6);
}

TEST_F(TextStylesDlgTest, DeletingRecordsTableIndicesAndTheLastRowFollows)
{
    CETextStyleMgr table = TableWith({ "U6", "U7", "U8" });
    const CETextStyleMgr before = table;
    CTextStylesDlg dialog(&table, "");
    // A table index and not a row: 6, 7 and 8 are U6, U7 and U8, so the dialog opens on "U7".
    dialog.m_nCurrentStyle = 7;
    QString warning;
    ExpectingModalDriver driver({
        { kTextStyleTitle,
          [](QWidget* modal) {
              EXPECT_EQ(CurrentRow(modal), "U7");
              ClickNamed(modal, "btnDeleteStyle");
          } },
        Answer(QMessageBox::Ok, &warning),
        { kTextStyleTitle,
          [](QWidget* modal) {
              // The rows were U6, U7, U8 at positions 5, 6 and 7. With U7 gone, position 6 holds
              // U8.
              EXPECT_EQ(CurrentRow(modal), "U8") << "the row at the same position";
              ClickNamed(modal, "btnDeleteStyle");
          } },
        Answer(QMessageBox::Ok),
        { kTextStyleTitle,
          [](QWidget* modal) {
              // U8 was the last row, so no row is left at its position and the selection moves up
              // to U6.
              EXPECT_EQ(CurrentRow(modal), "U6") << "the new last row";
              EXPECT_EQ(Rows(modal).size(), 6u);
              ClickBox(modal, QDialogButtonBox::Ok);
          } },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(warning, "All texts associated with 'U7' style will be associated with default style.\n");
    // U8 is recorded as 8 although U7 was deleted before it: the table is not closed up while the
    // dialog runs, so an index stays valid for the caller, who finds the deleted ones in this
    // list.
    ASSERT_EQ(dialog.m_deleted.GetSize(), 2);
    EXPECT_EQ(dialog.m_deleted[0], 7);
    EXPECT_EQ(dialog.m_deleted[1], 8);
    EXPECT_EQ(dialog.m_nCurrentStyle, 6);
    EXPECT_TRUE(table.IsSameAs(before)) << "deleted entries stay in the table";
}

TEST_F(TextStylesDlgTest, FrameControlsEditTheCurrentStyleOnly)
{
    CETextStyleMgr table = TableWith({ "U6" });
    // A bit that neither frame control stands for, with the frame bit clear. It has to come
    // through the edit: 0x10 with 1 for the frame and 2 for the rectangle gives 0x13.
    table[6].frameFlags = 0x10;
    CTextStylesDlg dialog(&table, "");
    dialog.m_nCurrentStyle = 6;
    ExpectingModalDriver driver({ { kTextStyleTitle, [](QWidget* modal) {
                                       auto* frame = Named<QCheckBox>(modal, "checkBoxFrame");
                                       auto* kind = Named<QComboBox>(modal, "cbFrameType");
                                       EXPECT_FALSE(frame->isChecked());
                                       EXPECT_FALSE(kind->isEnabled());
                                       // click() toggles the box and sends its signals as a user's
                                       // click does, which is what opens the frame type list.
                                       frame->click();
                                       EXPECT_TRUE(kind->isEnabled());
                                       kind->setCurrentIndex(1);
                                       // Moving to another row has to load that style's flags into
                                       // the controls: 1 there means a checked box and type 0, not
                                       // the rectangle chosen a moment ago.
                                       ChooseRow(modal, " Rehearsal Marks");
                                       EXPECT_TRUE(frame->isChecked());
                                       EXPECT_EQ(kind->currentIndex(), 0);
                                       ClickBox(modal, QDialogButtonBox::Ok);
                                   } } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(table[6].frameFlags, 0x13u) << "frame, rectangle, the other bits kept";
    // Index 5 is " Rehearsal Marks". Showing it in the controls must not write to it, so its flags
    // are still 1.
    EXPECT_EQ(table[5].frameFlags, 1u);
}

TEST_F(TextStylesDlgTest, LockedEditsOnlyTheStylePassedIn)
{
    CETextStyleMgr table = TableWith({ "U6", "U7" });
    CTextStylesDlg dialog(&table, "");
    dialog.m_nCurrentStyle = 7;
    // Set before the dialog runs, as the form takes its locked state from this member.
    dialog.m_bLocked = true;
    ExpectingModalDriver driver({ { kTextStyleTitle, [](QWidget* modal) {
                                       EXPECT_EQ(CurrentRow(modal), "U7");
                                       EXPECT_FALSE(Enabled(modal, "listWidget"));
                                       EXPECT_FALSE(Enabled(modal, "btnAddStyle"));
                                       EXPECT_FALSE(Enabled(modal, "btnDeleteStyle"));
                                       // Saving and modifying stay open because they act on the
                                       // one style passed in; the list, Add and Delete, which
                                       // would lead to another style or remove this one, are
                                       // closed.
                                       EXPECT_TRUE(Enabled(modal, "btnSaveStyle"));
                                       EXPECT_TRUE(Enabled(modal, "btnModifyStyle"));
                                       ClickBox(modal, QDialogButtonBox::Ok);
                                   } } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nCurrentStyle, 7);
}

TEST_F(TextStylesDlgTest, SaveStyleWritesTheLibraryOnlyWhenAddedOrConfirmed)
{
    CETextStyleMgr table = TableWith({ "Chorus" });
    // Red in the table and green in the library under the same name, so the colour found in the
    // file at the end tells which of the two was kept.
    table[6].color = 0x0000FF;
    {
        CETextStyleLib library;
        library.AddStyle(UserStyle("Chorus", 0x00FF00));
    }
    // The reference for the refused save, read once the library object of the block above is gone.
    const QByteArray saved = ScopedLibraryFolder::Bytes();
    CTextStylesDlg dialog(&table, "");
    dialog.m_nCurrentStyle = 6;
    QString question;
    QString done;
    // Save is pressed twice. The first time the question is answered No and no further message
    // comes; the second time Yes is followed by the message of success.
    ExpectingModalDriver driver({
        { kTextStyleTitle, [](QWidget* modal) { ClickNamed(modal, "btnSaveStyle"); } },
        Answer(QMessageBox::No, &question),
        { kTextStyleTitle,
          [&](QWidget* modal) {
              EXPECT_EQ(ScopedLibraryFolder::Bytes(), saved) << "No leaves the file as it was";
              ClickNamed(modal, "btnSaveStyle");
          } },
        Answer(QMessageBox::Yes),
        Answer(QMessageBox::Ok, &done),
        { kTextStyleTitle, [](QWidget* modal) { ClickBox(modal, QDialogButtonBox::Cancel); } },
    });
    // The dialog is cancelled, yet the saved style is in the library afterwards: Cancel does not
    // take a confirmed save back.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(question, "Text style named Chorus already exists in library. Do you want to overwrite the old style "
                        "with the new one?");
    EXPECT_EQ(done, "Chorus has been successfully added to text styles library and can be imported to each ENF "
                    "document.");
    CETextStyleLib library;
    library.Discard();
    // One entry and not two: the style of the same name was replaced. An ASSERT, since GetAt(0)
    // needs an entry.
    ASSERT_EQ(library.GetSize(), 1);
    EXPECT_EQ(library.GetAt(0).color, 0x0000FFu);
}

TEST_F(TextStylesDlgTest, ARejectedLibraryIsReportedAndLeftAsItIs)
{
    // The length 8 is given because the literal contains zero bytes, at the first of which
    // QByteArray would otherwise stop. The text after it makes the file longer than its head.
    const QByteArray foreign = QByteArray("VRTL\1\0\0\0", 8) + QByteArray("from another version");
    {
        CETextStyleLib library;
    }
    {
        // WriteOnly empties the file first, so it holds these bytes and no others. The block
        // closes the file before the dialog is run.
        QFile file(CETextStyleLib::GetLibraryPath().ToQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(foreign);
    }
    CETextStyleMgr table = TableWith({ "Chorus" });
    CTextStylesDlg dialog(&table, "");
    dialog.m_nCurrentStyle = 6;
    QString report;
    ExpectingModalDriver driver({
        { kTextStyleTitle, [](QWidget* modal) { ClickNamed(modal, "btnSaveStyle"); } },
        Answer(QMessageBox::Ok, &report),
        { kTextStyleTitle, [](QWidget* modal) { ClickBox(modal, QDialogButtonBox::Cancel); } },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    // Only the end is compared, and the full text is printed on a failure.
    EXPECT_TRUE(report.endsWith("could not be saved.")) << report.toStdString();
    // Byte for byte the same: a library the program cannot read must not be overwritten by a save.
    EXPECT_EQ(ScopedLibraryFolder::Bytes(), foreign);
}

TEST_F(TextStylesDlgTest, LoadingAddsOnlyStylesTheTableLacks)
{
    CETextStyleMgr table = TableWith({ "Chorus" });
    {
        CETextStyleLib library;
        // The very style that is in the table at index 6, so loading has nothing to add for it.
        library.AddStyle(table[6]);
        library.AddStyle(UserStyle("Verse", 0xFF0000));
    }
    CTextStylesDlg dialog(&table, "");
    ExpectingModalDriver driver({
        { kTextStyleTitle, [](QWidget* modal) { ClickNamed(modal, "btnLoadStyles"); } },
        { kLibraryTitle,
          [](QWidget* modal) {
              EXPECT_EQ(Rows(modal), (Names{ "Chorus", "Verse" }));
              // Chooses both rows, also the one the table already has, so leaving "Chorus" out is
              // up to the dialog.
              Named<QListWidget>(modal, "listWidget")->selectAll();
              ClickBox(modal, QDialogButtonBox::Ok);
          } },
        { kTextStyleTitle,
          [](QWidget* modal) {
              EXPECT_EQ(Rows(modal), (Names{ "Default", " Title", " Composer", " Part names", " Rehearsal Marks",
                                             "Chorus", "Verse" }));
              // Loading adds rows at the end and leaves the current row where it was.
              EXPECT_EQ(CurrentRow(modal), "Default");
              ClickBox(modal, QDialogButtonBox::Ok);
          } },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    // Six built-in entries, "Chorus" and "Verse". A second "Chorus" would make 9.
    ASSERT_EQ(table.GetSize(), 8);
    EXPECT_STREQ(table[7].name, "Verse");
    EXPECT_EQ(table[7].color, 0xFF0000u);
}

TEST_F(TextStylesDlgTest, RemovedLibraryStylesComeBackAtTheEndAfterCancel)
{
    {
        CETextStyleLib library;
        for (const char* name : { "A", "B", "C" })
            library.AddStyle(UserStyle(name));
    }
    CETextStyleMgr table;
    CTextStylesDlg dialog(&table, "");
    // Takes a row position in the library list, which changes as rows are removed: B is at 1 in
    // the first visit and at 2 in the second.
    const auto removeRow = [](QWidget* modal, int row) {
        Named<QListWidget>(modal, "listWidget")->item(row)->setSelected(true);
        ClickNamed(modal, "btnRemove");
    };
    ExpectingModalDriver driver({
        { kTextStyleTitle, [](QWidget* modal) { ClickNamed(modal, "btnLoadStyles"); } },
        { kLibraryTitle,
          [&](QWidget* modal) {
              removeRow(modal, 1);
              EXPECT_EQ(Rows(modal), (Names{ "A", "C" }));
              ClickBox(modal, QDialogButtonBox::Cancel);
          } },
        { kTextStyleTitle,
          [](QWidget* modal) {
              // Cancel puts B back, but behind C and not in its old place. The file is read in
              // this step, after the library dialog has closed.
              EXPECT_EQ(ScopedLibraryFolder::Names(), (Names{ "A", "C", "B" }));
              ClickNamed(modal, "btnLoadStyles");
          } },
        { kLibraryTitle,
          [&](QWidget* modal) {
              EXPECT_EQ(Rows(modal), (Names{ "A", "C", "B" }));
              // B again, now at the end of the list.
              removeRow(modal, 2);
              ClickBox(modal, QDialogButtonBox::Ok);
          } },
        { kTextStyleTitle,
          [](QWidget* modal) {
              // This time the library dialog was left with OK, so the removal stands. Cancelling
              // the outer dialog next does not bear on the library file.
              EXPECT_EQ(ScopedLibraryFolder::Names(), (Names{ "A", "C" }));
              ClickBox(modal, QDialogButtonBox::Cancel);
          } },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    // Six is the size of a table without added styles.
    EXPECT_EQ(table.GetSize(), 6) << "nothing was chosen to add";
}

} // namespace
} // namespace ov
