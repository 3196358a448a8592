// CScoreClipboard: loading a part's included content into the private score
// and cleaning the copy up. The private score has no undo history: every
// change here applies directly.

#include "Score/Operations/Clipboard/ScoreClipboard.h"

#include "Score/Chunks/Chunk.h"
#include "Score/Format/ObjectList.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/ScoreClipboardDocument.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace ov {

namespace {

// The span markers and pedal steps of the measure that lie before its first
// vertical event (after its last one, from the end), in list order.
std::vector<CChunk*> ClipboardMarkersOutside(const CMeasure& measure, bool leading)
{
    const CScoreObjectList& chunks = measure.GetChunks();
    std::vector<CScoreObject*> outside;
    if (leading) {
        for (auto it = chunks.begin(); it != chunks.end() && (*it)->GetKind() != MakeKind("vert"); ++it)
            outside.push_back(*it);
    } else {
        for (auto it = chunks.rbegin(); it != chunks.rend() && (*it)->GetKind() != MakeKind("vert"); ++it)
            outside.push_back(*it);
    }
    std::vector<CChunk*> markers;
    for (CScoreObject* object : outside) {
        auto* chunk = static_cast<CChunk*>(object);
        if (chunk->IsSpanMarker())
            markers.push_back(chunk);
    }
    return markers;
}

// Deletes the markers outside the notes of one measure. A marker's deletion
// takes its whole span along, so a marker the measure no longer lists went
// with an earlier one.
void ClipboardTrimMeasure(CMeasure& measure, bool leading, COperationRecorder& recorder)
{
    for (CChunk* marker : ClipboardMarkersOutside(measure, leading)) {
        const CScoreObjectList& chunks = measure.GetChunks();
        if (std::find(chunks.begin(), chunks.end(), marker) != chunks.end())
            marker->Delete(recorder);
    }
}

// Objects taken out of the grid with their owner's removal list: the list
// holds each once, its owner deletes them.
void ClipboardDeleteRemoved(CScoreObjectList& removed)
{
    std::unordered_set<CScoreObject*> seen;
    for (CScoreObject* object : removed) {
        if (seen.insert(object).second)
            delete object;
    }
    removed.clear();
}

} // namespace

bool CScoreClipboard::LoadPart(const CPart& part, CScoreObjectList& loaded)
{
    if (m_pDocument == nullptr) {
        m_pDocument = std::make_unique<CScoreClipboardDocument>();
        m_pScore = &m_pDocument->GetScore();
    }
    m_pPart = nullptr;
    while (m_pScore->GetPartCount() > 0)
        m_pScore->RemovePartAt(0);
    // Style and template indices of the copy mean what they meant in the
    // source; the load checks the staves' templates against the table.
    if (const CScore* source = part.GetScore())
        m_pScore->CopyTemplatesFrom(*source);
    CPart* copy = part.CopyThroughRecords(*m_pScore, true, loaded);
    if (copy == nullptr) {
        Clear();
        return false;
    }
    m_pScore->AddPart(copy);
    m_pPart = copy;
    copy->GetSystemManager()->FixUpAfterLoad();
    return true;
}

bool CScoreClipboard::Copy(const CPart& part, bool dropEmptyColumns, bool dropEmptyStaves)
{
    CScoreObjectList loaded;
    if (!LoadPart(part, loaded))
        return false;
    COperationRecorder recorder(m_pDocument.get(), nullptr, &m_pDocument->GetIdCounter());
    TrimSpanMarkers(recorder);
    if (dropEmptyColumns)
        DropEmptyColumns();
    if (dropEmptyStaves)
        DropEmptyStaves();
    RemoveIncomplete(recorder);
    const CSystemManager* grid = m_pPart->GetSystemManager();
    if (grid->GetStaffCount() == 0 || grid->GetSystemCount() == 0) {
        Clear();
        return false;
    }
    Renumber(loaded);
    return true;
}

bool CScoreClipboard::CopyStaff(const CPart& part, bool dropEmptyColumns, int staffIndex)
{
    CScoreObjectList loaded;
    if (!LoadPart(part, loaded))
        return false;
    COperationRecorder recorder(m_pDocument.get(), nullptr, &m_pDocument->GetIdCounter());
    if (dropEmptyColumns)
        DropEmptyColumns();
    KeepOneStaff(staffIndex);
    RemoveIncomplete(recorder);
    Renumber(loaded);
    return m_pPart->GetSystemManager()->GetStaffCount() > 0;
}

void CScoreClipboard::TrimSpanMarkers(COperationRecorder& recorder)
{
    recorder.Begin(0);
    const CSystemManager* grid = m_pPart->GetSystemManager();
    for (int row = 0; row < grid->GetStaffCount(); ++row) {
        const CStaff* staff = grid->GetStaff(row);
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            CMeasure* measure = staff->GetMeasure(column);
            if (measure == nullptr)
                continue;
            ClipboardTrimMeasure(*measure, true, recorder);
            if (measure->CountVerticalEvents() > 0)
                break;
        }
        for (int column = staff->GetMeasureCount() - 1; column >= 0; --column) {
            CMeasure* measure = staff->GetMeasure(column);
            if (measure == nullptr)
                continue;
            ClipboardTrimMeasure(*measure, false, recorder);
            if (measure->CountVerticalEvents() > 0)
                break;
        }
    }
    recorder.End();
}

void CScoreClipboard::DropEmptyColumns()
{
    CSystemManager* grid = m_pPart->GetSystemManager();
    CScoreObjectList removed;
    for (int index = 0; index < grid->GetSystemCount();) {
        CSystem* column = grid->GetSystem(index);
        column->CarryClefChanges(m_pDocument->GetIdCounter());
        if (!column->DeleteIfEmpty(&removed, true))
            ++index;
    }
    ClipboardDeleteRemoved(removed);
    for (int row = 0; row < grid->GetStaffCount(); ++row)
        grid->GetStaff(row)->RelinkClefs();
}

void CScoreClipboard::DropEmptyStaves()
{
    CSystemManager* grid = m_pPart->GetSystemManager();
    CScoreObjectList disposed;
    for (int row = grid->GetStaffCount() - 1; row >= 0; --row)
        grid->GetStaff(row)->DisposeIfEmpty(disposed);
}

void CScoreClipboard::KeepOneStaff(int staffIndex)
{
    CSystemManager* grid = m_pPart->GetSystemManager();
    CScoreObjectList disposed;
    for (int row = grid->GetStaffCount() - 1; row >= 0; --row) {
        if (row != staffIndex)
            grid->GetStaff(row)->Dispose(disposed);
    }
}

void CScoreClipboard::RemoveIncomplete(COperationRecorder& recorder)
{
    CSystemManager* grid = m_pPart->GetSystemManager();
    CScoreObjectList objects;
    m_pPart->CollectInto(objects);
    CScoreObjectList removed;
    for (CScoreObject* object : objects) {
        if (object->RemoveIfEmpty(&removed))
            removed.push_back(object);
    }
    ClipboardDeleteRemoved(removed);
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        const CSystem* system = grid->GetSystem(column);
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                measure->DeleteEmptyEvents(recorder);
        }
    }
}

void CScoreClipboard::Renumber(const CScoreObjectList& loaded)
{
    CScoreObjectList live;
    m_pPart->CollectInto(live);
    std::unordered_set<const CScoreObject*> pending(live.begin(), live.end());
    CScoreObjectList ordered;
    // The loaded list may name objects the clean-up deleted: they are only
    // compared here, never reached.
    for (CScoreObject* object : loaded) {
        if (pending.erase(object) != 0)
            ordered.push_back(object);
    }
    for (CScoreObject* object : live) {
        if (pending.erase(object) != 0)
            ordered.push_back(object);
    }
    RenumberChunks(m_pDocument->GetIdCounter(), ordered);
}

} // namespace ov
