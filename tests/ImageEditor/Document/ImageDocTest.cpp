/*
 * Exercises CImageDoc on real files: what it opens or refuses, how saving asks for a type and
 * name, how menu states follow pages and tools, and how tool settings outlive a document. The
 * fixture puts its own settings and a fake host into global slots before a document is made, and
 * takes them out after the test body has destroyed its documents, because a document reads
 * settings when made and writes them when it goes. Windows are answered by ModalDriver steps,
 * queued in the order they will appear before the call that opens them. Expected messages are
 * compared word for word.
 */
#include "ImageEditor/Document/ImageDoc.h"

#include "ImageEditor/Document/ImageDocSettings.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"
#include "ImageEditor/TestTiffFiles.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "ScopedLogCapture.h"
#include "UnprivilegedScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::STiffPageLayout;

// What an update rule set.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { enabled = bOn != FALSE; }
    void SetCheck(int nCheck) override { checked = nCheck; }
    void SetRadio(BOOL bOn) override { checked = bOn != FALSE ? 1 : 0; }

    // The starting values tell "not touched" apart: an update rule that sets no check leaves -1,
    // and one that does not call Enable leaves the command enabled.
    bool enabled = true;
    int checked = -1;
};

class FakeHost : public IImageDocumentHost {
public:
    // The count stands for successful opens; the opening test compares it with the number of
    // documents it got.
    void ShowPageImageTools() override { ++shown; }
    void CloseTaskWindow() override {}
    bool RecognizeFile(const CString&) override { return false; }
    bool PressLineWidthButton(CPoint*) override { return false; }
    void ReleaseLineWidthButton() override {}
    int shown = 0;
};

// A page with the layout's default format. The products wrap at 256 in the cast, so i = 7 gives
// 259 - 256 = 3, a fixed pattern that is the same on each run.
STiffPageLayout BilevelPage()
{
    STiffPageLayout page;
    page.rows = test::PatternRows(page, [](std::size_t i) { return static_cast<std::uint8_t>(i * 37); });
    return page;
}

// The format fields are set before the rows are made, because PatternRows takes the page itself as
// input.
STiffPageLayout GreyPage()
{
    STiffPageLayout page;
    page.bits = 8;
    page.photometric = PHOTOMETRIC_MINISBLACK;
    page.rows = test::PatternRows(page, [](std::size_t i) { return static_cast<std::uint8_t>(i * 13); });
    return page;
}

// The message box or file dialog text the step saw.
QString MessageText(QWidget* modal)
{
    // A window that is no message box has no such label; the text is then empty, not a null
    // access.
    auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return label != nullptr ? label->text() : QString();
}

// A file dialog step: the filter and the typed name.
test::ModalDriver::Step SaveAs(const char* filter, QString name, QString* startFilter = nullptr)
{
    // The name is captured by value because the step runs later, inside the dialog's event loop.
    // startFilter is only a pointer, so its string must outlive the driver.
    return [filter, name, startFilter](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Read before the next line changes the filter, so it shows what the document itself
        // proposed.
        if (startFilter != nullptr)
            *startFilter = dialog->selectedNameFilter();
        dialog->selectNameFilter(QLatin1String(filter));
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        // accept is protected in QFileDialog but public in QDialog; the call through the base
        // still reaches the file dialog's override.
        static_cast<QDialog*>(dialog)->accept();
    };
}

test::ModalDriver::Step CloseMessage(QStringList* texts)
{
    // Texts are appended in the order the boxes appear, so a list with one entry also proves that
    // one box was shown.
    return [texts](QWidget* modal) {
        *texts << MessageText(modal);
        modal->close();
    };
}

class ImageDocTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The former owner is kept, since the slot is global to the test program and TearDown must
        // restore it.
        m_previous = GetAppPropertiesOwner();
        test::DefineImageDocSettings(m_settings);
        // The save folder points into the temporary folder, so a bare name typed in a save dialog
        // ends up there.
        m_settings.DefineString(CImageDoc::kSettingSaveFolder, false, CString(m_folder.path()), false);
        GetAppPropertiesOwner() = &m_settings;
        SetImageDocumentHost(&m_host);
    }
    void TearDown() override
    {
        // The test's documents are locals of its body and are gone by now, so their destructors
        // still found the settings in place.
        SetImageDocumentHost(nullptr);
        GetAppPropertiesOwner() = m_previous;
    }
    QString Path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }
    // A document opened from the file; null when the open failed (the
    // message box's text to `message`).
    std::unique_ptr<CImageDoc> Open(const QString& path, QString* message = nullptr)
    {
        QStringList texts;
        // One step is enough: an open shows at most one message in these tests, and a quiet open
        // leaves the step unused.
        test::ModalDriver driver({ CloseMessage(&texts) });
        auto document = std::make_unique<CImageDoc>();
        const BOOL opened = document->OnOpenDocument(path.toUtf8().constData());
        // value(0) gives an empty string when no box appeared, which the table uses as "no
        // message".
        if (message != nullptr)
            *message = texts.value(0);
        if (!opened)
            return nullptr;
        document->SetPathName(path.toUtf8().constData(), FALSE);
        return document;
    }

    QTemporaryDir m_folder;
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
    FakeHost m_host;
};

TEST_F(ImageDocTest, OpeningKeepsWhatItCanAndRefusesTheRest)
{
    // Two pages more than the 128 a document keeps.
    std::vector<STiffPageLayout> many(130, BilevelPage());
    ASSERT_TRUE(test::WriteTiff(Path("many.tif"), many));
    STiffPageLayout deep = GreyPage();
    deep.bits = 16;
    // A 16-bit sample takes two bytes, so the rows of the 8-bit page have to double in length to
    // match the header.
    deep.rows.resize(deep.rows.size() * 2);
    ASSERT_TRUE(test::WriteTiff(Path("deep.tif"), { deep }));
    // Pages past the cap are never read: a 16-bit page there, as a page too
    // large for memory would, must not refuse the file.
    std::vector<STiffPageLayout> deepTail(128, BilevelPage());
    deepTail.push_back(deep);
    ASSERT_TRUE(test::WriteTiff(Path("deep-tail.tif"), deepTail));
    STiffPageLayout rgb = GreyPage();
    rgb.samples = 3;
    rgb.photometric = PHOTOMETRIC_RGB;
    // The rows are made again after samples is set, since three samples a pixel need three times
    // the bytes.
    rgb.rows = test::PatternRows(rgb, [](std::size_t i) { return static_cast<std::uint8_t>(i); });
    ASSERT_TRUE(test::WriteTiff(Path("rgb.tif"), { rgb }));
    STiffPageLayout palette = GreyPage();
    palette.photometric = PHOTOMETRIC_PALETTE;
    ASSERT_TRUE(test::WriteTiff(Path("palette.tif"), { palette }));
    {
        // A header that asks for 40000 x 40000 pixels over a few bytes.
        TIFF* tiff = TIFFOpen(Path("bomb.tif").toUtf8().constData(), "w");
        ASSERT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 40000);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 40000);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 40000);
        // 40000 pixels at one bit are 5000 bytes a row. Only this row is written, while the header
        // promises 40000 of them, or 200,000,000 bytes.
        const std::uint8_t row[5000] = {};
        TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(row), 0, 0);
        TIFFClose(tiff);
    }
    {
        // A bitmap whose pixels are run-length encoded.
        QByteArray bmp(54 + 1024 + 8, '\0');
        // Writes a number with its lowest byte first, as bitmap headers need: 1078 (0x436) at
        // offset 10 becomes 36 04 00 00.
        auto put = [&bmp](int at, std::uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                bmp[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        bmp[0] = 'B';
        bmp[1] = 'M';
        put(2, static_cast<std::uint32_t>(bmp.size()), 4);
        // The pixels start after 54 bytes of headers (14 + 40) and a palette of 256 entries of 4
        // bytes, so at 1078.
        put(10, 54 + 1024, 4);
        put(14, 40, 4);
        put(18, 4, 4);
        put(22, 2, 4);
        put(26, 1, 2);
        put(28, 8, 2);
        put(30, 1, 4); // BI_RLE8
        QFile file(Path("rle.bmp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bmp);
    }
    // This document stays open through all the cases, to show that opening or refusing another
    // file leaves its page count and current page alone.
    const std::unique_ptr<CImageDoc> other = Open(test::RenderedPageTiff(100, false));
    ASSERT_NE(other, nullptr);
    const ImageRecord* otherPage = other->GetCurrentPage();
    const QString bilevelOrGrey =
        QStringLiteral("Cannot open image. Note, that only black & white or greyscale images can be opened.");
    // A refusal whose text is fixed logs the file and why.
    struct Case {
        const char* name;
        int pages;
        int bits;
        const char* message;
        const char* reason;
    } cases[] = {
        { "many.tif", 128, 1,
          "This file holds 130 pages. Orvella opens the first 128 of them; save them under another name to keep "
          "the file whole.",
          "" },
        { "deep-tail.tif", 128, 1,
          "This file holds 129 pages. Orvella opens the first 128 of them; save them under another name to keep "
          "the file whole.",
          "" },
        { "rgb.tif", 1, 8, "", "" },
        { "deep.tif", 0, 0, "bilevel-or-grey",
          "page 1 is not black and white, grey or colour as this program reads them (16-bit samples, 1 a pixel)" },
        { "palette.tif", 1, 8, "", "" },
        { "missing.tif", 0, 0, "File was not found", "" },
        { "bomb.tif", 0, 0, "Cannot open image. A page of this file is larger than Orvella can hold.",
          "it is too large: page 1 is 40000 x 40000 pixels" },
        { "rle.bmp", 0, 0, "Cannot open image. Orvella does not support compressed bitmap files.",
          "it is a compressed bitmap" },
    };
    // A case with 0 pages expects the open to fail. Colour and palette files do open, but as 8-bit
    // pages.
    for (const Case& c : cases) {
        QString message;
        // Capturing starts before the open, or the logged reason would be missed.
        const test::ScopedLogCapture log;
        const std::unique_ptr<CImageDoc> document = Open(Path(c.name), &message);
        // Cases without a reason skip the log check; they either open or show a message that
        // already tells why.
        if (*c.reason != '\0') {
            EXPECT_TRUE(log.Messages().contains(Path(c.name) + QStringLiteral(": ") + QLatin1String(c.reason)))
                << c.name << ": " << log.Messages().join('\n').toStdString();
        }
        // The long black and white or greyscale text is kept outside the table, and a short key
        // stands in its place.
        const QString expected =
            QLatin1String(c.message) == QLatin1String("bilevel-or-grey") ? bilevelOrGrey : QLatin1String(c.message);
        EXPECT_EQ(message, expected) << c.name;
        EXPECT_EQ(document != nullptr ? document->GetPageCount() : 0, c.pages) << c.name;
        if (document != nullptr) {
            EXPECT_EQ(GetImageBitCount(document->GetCurrentPage()), c.bits) << c.name;
        }
        EXPECT_EQ(other->GetPageCount(), 1) << c.name;
        EXPECT_EQ(other->GetCurrentPage(), otherPage) << c.name;
    }
    // The host was called for the document opened first and for the four cases that succeed: many,
    // deep-tail, rgb and palette. Refused files must not add to it.
    EXPECT_EQ(m_host.shown, 5);
}

// Only 128 of the 130 pages are in memory, so writing to the same path would lose the last two.
// DoSave is given the file's own path and still has to ask for a name.
TEST_F(ImageDocTest, ACutFileIsNeverSavedOverItself)
{
    ASSERT_TRUE(test::WriteTiff(Path("many.tif"), std::vector<STiffPageLayout>(130, BilevelPage())));
    const std::unique_ptr<CImageDoc> document = Open(Path("many.tif"));
    ASSERT_NE(document, nullptr);
    QString startFilter;
    test::ModalDriver driver({ SaveAs("Tiff Uncompressed (*.tif *.tiff)", QStringLiteral("first"), &startFilter) });
    EXPECT_TRUE(document->DoSave(Path("many.tif").toUtf8().constData(), TRUE));
    EXPECT_TRUE(driver.Finished());
    // The proposal is G4 because the pages are black and white; the step then picks another
    // filter, whose extension turns "first" into first.tif.
    EXPECT_EQ(startFilter, QStringLiteral("Tiff CCITT G4 (*.tif *.tiff)"));
    EXPECT_EQ(document->GetPathName().ToQString(), Path("first.tif"));
    std::uint16_t compression = 0;
    ImageShell* kept = LoadImagePages(Path("many.tif").toUtf8().constData(), &compression);
    // LoadImagePages reads past the document's limit, so it can prove that the file still holds
    // its 130 pages.
    EXPECT_EQ(GetShellCount(kept), 130);
    FreeImageShell(kept);
}

TEST_F(ImageDocTest, TheSaveLoopAsksUntilTheTypeFits)
{
    ASSERT_TRUE(test::WriteTiff(Path("grey.tif"), { GreyPage() }));
    const std::unique_ptr<CImageDoc> grey = Open(Path("grey.tif"));
    ASSERT_NE(grey, nullptr);
    QStringList messages;
    {
        // Three windows in a row: G4 is chosen for a grey page, the refusal is closed, and the
        // dialog returns for a second choice. The empty path makes DoSave ask in the first place.
        test::ModalDriver driver({ SaveAs("Tiff CCITT G4 (*.tif *.tiff)", QStringLiteral("page")),
                                   CloseMessage(&messages), SaveAs("Bitmap (*.bmp)", QStringLiteral("page")) });
        EXPECT_TRUE(grey->DoSave("", TRUE));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(messages, QStringList{ "Cannot save grey image as a TIFF CCITT G4 file. Please select other file format." });
    EXPECT_TRUE(QFile::exists(Path("page.bmp")));
    EXPECT_EQ(grey->GetPathName().ToQString(), Path("page.bmp"));

    ASSERT_TRUE(test::WriteTiff(Path("three.tif"), std::vector<STiffPageLayout>(3, BilevelPage())));
    const std::unique_ptr<CImageDoc> three = Open(Path("three.tif"));
    ASSERT_NE(three, nullptr);
    messages.clear();
    {
        // The same loop with the roles turned: a bitmap holds one page, so three pages are
        // refused, and Packbits is accepted. The typed .tiff ending is kept.
        test::ModalDriver driver({ SaveAs("Bitmap (*.bmp)", QStringLiteral("pages")), CloseMessage(&messages),
                                   SaveAs("Tiff Packbits (*.tif *.tiff)", QStringLiteral("pages.tiff")) });
        EXPECT_TRUE(three->DoSave("", TRUE));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(messages, QStringList{ "Cannot save multi-page image as a bitmap file. Please select other file format." });
    EXPECT_EQ(three->GetSaveType(), kSaveTiffPackBits);
    EXPECT_TRUE(QFile::exists(Path("pages.tiff")));

    // An LZW file asks, starting from the G4 filter for black and white.
    STiffPageLayout lzw = BilevelPage();
    lzw.compression = COMPRESSION_LZW;
    ASSERT_TRUE(test::WriteTiff(Path("lzw.tif"), { lzw }));
    const std::unique_ptr<CImageDoc> packed = Open(Path("lzw.tif"));
    ASSERT_NE(packed, nullptr);
    // 5 is also the value of COMPRESSION_LZW in libtiff. It can be read but has no filter of its
    // own, so saving to the same path opens the dialog.
    EXPECT_EQ(packed->GetSaveType(), 5);
    QString startFilter;
    {
        // Rejecting the dialog ends the save, and DoSave reports FALSE without writing.
        test::ModalDriver driver({ [&startFilter](QWidget* modal) {
            startFilter = qobject_cast<QFileDialog*>(modal)->selectedNameFilter();
            static_cast<QDialog*>(modal)->reject();
        } });
        EXPECT_FALSE(packed->DoSave(Path("lzw.tif").toUtf8().constData(), TRUE));
    }
    EXPECT_EQ(startFilter, QStringLiteral("Tiff CCITT G4 (*.tif *.tiff)"));
}

TEST_F(ImageDocTest, AFailedWriteKeepsTheOldFileAndTheModifiedFlag)
{
    ASSERT_TRUE(test::WriteTiff(Path("page.tif"), { BilevelPage() }));
    const std::unique_ptr<CImageDoc> document = Open(Path("page.tif"));
    ASSERT_NE(document, nullptr);
    // Set by hand, so that a save that cleared the flag in spite of its failure would be noticed.
    document->SetModifiedFlag(TRUE);
    // The writer runs as an unprivileged user who may enter the folders but
    // not write into the locked one.
    QFile(m_folder.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther);
    const QString folder = Path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The copy has to be made before the folder is locked.
    ASSERT_TRUE(QFile::copy(Path("page.tif"), folder + QStringLiteral("/page.tif")));
    QFile(folder).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QStringList messages;
    {
        test::ModalDriver driver({ CloseMessage(&messages) });
        // Root ignores permission bits, so the save would succeed without this scope. It ends with
        // the block, before the permissions are changed back.
        const test::UnprivilegedScope unprivileged;
        EXPECT_FALSE(document->DoSave((folder + QStringLiteral("/page.tif")).toUtf8().constData(), TRUE));
    }
    // Write access is needed again so that the temporary folder can delete its contents.
    QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(messages, QStringList{ "Warning: File save failed\n" });
    EXPECT_TRUE(document->IsModified());
    QFile original(Path("page.tif"));
    QFile kept(folder + QStringLiteral("/page.tif"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // page.tif was not the target of the save, so it serves as the reference for what the locked
    // copy held before.
    EXPECT_EQ(kept.readAll(), original.readAll());
}

// A known image extension stays, even when it belongs to another filter (out.tiff with the bitmap
// filter) or is in capitals. Otherwise the name is cut at its first dot: scan.page1.png becomes
// scan and then scan.tif.
TEST_F(ImageDocTest, NamesGetTheFiltersExtension)
{
    struct Case {
        const char* path;
        int filter;
        const char* result;
    } cases[] = {
        { "/a/out.tiff", CImageDoc::kFilterTiffUncompressed, "/a/out.tiff" },
        { "/a/out", CImageDoc::kFilterTiffG4, "/a/out.tif" },
        { "/a/out.tiff", CImageDoc::kFilterBitmap, "/a/out.tiff" },
        { "/a/scan.page1.png", CImageDoc::kFilterTiffPackBits, "/a/scan.tif" },
        { "/a/page", CImageDoc::kFilterBitmap, "/a/page.bmp" },
        { "/a/page.BMP", CImageDoc::kFilterBitmap, "/a/page.BMP" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CImageDoc::NameWithImageExtension(CString(c.path), c.filter), c.result) << c.path;
    EXPECT_EQ(CImageDoc::SaveTypeOfFilter(CImageDoc::kFilterTiffG4), kSaveTiffGroup4);
    // A filter value without a save type gives 0.
    EXPECT_EQ(CImageDoc::SaveTypeOfFilter(0x200), 0);
    // In the other direction, a save type without a filter falls back to uncompressed TIFF.
    EXPECT_EQ(CImageDoc::FilterOfSaveType(5), CImageDoc::kFilterTiffUncompressed);
}

TEST_F(ImageDocTest, UpdateRulesFollowThePagesAndTheTool)
{
    CImageDoc document;
    // release passes the page on to the document, which keeps it when AddPage returns 1. The black
    // and white page is first and stays current after the grey one is added.
    ASSERT_EQ(document.AddPage(test::NewRandomBilevel(16, 4, 1).release()), 1);
    std::unique_ptr<ImageRecord, test::SRecordDeleter> grey(test::NewRenderedPageGrey(20));
    ASSERT_EQ(document.AddPage(grey.release()), 1);
    // Runs one update rule on a fresh recorder and returns what it set. The id is needed by rules
    // that serve several commands, such as the tools and line widths, and tell them apart by
    // m_nID.
    const auto state = [&document](void (CImageDoc::*update)(CCmdUI*), UINT id = 0) {
        RecordingCmdUI ui;
        ui.m_nID = id;
        (document.*update)(&ui);
        return std::make_pair(ui.enabled, ui.checked);
    };
    EXPECT_EQ(state(&CImageDoc::OnUpdateDeletePage).first, true);
    // With the first of two pages current there is a next page but no previous one.
    EXPECT_EQ(state(&CImageDoc::OnUpdatePrevPage).first, false);
    EXPECT_EQ(state(&CImageDoc::OnUpdateNextPage).first, true);
    EXPECT_EQ(state(&CImageDoc::OnUpdateTransparent), std::make_pair(true, 0));
    EXPECT_EQ(state(&CImageDoc::OnUpdateOpaque), std::make_pair(true, 1));
    EXPECT_EQ(state(&CImageDoc::OnUpdateConvertToBW).first, false);
    // Transparent is chosen while the black and white page is current, so that moving to the grey
    // page has something to reset.
    document.OnTransparent();
    document.OnNextPage();
    // A grey page: opaque again, the modes and Convert to B/W.
    EXPECT_EQ(document.GetSelectionMode(), CImageDoc::kModeOpaque);
    EXPECT_EQ(state(&CImageDoc::OnUpdateTransparent).first, false);
    EXPECT_EQ(state(&CImageDoc::OnUpdateConvertToBW).first, true);
    EXPECT_EQ(state(&CImageDoc::OnUpdateNextPage).first, false);
    EXPECT_EQ(state(&CImageDoc::OnUpdatePrevPage).first, true);
    // A floating picture disables the turns and the inversion.
    EXPECT_EQ(state(&CImageDoc::OnUpdateInvert).first, true);
    // The inversion was enabled just above on the same page, so the floating picture alone makes
    // the difference.
    document.SetFloatingImage(test::NewRandomBilevel(8, 8, 2).release());
    EXPECT_EQ(state(&CImageDoc::OnUpdateInvert).first, false);
    // Tools: the radio of the current one; temporary tools end.
    document.OnTool(374);
    EXPECT_EQ(state(&CImageDoc::OnUpdateTool, 374).second, 1);
    EXPECT_EQ(state(&CImageDoc::OnUpdateTool, 371).second, 0);
    document.OnWhitePen();
    // Choosing the white pen while tool 374 is active also ends that tool and goes back to
    // selecting.
    EXPECT_EQ(document.GetTool(), CImageDoc::kToolSelect);
    EXPECT_EQ(state(&CImageDoc::OnUpdatePenToggle).second, 1);
    document.OnTool(375);
    document.OnLineWidth(957);
    EXPECT_EQ(document.GetTool(), CImageDoc::kToolBrush);
    // Command 957 stands for a width of 15, and its neighbour 956 must then be unchecked.
    EXPECT_EQ(document.GetLineWidth(), 15);
    EXPECT_EQ(state(&CImageDoc::OnUpdateLineWidth, 957).second, 1);
    EXPECT_EQ(state(&CImageDoc::OnUpdateLineWidth, 956).second, 0);
    // Undo and redo follow their copies; deleting a page drops them.
    document.SetUndoCopy(test::NewRandomBilevel(8, 8, 3).release());
    // Only an undo copy was set, so redo has to stay disabled.
    EXPECT_EQ(state(&CImageDoc::OnUpdateUndo).first, true);
    EXPECT_EQ(state(&CImageDoc::OnUpdateRedo).first, false);
    document.OnDeletePage();
    EXPECT_EQ(document.GetUndoCopy(), nullptr);
    EXPECT_EQ(document.GetPageCount(), 1);
    // The second page was current when it was deleted, so the index falls back from 1 to 0.
    EXPECT_EQ(document.GetCurrentIndex(), 0);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(state(&CImageDoc::OnUpdateDeletePage).first, false);
    // The command is called although its rule disables it: a document keeps its last page, so the
    // count stays at 1.
    document.OnDeletePage();
    EXPECT_EQ(document.GetPageCount(), 1);
}

TEST_F(ImageDocTest, TheToolSettingsGoBackWhenTheDocumentGoes)
{
    // Differs from the default of 1, which shows that the constructor reads the setting.
    m_settings.SetInt(CImageDoc::kSettingLineWidth, 7);
    {
        // The block destroys the document at its end, and that is when the settings checked below
        // are written.
        CImageDoc document;
        EXPECT_EQ(document.GetLineWidth(), 7);
        document.OnTool(373);
        document.OnLineWidth(960);
        document.OnPenToggle();
        document.OnTransparent();
    }
    // Settings hold values, not command ids: tool 373 is stored as 3 and line width 960 as 50. The
    // pen started at 0, so one toggle makes it white.
    EXPECT_EQ(m_settings.GetInt(CImageDoc::kSettingTool), 3);
    EXPECT_EQ(m_settings.GetInt(CImageDoc::kSettingLineWidth), 50);
    EXPECT_EQ(m_settings.GetDword(CImageDoc::kSettingPenColour), CImageDoc::kPenWhite);
    EXPECT_EQ(m_settings.GetDword(CImageDoc::kSettingSelectionMode), CImageDoc::kModeTransparent);
    CImageDoc full;
    for (int i = 0; i < CImageDoc::kMaxPages; ++i)
        ASSERT_EQ(full.AddPage(test::NewRandomBilevel(8, 1, 1).release()), 1);
    // A refused page is not taken over. The test keeps it in the unique_ptr and passes get, not
    // release, so it is freed once.
    std::unique_ptr<ImageRecord, test::SRecordDeleter> extra(test::NewRandomBilevel(8, 1, 1).release());
    EXPECT_EQ(full.AddPage(extra.get()), 0);
    // A null page is refused with the same 0; since the document is full here, this shows only
    // that the call is harmless in that state.
    EXPECT_EQ(full.AddPage(nullptr), 0);
}

} // namespace
} // namespace ov
