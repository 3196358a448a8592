// CSystemManager: edits handed to every measure of every column, and the
// clearing of marks across the part.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/RecogRect.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <functional>
#include <vector>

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
    // The pointers were taken before the first visit, so a visit must not destroy a measure that
    // is still waiting its turn. Empty rows were left out above, which is why the visit can take a
    // reference.
    for (CMeasure* measure : measures)
        visit(*measure);
}

// The rectangle on the page so many pages on; one on no page stays there.
CRecogRect ShiftedRecogRect(const CRecogRect& rect, int count)
{
    // Only the page changes, the four edges stay: page 3 with a count of -1 becomes page 2.
    return rect.HasPage()
               ? CRecogRect(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetBottom(), rect.GetPage() + count)
               : rect;
}

} // namespace

void CSystemManager::SetTextStyle(COperationRecorder& recorder, int style)
{
    // The lambda may capture by reference because the helper runs each visit before it returns and
    // keeps none of them.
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

// Takes no recorder, so the shift is not recorded here. Measure, voices and note heads each hold a
// rectangle of their own and must move by the same count, or they would name different pages.
void CSystemManager::ShiftPageIndex(int count)
{
    ColumnForwardersEachMeasure(m_systems, [count](CMeasure& measure) {
        measure.SetRecogRect(ShiftedRecogRect(measure.GetRecogRect(), count));
        // The voices and heads read on the page name it too: each names the
        // page its measure names.
        std::vector<CVerticalEventChunk*> events;
        measure.CollectVerticalEvents(events);
        for (const CVerticalEventChunk* event : events) {
            for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                // The cast yields null both for an empty voice slot and for a chunk that is not a
                // CDurationChunk, so one test covers both.
                auto* voice = dynamic_cast<CDurationChunk*>(event->GetVoiceChunk(slot));
                if (voice == nullptr)
                    continue;
                voice->SetRecogRect(ShiftedRecogRect(voice->GetRecogRect(), count));
                const auto* stem = dynamic_cast<const CStemChunk*>(voice);
                // The stem test sits in the loop condition: a voice that is not a CStemChunk has
                // its own rectangle shifted but runs no pass over heads.
                for (int index = 0; stem != nullptr && index < stem->GetNoteCount(); ++index) {
                    if (CNoteChunk* head = stem->GetNoteHead(index))
                        head->SetRecogRect(ShiftedRecogRect(head->GetRecogRect(), count));
                }
            }
        }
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
        // The left barline is cleared for the first column only. Later columns clear just their
        // right one, which counts on the line between two columns being held as the right barline
        // of the earlier column.
        if (column == 0 && system->GetLeftBarline() != nullptr)
            system->GetLeftBarline()->UnmarkAll();
        if (system->GetRightBarline() != nullptr)
            system->GetRightBarline()->UnmarkAll();
        if (system->GetTimeSignature() != nullptr)
            system->GetTimeSignature()->Unmark();
    }
    // Spans belong to the staves and not to the columns, so the loop above does not reach them.
    for (CStaff* staff : m_staves)
        staff->UnmarkSpans();
}

bool CSystemManager::AutoBeamSelected(COperationRecorder& recorder)
{
    // Tells the caller whether at least one measure qualified, not whether its beams changed: it
    // is set after each ApplyAutoBeams call whatever that call did. With nothing wholly selected
    // it stays false.
    bool beamed = false;
    ColumnForwardersEachMeasure(m_systems, [&](CMeasure& measure) {
        // This return leaves only the lambda, so the remaining measures are still visited. A
        // partly selected measure is passed over whole, as is one on an ossia staff.
        if (!measure.IsWhollySelected() || measure.IsOnOssiaStaff())
            return;
        measure.ApplyAutoBeams(recorder);
        beamed = true;
    });
    return beamed;
}

} // namespace ov
