/*
 * Checks the stem record by itself: its sixteen note slots, the ordered view of them, and the
 * direction, bounds and split test worked out from them. The ordered notes are pointers into the
 * stem's own slots, so copying a stem or removing a note has to set them anew. Most tests fill
 * slots through a helper that leaves the derived values alone, then either call the sort or set
 * the side counts and head box by hand.
 */
#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/LocStaveParams.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// A note slot in use.
void PutNote(CLocStem& stem, int position, bool left, const CRect& head = CRect(0, 0, 10, 8))
{
    // Only the slot and noteCount change here; leftNotes, rightNotes and headsRect stay as they
    // were until SortNotes or the test sets them.
    TLocNote& note = stem.GetNote(stem.noteCount++);
    note.position = position;
    note.leftSide = left ? 1 : 0;
    note.headRect = head;
    note.filled = 1;
}

std::vector<int> OrderedPositions(const CLocStem& stem)
{
    std::vector<int> out;
    // Null entries are skipped wherever they stand, so a gap in the order would not show in the
    // result.
    for (const TLocNote* note : stem.orderedNotes) {
        if (note != nullptr)
            out.push_back(note->position);
    }
    return out;
}

TEST(LocStemTest, NoteIndexOutsideTheSlotsThrows)
{
    CLocStem stem;
    EXPECT_NO_THROW(stem.GetNote(15));
    for (int n : {16, -1}) {
        try {
            stem.GetNote(n);
            ADD_FAILURE() << n;
        } catch (const CLocExc_BadNumNote& e) {
            EXPECT_EQ(e.GetNumber(), n);
            EXPECT_EQ(e.what(), CString(n == 16 ? "CLocExc_BadNumNote(16)" : "CLocExc_BadNumNote(-1)"));
        }
    }
    // GetNote accepts any of the 16 slots, used or not, but RemoveNote goes by the notes in use,
    // and this stem has none.
    EXPECT_THROW(stem.RemoveNote(0, true), CLocExc_BadNumNote);
    EXPECT_THROW(stem.GetRecognizedEndRecord(0), CLocExc_NotRecognizedBeam);
    // Once its valid mark is set, end 1 is handed out, and as the record itself rather than a
    // copy.
    stem.GetEndRecord(1).valid = 1;
    EXPECT_EQ(&stem.GetRecognizedEndRecord(1), &stem.bottomEnd);
}

TEST(LocStemTest, SortNotesRunsFromTheHighestPositionRightRunFirstOnTies)
{
    CLocStem stem;
    PutNote(stem, 136, true);
    PutNote(stem, 130, true);
    PutNote(stem, 134, false);
    stem.SortNotes();
    // The left notes 136 and 130 and the right note 134 merge into one falling order. The sort
    // also fills in the side counts checked next.
    EXPECT_EQ(OrderedPositions(stem), (std::vector<int>{136, 134, 130}));
    EXPECT_EQ(stem.leftNotes, 2);
    EXPECT_EQ(stem.rightNotes, 1);

    CLocStem tie;
    PutNote(tie, 132, true);
    PutNote(tie, 132, false);
    tie.SortNotes();
    // The right note comes first although it was put in second; the slots themselves do not move,
    // only the pointers to them.
    EXPECT_EQ(tie.orderedNotes[0], &tie.notes[1]);
    EXPECT_EQ(tie.orderedNotes[1], &tie.notes[0]);
    EXPECT_EQ(tie.orderedNotes[2], nullptr);
}

TEST(LocStemTest, ACopyOrdersItsOwnSlotsAndLeavesTheGlyphTries)
{
    CLocStem stem;
    PutNote(stem, 130, false);
    PutNote(stem, 132, false);
    PutNote(stem, 134, false);
    // Deliberately not in order of position: sorting anew would give slots 2, 1, 0, so the checks
    // tell a carried-over order from a recomputed one.
    stem.orderedNotes = {&stem.notes[2], &stem.notes[0], &stem.notes[1]};
    stem.glyphTryCount = 4;
    CLocStem copy;
    copy.glyphTryCount = 2;
    copy = stem;
    EXPECT_EQ(copy.orderedNotes[0], &copy.notes[2]);
    EXPECT_EQ(copy.orderedNotes[1], &copy.notes[0]);
    EXPECT_EQ(copy.orderedNotes[2], &copy.notes[1]);
    EXPECT_EQ(copy.orderedNotes[3], nullptr);
    // The target keeps its own count of 2; assignment does not bring over the 4.
    EXPECT_EQ(copy.glyphTryCount, 2);
    EXPECT_EQ(copy.noteCount, 3);
}

TEST(LocStemTest, UpdateDirectionCases)
{
    struct SCase {
        const char* name;
        int topLeftBeams;
        bool leftHead;
        bool rightHead;
        CRect heads;
        int direction;
    };
    const CRect stemRect(100, 100, 102, 200);
    // Direction 0 is up, 1 is down. The first and fourth cases have the same right head at the top
    // and differ only in the beam, which turns down into up. With heads on both sides their place
    // decides: rows 100 to 120 of a stem from 100 to 200 give down, 180 to 200 give up.
    const std::vector<SCase> cases = {
        {"top beam lines: up", 1, false, true, CRect(102, 100, 112, 108), 0},
        {"left heads at the lower end: up", 0, true, false, CRect(90, 192, 100, 200), 0},
        {"left heads at the upper end alone: still up", 0, true, false, CRect(90, 100, 100, 108), 0},
        {"right heads only: down", 0, false, true, CRect(102, 100, 112, 108), 1},
        {"both sides, heads high: down", 0, true, true, CRect(90, 100, 112, 120), 1},
        {"both sides, heads low: up", 0, true, true, CRect(90, 180, 112, 200), 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLocStem stem;
        stem.stemRect = stemRect;
        stem.topBeams.leftCount = c.topLeftBeams;
        stem.leftNotes = c.leftHead ? 1 : 0;
        stem.rightNotes = c.rightHead ? 1 : 0;
        stem.headsRect = c.heads;
        stem.UpdateDirection();
        EXPECT_EQ(stem.direction, c.direction);
    }
}

TEST(LocStemTest, TheSeventeenthStemlessNoteIsRefused)
{
    CLocStem stem;
    for (int i = 0; i < kStemNotes; ++i)
        stem.AddNote(120 + i, CRect(10, 100 - 4 * i, 20, 108 - 4 * i));
    EXPECT_EQ(stem.noteCount, 16);
    EXPECT_EQ(stem.stemless, 1);
    EXPECT_EQ(stem.accepted, 1);
    // The last note has its top at 100 - 4 * 15 = 40 and the first its bottom at 108. Without a
    // stem line, the stem rectangle takes the same box.
    EXPECT_EQ(stem.bounds, CRect(10, 40, 20, 108));
    EXPECT_EQ(stem.stemRect, stem.bounds);
    EXPECT_TRUE(stem.HasNoteAt(135));
    EXPECT_FALSE(stem.HasNoteAt(136));
    EXPECT_THROW(stem.AddNote(140, CRect(10, 0, 20, 8)), CLocExc_NoEmptyNote);
    EXPECT_EQ(stem.noteCount, 16);
}

TEST(LocStemTest, RemovingNotes)
{
    CLocStem stem;
    stem.stemRect = CRect(100, 50, 102, 150);
    PutNote(stem, 130, true, CRect(90, 140, 100, 148));
    PutNote(stem, 134, false, CRect(102, 120, 112, 128));
    PutNote(stem, 136, false, CRect(102, 110, 112, 118));
    stem.notes[1].filled = 0;
    stem.SortNotes();
    stem.RemoveNote(0, true);
    EXPECT_EQ(stem.noteCount, 2);
    EXPECT_EQ(stem.leftNotes, 0);
    // The later slots moved down by one and the freed last slot was cleared.
    EXPECT_EQ(stem.notes[0].position, 134);
    EXPECT_EQ(stem.notes[2].position, 0);
    EXPECT_EQ(stem.orderedNotes[2], nullptr);

    // With true the unfilled note at 134 goes and the filled one at 136 stays; heads box and
    // bounds shrink to match.
    stem.RemoveNotesByFill(true);
    EXPECT_EQ(stem.noteCount, 1);
    EXPECT_EQ(stem.notes[0].position, 136);
    EXPECT_EQ(stem.headsRect, CRect(102, 110, 112, 118));
    EXPECT_EQ(stem.bounds, CRect(100, 50, 112, 150));

    stem.dotCount = 1;
    stem.dotsRight = 130;
    stem.flagCount = 1;
    stem.flagRect = CRect(102, 40, 115, 60);
    stem.UpdateBounds(true);
    // The flag raises the top from 50 to 40, and the dots push the right edge to 130, past the
    // flag's 115.
    EXPECT_EQ(stem.bounds, CRect(100, 40, 130, 150));
}

TEST(LocStemTest, SplitCandidates)
{
    CLocStaveParams staff;
    staff.m_staffHeight = 80;
    CLocStem stem;
    stem.stemRect = CRect(100, 0, 102, 200);
    PutNote(stem, 130, true);
    EXPECT_FALSE(stem.IsSplitCandidate(staff));
    PutNote(stem, 132, false);
    stem.leftNotes = 1;
    stem.rightNotes = 1;
    // The heads box is 140 rows high, 30 away from each end of the stem. One row more at the top,
    // as tried next, is already too much.
    stem.headsRect = CRect(90, 30, 112, 170);
    EXPECT_TRUE(stem.IsSplitCandidate(staff));
    stem.headsRect = CRect(90, 29, 112, 170);
    EXPECT_FALSE(stem.IsSplitCandidate(staff));
    stem.topBeams.rightCount = 1;
    stem.bottomBeams.leftCount = 2;
    // The same heads box passes once there are beams at both ends of the stem.
    EXPECT_TRUE(stem.IsSplitCandidate(staff));
}

} // namespace
} // namespace ov
