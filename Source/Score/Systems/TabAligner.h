#pragma once

// CTabAligner: gives a recognised tablature staff the rhythm of the
// notation staff right above it, when both show the same music. The
// notation staff's rhythm is read more reliably (fret numbers carry no note
// values), so once the two staves are found to match event by event, each
// matched tablature event takes its partner's note values and dots, its
// split into two voices, its beams and its tuplets.
//
// Made for one staff pair and discarded after Align. It works directly on
// the score through a recorder without an undo history: it runs while a
// freshly recognised score is assembled. The beam and tuplet maps only link
// spans it created itself (notation span id -> tablature span).
//
// GUI thread, or the worker thread that assembles a recognised score.

#include "Mac/MacMFC/WinTypes.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/NoteRecord.h"

#include <map>
#include <vector>

namespace ov {

class CBeamChunkData;
class CMeasure;
class CStaff;
class CTupletChunkData;
class CVerticalEventChunk;

class CTabAligner {
public:
    // New ids come from the counter (the document's).
    CTabAligner(CStaff& notation, CStaff& tablature, LONG& idCounter);

    // Compares the staves and, when they are a pair, copies the rhythm into
    // every tablature measure where at most two events found no partner.
    // Whether they were a pair.
    bool Align();

    // Whether the two events show the same notes (see the .cpp); on a match
    // both records become each other's partner. Records that have a partner
    // already never match.
    static bool MatchEvents(CNoteRecord& tablature, CNoteRecord& notation);
    // Pairs the records of one measure (a forward walk allowing one skip in
    // the longer list, then a backward walk) and answers whether the
    // measure agrees.
    static bool MeasureAgrees(std::vector<CNoteRecord>& tablature, std::vector<CNoteRecord>& notation);

private:
    // Builds the measure lists of both staves; true when more measures
    // agree than half the tablature measures.
    bool CompareStaves();
    void CopyRhythm(CMeasure& measure, std::vector<CNoteRecord>& records);
    void CopyEvent(CMeasure& measure, const CNoteRecord& tablature, const CNoteRecord& notation);
    // The tablature beam that stands for the notation beam, made in the
    // measure's staff on first use.
    CBeamChunkData* BeamFor(CMeasure& measure, const CBeamChunkData& notationBeam);
    // The tablature tuplet that stands for the notation tuplet grows to
    // cover the event (one position either side of it), or is made there.
    void CoverWithTuplet(CMeasure& measure, const CVerticalEventChunk& event, const CTupletChunkData& notationTuplet);

    CStaff& m_notation;
    CStaff& m_tablature;
    std::vector<std::vector<CNoteRecord>> m_notationLists;
    std::vector<std::vector<CNoteRecord>> m_tablatureLists;
    std::map<DWORD, CBeamChunkData*> m_beams;
    std::map<DWORD, CTupletChunkData*> m_tuplets;
    COperationRecorder m_recorder;
};

} // namespace ov
