/*
 * Exercises the recognition job at two levels: small helpers for resolution, page size and
 * progress text, and runs over lists of TIFF pages. The run tests add pages to the fixture's list,
 * then either step the job by hand through NextPage and RetryRotated or let Run go through the
 * list with a scripted answer to its questions. They judge a run by the returned count, the
 * questions recorded and the page images that remain.
 */
#include "Recognition/RecognitionJob.h"

#include "../ImageEditor/TestPages.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Recognition/RecogPage.h"
#include "Recognition/RecogThread.h"
#include "Recognition/ocr/TextOcr.h"
#include "Score/Score.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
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
    // At 150 dpi, 2550 by 3300 pixels would be 17 by 22 inches, so the stated value is replaced;
    // at 200 dpi the same pixels make 12.75 by 16.5 inches and it stands.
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
    // Turning the page does not change its class: 11 by 8.5 inches gives 0, as 8.5 by 11 does.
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
    void SetUp() override { m_options.textEngine = kNoTextEngine; }
    // A page item loaded and split as the document does before the run.
    void AddPage(const QString& path)
    {
        auto item = std::make_unique<CRecogItem>(CString(path.toUtf8().constData()), 1);
        // A failed ASSERT returns from this helper alone; the test body goes on with the page
        // absent from the list.
        ASSERT_TRUE(item->LoadPage(true));
        m_list.RaiseLargestSize(8.27, 11.69);
        m_list.AddTail(std::move(item));
    }
    QString BlankPage()
    {
        // An A4 page at 300 dpi: 2480 / 300 = 8.27 inches, and 300 / 0.0254 = 11811 dots per
        // metre.
        QImage blank(2480, 3508, QImage::Format_Grayscale8);
        blank.fill(255);
        blank.setDotsPerMeterX(11811);
        blank.setDotsPerMeterY(11811);
        const QString path = m_folder.filePath("blank.tif");
        // ASSERT macros need a void function, so a failed save is reported here and the path is
        // still returned.
        EXPECT_TRUE(blank.save(path));
        return path;
    }
    int Run(int answer)
    {
        CRecognitionJob job(&m_score, &m_list, 0, m_options);
        job.SetWorkerCount(1);
        // The handler stands in for the message box: it records text and caption, then gives the
        // fixed answer.
        job.SetQuestion([this, answer](const CString& text, const CString& caption) {
            m_questions.push_back(text.ToQString().toStdString() + " | " + caption.ToQString().toStdString());
            return answer;
        });
        return job.Run(nullptr);
    }

    // Declared first and so destroyed last: the page files outlive the list and the score.
    QTemporaryDir m_folder;
    SRecognitionOptions m_options;
    CRecogList m_list;
    CScore m_score;
    std::vector<std::string> m_questions;
};

TEST_F(RecognitionJobRunTest, TheGreyPageIsInvertedAtEveryPreparationAndARetryFillsWithPaper)
{
    AddPage(BlankPage());
    CRecognitionJob job(&m_score, &m_list, 0, m_options);
    CRecogPage record;
    CRecogWorkerState state;
    m_list.Rewind();
    ASSERT_EQ(job.NextPage(record, state, false), ENextPage::Page);
    ASSERT_NE(record.grey, nullptr);
    // Looks up record.grey at each call, so after RetryRotated it reads the newly prepared page.
    const auto level = [&record](int x, int y) { return int(GetImageRow(record.grey, y)[x]); };
    const int inverted = level(1240, 1754);
    // The networks' grey page: the blank page's paper turned round.
    EXPECT_EQ(inverted, level(0, 0));
    // A retry rotates and prepares again, inverting once more; the corners
    // the rotation uncovered show paper like the rest.
    ASSERT_TRUE(job.RetryRotated(record, state, 100.0));
    EXPECT_NE(level(1240, 1754), inverted);
    EXPECT_EQ(level(0, 0), level(1240, 1754));
    EXPECT_EQ(level(2479, 3507), level(1240, 1754));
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
    ASSERT_EQ(m_questions.size(), 1U);
    EXPECT_EQ(m_questions[0], "Recognition failed for page blank.tif, p. 1 | WARNING");
}

TEST_F(RecognitionJobRunTest, ARenderedPageIsRecognisedAndAFailedOneSkippedOnOk)
{
    AddPage(BlankPage());
    AddPage(test::RenderedPageTiff(300, true));
    // The blank page comes first in the list, so a count of 1 shows that OK let the run go on past
    // its failure.
    EXPECT_EQ(Run(IDOK), 1);
    EXPECT_EQ(m_questions.size(), 1U);
    // The recognised page's images are freed, the failed page keeps its.
    EXPECT_EQ(*m_list.GetAt(1)->GetBilevelHolder().GetPageAddress(), nullptr);
    EXPECT_NE(*m_list.GetAt(0)->GetBilevelHolder().GetPageAddress(), nullptr);
}

} // namespace
} // namespace ov
