/*
 * Runs the page recognition job over image files written to a temporary folder and checks what it
 * reports and what it leaves behind. Pages are loaded into a list first; the job then either runs
 * over the whole list, with a callback standing in for the message box, or is stepped by hand
 * through NextPage, which fills a page record and a worker state. The whole-run tests compare the
 * returned number of recognised pages, the questions asked and which page images were freed.
 * Stepped runs rewind the list before the first NextPage.
 */
#include "Recognition/builder/RecognitionJob.h"

#include "ImageEditor/TestPages.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Recognition/RecogPage.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecogThread.h"
#include "Recognition/RecognitionPipeline.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/ocr/TextOcr.h"
#include "Score/Score.h"

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ov {
namespace {

TEST(RecognitionJobTest, ResolutionFixAndPageSizeClass)
{
    struct SResolution {
        int dpi;
        int width;
        int height;
        int fixed;
    };
    // The stated resolution is only overruled when it makes the page implausibly large: 2550
    // pixels at 150 dpi are 17 inches and become 314 dpi, while the same pixels at 200 dpi are
    // 12.75 inches and stand.
    const std::vector<SResolution> resolutions = {
        {150, 2550, 3300, 314},
        // 8 inches wide at 150 dpi: the stated resolution stands.
        {150, 1200, 1650, 150},
        {200, 2550, 3300, 200},
        {300, 2550, 3300, 300},
    };
    for (const SResolution& r : resolutions)
        EXPECT_EQ(CRecognitionJob::FixedResolution(r.dpi, r.width, r.height), r.fixed) << r.dpi << " " << r.width;
    struct SSize {
        double width;
        double height;
        int sizeClass;
    };
    // The second entry is the first turned on its side, and both are class 0, so orientation must
    // not matter. At a width of 8.5 the height alone moves a page from class 0 to 1 and 2.
    const std::vector<SSize> sizes = {{8.5, 11.0, 0}, {11.0, 8.5, 0}, {8.5, 11.69, 1}, {8.5, 14.0, 2}, {11.0, 17.0, 3}};
    for (const SSize& s : sizes)
        EXPECT_EQ(CRecognitionJob::PageSizeClass(s.width, s.height), s.sizeClass) << s.width << " " << s.height;
}

TEST(RecognitionJobTest, PageProgressTextTakesTheNameAfterTheLastSlash)
{
    EXPECT_EQ(PageProgressText("/scans/book/page.tif", 3).ToQString().toStdString(), "page.tif, p. 3");
    EXPECT_EQ(PageProgressText("page.bmp", 1).ToQString().toStdString(), "page.bmp, p. 1");
}

// Runs over lists of written TIFF pages with one worker and no dialog; the
// text engine reads nothing.
class RecognitionJobRunTest : public testing::Test {
protected:
    // The options are copied or read when a job is constructed, so the engine has to be chosen
    // before any test body makes one.
    void SetUp() override { m_options.textEngine = kNoTextEngine; }
    // A page item loaded and split as the document does before the run.
    void AddPage(const QString& path)
    {
        auto item = std::make_unique<CRecogItem>(CString(path.toUtf8().constData()), 1);
        // A failed ASSERT leaves only this helper: the page is then missing from the list and the
        // indices the tests use with GetAt would shift.
        ASSERT_TRUE(item->LoadPage(true));
        m_list.RaiseLargestSize(8.27, 11.69);
        m_list.AddTail(std::move(item));
    }
    // The defaults are an A4 page at 300 dpi: 11811 pixels a metre, 2480 pixels for 8.27 inches.
    // Calls share one file name, so a later page overwrites an earlier one; AddPage loads its page
    // at once and is not affected.
    QString BlankPage(int width = 2480, int height = 3508, int perMetre = 11811)
    {
        QImage blank(width, height, QImage::Format_Grayscale8);
        blank.fill(255);
        blank.setDotsPerMeterX(perMetre);
        blank.setDotsPerMeterY(perMetre);
        const QString path = m_folder.filePath("blank.tif");
        EXPECT_TRUE(blank.save(path));
        return path;
    }
    // The answer is returned for whatever the job asks, and each question is kept as "text |
    // caption" so that a test can count them and compare the wording.
    int Run(int answer)
    {
        CRecognitionJob job(&m_score, &m_list, 0, m_options);
        job.SetWorkerCount(1);
        job.SetQuestion([this, answer](const CString& text, const CString& caption) {
            m_questions.push_back(text.ToQString().toStdString() + " | " + caption.ToQString().toStdString());
            return answer;
        });
        return job.Run(nullptr);
    }

    // Declared first and so destroyed last: the folder and its files outlive the list and the
    // score.
    QTemporaryDir m_folder;
    SRecognitionOptions m_options;
    CRecogList m_list;
    CScore m_score;
    std::vector<std::string> m_questions;
};

TEST_F(RecognitionJobRunTest, TheGreyPageIsInvertedAtEveryPreparationAndARetryFillsWithPaper)
{
    // A grey page, and a black-and-white one whose grey page is a copy.
    for (const QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Mono}) {
        SCOPED_TRACE(format);
        const QString path = m_folder.filePath("blank-page.tif");
        ASSERT_TRUE(QImage(BlankPage()).convertToFormat(format).save(path));
        CRecogList list;
        auto item = std::make_unique<CRecogItem>(CString(path.toUtf8().constData()), 1);
        ASSERT_TRUE(item->LoadPage(true));
        list.RaiseLargestSize(8.27, 11.69);
        list.AddTail(std::move(item));
        CRecognitionJob job(&m_score, &list, 0, m_options);
        CRecogPage record;
        CRecogWorkerState state;
        list.Rewind();
        ASSERT_EQ(job.NextPage(record, state, false), ENextPage::Page);
        ASSERT_NE(record.grey, nullptr);
        // The record is captured by reference, so after the retry the same lambda reads the newly
        // prepared grey page and not the one seen before.
        const auto level = [&record](int x, int y) { return int(GetImageRow(record.grey, y)[x]); };
        // The networks' grey page: the blank page's paper turned round.
        EXPECT_EQ(level(1240, 1754), 0);
        EXPECT_EQ(level(0, 0), 0);
        // A retry rotates and prepares again, inverting once more; the
        // corners the rotation uncovered show paper like the rest.
        ASSERT_TRUE(job.RetryRotated(record, state, 100.0));
        // White paper goes 255, 0, 255 over the two preparations. A corner filled with a fixed
        // level before the second inversion would come out different from this centre pixel.
        EXPECT_EQ(level(1240, 1754), 255);
        EXPECT_EQ(level(0, 0), 255);
        EXPECT_EQ(level(2479, 3507), 255);
    }
}

TEST_F(RecognitionJobRunTest, AnEmptyListBuildsNothing)
{
    EXPECT_EQ(Run(IDOK), 0);
    EXPECT_TRUE(m_questions.empty());
}

TEST_F(RecognitionJobRunTest, AFailedPageIsAskedAboutOnceAndCancelEndsTheRun)
{
    AddPage(BlankPage());
    EXPECT_EQ(Run(IDCANCEL), 0);
    // Fatal on purpose: the next line indexes the first question and would read past the end of an
    // empty vector.
    ASSERT_EQ(m_questions.size(), 1U);
    EXPECT_EQ(m_questions[0], "Recognition failed for page blank.tif, p. 1 | WARNING");
}

TEST_F(RecognitionJobRunTest, ARenderedPageIsRecognisedAndAFailedOneSkippedOnOk)
{
    // The blank page comes first, so the count of 1 also proves that the run went on after the
    // failure was answered with OK.
    AddPage(BlankPage());
    AddPage(test::RenderedPageTiff(300, true));
    EXPECT_EQ(Run(IDOK), 1);
    EXPECT_EQ(m_questions.size(), 1U);
    // The recognised page's images are freed, the failed page keeps its.
    EXPECT_EQ(*m_list.GetAt(1)->GetBilevelHolder().GetPageAddress(), nullptr);
    EXPECT_NE(*m_list.GetAt(0)->GetBilevelHolder().GetPageAddress(), nullptr);
}

TEST_F(RecognitionJobRunTest, APageStatingTooLowAResolutionForItsSizeIsRecognisedAtTheCorrectedOne)
{
    // 150 dpi stated on a page of 2550 x 3300 pixels: 17 inches wide.
    AddPage(BlankPage(2550, 3300, 5906));
    CRecognitionJob job(&m_score, &m_list, 0, m_options);
    CRecogPage record;
    CRecogWorkerState state;
    // The flag is global: it is cleared here so that a true value can only come from this page,
    // and cleared again at the end so that later tests start without it.
    g_bLowResolutionPages.store(false);
    m_list.Rewind();
    ASSERT_EQ(job.NextPage(record, state, false), ENextPage::Page);
    EXPECT_TRUE(g_bLowResolutionPages.load());
    for (const ImageRecord* image : {record.page, record.grey}) {
        // 314 dpi divided by 0.0254 metres an inch gives 12362, the same correction
        // FixedResolution makes for this size. Both images must carry it, as must both directions.
        EXPECT_EQ(GetImageXPelsPerMeter(image), 12362);
        EXPECT_EQ(GetImageYPelsPerMeter(image), 12362);
    }
    EXPECT_EQ(state.page, record.page);
    EXPECT_EQ(state.grey, record.grey);
    g_bLowResolutionPages.store(false);
}

TEST_F(RecognitionJobRunTest, AFourBitPageIsPassedOverAndTheNextPageStartsANewPart)
{
    // A 4-bit bitmap: 16 grey entries, every pixel white.
    constexpr int kWidth = 64;
    constexpr int kHeight = 32;
    // File header, info header and 16 palette entries of 4 bytes: the pixels start at byte 118.
    // Two pixels share a byte, so a row takes 32 bytes, already a multiple of 4 and in need of no
    // padding.
    const int offset = 14 + 40 + 16 * 4;
    const int pixelBytes = kWidth / 2 * kHeight;
    QByteArray bitmap;
    QDataStream out(&bitmap, QIODevice::WriteOnly);
    // Bitmap headers are little-endian, while QDataStream writes big-endian unless told otherwise.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(offset + pixelBytes) << quint32(0) << quint32(offset);
    out << quint32(40) << qint32(kWidth) << qint32(kHeight) << quint16(1) << quint16(4);
    out << quint32(0) << quint32(0) << qint32(0) << qint32(0) << quint32(16) << quint32(0);
    for (int i = 0; i < 16; ++i)
        out << quint8(i * 17) << quint8(i * 17) << quint8(i * 17) << quint8(0);
    // Each byte holds two pixels of index 15, whose palette grey is 15 * 17 = 255.
    bitmap.append(pixelBytes, char(0xFF));
    const QString path = m_folder.filePath("four.bmp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bitmap);
    file.close();
    auto fourBits = std::make_unique<CRecogItem>(CString(path.toUtf8().constData()), 1);
    EXPECT_FALSE(fourBits->LoadPage(true));
    // The item goes into the list although its load failed, since NextPage has to pass over just
    // such an item.
    m_list.AddTail(std::move(fourBits));
    AddPage(BlankPage());

    CRecognitionJob job(&m_score, &m_list, 0, m_options);
    CRecogPage record;
    CRecogWorkerState state;
    m_list.Rewind();
    ASSERT_EQ(job.NextPage(record, state, false), ENextPage::Page);
    EXPECT_EQ(record.item, m_list.GetAt(1));
    EXPECT_EQ(record.newPart, 1);
    EXPECT_EQ(job.NextPage(record, state, false), ENextPage::None);
}

TEST_F(RecognitionJobRunTest, APageThatThrowsFailsAloneAndIsAskedAbout)
{
    AddPage(test::RenderedPageTiff(300, true));
    AddPage(test::RenderedPageTiff(300, true));
    int made = 0;
    // Only the first network made throws. With one worker the pages are taken in list order, so
    // the failure falls on item 0 and the second page gets a working network.
    CPageRecognizer::SetNetworkMaker([&made]() -> std::unique_ptr<tarvix::Tarvix> {
        if (made++ == 0)
            throw std::runtime_error("injected");
        return std::make_unique<tarvix::Tarvix>();
    });
    const int result = Run(IDOK);
    // The maker is static and holds a reference to the local counter, so it must be removed before
    // this test returns; doing it ahead of the fatal checks keeps an early exit from leaving it
    // set.
    CPageRecognizer::SetNetworkMaker(nullptr);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(m_questions.size(), 1U);
    // rfind with start 0 matches only at the beginning, which makes this a prefix test that leaves
    // the rendered page's file name open.
    EXPECT_EQ(m_questions[0].rfind("Recognition failed for page ", 0), 0U);
    // One page recognised, its images freed; the failed page keeps its.
    EXPECT_EQ(*m_list.GetAt(1)->GetBilevelHolder().GetPageAddress(), nullptr);
    EXPECT_NE(*m_list.GetAt(0)->GetBilevelHolder().GetPageAddress(), nullptr);
}

} // namespace
} // namespace ov
