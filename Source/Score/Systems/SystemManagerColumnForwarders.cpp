// CSystemManager: edits handed to every measure of every column, and the
// clearing of marks across the part.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Measures/Measure.h"
#include "Score/RecogRect.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <functional>

namespace ov {

namespace {

// Every measure of every column, column by column from the top row down;
// the measures are collected first, since a visit may change the columns.
void ColumnForwardersEachMeasure(const std::vector<CSystem*>& systems, const std::function<void(CMeasure&)>& visit)
{
    std::vector<CMeasure*> measures;
    for (const CSystem* system : systems) {
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                measures.push_back(measure);
        }
    }
    for (CMeasure* measure : measures)
        visit(*measure);
}

} // namespace

void CSystemManager::SetTextStyle(COperationRecorder& recorder, int style)
{
    ColumnForwardersEachMeasure(m_systems, [&](CMeasure& measure) { measure.SetTextStyleAll(recorder, style); });
}

void CSystemManager::SetSelectedTextStyle(COperationRecorder& recorder, int style)
{
    ColumnForwardersEachMeasure(m_systems,
                                [&](CMeasure& measure) { measure.SetSelectedTextStyle(recorder, style); });
}

void CSystemManager::RemapTextStyles(COperationRecorder& recorder, const std::map<int, int>& styles)
{
    ColumnForwardersEachMeasure(m_systems, [&](CMeasure& measure) { measure.RemapTextStyles(recorder, styles); });
}

void CSystemManager::ShiftPageIndex(int count)
{
    ColumnForwardersEachMeasure(m_systems, [count](CMeasure& measure) {
        const CRecogRect& rect = measure.GetRecogRect();
        if (rect.HasPage())
            measure.SetRecogRect(CRecogRect(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetBottom(),
                                            rect.GetPage() + count));
    });
}

void CSystemManager::ClearMarks()
{
    for (size_t column = 0; column < m_systems.size(); ++column) {
        CSystem* system = m_systems[column];
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                measure->UnmarkAll();
        }
        if (column == 0 && system->GetLeftBarline() != nullptr)
            system->GetLeftBarline()->UnmarkAll();
        if (system->GetRightBarline() != nullptr)
            system->GetRightBarline()->UnmarkAll();
        if (system->GetTimeSignature() != nullptr)
            system->GetTimeSignature()->Unmark();
    }
    for (CStaff* staff : m_staves)
        staff->UnmarkSpans();
}

bool CSystemManager::AutoBeamSelected(COperationRecorder& recorder)
{
    bool beamed = false;
    ColumnForwardersEachMeasure(m_systems, [&](CMeasure& measure) {
        if (!measure.IsWhollySelected() || measure.IsOnOssiaStaff())
            return;
        measure.ApplyAutoBeams(recorder);
        beamed = true;
    });
    return beamed;
}

} // namespace ov
