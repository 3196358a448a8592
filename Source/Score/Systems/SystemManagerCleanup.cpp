// CSystemManager: the deletions that tidy a part after recognition or a
// System Manager edit: ossia staves with nothing to show or without an
// ossia, empty content, unused voices, and neighbouring ossia staves joined
// into one.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

// The rows CollectVoiceUsage and DeleteEmptyVoices cover.
constexpr int kVoiceUsageRows = 100;

} // namespace

// Fills one flag per row and voice at row * kVoiceCount + voice, the layout DeleteEmptyVoices
// reads back. With 400 slots and 100 rows there is room for four voices a row. A single event with
// a chunk in that voice, in whichever measure, sets the flag.
void CSystemManager::CollectVoiceUsage(int (&usage)[400]) const
{
    std::fill(std::begin(usage), std::end(usage), 0);
    // Rows past the limit are not looked at, so their use is not reported; DeleteEmptyVoices
    // applies the same limit and leaves them alone.
    const int rows = std::min(GetStaffCount(), kVoiceUsageRows);
    for (int row = 0; row < rows; ++row) {
        const CStaff* staff = m_staves[static_cast<std::size_t>(row)];
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            const CMeasure* measure = staff->GetMeasure(column);
            if (measure == nullptr)
                continue;
            std::vector<CVerticalEventChunk*> events;
            measure->CollectVerticalEvents(events);
            for (const CVerticalEventChunk* event : events) {
                for (int voice = 0; voice < CVerticalEventChunk::kVoiceCount; ++voice) {
                    if (event->GetVoiceChunk(voice) != nullptr)
                        usage[row * CVerticalEventChunk::kVoiceCount + voice] = 1;
                }
            }
        }
    }
}

void CSystemManager::DeleteEmptyOssiaStaves(COperationRecorder& recorder)
{
    // Deleting a staff shrinks the rows.
    const std::vector<CStaff*> staves = m_staves;
    for (CStaff* staff : staves) {
        // The order of the test matters: UpdateOssiaVisibility takes the recorder and runs only
        // for ossia staves, including those that then stay.
        if (staff->IsOssia() && !staff->UpdateOssiaVisibility(recorder))
            staff->Delete(recorder);
    }
}

void CSystemManager::DeleteUnusedOssiaStaves(COperationRecorder& recorder)
{
    // One span of this kind is enough to keep the staff; an empty span list gives false, so such
    // an ossia staff goes.
    const auto holdsOssia = [](const CStaff& staff) {
        const CScoreObjectList& spans = staff.GetSpanData();
        return std::any_of(spans.begin(), spans.end(),
                           [](const CScoreObject* span) { return span->GetKind() == MakeKind("oss-"); });
    };
    // Deleting a staff shrinks the rows.
    const std::vector<CStaff*> staves = m_staves;
    for (CStaff* staff : staves) {
        if (staff->IsOssia() && !holdsOssia(*staff))
            staff->Delete(recorder);
    }
}

void CSystemManager::DeleteEmptyContent(COperationRecorder& recorder)
{
    for (const CSystem* system : m_systems) {
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                measure->DeleteEmptyChunks(recorder);
        }
    }
    // Spans come after the measures, so they are checked against what is left once the empty
    // chunks are gone.
    for (CStaff* staff : m_staves)
        staff->DeleteInvalidSpans(recorder);
}

// The flags go by row number, so they must come from CollectVoiceUsage on the same staff order. If
// a staff is deleted or moved in between, the flags of one staff would decide over the voices of
// another.
void CSystemManager::DeleteEmptyVoices(COperationRecorder& recorder, const int (&usage)[400])
{
    const int rows = std::min(GetStaffCount(), kVoiceUsageRows);
    for (int row = 0; row < rows; ++row) {
        CStaff* staff = m_staves[static_cast<std::size_t>(row)];
        for (int voice = 0; voice < CVerticalEventChunk::kVoiceCount; ++voice) {
            if (usage[row * CVerticalEventChunk::kVoiceCount + voice] == 0)
                staff->DeleteVoiceInRange(recorder, nullptr, nullptr, voice);
        }
    }
}

void CSystemManager::MergeAdjacentOssiaStaves(COperationRecorder& /*recorder*/)
{
    // Going from the top down lets contents travel through a run: with ossia staves in rows 0, 1
    // and 2, row 0 moves into 1, then 1 into 2. The loop stops one row early because each step
    // needs a row below.
    for (int row = 0; row + 1 < GetStaffCount(); ++row) {
        CStaff* upper = m_staves[static_cast<std::size_t>(row)];
        CStaff* lower = m_staves[static_cast<std::size_t>(row + 1)];
        // Not recorded: the contents move as they are.
        if (upper->IsOssia() && lower->IsOssia())
            upper->MoveContentsTo(*lower);
    }
}

} // namespace ov
