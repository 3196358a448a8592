#pragma once

// A tie between two note heads, standing in for the tie class in the head
// tests: it links both heads on construction (or when joined later) and
// lets go of them when it goes.

#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"

#include <gtest/gtest.h>

namespace ov::test {

class NoteTieStandIn final : public INoteSpan {
public:
    NoteTieStandIn() = default;
    NoteTieStandIn(CNoteChunk& from, CNoteChunk& to) { Join(from, to); }
    ~NoteTieStandIn()
    {
        if (start != nullptr)
            start->SetTie(nullptr, false);
        if (end != nullptr)
            end->SetTie(nullptr, true);
    }
    NoteTieStandIn(const NoteTieStandIn&) = delete;
    NoteTieStandIn& operator=(const NoteTieStandIn&) = delete;
    void Join(CNoteChunk& from, CNoteChunk& to)
    {
        start = &from;
        end = &to;
        EXPECT_TRUE(from.SetTie(this, false));
        EXPECT_TRUE(to.SetTie(this, true));
    }
    DWORD GetSpanId() const override { return 900; }
    CNoteChunk* GetStartNote() const override { return start; }
    CNoteChunk* GetEndNote() const override { return end; }
    bool NamesNote(DWORD noteId, bool asEnd) const override
    {
        const CNoteChunk* note = asEnd ? end : start;
        return note != nullptr && note->GetId() == noteId;
    }
    void ForgetNote(CNoteChunk& note) override
    {
        start = start == &note ? nullptr : start;
        end = end == &note ? nullptr : end;
    }
    CNoteChunk* start = nullptr;
    CNoteChunk* end = nullptr;
};

} // namespace ov::test
