#pragma once

// A recognition pipeline for the tests, installed while it lives: its
// dialog appends a header entry and the pages it was given (or cancels when
// it has none), and its job keeps the options it was given, builds the
// score of a new document and counts the page entries as recognised pages.

#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecognitionPipeline.h"
#include "Recognition/RecognitionStatistics.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"

#include <QtCore/QString>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace ov::test {

class FakeRecognitionPipeline : public IRecognitionPipeline {
public:
    FakeRecognitionPipeline() : m_previous(SetRecognitionPipeline(this)) {}
    ~FakeRecognitionPipeline() override { SetRecognitionPipeline(m_previous); }

    bool RunRecognitionDialog(CWnd*, CRecogList& list) override
    {
        ++dialogs;
        dialogPendingFile = m_pendingFile;
        if (pages.empty())
            return false;
        list.AddTail(std::make_unique<CRecogItem>(CString(header), 0, std::make_unique<CRecogList>()));
        for (const auto& page : pages)
            list.AddTail(std::make_unique<CRecogItem>(CString(page.first), page.second));
        return true;
    }
    void SetPendingFile(const CString& path) override { m_pendingFile = path; }
    CString GetPendingFile() const override { return m_pendingFile; }
    bool RunJob(CScore& score, CRecogList& list, const SRecognitionOptions& options, IParallelProgress&,
                SRecognitionStatistics& statistics) override
    {
        jobOptions = options;
        int pageCount = 0;
        for (CRecogItem* item = list.GetFirst(); item != nullptr; item = list.GetNext())
            pageCount += item->IsHeader() ? 0 : 1;
        if (!succeed || !score.CreateFromParams(score.GetDocument(), CNewScoreParams(), {}, CPageTemplateList()))
            return false;
        statistics.pages = pageCount;
        if (recordPageImages && score.GetPartCount() > 0) {
            int index = 0;
            for (CRecogItem* item = list.GetFirst(); item != nullptr; item = list.GetNext()) {
                if (item->IsHeader())
                    continue;
                SPageImageRef image;
                image.path = item->GetFileName();
                image.pageInFile = item->GetPage() - 1;
                score.GetPart(0)->SetPageImageRef(index++, image);
            }
        }
        return true;
    }

    // The header's name and the pages (file, page) the dialog lists.
    QString header = QStringLiteral("Page");
    std::vector<std::pair<QString, int>> pages;
    bool succeed = true;
    // The job records each page's image in the score's first part, as a
    // recognised page keeps its image.
    bool recordPageImages = false;
    int dialogs = 0;
    CString dialogPendingFile;
    // The options the last job was given.
    SRecognitionOptions jobOptions;
    // Counted by the test's watch of modal widgets.
    std::atomic<int> modalsSeen{0};

private:
    CString m_pendingFile;
    IRecognitionPipeline* m_previous;
};

} // namespace ov::test
