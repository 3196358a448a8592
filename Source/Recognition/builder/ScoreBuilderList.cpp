/*
 * Pairs each recognised page with its own score and builder, then folds the page scores into one
 * document score. AddPage hands out the builders to fill, MergeIntoDocument takes the pages in
 * list order, and Finish runs the closing passes on the merged result. The pages are linked
 * through the document's id counter and the run's options, which each new entry receives. No
 * method takes a lock itself, so callers must serialise changes to the list.
 */
#include "Recognition/builder/ScoreBuilderList.h"

#include "Recognition/bars/BarFittingStage.h"
#include "Recognition/builder/PageRowAlignment.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Score/Format/ObjectList.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Score.h"

#include <algorithm>
#include <new>

namespace ov {

CScoreBuilderList::SEntry::SEntry() = default;
// Declaring the destructor suppresses the implicit move, so it is defaulted by hand. A moved-from
// entry holds two nulls and its destructor does nothing.
CScoreBuilderList::SEntry::SEntry(SEntry&&) noexcept = default;

CScoreBuilderList::SEntry::~SEntry()
{
    // The builder closes its recorder over the score first.
    builder.reset();
    score.reset();
}

CScoreBuilderList::CScoreBuilderList(CScore* documentScore, std::int64_t builderValue,
                                     const SRecognitionOptions& options)
    : m_pDocumentScore(documentScore), m_nBuilderValue(builderValue), m_options(options)
{
}

CScoreBuilderList::~CScoreBuilderList() = default;

CScoreBuilder* CScoreBuilderList::AddPage()
{
    if (m_pDocumentScore == nullptr)
        return nullptr;
    SEntry entry;
    entry.score.reset(new (std::nothrow) CScore);
    if (entry.score == nullptr)
        return nullptr;
    // Set before the builder exists, so that nothing the builder creates takes an id from another
    // counter.
    entry.score->ShareIdCounter(m_pDocumentScore->GetIdCounter());
    entry.builder.reset(new (std::nothrow) CScoreBuilder(entry.score.get(), m_nBuilderValue));
    if (entry.builder == nullptr)
        return nullptr;
    entry.builder->m_options = m_options;
    m_entries.push_back(std::move(entry));
    // The builder lives on the heap, so this pointer stays valid while other pages come and go,
    // until its own entry is removed.
    return m_entries.back().builder.get();
}

bool CScoreBuilderList::RemovePage(CScoreBuilder* builder)
{
    const auto before = m_entries.size();
    // Matched by address. Entries are stored only with a builder, so a null argument removes
    // nothing and gives false.
    m_entries.remove_if([builder](const SEntry& entry) { return entry.builder.get() == builder; });
    return m_entries.size() != before;
}

CScoreBuilder* CScoreBuilderList::GetBuilder(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return std::next(m_entries.begin(), index)->builder.get();
}

bool CScoreBuilderList::MergeIntoDocument()
{
    if (m_entries.empty() || m_pDocumentScore == nullptr)
        return false;
    const bool addAtTop = m_options.partLinking == 0;
    for (SEntry& entry : m_entries) {
        // Fetched anew for each page, since the page merged before may have started a new part.
        const CPart* last = m_pDocumentScore->GetPart(m_pDocumentScore->GetPartCount() - 1);
        CPart* page = entry.score->GetPart(0);
        // Rows are aligned only when the page continues the last part, and before the merge joins
        // the two grids.
        if (!entry.builder->m_bNewPart && last != nullptr && page != nullptr && last->GetSystemManager() != nullptr
            && page->GetSystemManager() != nullptr)
            AlignPageRows(*last->GetSystemManager(), *page->GetSystemManager(), entry.builder->GetRecorder(),
                          addAtTop);
        m_pDocumentScore->MergePageScore(*entry.score, entry.builder->m_bNewPart, addAtTop);
    }
    CScoreObjectList objects;
    m_pDocumentScore->CollectInto(objects);
    // Done once after the last page; ids noted before the merge no longer identify these objects.
    RenumberChunks(*m_pDocumentScore->GetIdCounter(), objects);
    return true;
}

void CScoreBuilderList::Finish(IProgress* progress)
{
    if (m_pDocumentScore == nullptr)
        return;
    COperationRecorder recorder(nullptr, nullptr, m_pDocumentScore->GetIdCounter());
    recorder.Begin(0);
    m_pDocumentScore->ApplyParam(CScore::kRecognisedLayoutParam, 1);
    if (progress != nullptr)
        progress->PushRange(1);
    m_pDocumentScore->FinishRecognition(true, progress,
                                        [](CScore& score) { return CBarFittingStage().Run(score).lengths; });
    if (progress != nullptr) {
        progress->Step(1);
        progress->PopRange();
    }
    // The grids are finished before the relayout, which then works on their final state.
    m_pDocumentScore->FinishSystemManagers(recorder);
    m_pDocumentScore->Relayout(nullptr);
    recorder.End();
}

bool CScoreBuilderList::GetStatistics(SRecognitionStatistics& statistics) const
{
    statistics = SRecognitionStatistics{};
    int page = 0;
    for (const SEntry& entry : m_entries) {
        ++page;
        const SRecognitionStatistics& own = entry.builder->GetStatistics();
        statistics.systems += own.systems;
        statistics.pages += own.pages;
        if (own.systems == 0)
            continue;
        // A tie adds systems but keeps the earlier page. If pages 1 and 2 both have a smallest
        // count of 2, in 3 systems and 1 system, the result is 4 systems and page 1.
        if (own.smallestStaffCount < statistics.smallestStaffCount) {
            statistics.smallestStaffCount = own.smallestStaffCount;
            statistics.smallestCountSystems = own.smallestCountSystems;
            statistics.smallestCountPage = page;
        } else if (own.smallestStaffCount == statistics.smallestStaffCount) {
            statistics.smallestCountSystems += own.smallestCountSystems;
        }
        if (own.largestStaffCount > statistics.largestStaffCount) {
            statistics.largestStaffCount = own.largestStaffCount;
            statistics.largestCountSystems = own.largestCountSystems;
            statistics.largestCountPage = page;
        } else if (own.largestStaffCount == statistics.largestStaffCount) {
            statistics.largestCountSystems += own.largestCountSystems;
        }
    }
    return true;
}

} // namespace ov
