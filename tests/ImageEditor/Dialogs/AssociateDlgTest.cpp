/*
 * Runs CAssociateDlg on a CImgList whose items tie score pages to pages of image files. The
 * fixture writes a three-page TIFF and puts its own settings object in place of the application's.
 * Most tests create the dialog without showing it modally, call its handlers directly, and compare
 * the table, the list of image pages and the items themselves. The PDF test replaces the converter
 * with a shell script, and the last test runs the dialog modally and presses its buttons.
 */
#include "ImageEditor/Dialogs/AssociateDlg.h"

#include "ImageEditor/Dialogs/PdfToTiff.h"
#include "ImageEditor/Files/ImgList.h"
#include "ImageEditor/TestTiffFiles.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ov {
namespace {

using test::STiffPageLayout;

// Part and score page count from zero, the image page from one: score page 0 is shown as "page 1",
// image page 2 as "p. 2". The defaults describe a row without an image.
std::unique_ptr<CImgItem> Item(int part, int page, const char* file = "", int imagePage = 0, int count = 0)
{
    auto item = std::make_unique<CImgItem>();
    item->m_nPart = part;
    item->m_nScorePage = page;
    item->m_strFile = CString(file);
    item->m_nImagePage = imagePage;
    item->m_nImagePageCount = count;
    return item;
}

// A cell without an item reads as an empty string, the same as an item with empty text.
QStringList Column(QTableWidget* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) != nullptr ? table->item(row, column)->text() : QString());
    return texts;
}

QStringList Entries(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

class AssociateDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = GetAppPropertiesOwner();
        m_settings.BeginValueDefinitions(false);
        // The setting starts out true, which the test of OK and Cancel depends on.
        m_settings.DefineBool(CAssociateDlg::kPreviewSetting, false, true);
        GetAppPropertiesOwner() = &m_settings;
        STiffPageLayout page;
        page.rows = test::PatternRows(page, [](std::size_t i) { return static_cast<std::uint8_t>(i); });
        ASSERT_TRUE(test::WriteTiff(Path("a.tif"), { page, page, page }));
    }
    // m_settings dies with the fixture, so the application's pointer must be set back first or it
    // would dangle. The converter folder is global as well and is cleared after every test.
    void TearDown() override
    {
        GetAppPropertiesOwner() = m_previous;
        SetPdfConverterFolder(QString());
    }
    QString Path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }
    QTableWidget* Table(CAssociateDlg& dialog) { return dialog.GetDialogWidget()->findChild<QTableWidget*>(); }
    QListWidget* List(CAssociateDlg& dialog) { return dialog.GetDialogWidget()->findChild<QListWidget*>(); }

    QTemporaryDir m_folder;
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
};

TEST_F(AssociateDlgTest, RowsNameThePagesAndTheirImages)
{
    struct Case {
        int parts;
        QStringList rows;
    } cases[] = {
        { 1, { "page 1", "page 2", "page 3" } },
        { 2, { "part 1, page 1", "part 1, page 2", "part 2, page 1" } },
    };
    for (const Case& c : cases) {
        CImgList list;
        list.m_nParts = c.parts;
        list.AddTail(Item(0, 0, "/s/a.tif", 2, 3));
        list.AddTail(Item(0, 1, "/s/b.bmp", 1, 1));
        // The last row depends on the number of parts. With one part it is part 0, page 2, shown
        // as "page 3"; with two it is part 1, page 0, shown as "part 2, page 1".
        list.AddTail(Item(c.parts - 1, c.parts == 1 ? 2 : 0));
        CAssociateDlg dialog(&list);
        ASSERT_TRUE(dialog.CreateFromId(CAssociateDlg::IDD));
        EXPECT_EQ(Column(Table(dialog), 0), c.rows);
        // The page number is shown for a.tif, which has three pages, and left out for b.bmp, which
        // has one.
        EXPECT_EQ(Column(Table(dialog), 1), (QStringList{ "a.tif, p. 2", "b.bmp", "" }));
        // value(0) on an empty selection gives an invalid index with row -1, so a missing
        // selection fails the check instead of crashing.
        EXPECT_EQ(Table(dialog)->selectionModel()->selectedRows().value(0).row(), 0);
    }
}

TEST_F(AssociateDlgTest, LoadingAssociatingAndDisassociating)
{
    CImgList list;
    // Row 0 starts with a different file, so the association below has to replace an old one.
    list.AddTail(Item(0, 0, "/old/x.tif", 1, 1));
    list.AddTail(Item(0, 1));
    CAssociateDlg dialog(&list);
    ASSERT_TRUE(dialog.CreateFromId(CAssociateDlg::IDD));
    dialog.LoadImageFile(CString(Path("a.tif")));
    EXPECT_EQ(Entries(List(dialog)), (QStringList{ "a.tif, p. 1", "a.tif, p. 2", "a.tif, p. 3" }));
    EXPECT_TRUE(dialog.m_preview.HasPicture());
    // The second image page to row 0: the selection moves on to row 1.
    List(dialog)->setCurrentRow(1);
    dialog.OnAssociate();
    EXPECT_EQ(list.GetAt(0)->m_strFile.ToQString(), Path("a.tif"));
    EXPECT_EQ(list.GetAt(0)->m_nImagePage, 2);
    EXPECT_EQ(Column(Table(dialog), 1).value(0), QStringLiteral("a.tif, p. 2"));
    // An associated page leaves the list, and the selection stays at the same position, now on p.
    // 3. That is why the second OnAssociate below gives page 3 to row 1 without any new selection.
    EXPECT_EQ(Entries(List(dialog)), (QStringList{ "a.tif, p. 1", "a.tif, p. 3" }));
    EXPECT_EQ(Table(dialog)->selectionModel()->selectedRows().value(0).row(), 1);
    dialog.OnAssociate();
    EXPECT_EQ(list.GetAt(1)->m_nImagePage, 3);
    EXPECT_TRUE(List(dialog)->selectedItems().isEmpty()) << "no entry took the place of the last one";
    // A single call clears both rows, though they were associated one at a time.
    dialog.OnDisassociate();
    EXPECT_EQ(Column(Table(dialog), 1), (QStringList{ "", "" }));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list.GetAt(i)->m_nImagePage, 0);
        EXPECT_TRUE(list.GetAt(i)->m_strFile.IsEmpty());
        EXPECT_EQ(list.GetAt(i)->m_nImagePageCount, 3) << "kept, so that the caller writes the row back";
    }
}

TEST_F(AssociateDlgTest, APdfIsListedThroughItsTiff)
{
    QFile script(m_folder.filePath(QStringLiteral("pdf2img64")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script copies its fifth argument to its sixth, so the converted file is simply the input
    // under the output's name.
    script.write("#!/bin/sh\ncp \"$5\" \"$6\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetPdfConverterFolder(m_folder.path());
    // The file named as a PDF is really the TIFF, which makes the script's plain copy a readable
    // image. The capital suffix checks that recognising a PDF does not depend on case.
    ASSERT_TRUE(QFile::copy(Path("a.tif"), Path("Score.PDF")));
    CImgList list;
    list.AddTail(Item(0, 0));
    CAssociateDlg dialog(&list);
    ASSERT_TRUE(dialog.CreateFromId(CAssociateDlg::IDD));
    dialog.LoadImageFile(CString(Path("Score.PDF")));
    EXPECT_TRUE(QFile::exists(Path("Score.tif")));
    EXPECT_EQ(Entries(List(dialog)), (QStringList{ "Score.tif, p. 1", "Score.tif, p. 2", "Score.tif, p. 3" }));
}

TEST_F(AssociateDlgTest, ThePreviewSettingChangesOnlyOnOk)
{
    CImgList list;
    list.AddTail(Item(0, 0));
    // Cancel has to come first, while the setting is still true: unticking the box must then leave
    // it true. OK afterwards stores false. The other way round, Cancel would already find false
    // and the check would fail.
    for (const bool ok : { false, true }) {
        CAssociateDlg dialog(&list);
        // DoModal does not return until the dialog closes, so the clicks have to be arranged
        // before it is called.
        test::ModalDriver driver({ [ok](QWidget* modal) {
            modal->findChild<QCheckBox*>()->setChecked(false);
            modal->findChild<QDialogButtonBox*>()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        } });
        EXPECT_EQ(dialog.DoModal(), ok ? IDOK : IDCANCEL);
        EXPECT_EQ(m_settings.GetBool(CAssociateDlg::kPreviewSetting), !ok);
    }
}

} // namespace
} // namespace ov
