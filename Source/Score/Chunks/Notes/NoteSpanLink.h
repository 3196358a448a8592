#pragma once

// What a note head needs of the ties and glissandi that start or end at it,
// and of the operations that create and delete them. The tie and glissando
// span data implement INoteSpan and their family the INoteSpanOperations the
// heads use; other operations may stand in for them (SetNoteSpanOperations).
// GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CNoteChunk;
class COperationRecorder;
class CStaff;

class INoteSpan {
public:
    virtual DWORD GetSpanId() const = 0;
    // The heads the span joins; none before they are associated.
    virtual CNoteChunk* GetStartNote() const = 0;
    virtual CNoteChunk* GetEndNote() const = 0;
    // The head is being destroyed: the span forgets it.
    virtual void ForgetNote(CNoteChunk& note) = 0;
    // Whether the span names the head (by its id) as its end head (asEnd)
    // or its start head: a head links only a span that links it in return.
    virtual bool NamesNote(DWORD noteId, bool asEnd) const = 0;

protected:
    ~INoteSpan() = default;
};

class INoteSpanOperations {
public:
    // Records the creation of a tie ('tie-') with the id in the staff, its
    // association with the start head and then the end head, its hidden
    // flag and its placement (span property 1), and refreshes the staff's
    // spans. Answers the tie, none when it could not be made.
    virtual INoteSpan* CreateTie(COperationRecorder& recorder, CStaff& staff, DWORD id, CNoteChunk& start,
                                 CNoteChunk& end, bool hidden, int placement) = 0;
    // The same for a glissando ('gli-') without hidden flag and placement.
    virtual INoteSpan* CreateGlissando(COperationRecorder& recorder, CStaff& staff, DWORD id, CNoteChunk& start,
                                       CNoteChunk& end) = 0;
    // Deletes the tie or glissando as a recorded edit.
    virtual bool DeleteSpan(COperationRecorder& recorder, INoteSpan& span) = 0;

protected:
    ~INoteSpanOperations() = default;
};

// The operations in use: the ones put in place, else the tie family's.
INoteSpanOperations& GetNoteSpanOperations();
// Puts other operations in place; none brings the tie family's back.
void SetNoteSpanOperations(INoteSpanOperations* operations);
// The tie and glissando family's operations (TieChunkDataEdit.cpp).
INoteSpanOperations& GetTieSpanOperations();

} // namespace ov
