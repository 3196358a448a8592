// The recognition worker's page loop on its own, over lists of written
// pages with no dialog: an empty list ends at once with success; failed
// pages are asked about one by one and OK goes on, leaving the worker's
// result true with nothing left in the builder list.

#include "Recognition/RecogThread.h"

#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Recognition/builder/RecognitionJob.h"
#include "Recognition/ocr/TextOcr.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/Score.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

class RecogThreadTest : public testing::Test {
protected:
    void SetUp() override { m_options.textEngine = kNoTextEngine; }
    // A blank A4 page at 300 dpi: no staff, so it fails.
    void AddBlankPage(const char* name)
    {
        QImage blank(2480, 3508, QImage::Format_Mono);
        blank.fill(1);
        blank.setDotsPerMeterX(11811);
        blank.setDotsPerMeterY(11811);
        const QString path = m_folder.filePath(name);
        ASSERT_TRUE(blank.save(path));
        auto item = std::make_unique<CRecogItem>(CString(path.toUtf8().constData()), 1);
        ASSERT_TRUE(item->LoadPage(true));
        m_list.RaiseLargestSize(8.27, 11.69);
        m_list.AddTail(std::move(item));
    }
    // The worker's result after its loop over the list.
    bool RunWorker(int answer)
    {
        CRecognitionJob job(&m_score, &m_list, 0, m_options);
        job.SetQuestion([this, answer](const CString& text, const CString&) {
            m_questions.push_back(text.ToQString().toStdString());
            return answer;
        });
        m_list.Rewind();
        CRecogThread worker(job, 0);
        worker.Start();
        worker.Join();
        m_builders = job.GetBuilders().GetCount();
        return worker.GetResult();
    }

    QTemporaryDir m_folder;
    SRecognitionOptions m_options;
    CRecogList m_list;
    CScore m_score;
    std::vector<std::string> m_questions;
    int m_builders = -1;
};

TEST_F(RecogThreadTest, AnEmptyListEndsTheLoopAtOnceWithSuccess)
{
    EXPECT_TRUE(RunWorker(IDCANCEL));
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(m_builders, 0);
}

TEST_F(RecogThreadTest, FailedPagesAreAskedAboutInTurnAndOkGoesOn)
{
    AddBlankPage("one.tif");
    AddBlankPage("two.tif");
    EXPECT_TRUE(RunWorker(IDOK));
    EXPECT_EQ(m_questions, (std::vector<std::string>{"Recognition failed for page one.tif, p. 1",
                                                     "Recognition failed for page two.tif, p. 1"}));
    // A failed page's builder and score are gone.
    EXPECT_EQ(m_builders, 0);
}

TEST_F(RecogThreadTest, CancelAfterAFailedPageStopsTheWorkerWithFailure)
{
    AddBlankPage("one.tif");
    AddBlankPage("two.tif");
    EXPECT_FALSE(RunWorker(IDCANCEL));
    EXPECT_EQ(m_questions.size(), 1U);
}

} // namespace
} // namespace ov
