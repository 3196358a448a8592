#pragma once

// CScoreBuilderList: the page score builders of one recognition run, each
// with the page score it builds, in the order the workers took the pages.
// A worker adds its page's builder while it holds the job's lock (so the
// list keeps page order whatever thread recognises which page) and removes
// it again when the page failed. When every worker has ended well, the
// coordinator merges the page scores into the document's score, finishes
// that score and sums the pages' statistics.
//
// Page scores have no document (no views, no MIDI model, no autosave): only
// their ids come from the document's counter. The document's score is only
// touched by the merge and the finish, after the workers have ended.

#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecognitionStatistics.h"

#include <cstdint>
#include <list>
#include <memory>

namespace ov {

class CScore;
class CScoreBuilder;
class IProgress;

class CScoreBuilderList {
public:
    // The score the pages go into (not owned), the value handed to every
    // builder, and the run's options (part linking) each builder gets.
    CScoreBuilderList(CScore* documentScore, std::int64_t builderValue, const SRecognitionOptions& options);
    // Deletes every builder left and its page score.
    ~CScoreBuilderList();
    CScoreBuilderList(const CScoreBuilderList&) = delete;
    CScoreBuilderList& operator=(const CScoreBuilderList&) = delete;

    // A builder with a new page score, appended to the list; null when no
    // builder can be made. Under the job's lock.
    CScoreBuilder* AddPage();
    // Takes the builder out and deletes it with its page score; false when
    // the list does not hold it. Under the job's lock.
    bool RemovePage(CScoreBuilder* builder);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The builder at the place, or null.
    CScoreBuilder* GetBuilder(int index) const;

    // Every page score in list order into the document's score (a page
    // whose builder asks for a new part starts one; missing staff rows go
    // to the top or the bottom as the part linking says), then every
    // object of the document's score takes a fresh id. False for an empty
    // list.
    bool MergeIntoDocument();
    // The document's score after the merge: the recognised-layout flag, the
    // post-recognition pass (one progress step) with the bar fitting
    // (CBarFittingStage) inside it, the grids' finishing and a relayout,
    // without an undo history.
    void Finish(IProgress* progress);
    // The pages' statistics summed: systems and pages added; the largest and
    // smallest staff counts with how many systems had them and the page (its
    // place in the run, from 1) where each was first reached.
    bool GetStatistics(SRecognitionStatistics& statistics) const;

private:
    struct SEntry {
        std::unique_ptr<CScore> score;
        std::unique_ptr<CScoreBuilder> builder;
        SEntry();
        SEntry(SEntry&&) noexcept;
        ~SEntry();
    };

    std::list<SEntry> m_entries;
    CScore* m_pDocumentScore;
    std::int64_t m_nBuilderValue;
    SRecognitionOptions m_options;
};

} // namespace ov
