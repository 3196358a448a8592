/*
 * Holds one unowned global pointer to the span operations; a lookup falls back to the tie family's
 * while it is null.
 */
#include "Score/Chunks/Notes/NoteSpanLink.h"

namespace ov {

namespace {

INoteSpanOperations* g_noteSpanOperations = nullptr;

} // namespace

INoteSpanOperations& GetNoteSpanOperations()
{
    return g_noteSpanOperations != nullptr ? *g_noteSpanOperations : GetTieSpanOperations();
}

void SetNoteSpanOperations(INoteSpanOperations* operations)
{
    g_noteSpanOperations = operations;
}

} // namespace ov
