/*
 * Carries a builder from its part through its pages: BeginPart puts a part into the score,
 * BeginPage resets what belongs to a single page, and EndPage turns the collected columns and
 * staff spaces into a page template on that part. In between, other methods fill the page columns
 * and the system list, which EndPage reads. Edits go through one recorder that stays open from
 * constructor to destructor. After EndPage the state is back at part started, so another page can
 * follow in the same part.
 */
#include "Recognition/builder/ScoreBuilder.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Measures/Measure.h"
#include "Score/ObjectIds.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

// The score must not be null: its id counter is fetched at once and kept by pointer.
CScoreBuilder::CScoreBuilder(CScore* score, std::int64_t jobValue)
    : m_pScore(score), m_pIdCounter(score->GetIdCounter()), m_nJobValue(jobValue)
{
    // No history: the page score is built outside the document's undo
    // steps, and building it marks nothing modified.
    m_pRecorder = std::make_unique<COperationRecorder>(nullptr, nullptr, m_pIdCounter);
    m_pRecorder->SetScoreOverride(score);
    // This one transaction stays open until the destructor ends it, so EndPage can record its
    // changes without beginning its own.
    m_pRecorder->Begin(0);
}

CScoreBuilder::~CScoreBuilder()
{
    m_pRecorder->End();
}

DWORD CScoreBuilder::NewId()
{
    return NextObjectId(*m_pIdCounter);
}

void CScoreBuilder::BeginPart()
{
    auto* part = new CPart(NewId());
    // A refused part still belongs to this method and is deleted; the previous part, state and
    // page index then stay as they were.
    if (!m_pScore->AddPart(part)) {
        delete part;
        return;
    }
    part->AttachNew(m_pScore);
    m_pPart = part;
    m_nState = kPartStarted;
    // BeginPage increments before use, so the part's first page gets index 0.
    m_nPageIndex = -1;
}

void CScoreBuilder::Clear()
{
    // Only the pointer is dropped; the part itself is not deleted here.
    m_pPart = nullptr;
    m_nState = kCleared;
}

int CScoreBuilder::GetStaffRowCount() const
{
    const CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    return grid != nullptr ? grid->GetStaffCount() : 0;
}

void CScoreBuilder::BeginPage(const CString* imageFile, int pageNumber, const CPageTemplate& pageTemplate, int dpi)
{
    m_nState = kPageStarted;
    // AddNote attaches to this stem, so one left from the previous page must not survive.
    m_pCurrentStem = nullptr;
    m_pageColumns.clear();
    m_multiRestSigns.clear();
    m_systems.Clear();
    for (int n = 0; n < kCursorCount; ++n)
        ResetCursor(n);
    m_savedCursors.clear();
    // Unlike the page index, this counter is not restarted by BeginPart.
    ++m_nPageCounter;
    ++m_nPageIndex;
    if (imageFile != nullptr && m_pPart != nullptr) {
        SPageImageRef image;
        image.path = *imageFile;
        image.pageInFile = pageNumber - 1;
        m_pPart->SetPageImageRef(m_nPageIndex, image);
    }
    m_pageTemplate = pageTemplate;
    m_nDpi = dpi;
}

void CScoreBuilder::CountSystem(int staffCount)
{
    SRecognitionStatistics& s = m_statistics;
    ++s.systems;
    // EndPage raises the page count only when a page is finished, so the page in progress is one
    // more.
    const int page = s.pages + 1;
    if (staffCount > s.largestStaffCount) {
        s.largestStaffCount = staffCount;
        s.largestCountSystems = 1;
        s.largestCountPage = page;
    } else if (staffCount == s.largestStaffCount) {
        // A tie raises the count but keeps the page where that size was first met: systems of 4, 2
        // and 4 staves give largest 4, counted twice.
        ++s.largestCountSystems;
    }
    if (staffCount < s.smallestStaffCount) {
        s.smallestStaffCount = staffCount;
        s.smallestCountSystems = 1;
        s.smallestCountPage = page;
    } else if (staffCount == s.smallestStaffCount) {
        ++s.smallestCountSystems;
    }
}

void CScoreBuilder::EndPage()
{
    m_nState = kPartStarted;
    if (m_pPart != nullptr && !m_pageColumns.empty()) {
        // Must come before the margins, because the first and last measures below are looked up by
        // visible row.
        KeepStavesInTheirRows();
        // Left and right margins: what every system leaves free on its
        // sides; the systems keep only their own indent beyond it.
        int left = m_pageColumns.front()->GetParamValue(CSystem::kLeftIndent);
        int right = m_pageColumns.front()->GetParamValue(CSystem::kRightIndent);
        for (const CSystem* column : m_pageColumns) {
            left = std::min(left, column->GetParamValue(CSystem::kLeftIndent));
            right = std::min(right, column->GetParamValue(CSystem::kRightIndent));
        }
        // With left indents of 1000 and 1400 the margin is 1000 and the indents become 0 and 400.
        for (CSystem* column : m_pageColumns) {
            column->SetParamValue(CSystem::kLeftIndent, column->GetParamValue(CSystem::kLeftIndent) - left);
            column->SetParamValue(CSystem::kNameOffset, 2286 - left);
            column->SetParamValue(CSystem::kRightIndent, column->GetParamValue(CSystem::kRightIndent) - right);
        }
        // Top and bottom margins from the spaces above the first staff and
        // below the last.
        CMeasure* first = VisibleMeasure(m_pageColumns.front(), 0);
        CMeasure* last = nullptr;
        const CSystem* lastColumn = m_pageColumns.back();
        const CPageSystem* lastSystem = m_systems.GetSystem(m_systems.GetSystemCount() - 1);
        if (lastSystem != nullptr)
            last = VisibleMeasure(lastColumn, lastSystem->GetStaffCount() - 1);
        int top = 0;
        int bottom = 0;
        if (first != nullptr) {
            // The margin takes at most 6858, and the rest stays with the staff: a space of 8000
            // leaves 1142 above it.
            top = std::min(first->GetParam(CMeasure::kSpaceAbove), 6858);
            first->SetParam(*m_pRecorder, CMeasure::kSpaceAbove, first->GetParam(CMeasure::kSpaceAbove) - top);
        }
        if (last != nullptr) {
            const int spacing = last->GetParam(CMeasure::kLineSpacing);
            const int below = last->GetParam(CMeasure::kSpaceBelow);
            // Four line spacings stay below the staff before the margin takes anything, again up
            // to 6858. With spacing 300, a space of 5000 gives margin 3800 and leaves 1200; a
            // space of 1000 gives margin 0 and stays whole.
            bottom = std::max(0, std::min(4 * spacing + 6858, below) - 4 * spacing);
            last->SetParam(*m_pRecorder, CMeasure::kSpaceBelow, below - bottom);
        }
        CPageTemplate page = m_pageTemplate;
        page.topMargin = top;
        page.bottomMargin = bottom;
        page.leftMargin = left;
        page.rightMargin = right;
        m_pPart->GetPageTemplates().AddRecognizedPage(page);
    }
    // A page without part or columns adds no template but still counts.
    ++m_statistics.pages;
    m_systems.Clear();
}

} // namespace ov
