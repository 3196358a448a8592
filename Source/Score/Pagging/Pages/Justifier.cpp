// CJustifier: recording the lines' widths of a part and fitting its columns
// back into the same lines.

#include "Score/PageLayout/Pages/Justifier.h"

#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

CJustifier::CJustifier(IProgress* progress, CPart& part) : m_pProgress(progress), m_part(part) {}

void CJustifier::Record(bool relayout)
{
    if (relayout)
        m_part.LayoutPass(false);
    for (int pageIndex = 0; pageIndex < m_part.GetPageCount(); ++pageIndex) {
        const CENFPage* page = m_part.GetPage(pageIndex);
        for (int lineIndex = 0; lineIndex < page->GetSystemCount(); ++lineIndex) {
            const CENFSystem* line = page->GetSystem(lineIndex);
            LineRecord record;
            record.contentWidth = line->GetContentWidth();
            for (const CENFColumnRecord& column : line->GetColumnRecords())
                record.widths.push_back(column.pColumn->GetDisplayedWidth());
            m_lines.push_back(std::move(record));
        }
    }
}

int CJustifier::FindContentWidth(int column) const
{
    for (int pageIndex = 0; pageIndex < m_part.GetPageCount(); ++pageIndex) {
        if (const CENFSystem* line = m_part.GetPage(pageIndex)->FindSystemOfColumn(column))
            return line->GetContentWidth();
    }
    return -1;
}

void CJustifier::Apply(COperationRecorder& recorder)
{
    if (m_pProgress != nullptr)
        m_pProgress->PushRange(static_cast<int>(m_lines.size()));
    CSystemManager* grid = m_part.GetSystemManager();
    int start = 0;
    // Only the columns fitted in the previous round changed: the layout
    // keeps the pages before them.
    int changed = 0;
    for (const LineRecord& record : m_lines) {
        m_part.LayoutPass(false, changed);
        const int contentWidth = FindContentWidth(start);
        // A line that had no content width gives no scale: it keeps its
        // widths.
        if (grid != nullptr && contentWidth >= 0 && record.contentWidth != 0) {
            const double scale = static_cast<double>(contentWidth) / record.contentWidth;
            for (std::size_t k = 0; k < record.widths.size(); ++k) {
                if (CSystem* column = grid->GetSystem(start + static_cast<int>(k)))
                    column->Resize(recorder, static_cast<int>(scale * record.widths[k]));
            }
        }
        changed = start;
        start += static_cast<int>(record.widths.size());
        if (m_pProgress != nullptr)
            m_pProgress->Step(1);
    }
    if (m_pProgress != nullptr)
        m_pProgress->PopRange();
}

} // namespace ov
