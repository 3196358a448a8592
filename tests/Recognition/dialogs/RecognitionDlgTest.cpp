/*
 * Drives the recognition dialog against TIFF and PDF files in a temporary folder. The fixture
 * swaps in its own settings for the program's and clears the application object's records, so each
 * test starts from known state. Some tests build the dialog without running it and call its
 * methods or click its buttons; others run it modally, directly or through the recognition
 * pipeline, while a ModalDriver answers the windows in order. Results are read from the list
 * entries and their items, the output list, the saved settings, the files on disk and the paths
 * the application object recorded.
 */
#include "Recognition/dialogs/RecognitionDlg.h"

#include "ImageEditor/Records/ImageShell.h"
#include "ImageEditor/Dialogs/PdfToTiff.h"
#include "ImageEditor/TestPages.h"
#include "ImageEditor/TestTiffFiles.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecognitionPipeline.h"
#include "Recognition/dialogs/RecognitionDialogTestApp.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "UnprivilegedScope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::STiffPageLayout;
using Dlg = CRecognitionDlg;

// Small black-and-white pages, mostly paper as pages are, each with an ink
// pattern of its own, so that a merged file shows which page went where.
STiffPageLayout Page(int n)
{
    // Rows of 32 pixels are 4 bytes, so a page has 32 bytes. Page 0 has 0x11 in bytes 0, 3, 6 and
    // so on; page 5 has 0x22 in bytes 1, 4, 7. The pattern depends on n modulo 3 and modulo 4, so
    // it repeats after 12 pages.
    STiffPageLayout page;
    page.width = 32;
    page.height = 8;
    page.rows = test::PatternRows(page, [n](std::size_t i) {
        return static_cast<std::uint8_t>((i + static_cast<std::size_t>(n)) % 3 == 0 ? 0x11 << (n % 4) : 0);
    });
    return page;
}

// Numbering from `first` keeps pages of different files apart: Pages(1, 5) is the single page 5.
std::vector<STiffPageLayout> Pages(int count, int first = 0)
{
    std::vector<STiffPageLayout> pages;
    for (int i = 0; i < count; ++i)
        pages.push_back(Page(first + i));
    return pages;
}

// Takes a plain QWidget so that it serves both a dialog built without running and the modal window
// a driver step receives.
QListWidget* List(QWidget* dialog)
{
    return dialog->findChild<QListWidget*>(QStringLiteral("listWidget"));
}

QStringList Entries(QWidget* dialog)
{
    QStringList texts;
    for (int i = 0; i < List(dialog)->count(); ++i)
        texts << List(dialog)->item(i)->text();
    return texts;
}

// Walking the rows from the top gives ascending numbers, whatever order the entries were selected
// in.
std::vector<int> SelectedRows(QWidget* dialog)
{
    std::vector<int> rows;
    for (int i = 0; i < List(dialog)->count(); ++i)
        if (List(dialog)->item(i)->isSelected())
            rows.push_back(i);
    return rows;
}

// Both the object name and the widget class must match the form; otherwise findChild returns null.
template <typename Widget>
Widget* Child(QWidget* dialog, const char* name)
{
    return dialog->findChild<Widget*>(QLatin1String(name));
}

// The button is looked up by its caption, which has to match exactly. Null means the box has no
// such button.
QPushButton* BeginButton(QWidget* dialog)
{
    for (QAbstractButton* button : Child<QDialogButtonBox>(dialog, "buttonBox")->buttons())
        if (button->text() == QLatin1String("Begin Recognition"))
            return static_cast<QPushButton*>(button);
    return nullptr;
}

// Has the signature of a driver step, so tests can pass it to a ModalDriver as it is.
void ClickCancel(QWidget* modal)
{
    Child<QDialogButtonBox>(modal, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
}

// A message box step: its text is kept, then OK.
test::ModalDriver::Step CloseMessage(QStringList* texts)
{
    // The list is captured by pointer and filled when the box appears, so it has to outlive the
    // driver that runs this step.
    return [texts](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        *texts << box->text();
        box->button(QMessageBox::Ok)->click();
    };
}

class RecognitionDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The owner is a program-wide pointer. It is kept here so that TearDown can put it back
        // before m_settings is destroyed.
        m_previous = GetAppPropertiesOwner();
        m_settings.BeginValueDefinitions(false);
        // These four start on, the next group off. Tests rely on it: one click on the tuplets box,
        // for instance, must turn it off.
        for (const unsigned id : { kSettingRecognizeText, kSettingRecognizeTuplets, kSettingLimitToTriplets,
                                   Dlg::kSettingAskPdfToImageEditor })
            m_settings.DefineBool(id, false, true);
        for (const unsigned id : { kSettingHymnalFonts, kSettingRecognizePedals, kSettingRecognizeBowings,
                                   kSettingRecognizeOssias, kSettingConvert4LineStaff, kSettingSuppressFingerings,
                                   Dlg::kSettingPdfToImageEditor })
            m_settings.DefineBool(id, false, false);
        m_settings.DefineInt(kSettingFretboardStrings, false, 0);
        m_settings.DefineInt(kSettingPartLinking, false, 0);
        m_settings.DefineInt(kSettingJoinOffsetVoices, false, 1);
        // Points the dialog's folder for adding files at the temporary one.
        m_settings.DefineString(Dlg::kSettingAddFilesFolder, false, CString(m_folder.path()), false);
        GetAppPropertiesOwner() = &m_settings;
        // The application object lives for the whole program, so paths recorded by an earlier test
        // would otherwise still be there.
        CRecognitionDialogTestApp::Get().Reset();
    }
    void TearDown() override
    {
        // The pending file and the converter folder are also shared state; left set, they would
        // reach the next test's dialog.
        GetAppPropertiesOwner() = m_previous;
        GetRecognitionPipeline().SetPendingFile(CString());
        SetPdfConverterFolder(QString());
    }
    QString Path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }
    QString Write(const char* name, int pages, int first = 0)
    {
        // Returns the full path so that a caller can write and use the file in one expression.
        // `first` chooses the first page pattern.
        const QString path = Path(name);
        EXPECT_TRUE(test::WriteTiff(path, Pages(pages, first)));
        return path;
    }
    // The dialog built without running, with the files added.
    void Open(Dlg& dialog, const QStringList& files)
    {
        // The control states are refreshed explicitly after the files are added, because AddFile
        // is called here without the dialog's own button handler around it.
        ASSERT_TRUE(dialog.CreateFromId(Dlg::IDD));
        for (const QString& file : files)
            dialog.AddFile(CString(file));
        dialog.UpdateControls();
    }
    static void Select(Dlg& dialog, const std::vector<int>& rows)
    {
        // Selecting goes through the list widget, so the dialog reacts as it does to a user and
        // the button states can be read right afterwards.
        QListWidget* list = List(dialog.GetDialogWidget());
        list->clearSelection();
        for (const int row : rows)
            list->item(row)->setSelected(true);
    }
    static bool Enabled(Dlg& dialog, int id)
    {
        // An id without a control counts as disabled.
        CWnd* control = dialog.GetDlgItem(id);
        return control != nullptr && control->IsWindowEnabled();
    }

    // A fresh folder for each test, deleted with its contents when the fixture goes.
    QTemporaryDir m_folder;
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
};

TEST_F(RecognitionDlgTest, EntriesNameTheFileAndPageInByteOrder)
{
    Write("b.tif", 3);
    Write("a.tif", 1);
    Write("big.tif", 100);
    Dlg dialog;
    Open(dialog, { Path("b.tif"), Path("a.tif"), Path("a.tif") });
    // Files were added b, a, a, yet a comes first, and the duplicate is kept. A one-page file is
    // listed by name alone; in longer ones the page number is padded to two places.
    EXPECT_EQ(Entries(dialog.GetDialogWidget()),
              (QStringList{ "a.tif", "a.tif", "b.tif p  1", "b.tif p  2", "b.tif p  3" }));
    // AddFile returns the number of entries it added, here one for each page.
    EXPECT_EQ(dialog.AddFile(CString(Path("big.tif"))), 100);
    const QStringList entries = Entries(dialog.GetDialogWidget());
    const int tenth = static_cast<int>(entries.indexOf(QStringLiteral("big.tif p 10")));
    ASSERT_GE(tenth, 0);
    // The padding holds for two digits, so \"p 100\" sorts between \"p 10\" and \"p 11\". Pages 1
    // to 9 come before 10 because a space sorts below a digit.
    EXPECT_EQ(entries.mid(tenth - 1, 4),
              (QStringList{ "big.tif p  9", "big.tif p 10", "big.tif p 100", "big.tif p 11" }));
    // From page 10, the next entry is 100 and then come 11 to 99: 1 + 89 = 90 places further.
    EXPECT_EQ(entries.indexOf(QStringLiteral("big.tif p 99")), tenth + 90);
    // Each entry's item names its file and page.
    const auto* item = static_cast<CRecogItem*>(dialog.m_pageList.GetItemDataPtr(3));
    // Row 3 follows two entries of a.tif and the first page of b.tif, so it is page 2 of b.tif;
    // the pages of big.tif sort after these.
    EXPECT_EQ(item->GetFileName().ToQString(), Path("b.tif"));
    EXPECT_EQ(item->GetPage(), 2);
    EXPECT_FALSE(item->IsHeader());
}

TEST_F(RecognitionDlgTest, UnreadableFilesAreReportedAndAddNothing)
{
    // The name ends in .tif but the content is plain text, so the refusal has to come from reading
    // the file.
    QFile text(Path("notes.tif"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();
    Dlg dialog;
    Open(dialog, {});
    QStringList messages;
    {
        // The driver must exist before AddFile is called, since the message box blocks that call
        // until a step closes it.
        test::ModalDriver driver({ CloseMessage(&messages) });
        EXPECT_EQ(dialog.AddFile(CString(Path("notes.tif"))), 0);
    }
    EXPECT_EQ(messages, QStringList{ "It appears you are trying to recognize an image in unsupported format.\n"
                                     "Please convert the image to grayscale TIFF and try again." });
    EXPECT_EQ(dialog.m_pageList.GetCount(), 0);
}

TEST_F(RecognitionDlgTest, ButtonsFollowTheSelectionAndMovesKeepIt)
{
    Write("a.tif", 4);
    Dlg dialog;
    Open(dialog, {});
    // With an empty list there is nothing to recognise or save; in the cases below both buttons
    // stay enabled even with no selection, because the list has entries.
    EXPECT_FALSE(Enabled(dialog, IDOK));
    EXPECT_FALSE(Enabled(dialog, Dlg::kIdSaveAs));
    dialog.AddFile(CString(Path("a.tif")));
    dialog.UpdateControls();
    QWidget* widget = dialog.GetDialogWidget();
    struct Case {
        std::vector<int> selected;
        bool remove, up, down;
    } cases[] = {
        { {}, false, false, false },
        { { 0 }, true, false, true },
        { { 3 }, true, true, false },
        { { 1, 2 }, true, true, true },
    };
    // Moving needs room on its side: row 0 can't go up, row 3 of four can't go down, and rows 1
    // and 2 together can go either way.
    for (const Case& c : cases) {
        Select(dialog, c.selected);
        EXPECT_EQ(Enabled(dialog, Dlg::kIdRemoveFiles), c.remove) << c.selected.size();
        EXPECT_EQ(Enabled(dialog, Dlg::kIdMoveUp), c.up) << c.selected.size();
        EXPECT_EQ(Enabled(dialog, Dlg::kIdMoveDown), c.down) << c.selected.size();
        EXPECT_TRUE(Enabled(dialog, IDOK));
        EXPECT_TRUE(Enabled(dialog, Dlg::kIdSaveAs));
    }
    // Pages 3 and 4 move up as a block and page 2 drops below them. The selection follows to rows
    // 1 and 2, so moving down next restores the first order.
    Select(dialog, { 2, 3 });
    Child<QPushButton>(widget, "moveUpButton")->click();
    EXPECT_EQ(Entries(widget), (QStringList{ "a.tif p  1", "a.tif p  3", "a.tif p  4", "a.tif p  2" }));
    EXPECT_EQ(SelectedRows(widget), (std::vector<int>{ 1, 2 }));
    Child<QPushButton>(widget, "moveDownButton")->click();
    EXPECT_EQ(Entries(widget), (QStringList{ "a.tif p  1", "a.tif p  2", "a.tif p  3", "a.tif p  4" }));
    EXPECT_EQ(SelectedRows(widget), (std::vector<int>{ 2, 3 }));
    // The selected block touches the end again, so the state was updated by the move itself
    // without a new selection.
    EXPECT_FALSE(Enabled(dialog, Dlg::kIdMoveDown));
    // The items travel with their entries.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(static_cast<CRecogItem*>(dialog.m_pageList.GetItemDataPtr(row))->GetPage(), row + 1);
    // A swap outside the list fails.
    EXPECT_FALSE(dialog.SwapEntries(-1, 0));
    // Four entries have rows 0 to 3, so 4 is just past the end.
    EXPECT_FALSE(dialog.SwapEntries(3, 4));
}

TEST_F(RecognitionDlgTest, GroupingSinglePagesMakesOnePartEntry)
{
    Write("a.tif", 3);
    Write("score", 1);
    Dlg dialog;
    Open(dialog, { Path("a.tif"), Path("score") });
    QWidget* widget = dialog.GetDialogWidget();
    ASSERT_EQ(Entries(widget), (QStringList{ "a.tif p  1", "a.tif p  2", "a.tif p  3", "score" }));
    // Selects the rows, runs the grouping with one prepared answer and returns the name the edit
    // field offered. A null name leaves the offered text as it is.
    const auto group = [&](const std::vector<int>& rows, const char* name, bool ok) {
        Select(dialog, rows);
        QString offered;
        // Tells a window that never came up from one that offered an empty name. Whether the
        // driver finished isn't checked, as the last call is meant to leave its step unused.
        bool opened = false;
        test::ModalDriver driver({ [&](QWidget* modal) {
            opened = true;
            auto* edit = Child<QLineEdit>(modal, "lineEdit");
            offered = edit->text();
            if (name != nullptr)
                edit->setText(QLatin1String(name));
            Child<QDialogButtonBox>(modal, "buttonBox")
                ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        } });
        dialog.OnGroupToScorePart();
        return opened ? offered : QStringLiteral("(not opened)");
    };
    // Without a dot the entry is offered whole; Cancel changes nothing.
    EXPECT_EQ(group({ 3 }, nullptr, false), "score");
    EXPECT_EQ(Entries(widget).size(), 4);
    // Cut before the last dot; the pages go into one header entry.
    EXPECT_EQ(group({ 1, 2 }, "Flute", true), "a");
    // The header takes the place of the first grouped page, and the entry after the group moves up
    // behind it.
    EXPECT_EQ(Entries(widget), (QStringList{ "a.tif p  1", "PART: Flute", "score" }));
    EXPECT_EQ(SelectedRows(widget), (std::vector<int>{ 1 }));
    const auto* header = static_cast<CRecogItem*>(dialog.m_pageList.GetItemDataPtr(1));
    ASSERT_TRUE(header->IsHeader());
    EXPECT_EQ(header->GetFileName(), CString("Flute"));
    // The two items are still there, now inside the header's part list and in the order they had
    // on the page list.
    ASSERT_EQ(header->GetPartList()->Count(), 2);
    EXPECT_EQ(header->GetPartList()->GetAt(0)->GetPage(), 2);
    EXPECT_EQ(header->GetPartList()->GetAt(1)->GetPage(), 3);
    // A selection with a group opens nothing.
    EXPECT_EQ(group({ 0, 1 }, nullptr, true), "(not opened)");
    EXPECT_EQ(Entries(widget).size(), 3);
}

TEST_F(RecognitionDlgTest, RemovingSelectsTheNextEntryAndClearsThePreviewAtTheEnd)
{
    Write("a.tif", 4);
    Dlg dialog;
    Open(dialog, { Path("a.tif") });
    QWidget* widget = dialog.GetDialogWidget();
    // The form opens on tab 1, so tab 0 is brought to the front before the preview is checked.
    Child<QTabWidget>(widget, "tabWidget")->setCurrentIndex(0);
    Select(dialog, { 3 });
    EXPECT_TRUE(dialog.m_preview.HasPicture());
    // The preview is for a single selected entry; with two selected it is emptied.
    Select(dialog, { 2, 3 });
    EXPECT_FALSE(dialog.m_preview.HasPicture()) << "two entries selected";
    Child<QPushButton>(widget, "removeFilesButton")->click();
    EXPECT_EQ(Entries(widget), (QStringList{ "a.tif p  1", "a.tif p  2" }));
    // Nothing followed the removed rows, so the last remaining entry is selected, and its picture
    // appears without a further click.
    EXPECT_EQ(SelectedRows(widget), std::vector<int>{ 1 });
    EXPECT_TRUE(dialog.m_preview.HasPicture());
    Select(dialog, { 0 });
    Child<QPushButton>(widget, "removeFilesButton")->click();
    EXPECT_EQ(SelectedRows(widget), std::vector<int>{ 0 }) << "the entry that took the removed one's place";
    Child<QPushButton>(widget, "removeFilesButton")->click();
    // Removing the last entry must clear everything that hangs on the list: selection, preview and
    // both buttons.
    EXPECT_EQ(dialog.m_pageList.GetCount(), 0);
    EXPECT_TRUE(SelectedRows(widget).empty());
    EXPECT_FALSE(dialog.m_preview.HasPicture());
    EXPECT_FALSE(Enabled(dialog, IDOK));
    EXPECT_FALSE(Enabled(dialog, Dlg::kIdSaveAs));
}

TEST_F(RecognitionDlgTest, TheFormOpensOnOptionsWithWhatIsNotOfferedDisabled)
{
    Dlg dialog;
    Open(dialog, {});
    QWidget* widget = dialog.GetDialogWidget();
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Begin Recognition"));
    EXPECT_EQ(Child<QTabWidget>(widget, "tabWidget")->currentIndex(), 1);
    EXPECT_TRUE(Child<QLabel>(widget, "previewLabel")->isHidden());
    EXPECT_TRUE(Child<QPushButton>(widget, "groupToScorePartButton")->isHidden());
    EXPECT_TRUE(Child<QComboBox>(widget, "ocrComboBox")->isHidden());
    // Checked for null first because the next line uses the button.
    ASSERT_NE(BeginButton(widget), nullptr);
    EXPECT_TRUE(BeginButton(widget)->isDefault());
    // These controls are in the form but must stay disabled whatever the settings hold; the loop
    // names the id that fails.
    for (const int id : { Dlg::kIdLyrics, Dlg::kIdSuppressChords, Dlg::kIdSuppressLyrics, Dlg::kIdNonstandardStaff,
                          Dlg::kIdDictionary, Dlg::kIdConvert4LineStaff })
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    EXPECT_EQ(Child<QComboBox>(widget, "dictionaryComboBox")->currentText(), QStringLiteral("No Dictionary"));
    // Sub-options follow their option.
    EXPECT_TRUE(Enabled(dialog, Dlg::kIdSuppressFingerings));
    EXPECT_TRUE(Enabled(dialog, Dlg::kIdTriplets));
    // Both options start on through the fixture, so one click each turns them off. Triplets follow
    // the tuplets box, suppressed fingerings the text box.
    Child<QCheckBox>(widget, "tupletsCheckBox")->click();
    Child<QCheckBox>(widget, "textCheckBox")->click();
    EXPECT_FALSE(Enabled(dialog, Dlg::kIdSuppressFingerings));
    EXPECT_FALSE(Enabled(dialog, Dlg::kIdTriplets));
}

TEST_F(RecognitionDlgTest, OptionsAreSavedByOkAndByCancel)
{
    // Setting 0 leaves the strings box disabled, so the choice made in the step is not saved and 0
    // stays. With 8 or 6 the box is enabled and the chosen 4 is stored, after OK and Cancel alike.
    struct Case {
        bool ok;
        int fretboard; // setting 513 before
        int fretboardAfter;
    } cases[] = {
        { false, 0, 0 },
        { true, 0, 0 },
        { true, 8, 4 },
        { false, 6, 4 },
    };
    Write("a.tif", 1);
    for (const Case& c : cases) {
        // The settings live across the rounds and each round changes them, so the starting values
        // are written again every time.
        m_settings.SetInt(kSettingFretboardStrings, c.fretboard);
        m_settings.SetBool(kSettingRecognizeTuplets, true);
        m_settings.SetBool(kSettingRecognizePedals, false);
        m_settings.SetInt(kSettingJoinOffsetVoices, 1);
        GetRecognitionPipeline().SetPendingFile(CString(Path("a.tif")));
        bool fretboardEnabled = true;
        QString shownStrings;
        CRecogList list;
        Dlg dialog;
        dialog.SetOutputList(&list);
        test::ModalDriver driver({ [&](QWidget* modal) {
            auto* strings = Child<QComboBox>(modal, "fretboardComboBox");
            fretboardEnabled = strings->isEnabled() && Child<QLabel>(modal, "fretboardLabel")->isEnabled();
            shownStrings = strings->currentText();
            // Setting the index from code works on a disabled box too, which is how the rounds
            // with 0 show that the dialog ignores the box's content then.
            strings->setCurrentIndex(4);
            // Turning tuplets off also disables the triplets box, whose saved value is checked
            // further down.
            Child<QCheckBox>(modal, "tupletsCheckBox")->click();
            Child<QCheckBox>(modal, "pedalsCheckBox")->click();
            Child<QComboBox>(modal, "voicesComboBox")->setCurrentIndex(3);
            Child<QComboBox>(modal, "linkingComboBox")->setCurrentIndex(1);
            if (c.ok)
                BeginButton(modal)->click();
            else
                ClickCancel(modal);
        } });
        EXPECT_EQ(dialog.DoModal(), c.ok ? IDOK : IDCANCEL);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(fretboardEnabled, c.fretboard >= 1);
        // When no strings are set, the disabled box shows 6 as a placeholder choice.
        EXPECT_EQ(shownStrings, c.fretboard >= 1 ? QString::number(c.fretboard) : QStringLiteral("6"));
        EXPECT_EQ(m_settings.GetInt(kSettingFretboardStrings), c.fretboardAfter);
        EXPECT_FALSE(m_settings.GetBool(kSettingRecognizeTuplets));
        EXPECT_TRUE(m_settings.GetBool(kSettingRecognizePedals));
        EXPECT_TRUE(m_settings.GetBool(kSettingLimitToTriplets)) << "a disabled option keeps its value";
        EXPECT_EQ(m_settings.GetInt(kSettingJoinOffsetVoices), 3);
        EXPECT_EQ(m_settings.GetInt(kSettingPartLinking), 1);
        // Back to 0, so that the 1 expected in the next round has to be written by that round's
        // dialog.
        m_settings.SetInt(kSettingPartLinking, 0);
        // One header plus one page after OK; nothing after Cancel, although the options were
        // saved.
        EXPECT_EQ(list.Count(), c.ok ? 2 : 0);
    }
}

TEST_F(RecognitionDlgTest, BeginRecognitionHandsTheHeaderAndThePagesInListOrder)
{
    Write("score.tif", 3);
    // The pending file is how the pipeline passes a file to the dialog, which lists its pages on
    // opening.
    GetRecognitionPipeline().SetPendingFile(CString(Path("score.tif")));
    CRecogList list;
    test::ModalDriver driver({ [](QWidget* modal) {
        EXPECT_EQ(Entries(modal), (QStringList{ "score.tif p  1", "score.tif p  2", "score.tif p  3" }));
        // Moving page 1 down gives the order 2, 1, 3, so the handed-over list can be told apart
        // from the file's own order.
        List(modal)->item(0)->setSelected(true);
        Child<QPushButton>(modal, "moveDownButton")->click();
        BeginButton(modal)->click();
    } });
    // The program's pipeline runs the dialog over the main window.
    EXPECT_TRUE(GetRecognitionPipeline().RunRecognitionDialog(nullptr, list));
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(list.Count(), 4);
    const CRecogItem* header = list.GetAt(0);
    // The header is named after the file without its folder and extension. It has page 0 and an
    // empty part list, unlike a header made by grouping.
    EXPECT_EQ(header->GetFileName().ToQString(), QStringLiteral("score"));
    EXPECT_EQ(header->GetPage(), 0);
    ASSERT_TRUE(header->IsHeader());
    EXPECT_TRUE(header->GetPartList()->IsEmpty());
    const int pages[] = { 2, 1, 3 };
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the header, so page i of the list is found at i + 1.
        EXPECT_EQ(list.GetAt(i + 1)->GetFileName().ToQString(), Path("score.tif"));
        EXPECT_EQ(list.GetAt(i + 1)->GetPage(), pages[i]);
        EXPECT_FALSE(list.GetAt(i + 1)->IsHeader());
    }
}

TEST_F(RecognitionDlgTest, CancelHandsNothingOver)
{
    Write("score.tif", 2);
    GetRecognitionPipeline().SetPendingFile(CString(Path("score.tif")));
    CRecogList list;
    test::ModalDriver driver({ ClickCancel });
    // The output list must stay entirely empty: not even the header is added when the dialog is
    // cancelled.
    EXPECT_FALSE(GetRecognitionPipeline().RunRecognitionDialog(nullptr, list));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(RecognitionDlgTest, APdfForTheImageEditorEndsTheDialog)
{
    const QString pdf = Path("score.pdf");
    test::WriteScorePdf(pdf, 2);
    // The folder comes from a macro set by the build, so the test uses a real converter.
    SetPdfConverterFolder(QStringLiteral(OV_PDF_CONVERTER_FOLDER));
    // With this setting on, the converted file goes to the image editor and the user is not asked.
    m_settings.SetBool(Dlg::kSettingPdfToImageEditor, true);
    m_settings.SetBool(kSettingRecognizeTuplets, false);
    GetRecognitionPipeline().SetPendingFile(CString(pdf));
    CRecogList list;
    Dlg dialog;
    dialog.SetOutputList(&list);
    // No driver is needed: the dialog ends itself with IDCANCEL once the file is handed over.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The TIFF is written beside the PDF under the same base name.
    EXPECT_EQ(CRecognitionDialogTestApp::Get().m_openedFiles,
              std::vector<std::string>{ Path("score.tif").toStdString() });
    EXPECT_TRUE(QFile::exists(Path("score.tif")));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(m_settings.GetBool(kSettingRecognizeTuplets)) << "the hand-over saves no option";
}

// The question about converted pages, answered with the box ticked: Yes
// hands the TIFF over, No lists its pages after a reminder; either way the
// question is not asked again.
TEST_F(RecognitionDlgTest, TheTickedPdfQuestionIsRemembered)
{
    // A converter that copies a prepared TIFF in place of the PDF.
    QFile script(Path("pdf2img64"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script copies its fifth argument to its sixth, so these must be the input and output
    // paths in the converter's call.
    script.write("#!/bin/sh\ncp \"$5\" \"$6\"\n");
    script.close();
    // Without the execute permission the script couldn't be started.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetPdfConverterFolder(m_folder.path());
    for (const bool yes : { true, false }) {
        // QFile::copy refuses to overwrite, so the files of the first round have to go before the
        // second.
        QFile::remove(Path("Score.tif"));
        QFile::remove(Path("Score.PDF"));
        // The file called Score.PDF holds TIFF data, so the plain copy made by the script is
        // already a readable two-page image. The capital extension has to be recognised too.
        ASSERT_TRUE(QFile::copy(Write("pages.tif", 2), Path("Score.PDF")));
        // The first round leaves the question switched off; both settings are reset so that it
        // appears again.
        m_settings.SetBool(Dlg::kSettingPdfToImageEditor, false);
        m_settings.SetBool(Dlg::kSettingAskPdfToImageEditor, true);
        CRecognitionDialogTestApp::Get().Reset();
        GetRecognitionPipeline().SetPendingFile(CString(Path("Score.PDF")));
        QStringList messages;
        QStringList entries;
        std::vector<test::ModalDriver::Step> steps{ [yes](QWidget* modal) {
            Child<QCheckBox>(modal, "checkBox1")->setChecked(true);
            // The caption is compared without its shortcut mark. The return after the click keeps
            // the failure below for the case that no button matched.
            for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
                if (button->text().remove(QLatin1Char('&')) == (yes ? QLatin1String("Yes") : QLatin1String("No")))
                    return button->click();
            ADD_FAILURE() << "no button";
        } };
        // After Yes the dialog ends by itself, so one step is enough. After No two more windows
        // follow, the reminder and then the dialog with the pages, and the steps must be in that
        // order.
        if (!yes) {
            steps.push_back(CloseMessage(&messages));
            steps.push_back([&entries](QWidget* modal) {
                entries = Entries(modal);
                ClickCancel(modal);
            });
        }
        test::ModalDriver driver(steps);
        Dlg dialog;
        // Both rounds end in IDCANCEL, for different reasons: the hand-over after Yes, the Cancel
        // click after No.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Finished()) << yes;
        // The answer becomes the saved preference, while the setting that asks is turned off in
        // both cases.
        EXPECT_EQ(m_settings.GetBool(Dlg::kSettingPdfToImageEditor), yes);
        EXPECT_FALSE(m_settings.GetBool(Dlg::kSettingAskPdfToImageEditor));
        EXPECT_EQ(CRecognitionDialogTestApp::Get().m_openedFiles.size(), yes ? 1U : 0U);
        if (!yes) {
            EXPECT_EQ(messages, QStringList{ "REMINDER: You can always open and edit images before Recognition by "
                                             "going to FILE > OPEN and selecting 'Image files'." });
            EXPECT_EQ(entries, (QStringList{ "Score.tif p  1", "Score.tif p  2" }));
        }
    }
}

class RecognitionDlgSaveAsTest : public RecognitionDlgTest {
protected:
    // The save dialog answered with the filter and the name.
    static test::ModalDriver::Step SaveAs(const char* filter, QString name)
    {
        return [filter, name](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(files, nullptr);
            files->selectNameFilter(QLatin1String(filter));
            // This child exists in Qt's own file dialog, not in a native one, so the step depends
            // on the dialog being Qt's.
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
            // accept is protected in QFileDialog but public in QDialog. The cast gives access, and
            // the virtual call still runs the file dialog's version.
            static_cast<QDialog*>(files)->accept();
        };
    }
    // A file that can't be opened gives an empty array.
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(RecognitionDlgSaveAsTest, AllPagesGoIntoOneG4FileThatReplacesTheList)
{
    // The files get different patterns: pages 0 and 1, page 5 and page 7. A wrong order or a wrong
    // source would show in the pixels.
    Write("a.tif", 2, 0);
    Write("b.tif", 1, 5);
    Write("c.tif", 1, 7);
    Dlg dialog;
    Open(dialog, { Path("a.tif"), Path("b.tif"), Path("c.tif") });
    // Deleted after it was listed, so saving meets an entry whose file is gone. The message must
    // name it, and the other pages are still merged.
    QFile::remove(Path("c.tif"));
    QStringList messages;
    {
        // Onto a listed file; the extension typed is replaced.
        test::ModalDriver driver({ SaveAs("Tiff CCITT G4 (*.tif *.tiff)", Path("a.x")),
                                   CloseMessage(&messages) });
        dialog.OnSaveAs();
        EXPECT_TRUE(driver.Finished());
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("c.tif"))) << messages[0].toStdString();
    // The list now shows the merged file's three pages, and the entries of b.tif and c.tif are
    // gone.
    EXPECT_EQ(Entries(dialog.GetDialogWidget()), (QStringList{ "a.tif p  1", "a.tif p  2", "a.tif p  3" }));
    EXPECT_EQ(CRecognitionDialogTestApp::Get().m_recentFiles, std::vector<std::string>{ Path("a.tif").toStdString() });
    std::uint16_t compression = 0;
    // The target was also a source, so reading it back shows that its own two pages survived being
    // replaced.
    test::ShellPtr merged(LoadImagePages(Path("a.tif").toUtf8().constData(), &compression));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(compression, COMPRESSION_CCITTFAX4);
    ASSERT_EQ(GetShellCount(merged.get()), 3);
    // Page for page what the sources held: a's two pages, then b's.
    ASSERT_TRUE(test::WriteTiff(Path("expected.tif"), { Page(0), Page(1), Page(5) }));
    // The comparison goes by pixels because the two files may be stored with different
    // compression; the merged file's was checked before the variable is reused here.
    test::ShellPtr expected(LoadImagePages(Path("expected.tif").toUtf8().constData(), &compression));
    for (int i = 0; i < 3; ++i) {
        const ImageRecord* page = GetShellImage(merged.get(), i);
        const ImageRecord* want = GetShellImage(expected.get(), i);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(test::BitAt(page, x, y), test::BitAt(want, x, y)) << i << " " << x << "," << y;
    }
    // c.tif is missing because the test deleted it; anything beyond these three names would be
    // left over from the save.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), (QStringList{ "a.tif", "b.tif", "expected.tif" }))
        << "no temporary file is left";
}

TEST_F(RecognitionDlgSaveAsTest, AFolderThatTakesNoFileLeavesFileAndListAsTheyWere)
{
    // The writer runs as an unprivileged user who may enter the folders
    // but not write into the locked one.
    QFile(m_folder.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther);
    const QString locked = Path("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString target = locked + QStringLiteral("/a.tif");
    ASSERT_TRUE(test::WriteTiff(target, Pages(2)));
    // Others get read permission because the pages are read while the process runs as the
    // unprivileged user.
    ASSERT_TRUE(QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    Write("b.tif", 1, 3);
    ASSERT_TRUE(QFile(Path("b.tif")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // Locked last, once the target is written: from here on the folder can be entered and listed,
    // but no file can be created in it.
    QFile(locked).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    Dlg dialog;
    Open(dialog, { target, Path("b.tif") });
    // Taken before the attempt, to show afterwards that the failed save didn't touch a single
    // byte.
    const QByteArray before = Bytes(target);
    QStringList messages;
    {
        test::ModalDriver driver({ SaveAs("Tiff Uncompressed (*.tif *.tiff)", locked + QStringLiteral("/a.x")),
                                   CloseMessage(&messages) });
        // Declared after the driver, so it ends first, and it covers the save alone. The setup and
        // the checks run with the usual rights.
        const test::UnprivilegedScope unprivileged;
        dialog.OnSaveAs();
        EXPECT_TRUE(driver.Finished());
    }
    // Write permission is restored before the checks, so that the temporary folder can be removed
    // even when one of them ends the test.
    QFile(locked).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(target)) << messages[0].toStdString();
    EXPECT_EQ(Bytes(target), before);
    // A failed save keeps the sources listed, and no path reaches the recent-file list.
    EXPECT_EQ(Entries(dialog.GetDialogWidget()), (QStringList{ "a.tif p  1", "a.tif p  2", "b.tif" }));
    EXPECT_TRUE(CRecognitionDialogTestApp::Get().m_recentFiles.empty());
}

} // namespace
} // namespace ov
