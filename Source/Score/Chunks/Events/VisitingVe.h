#pragma once

// CVisitingVe: the proxy of a vertical event in the measure of the staff
// directly above or below (kind 'vis~'), made when notes of the event lie on
// that staff (cross-staff notation). It gives those notes the pitch context
// of the staff they are drawn on: its clef and accidental fields are that
// staff's, and its accidental pass applies the visited event's notes that
// lie there, so accidentals carry across the staff boundary.
//
// The measure it stands in owns it; the visited event only refers to it
// and is told when it goes. It is never written to a file: after a load it
// is made again on first use (CVerticalEventChunk::GetVisiting). It draws
// nothing and has neither boxes nor hit areas.

#include "Score/Chunks/Events/VeBaseChunk.h"

namespace ov {

class CVerticalEventChunk;

class CVisitingVe : public CVeBaseChunk {
public:
    // Stands for the event on the staff of the selector (kStaffAbove or
    // kStaffBelow).
    CVisitingVe(DWORD id, CVerticalEventChunk* visited, int selector);
    // The visited event forgets it.
    ~CVisitingVe() override;

    CVerticalEventChunk* GetVisited() const { return m_pVisited; }
    // The visited event goes away: only the link is cleared.
    void ForgetVisited() { m_pVisited = nullptr; }
    int GetSelector() const { return m_selector; }

    // Leaves its measure and is destroyed, outside any undo history.
    bool Delete(COperationRecorder& recorder) override;
    // Takes the position directly; its measure re-sorts its chunks, redoes
    // its pitch context and the column its timing.
    bool MoveToPosition(COperationRecorder& recorder, int position) override;

    bool IsSaved() const override;
    void WriteRecord(CENFWriter& writer, bool includedOnly) override;
    void WriteChildren(CENFWriter& writer, bool includedOnly) override;
    void DropLinks() override;

protected:
    void ApplyNoteAccidentals(AccidentalState& state) override;
    void UpdateNotePitches() override;

private:
    CVerticalEventChunk* m_pVisited;
    int m_selector;
};

} // namespace ov
