// The page images of a part: files made by the test (TIFF pages at 300 and
// 150 dpi, a BMP), missing files, paths that climb out of the score's
// folder, folders, pages decoded on first use within a memory budget, a
// score load that only checks the files, and a relink under a fake home
// folder with a loop of symbolic links.

#include "Score/Parts/Part.h"

#include "Score/Format/ENFReader.h"
#include "Score/Parts/PageImageStore.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "UI/Progress/InlineProgress.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// Writes 8-bit grey pages of the given sizes at the resolution; each page
// is white with a black square of 10 pixels at its top left corner.
bool WritePartImagesTestTiff(const QString& path, const std::vector<QSize>& pages, float dotsPerInch)
{
    // Mode "w" creates the file or empties an old one. Null means it could not be opened, and then
    // there is no handle to close.
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (tiff == nullptr)
        return false;
    for (const QSize& size : pages) {
        // The tags are set again for each page, because TIFFWriteDirectory starts the next page
        // with an empty directory.
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(size.width()));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(size.height()));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // With one row in a strip each scanline is a strip of its own, so the rows can be written
        // one by one from a buffer of a single row.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dotsPerInch);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dotsPerInch);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        // One grey sample of 8 bits takes one byte, so the row needs exactly as many bytes as the
        // page has pixels across.
        std::vector<unsigned char> row(static_cast<std::size_t>(size.width()));
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                row[static_cast<std::size_t>(x)] = x < 10 && y < 10 ? 0 : 255;
            // A failed row ends the whole file; the handle is closed here because the normal close
            // at the end is not reached.
            if (TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) < 0) {
                TIFFClose(tiff);
                return false;
            }
        }
        // Ends the current page. Without it the next size would overwrite the tags and rows of
        // this one instead of adding a page.
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return true;
}

// Builds a fresh folder tree for each test and removes it with the temporary directory. The tests
// depend on the exact sizes, resolutions and page counts made in SetUp, so a change there moves
// their expected numbers.
class PartImagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // root/score/ holds the score and its scans; root/elsewhere/ files
        // outside the score's folder.
        ASSERT_TRUE(QDir(m_root.path()).mkpath("score/sub"));
        ASSERT_TRUE(QDir(m_root.path()).mkpath("elsewhere"));
        // Two pages, so that page 1 exists and page 2 is the first one missing. The resolution of
        // 300 dpi makes each 2.83 x 3.67 inches.
        ASSERT_TRUE(WritePartImagesTestTiff(Path("score/scan300.tif"), { { 850, 1100 }, { 850, 1100 } }, 300.0F));
        // 600 x 750 pixels at 150 dpi are 4 x 5 inches, the size the scale test works with.
        ASSERT_TRUE(WritePartImagesTestTiff(Path("score/scan150.tif"), { { 600, 750 } }, 150.0F));
        ASSERT_TRUE(WritePartImagesTestTiff(Path("elsewhere/outside.tif"), { { 100, 100 } }, 300.0F));
        QImage bmp(200, 100, QImage::Format_RGB32);
        bmp.fill(Qt::white);
        // QImage keeps whole dots per metre, so reading back gives 11811 * 0.0254 = 299.9994 dpi
        // and not 300. The table below expects that product, since its tolerance is 1e-9.
        bmp.setDotsPerMeterX(11811); // 300 dpi
        bmp.setDotsPerMeterY(11811);
        ASSERT_TRUE(bmp.save(Path("score/page.bmp"), "BMP"));
        // The PDF shares its base name with the score file, which makes it the tempting wrong
        // answer when a search falls back to the score's name.
        QFile pdf(Path("score/Song.pdf"));
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
    }

    QString Path(const char* relative) const { return m_root.path() + "/" + relative; }
    // The trailing slash is part of the folder as it is passed to SetPageImage.
    CString Folder() const { return CString(Path("score/")); }
    CString ScoreFile() const { return CString(Path("score/Song.enf")); }

    QTemporaryDir m_root;
};

// Runs each stored path through SetPageImage, first checking what the lookup alone leaves in the
// entry and then what decoding gives. The two stages must stay in this order, as the page count of
// the store is expected to be 0 in between.
TEST_F(PartImagesTest, LoadsOnlyWhatTheScoreFolderAndThePathAllow)
{
    struct Case {
        const char* name;
        std::string stored; // "@" stands for the temporary root
        // Counted from 0, so page 1 is the second page of the file.
        int page;
        bool loaded;
        std::string adopted; // the path afterwards, "" = unchanged
        // The pages found in the file, or -1 if no usable file was found. A page past the end
        // still has the real count: page 2 of scan300.tif is not loaded but reports 2.
        int pageCount;
        double resolution;
    };
    const Case cases[] = {
        { "second page of a 300 dpi TIFF", "scan300.tif", 1, true, "", 2, 300.0 },
        { "150 dpi TIFF by absolute path", "@/score/scan150.tif", 0, true, "", 1, 150.0 },
        { "BMP", "page.bmp", 0, true, "", 1, 11811 * 0.0254 },
        { "page past the file's pages", "scan300.tif", 2, false, "", 2, 0.0 },
        { "missing file", "missing.tif", 0, false, "", -1, 0.0 },
        { "Windows path falls back to the file name", "C:\\Scans\\scan150.tif", 0, true, "@/score/scan150.tif", 1,
          150.0 },
        { "relative path climbing out of the folder", "../elsewhere/outside.tif", 0, false, "", -1, 0.0 },
        { "relative path back into the folder", "sub/../scan150.tif", 0, true, "", 1, 150.0 },
        { "path ending in ..", "@/score/sub/..", 0, false, "", -1, 0.0 },
        { "a folder", "sub", 0, false, "", -1, 0.0 },
        { "program resource", ":/fonts/Belmor12.ttf", 0, false, "", -1, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the first @ only, which is enough because no path in the table has more than
        // one. A text without it comes back unchanged.
        const auto expand = [this](std::string text) {
            const std::size_t at = text.find('@');
            if (at != std::string::npos)
                text.replace(at, 1, m_root.path().toStdString());
            return text;
        };
        CPart part(1);
        part.SetPageImage(0, CString(expand(c.stored).c_str()), c.page, Folder(), ScoreFile());
        // The macro must stop the case here if the entry is missing, since the next line takes a
        // reference to it.
        ASSERT_EQ(part.GetPageImages().size(), 1U);
        const SPageImageRef& image = part.GetPageImages()[0];
        EXPECT_EQ(image.loaded, c.loaded);
        EXPECT_EQ(part.AllPageImagesLoaded(), c.loaded);
        EXPECT_EQ(image.pageCount, c.pageCount);
        // A path that fails is kept as it was stored, so the user can still be told which file was
        // wanted. A path that was replaced, as for the Windows name, holds the file actually
        // found.
        EXPECT_EQ(image.path.ToStdString(), expand(c.adopted.empty() ? c.stored : c.adopted));
        // Loading only finds the file and its page.
        EXPECT_EQ(part.GetPageImageStore().GetPageCount(), 0);
        // This call does the decoding, and it answers null for exactly the cases whose file or
        // page was not found.
        const SDecodedPageImage* decoded = part.GetDecodedPageImage(0);
        EXPECT_EQ(decoded != nullptr, c.loaded);
        if (decoded != nullptr) {
            EXPECT_NEAR(decoded->resolution, c.resolution, 1e-9);
            EXPECT_EQ(decoded->bits.format(), QImage::Format_Mono);
            // The black corner is ink (set bits), the white rest is not.
            const bool inkAtCorner = decoded->bits.pixelIndex(0, 0) == 1;
            // The BMP is plain white and has no square, so its corner must be clear while the TIFF
            // pages have ink there. This also catches a reversed colour table, which would swap
            // the two.
            EXPECT_EQ(inkAtCorner, c.stored != "page.bmp");
            EXPECT_EQ(decoded->bits.pixelIndex(decoded->bits.width() - 1, decoded->bits.height() - 1), 0);
        }
    }
}

// Looks for a file that does not exist, first with only the PDF beside the score and then with a
// TIFF that starts with the score's name.
TEST_F(PartImagesTest, FallsBackToAnImageNamedLikeTheScoreButNeverAPdf)
{
    CPart part(1);
    part.SetPageImage(0, "lost.tif", 0, Folder(), ScoreFile());
    EXPECT_FALSE(part.GetPageImages()[0].loaded) << "only Song.pdf is named like the score";

    // The extra "scan" in the name and the extension in capitals must not keep the file from being
    // found.
    ASSERT_TRUE(QFile::copy(Path("score/scan150.tif"), Path("score/Song.scan.TIFF")));
    // Setting the same entry again repeats the lookup; the new file would not be noticed by
    // itself.
    part.SetPageImage(0, "lost.tif", 0, Folder(), ScoreFile());
    EXPECT_TRUE(part.GetPageImages()[0].loaded);
    EXPECT_EQ(part.GetPageImages()[0].path.ToStdString(), Path("score/Song.scan.TIFF").toStdString());
}

// The page is 8.5 x 11 inches at 9144 units to the inch, and a scale is the number of those units
// for one image pixel. An image of 300 dpi keeps its own size, while one of 150 dpi is stretched
// until it meets a page edge.
TEST_F(PartImagesTest, ScaleFitsImagesBelow200DpiToThePage)
{
    CPart part(1);
    part.SetPageImage(0, "scan300.tif", 0, Folder(), ScoreFile());
    part.SetPageImage(1, "scan150.tif", 0, Folder(), ScoreFile());
    // Index 3 skips index 2, which leaves an empty entry between the images and makes the list
    // four entries long.
    part.SetPageImage(3, "missing.tif", 4, Folder(), ScoreFile());
    // A letter page: 8.5 x 11 inches.
    const int width = 77724;
    const int height = 100584;
    // 9144 / 300 = 30.48 units for a pixel, although 850 pixels then cover only a third of the
    // page width.
    EXPECT_DOUBLE_EQ(part.GetPageImageScale(0, width, height), 9144.0 / 300.0);
    // 4 x 5 inches fitted to 8.5 x 11: the width limits.
    EXPECT_DOUBLE_EQ(part.GetPageImageScale(1, width, height), 9144.0 / 150.0 * 8.5 / 4.0);
    // An empty entry and an index past the end both have the scale 0.
    EXPECT_EQ(part.GetPageImageScale(2, width, height), 0.0);
    EXPECT_EQ(part.GetPageImageScale(7, width, height), 0.0);

    CString message;
    // The height follows the same way: 1100 / 300 * 96 * 0.5 = 176 pixels.
    const QImage bitmap = part.MakePageImageBitmap(0, width, height, 50, 96, message);
    // 850 pixels at 300 dpi are 2.83 inches: at 50 % on 96 dpi, 136 pixels.
    EXPECT_EQ(bitmap.size(), QSize(136, 176));
    EXPECT_TRUE(message.IsEmpty());

    // Without an image the bitmap is null and the message tells why. It names the page counted
    // from 1, so the stored page 4 is shown as 5.
    EXPECT_TRUE(part.MakePageImageBitmap(3, width, height, 100, 96, message).isNull());
    EXPECT_NE(message.ToStdString().find("Image not found"), std::string::npos);
    EXPECT_NE(message.ToStdString().find("missing.tif"), std::string::npos);
    EXPECT_NE(message.ToStdString().find("page: 5"), std::string::npos);
    EXPECT_FALSE(part.AllPageImagesLoaded());

    CString path;
    // Starts at -1 so that the 0 expected below can only come from the call.
    int page = -1;
    EXPECT_TRUE(part.GetPageImage(1, path, page));
    EXPECT_EQ(page, 0);
    EXPECT_FALSE(part.GetPageImage(2, path, page));
    // Index 4 is one past the last entry, where index 2 is inside the list but empty.
    EXPECT_FALSE(part.GetPageImage(4, path, page));
}

// Entry 0 names the file relative to the folder and entry 1 by its full path, and both mean page
// 1. Entry 2 is another page of the same file and must get a bitmap of its own.
TEST_F(PartImagesTest, EntriesNamingOnePageShareOneDecodedPage)
{
    CPart part(1);
    part.SetPageImage(0, "scan300.tif", 1, Folder(), ScoreFile());
    part.SetPageImage(1, CString(Path("score/scan300.tif")), 1, Folder(), ScoreFile());
    part.SetPageImage(2, "scan300.tif", 0, Folder(), ScoreFile());
    ASSERT_TRUE(part.AllPageImagesLoaded());
    const SDecodedPageImage* first = part.GetDecodedPageImage(0);
    ASSERT_NE(first, nullptr);
    // Comparing addresses shows that no second copy was decoded.
    EXPECT_EQ(part.GetDecodedPageImage(1), first);
    EXPECT_NE(part.GetDecodedPageImage(2), nullptr);
    EXPECT_NE(part.GetDecodedPageImage(2), first);
    EXPECT_EQ(part.GetPageImageStore().GetPageCount(), 2);
    // Both pages have the same size, so twice the first is the total. The first pointer is still
    // read after another page came in, so the store must not move pages it already handed out.
    EXPECT_EQ(part.GetPageImageStore().GetUsedBytes(), 2 * first->bits.sizeInBytes());
}

// The limit holds for the pixels needed while decoding and not just for what is kept: 600 * 750 *
// 4 = 1,800,000 bytes fit into 3,000,000, but 850 * 1100 * 4 = 3,740,000 do not.
TEST_F(PartImagesTest, PagesPastTheMemoryBudgetAreNotDecoded)
{
    // The 150 dpi page (600 x 750) is read as 1.8 MB of colour pixels plus
    // its grey and 1-bit copies; the 300 dpi page (850 x 1100) as 3.7 MB.
    CPageImageStore store(3000000);
    const SDecodedPageImage* small = store.GetPage(Path("score/scan150.tif"), 0);
    ASSERT_NE(small, nullptr);
    const qint64 used = store.GetUsedBytes();
    // After decoding only the 1-bit pixels are counted; the larger working copies no longer weigh
    // on the budget.
    EXPECT_EQ(used, small->bits.sizeInBytes());
    EXPECT_EQ(store.GetPage(Path("score/scan300.tif"), 0), nullptr);
    EXPECT_EQ(store.GetPage(Path("score/scan300.tif"), 0), nullptr) << "a failed page stays failed";
    EXPECT_EQ(store.GetUsedBytes(), used);
    // The BMP needs 200 * 100 * 4 = 80,000 bytes. An earlier refusal must not close the store to
    // pages that fit.
    EXPECT_NE(store.GetPage(Path("score/page.bmp"), 0), nullptr) << "a small page still fits";
    EXPECT_EQ(store.GetPage(Path("score/missing.tif"), 0), nullptr);
    EXPECT_EQ(store.GetPage(Path("score/scan150.tif"), 1), nullptr);
    // Two pages were decoded, one TIFF page and the BMP. The refused page, the missing file and
    // the page past the end are not counted.
    EXPECT_EQ(store.GetPageCount(), 2);
    store.Clear();
    EXPECT_EQ(store.GetUsedBytes(), 0);
    EXPECT_EQ(store.GetPageCount(), 0);
}

// Saves a score with 100 image entries that name just two pages, loads it from disk and draws some
// of them, then loads it again after the scan was removed.
TEST_F(PartImagesTest, AScoreLoadChecksTheFilesAndDecodesOnFirstDraw)
{
    CScore saved;
    test::FakeScoreDocument document;
    saved.SetDocument(&document);
    CPart* part = test::AddBuiltPart(saved, document, 1, 2);
    SPageImageRef image;
    for (int index = 0; index < 100; ++index) {
        image.path = "scan300.tif";
        // Even entries take the first page and odd entries the second.
        image.pageInFile = index % 2;
        part->SetPageImageRef(index, image);
    }
    const std::vector<BYTE> bytes = test::SavedScoreBytes(saved);
    QFile file(ScoreFile().ToQString());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Closing writes out what is still buffered, so that the reader below sees the whole file.
    file.close();

    CScore score;
    CENFReader reader(QFile::encodeName(Path("score/Song.enf")).constData(), nullptr);
    ASSERT_TRUE(reader.Load());
    // Load is given no folder, so the relative scan name has to be resolved from the path of the
    // reader's file. That is why the score is saved beside the scans.
    ASSERT_TRUE(score.Load(nullptr, reader));
    ASSERT_EQ(score.GetPartCount(), 1);
    const CPart* loaded = score.GetPart(0);
    ASSERT_EQ(loaded->GetPageImages().size(), 100U);
    EXPECT_TRUE(score.AllPageImagesLoaded());
    // The count was not set before saving; 2 shows that the load looked into the file.
    EXPECT_EQ(loaded->GetPageImages()[1].pageCount, 2);
    EXPECT_EQ(score.GetPageImageStore().GetPageCount(), 0);
    // The part draws from the score's store, so the budget and the decoded pages are shared at
    // score level.
    EXPECT_EQ(&loaded->GetPageImageStore(), &score.GetPageImageStore());
    CString message;
    EXPECT_FALSE(loaded->MakePageImageBitmap(0, 77724, 100584, 100, 96, message).isNull());
    // Entry 99 is odd and entries 0 and 50 are even, so the three bitmaps need two decoded pages.
    EXPECT_FALSE(loaded->MakePageImageBitmap(99, 77724, 100584, 100, 96, message).isNull());
    EXPECT_FALSE(loaded->MakePageImageBitmap(50, 77724, 100584, 100, 96, message).isNull());
    EXPECT_EQ(score.GetPageImageStore().GetPageCount(), 2);

    // A file that is gone leaves its entries not loaded: the document asks
    // where the images are.
    ASSERT_TRUE(QFile::remove(Path("score/scan300.tif")));
    // A new score is needed, because the first one already holds the decoded pages and the results
    // of its own lookup.
    CScore again;
    CENFReader rereader(QFile::encodeName(Path("score/Song.enf")).constData(), nullptr);
    ASSERT_TRUE(rereader.Load());
    ASSERT_TRUE(again.Load(nullptr, rereader));
    EXPECT_TRUE(again.HasPageImages());
    EXPECT_FALSE(again.AllPageImagesLoaded());
}

// Points HOME at a folder inside the temporary root, so the search runs over a small known tree
// and not over the real home folder.
class PartImagesRelinkTest : public PartImagesTest {
protected:
    void SetUp() override
    {
        PartImagesTest::SetUp();
        // Kept before the variable is replaced. The environment belongs to the whole process, so a
        // test that left its own value would change the ones after it.
        m_oldHome = qgetenv("HOME");
        ASSERT_TRUE(QDir(m_root.path()).mkpath("home/a/b/c"));
        qputenv("HOME", Path("home").toUtf8());
        // A loop of links, and a link to a file outside the home folder.
        ASSERT_EQ(symlink(QFile::encodeName(Path("home/a")).constData(),
                          QFile::encodeName(Path("home/a/b/loop")).constData()),
                  0);
        ASSERT_EQ(symlink(QFile::encodeName(Path("elsewhere/outside.tif")).constData(),
                          QFile::encodeName(Path("home/outside.tif")).constData()),
                  0);
    }
    void TearDown() override { qputenv("HOME", m_oldHome); }

    QByteArray m_oldHome;
};

// Two entries name files that are gone. One has a copy deep in the home folder and is found, the
// other can be reached only by a link and must stay as it was.
TEST_F(PartImagesRelinkTest, FindsMovedScansWithoutFollowingLinks)
{
    CPart part(1);
    // With no folder and no score file there is nothing to fall back to, so both entries start out
    // not loaded.
    part.SetPageImage(0, "/gone/scan300.tif", 1, CString(), CString());
    part.SetPageImage(1, "/gone/outside.tif", 0, CString(), CString());
    ASSERT_FALSE(part.GetPageImages()[0].loaded);
    // Copied after the entries are set and under .tiff instead of .tif, so the match must come
    // from the relink and must accept the other spelling of the extension.
    ASSERT_TRUE(QFile::copy(Path("score/scan300.tif"), Path("home/a/b/c/scan300.tiff")));

    CProgressInterface progress([&](CProgressInterface* pProgress) { return part.RelinkPageImages(pProgress); });
    // One entry still missing makes the answer false, even though the other was found.
    EXPECT_EQ(test::RunInline(progress), 0) << "outside.tif is only reachable through a link";
    // Tells a search that ended with a file missing from one that was stopped, as both answer
    // false.
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_TRUE(part.GetPageImages()[0].loaded);
    EXPECT_EQ(part.GetPageImages()[0].path.ToStdString(), Path("home/a/b/c/scan300.tiff").toStdString());
    EXPECT_FALSE(part.GetPageImages()[1].loaded);
    EXPECT_EQ(part.GetPageImages()[1].path.ToStdString(), "/gone/outside.tif");
}

TEST_F(PartImagesRelinkTest, CancelledRelinkAnswersFalse)
{
    CPart part(1);
    part.SetPageImage(0, "/gone/scan300.tif", 0, CString(), CString());
    // The copy lies where a full search would find it, so the failure below comes from the
    // cancelled progress and not from a missing file.
    ASSERT_TRUE(QFile::copy(Path("score/scan300.tif"), Path("home/a/scan300.tif")));
    test::FakeProgress cancelled(0);
    EXPECT_FALSE(part.RelinkPageImages(&cancelled));
    EXPECT_FALSE(part.GetPageImages()[0].loaded);
}

} // namespace
} // namespace ov
