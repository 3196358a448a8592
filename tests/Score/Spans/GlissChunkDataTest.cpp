// Glissandi and two-note tremolos: the spans that join two note heads or
// two stems, their pieces and layout numbers, their MIDI groups, creation,
// deletion with undo, paste, the record and the load's refusal of ends of
// the wrong kind.

#include "Score/Spans/GlissChunkData.h"

#include "Score/Format/ENFTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ArcScore;
using test::ByteBuilder;

// Chosen spacing for GetDrawnLine. The insets are factors of it cut down to whole units: 1.3 * 609
// = 791.7 gives 791, and 0.3 * 609 = 182.7 gives 182.
constexpr int kGlissSpacing = 609;

// Serves glissandi and tremolos alike, since it takes their common base. An object in the list
// that is not a CLongChunk would come back as a null entry and still count, so the size is the
// number of collected objects. The pointers are borrowed from the span and are good only until its
// pieces are built anew or it is deleted.
std::vector<CLongChunk*> GlissPiecesOf(const CLongChunkData& span)
{
    CScoreObjectList list;
    span.CollectChunks(list);
    std::vector<CLongChunk*> pieces;
    for (CScoreObject* object : list)
        pieces.push_back(dynamic_cast<CLongChunk*>(object));
    return pieces;
}

// Gives null for a null head, for a head that nothing leaves, and for an outgoing span of another
// class, so a test can check one pointer for all three.
CGlissChunkData* GlissOf(const CNoteChunk* head)
{
    return head != nullptr ? dynamic_cast<CGlissChunkData*>(head->GetGlissOut()) : nullptr;
}

std::string GlissIdText(const CScoreObject* object)
{
    return std::to_string(object->GetId());
}

// Follows one glissando within a single measure through its whole life: links, MIDI group, piece,
// drawn line and deletion.
TEST(GlissChunkDataTest, HeadCreatesAGlissandoToItsPartner)
{
    ArcScore score(1, true);
    CStemChunk* first = score.Chord(0, 0x1000, { 0x8004 });
    CStemChunk* second = score.Chord(0, 0x5000, { 0x8008 });
    ASSERT_TRUE(first && second);
    COperationRecorder direct = score.Direct();
    // No target is passed: the head finds its partner itself, here the note of the next chord. The
    // result is only checked for null, and the glissando is then read back through the head, which
    // proves the link as well.
    ASSERT_NE(score.Head(first)->CreateGlissando(direct), nullptr);
    CGlissChunkData* glissando = GlissOf(score.Head(first));
    ASSERT_NE(glissando, nullptr);
    EXPECT_EQ(glissando->GetStartNote(), score.Head(first));
    EXPECT_EQ(glissando->GetEndNote(), score.Head(second));
    EXPECT_EQ(score.Head(second)->GetGlissIn(), glissando);
    EXPECT_TRUE(glissando->IsComplete());
    EXPECT_EQ(glissando->GetVoice(), 0);
    // The refused second call must leave no trace: the list of group events compared next has room
    // for one glissando only.
    EXPECT_EQ(score.Head(first)->CreateGlissando(direct), nullptr) << "one glissando out of a head";
    // The whole list is compared, so order counts: the group is created before a head joins it,
    // and each added head is followed by its own refresh, start head first.
    EXPECT_EQ(score.grid.midi.groupEvents,
              (std::vector<std::string>{ "create glissando 0 for " + GlissIdText(glissando),
                                         "add 0 " + GlissIdText(score.Head(first)), "refresh 0",
                                         "add 0 " + GlissIdText(score.Head(second)), "refresh 0" }));

    const std::vector<CLongChunk*> pieces = GlissPiecesOf(*glissando);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->GetKind(), MakeKind("gli~"));
    // The piece is bounded by the x of the two stems, not of the heads. Both ends lie in one
    // measure, so the single piece's width is also the total length.
    const int startX = first->GetX(-1);
    const int endX = second->GetX(-1);
    EXPECT_EQ(pieces[0]->GetStartX(), startX);
    EXPECT_EQ(pieces[0]->GetEndX(), endX);
    EXPECT_EQ(glissando->GetTotalLength(), endX - startX);

    // A head beside the stem line: 1.3 line spacings in at the start, 0.3
    // at the end; a head left of the stem the other way round.
    score.Head(first)->SetLeftOfStem(false);
    score.Head(second)->SetLeftOfStem(false);
    // The factors depend on the side of the stem each head is on, so the geometry is brought up to
    // date after the flags change and before the factors are read.
    glissando->UpdateGeometry();
    EXPECT_DOUBLE_EQ(glissando->GetStartFactor(), 1.3);
    EXPECT_DOUBLE_EQ(glissando->GetEndFactor(), 0.3);
    // The piece is drawn from 1000 to 3000. The start moves right by 791 to 1791 and the end moves
    // left by 182 to 2818, so both insets shorten the line.
    CGlissChunkData::SLine line = glissando->GetDrawnLine(*pieces[0], 1000, 3000, kGlissSpacing);
    EXPECT_EQ(line.x0, 1000 + 791);
    EXPECT_EQ(line.x1, 3000 - 182);
    // The height comes from the head's pitch with bit 0x80000 set, times 256, less 256. For 0x8004
    // that is 0x88004 * 256 - 256 = 0x8800300.
    EXPECT_EQ(line.y0, (0x80000 | 0x8004) * 256 - 256);
    EXPECT_EQ(line.y1, (0x80000 | 0x8008) * 256 - 256);
    score.Head(first)->SetLeftOfStem(true);
    score.Head(second)->SetLeftOfStem(true);
    glissando->UpdateGeometry();
    EXPECT_DOUBLE_EQ(glissando->GetStartFactor(), 0.3);
    EXPECT_DOUBLE_EQ(glissando->GetEndFactor(), 1.3);
    line = glissando->GetDrawnLine(*pieces[0], 1000, 3000, kGlissSpacing);
    // With the factors exchanged the insets change places too: the line now runs from 1182 to
    // 2209.
    EXPECT_EQ(line.x0, 1000 + 182);
    EXPECT_EQ(line.x1, 3000 - 791);

    // Deleting unlinks both heads and empties the staff's span list.
    EXPECT_TRUE(glissando->Delete(direct, 0));
    EXPECT_EQ(score.Head(first)->GetGlissOut(), nullptr);
    EXPECT_EQ(score.Head(second)->GetGlissIn(), nullptr);
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
}

// Builds the glissando by hand instead of through CreateGlissando, to show what each association
// does and how the lengths add up over three measures.
TEST(GlissChunkDataTest, GlissandoAcrossMeasuresHasAPieceInEach)
{
    ArcScore score(3);
    CStemChunk* first = score.Chord(0, 0x6000, { 0x8004 });
    CStemChunk* second = score.Chord(2, 0x2000, { 0x8002 });
    ASSERT_TRUE(first && second);
    auto* glissando = new CGlissChunkData(score.grid.NewId());
    // The span joins its staff before it gets its heads. The test never deletes it itself.
    ASSERT_TRUE(glissando->SetStaff(score.Staff()));
    // The order of the calls decides the ends: the first head accepted becomes the start and the
    // next one the end. The stem refused in between takes up no end, so the second head still
    // finds its place.
    ASSERT_TRUE(glissando->AssociateWithSpan(*score.Head(first)));
    EXPECT_FALSE(glissando->AssociateWithSpan(*first)) << "a stem is no head";
    ASSERT_TRUE(glissando->AssociateWithSpan(*score.Head(second)));
    const std::vector<CLongChunk*> pieces = GlissPiecesOf(*glissando);
    // One piece for each of the measures 0, 1 and 2; the middle one holds neither head and is
    // crossed from side to side.
    ASSERT_EQ(pieces.size(), 3u);
    const int width = test::MeasureGrid::kColumnWidth;
    EXPECT_EQ(pieces[0]->GetLengthBefore(), 0);
    // The length before a piece is the sum of the pieces ahead of it. For the second piece that is
    // just the first, which runs from the start stem to the end of its measure.
    EXPECT_EQ(pieces[1]->GetLengthBefore(), width - first->GetX(-1));
    EXPECT_EQ(pieces[2]->GetLengthAfter(), 0);
    // The sum of the three pieces: width - x1 in the first measure, width in the second and x2 in
    // the third.
    EXPECT_EQ(glissando->GetTotalLength(), 2 * width - first->GetX(-1) + second->GetX(-1));
    // Without its end head the glissando keeps no pieces.
    EXPECT_TRUE(glissando->DeassociateFromSpan(*score.Head(second)));
    EXPECT_TRUE(GlissPiecesOf(*glissando).empty());
    EXPECT_FALSE(glissando->IsComplete());
}

// Compares whole saved scores instead of single fields, so anything that creation, deletion, undo
// or redo left behind would show up as a difference in bytes.
TEST(GlissChunkDataTest, DeletionIsUndoneWithItsHeads)
{
    ArcScore score(2);
    CStemChunk* first = score.Chord(0, 0x6000, { 0x8004 });
    CStemChunk* second = score.Chord(1, 0x2000, { 0x8006 });
    ASSERT_TRUE(first && second);
    // The score is laid out before the first save, so that the later saves, also taken from a laid
    // out score, differ from it by the glissando alone.
    score.grid.part->Relayout();
    const std::vector<BYTE> before = score.Save();
    COperationRecorder recorded = score.Recorded();
    ASSERT_NE(score.Head(first)->CreateGlissando(recorded), nullptr);
    score.grid.part->Relayout();
    const std::vector<BYTE> with = score.Save();
    EXPECT_NE(with, before);
    ASSERT_NE(GlissOf(score.Head(first)), nullptr);
    // Delete is called with no Begin or End around it and still makes a step of its own: the first
    // Undo below takes back only the deletion, the second the creation.
    ASSERT_TRUE(GlissOf(score.Head(first))->Delete(recorded, 0));
    EXPECT_EQ(score.Save(), before);
    EXPECT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    // The glissando is looked up through the head again after the undo. A pointer kept from before
    // the deletion need not name the object that is there now.
    ASSERT_NE(GlissOf(score.Head(first)), nullptr);
    EXPECT_EQ(GlissOf(score.Head(first))->GetEndNote(), score.Head(second));
    // The pieces are back as well, one in each of the two measures, and that before the next
    // Relayout.
    EXPECT_EQ(GlissPiecesOf(*GlissOf(score.Head(first))).size(), 2u);
    score.grid.part->Relayout();
    EXPECT_EQ(score.Save(), with);
    EXPECT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), before);
    // Only the creation is redone. The deletion was the later step and stays undone, so the score
    // must match the save that has the glissando.
    EXPECT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    score.grid.part->Relayout();
    EXPECT_EQ(score.Save(), with);
}

// A head deletes the tie and the glissando that leave it as one step each
// of its own, whatever stands in for the operations between.
TEST(GlissChunkDataTest, TheHeadsDeleteTheTieAndTheGlissandoLeavingThem)
{
    ArcScore score(2);
    CStemChunk* first = score.Chord(0, 0x6000, { 0x8004 });
    CStemChunk* second = score.Chord(1, 0x2000, { 0x8004 });
    // The third chord gives the second head a partner for its glissando. The first two share the
    // pitch 0x8004, as a tie needs, so the second head has a tie coming in and a glissando going
    // out.
    CStemChunk* third = score.Chord(1, 0x5000, { 0x8008 });
    ASSERT_TRUE(first && second && third);
    // Null takes away whatever operations were put in place earlier, so the deletions below run on
    // the ones that GetTieSpanOperations returns.
    SetNoteSpanOperations(nullptr);
    EXPECT_EQ(&GetNoteSpanOperations(), &GetTieSpanOperations()) << "the tie family's own with none put in place";
    score.grid.part->Relayout();
    const std::vector<BYTE> before = score.Save();
    COperationRecorder recorded = score.Recorded();
    ASSERT_NE(score.Head(first)->CreateTieTo(recorded, *score.Head(second), false), nullptr);
    ASSERT_NE(score.Head(second)->CreateGlissando(recorded), nullptr);
    score.grid.part->Relayout();
    const std::vector<BYTE> with = score.Save();

    // With nothing to delete the call returns false. It must not leave an empty step either,
    // because the two Undo calls further down are counted on the two real deletions.
    EXPECT_FALSE(score.Head(third)->DeleteTieOut(recorded)) << "nothing leaves the last head";
    EXPECT_TRUE(score.Head(first)->DeleteTieOut(recorded));
    EXPECT_TRUE(score.Head(second)->DeleteGlissandoOut(recorded));
    // Both ends of each span are checked: a head that kept its link would point at a span that is
    // no longer in the score.
    EXPECT_EQ(score.Head(first)->GetTieOut(), nullptr);
    EXPECT_EQ(score.Head(second)->GetTieIn(), nullptr);
    EXPECT_EQ(GlissOf(score.Head(second)), nullptr);
    EXPECT_EQ(score.Head(third)->GetGlissIn(), nullptr);
    score.grid.part->Relayout();
    EXPECT_EQ(score.Save(), before);

    // Steps are undone last first: this Undo restores the glissando and the next one the tie. The
    // two creation steps stay in the history, so the result matches the save taken with both
    // spans.
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_NE(GlissOf(score.Head(second)), nullptr);
    EXPECT_EQ(GlissOf(score.Head(second))->GetEndNote(), score.Head(third));
    ASSERT_NE(score.Head(first)->GetTieOut(), nullptr);
    EXPECT_EQ(score.Head(first)->GetTieOut()->GetEndNote(), score.Head(second));
    score.grid.part->Relayout();
    EXPECT_EQ(score.Save(), with);
}

// Pasting copies a glissando onto other heads, found by looking up the ids of the original heads
// in the map.
TEST(GlissChunkDataTest, PastedGlissandoJoinsTheMappedHeads)
{
    ArcScore score(2);
    CStemChunk* a = score.Chord(0, 0x2000, { 0x8004 });
    CStemChunk* b = score.Chord(0, 0x6000, { 0x8008 });
    CStemChunk* c = score.Chord(1, 0x2000, { 0x8004 });
    CStemChunk* d = score.Chord(1, 0x6000, { 0x8008 });
    ASSERT_TRUE(a && b && c && d);
    COperationRecorder direct = score.Direct();
    ASSERT_NE(score.Head(a)->CreateGlissando(direct), nullptr);
    CPasteAssociationsMap map;
    // The key is the id of the original head and the value is the head that takes its place in the
    // copy, so a to b becomes c to d. The original stays on a and is used again below.
    map.AddAssociation(score.Head(a)->GetId(), score.Head(c));
    map.AddAssociation(score.Head(b)->GetId(), score.Head(d));
    CGlissChunkData* pasted = GlissOf(score.Head(a))->PasteInto(*score.Staff(), direct, map);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(GlissOf(score.Head(c)), pasted);
    EXPECT_EQ(pasted->GetEndNote(), score.Head(d));
    // A map that knows one head only gives a glissando without its end.
    CPasteAssociationsMap half;
    // The start is mapped onto b because b has only a glissando coming in; c already has the
    // pasted one going out, and a head carries just one of those. The original's end has no entry
    // in this map.
    half.AddAssociation(score.Head(a)->GetId(), score.Head(b));
    CGlissChunkData* partial = GlissOf(score.Head(a))->PasteInto(*score.Staff(), direct, half);
    ASSERT_NE(partial, nullptr);
    EXPECT_FALSE(partial->IsComplete());
    EXPECT_TRUE(GlissPiecesOf(*partial).empty());
}

// A tremolo ties its life to stems where a glissando uses heads. The first chord has two notes, so
// that its last note is a real choice when the MIDI group is filled.
TEST(LongTremoloChunkDataTest, TremoloJoinsTwoStemsWithOneStroke)
{
    ArcScore score(1, true);
    CStemChunk* first = score.Chord(0, 0x1000, { 0x8004, 0x8006 });
    CStemChunk* second = score.Chord(0, 0x5000, { 0x8008 });
    ASSERT_TRUE(first && second);
    COperationRecorder direct = score.Direct();
    // The order of the arguments decides which stem is first in the tremolo, and with it whose
    // hidden state and stem direction the tremolo follows below.
    CLongTremoloChunkData* tremolo = CLongTremoloChunkData::CreateTremolo(direct, *first, *second);
    ASSERT_NE(tremolo, nullptr);
    EXPECT_EQ(tremolo->GetStrokes(), 1);
    EXPECT_EQ(tremolo->GetProperty(CLongTremoloChunkData::kPropertyStrokes), 1);
    EXPECT_EQ(first->GetTremolo(), tremolo);
    EXPECT_TRUE(first->IsFirstInTremolo());
    EXPECT_FALSE(second->IsFirstInTremolo());
    EXPECT_EQ(first->GetTremoloPartner(), second);
    EXPECT_EQ(second->GetTremoloPartner(), first);
    EXPECT_EQ(tremolo->GetVoice(), 0);
    EXPECT_FALSE(tremolo->IsHidden());
    EXPECT_EQ(CLongTremoloChunkData::CreateTremolo(direct, *first, *second), nullptr) << "one tremolo per stem";
    // The last note of each stem sounds in the group.
    EXPECT_EQ(score.grid.midi.groupEvents[0], "create tremolo 0 for " + GlissIdText(tremolo));
    // Entries 1 and 3 are the two notes added. Entry 2 is left unchecked; in the glissando's list
    // above, the refresh after the first add stands at that place.
    EXPECT_EQ(score.grid.midi.groupEvents[1], "add 0 " + GlissIdText(first->LastNote()));
    EXPECT_EQ(score.grid.midi.groupEvents[3], "add 0 " + GlissIdText(second->LastNote()));

    const std::vector<CLongChunk*> pieces = GlissPiecesOf(*tremolo);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->GetKind(), MakeKind("tre~"));
    EXPECT_EQ(pieces[0]->GetStartX(), first->GetX(-1));
    // The height is taken at the free end of each stem: the bottom of a stem that points down, the
    // top of one that points up. The two stems are judged separately.
    EXPECT_EQ(tremolo->GetStartHeight(), first->IsStemDown() ? first->GetBottomEnd(false) : first->GetTopEnd(false));
    EXPECT_EQ(tremolo->GetEndHeight(), second->IsStemDown() ? second->GetBottomEnd(false) : second->GetTopEnd(false));
    // The limits 500 and 2500 come back unchanged as start and clip end. The rise is the end
    // height less the start height, so its sign tells which way the strokes slope.
    const CLongTremoloChunkData::SStrokes strokes = tremolo->GetStrokesDrawing(*pieces[0], 500, 2500);
    EXPECT_EQ(strokes.count, 1);
    EXPECT_EQ(strokes.rise, tremolo->GetEndHeight() - tremolo->GetStartHeight());
    EXPECT_EQ(strokes.start, 500);
    EXPECT_EQ(strokes.clipEnd, 2500);
    EXPECT_EQ(strokes.stemDown, first->IsStemDown());

    tremolo->SetProperty(CLongTremoloChunkData::kPropertyStrokes, 3);
    EXPECT_EQ(tremolo->GetStrokes(), 3);
    // Changing the strokes changes what is heard, so the setter also has the staff's MIDI track
    // refreshed.
    EXPECT_EQ(score.grid.midi.refreshedTracks.back(), score.Staff()->GetId());
    // A byte holds at most 255. The value 300 is refused as a whole and not cut to its low byte,
    // which would have given 44.
    tremolo->SetProperty(CLongTremoloChunkData::kPropertyStrokes, 300);
    EXPECT_EQ(tremolo->GetStrokes(), 3) << "the record keeps the strokes in one byte";

    // A hidden first stem hides the tremolo.
    first->SetHiddenState(true);
    EXPECT_TRUE(tremolo->IsHidden());
    // The hidden state follows the stem at each query, so showing the stem again is enough to
    // bring the tremolo back.
    first->SetHiddenState(false);

    // Deleting the first stem deletes the tremolo with it.
    EXPECT_TRUE(first->Delete(direct));
    // The surviving stem must lose its link too, or it would still point at the deleted tremolo.
    EXPECT_EQ(second->GetTremolo(), nullptr);
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
}

// The stroke count is moved off its starting value of 1 before each check, so a tremolo that was
// restored or pasted with fresh defaults would be noticed.
TEST(LongTremoloChunkDataTest, DeletionIsUndoneAndPasteKeepsTheStrokes)
{
    ArcScore score(2);
    CStemChunk* a = score.Chord(0, 0x2000, { 0x8004 });
    CStemChunk* b = score.Chord(0, 0x6000, { 0x8008 });
    CStemChunk* c = score.Chord(1, 0x2000, { 0x8004 });
    CStemChunk* d = score.Chord(1, 0x6000, { 0x8008 });
    ASSERT_TRUE(a && b && c && d);
    COperationRecorder recorded = score.Recorded();
    CLongTremoloChunkData* tremolo = CLongTremoloChunkData::CreateTremolo(recorded, *a, *b);
    ASSERT_NE(tremolo, nullptr);
    // CreateTremolo opens and closes its own step, so one call counts as one undo.
    EXPECT_EQ(score.history.GetUndoCount(), 1);
    tremolo->SetProperty(CLongTremoloChunkData::kPropertyStrokes, 3);
    // Here the caller frames the deletion with a named step, so that the single Undo below brings
    // back the tremolo, its links to both stems and its strokes together.
    recorded.Begin(CLongTremoloChunkData::kDeleteTremoloStep);
    EXPECT_TRUE(tremolo->Delete(recorded, 0));
    recorded.End();
    EXPECT_EQ(a->GetTremolo(), nullptr);
    EXPECT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_NE(a->GetTremolo(), nullptr);
    EXPECT_EQ(a->GetTremoloPartner(), b);
    EXPECT_EQ(a->GetTremolo()->GetStrokes(), 3);
    EXPECT_EQ(GlissPiecesOf(*a->GetTremolo()).size(), 1u);

    COperationRecorder direct = score.Direct();
    // Two strokes differ both from the starting 1 and from the 3 just restored, so the copy can
    // only have the number from its source as it is now.
    a->GetTremolo()->SetProperty(CLongTremoloChunkData::kPropertyStrokes, 2);
    CPasteAssociationsMap map;
    // The map holds stems this time, because a tremolo's ends are stems; the glissando's map above
    // holds heads.
    map.AddAssociation(a->GetId(), c);
    map.AddAssociation(b->GetId(), d);
    CLongTremoloChunkData* pasted = a->GetTremolo()->PasteInto(*score.Staff(), direct, map);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetStrokes(), 2);
    EXPECT_EQ(c->GetTremoloPartner(), d);
}

TEST(GlissChunkDataTest, GlissandoOrHeadTheLoadDropsLeavesNoLinkToIt)
{
    ArcScore score(2);
    CStemChunk* first = score.Chord(0, 0x2000, { 0x8004 });
    CStemChunk* second = score.Chord(1, 0x2000, { 0x8008 });
    ASSERT_TRUE(first && second);
    COperationRecorder direct = score.Direct();
    // CreateGlissando returns the span as an INoteSpan, so its id is read with GetSpanId.
    INoteSpan* glissando = score.Head(first)->CreateGlissando(direct);
    ASSERT_NE(glissando, nullptr);
    // Each entry names one record by kind and id. The heads are reached through the vertical
    // events they stand in, one entry for the start and one for the end.
    test::ExpectEachDroppedCleanly(score.Save(), { { "gli-", glissando->GetSpanId() },
                                                   { "vert", first->GetVerticalEvent()->GetId() },
                                                   { "vert", second->GetVerticalEvent()->GetId() } });
}

TEST(LongTremoloChunkDataTest, TremoloOrStemTheLoadDropsLeavesNoLinkToIt)
{
    ArcScore score(1);
    CStemChunk* first = score.Chord(0, 0x2000, { 0x8004 });
    CStemChunk* second = score.Chord(0, 0x6000, { 0x8008 });
    ASSERT_TRUE(first && second);
    COperationRecorder direct = score.Direct();
    CLongTremoloChunkData* tremolo = CLongTremoloChunkData::CreateTremolo(direct, *first, *second);
    ASSERT_NE(tremolo, nullptr);
    // The same check for the tremolo: the span itself, then the vertical event of either stem.
    test::ExpectEachDroppedCleanly(score.Save(), { { "tre-", tremolo->GetId() },
                                                   { "vert", first->GetVerticalEvent()->GetId() },
                                                   { "vert", second->GetVerticalEvent()->GetId() } });
}

TEST(GlissChunkDataTest, GlissandoAndThreeStrokeTremoloSaveByteForByte)
{
    ArcScore score(2);
    CStemChunk* a = score.Chord(0, 0x2000, { 0x8004 });
    CStemChunk* b = score.Chord(0, 0x6000, { 0x8008 });
    CStemChunk* c = score.Chord(1, 0x2000, { 0x8004 });
    ASSERT_TRUE(a && b && c);
    COperationRecorder direct = score.Direct();
    ASSERT_NE(score.Head(a)->CreateGlissando(direct), nullptr);
    // Chord b is shared: its head ends the glissando and its stem starts the tremolo. The tremolo
    // goes on into the second measure, while the glissando stays within the first.
    CLongTremoloChunkData* tremolo = CLongTremoloChunkData::CreateTremolo(direct, *b, *c);
    ASSERT_NE(tremolo, nullptr);
    tremolo->SetProperty(CLongTremoloChunkData::kPropertyStrokes, 3);
    score.grid.part->Relayout();
    const std::vector<BYTE> saved = score.Save();
    EXPECT_TRUE(test::ArcHoldsKind(saved, "gli-"));
    EXPECT_TRUE(test::ArcHoldsKind(saved, "tre-"));
    // Only the spans are written. The pieces are left out and built again from the ends on load,
    // as the last check of this test shows.
    EXPECT_FALSE(test::ArcHoldsKind(saved, "gli~"));
    EXPECT_FALSE(test::ArcHoldsKind(saved, "tre~"));
    // The pieces took ids between the spans': the first load numbers the
    // objects anew, and the file saved then loads and saves byte for byte.
    test::FakeScoreDocument firstDocument;
    // The score is declared after its document, so it is destroyed first and the document outlives
    // it.
    CScore first;
    ASSERT_TRUE(test::ArcLoad(first, saved, &firstDocument));
    const std::vector<BYTE> file = test::SavedScoreBytes(first);
    test::FakeScoreDocument document;
    CScore loaded;
    ASSERT_TRUE(test::ArcLoad(loaded, file, &document));
    EXPECT_EQ(test::SavedScoreBytes(loaded), file);
    const CStaff* staff = loaded.GetPart(0)->GetSystemManager()->GetStaff(0);
    const CLongTremoloChunkData* loadedTremolo = nullptr;
    const CGlissChunkData* loadedGlissando = nullptr;
    // The staff lists spans of both classes together, so they are told apart by cast and no order
    // in the list is assumed.
    for (CScoreObject* object : staff->GetSpanData()) {
        if (auto* found = dynamic_cast<CLongTremoloChunkData*>(object))
            loadedTremolo = found;
        if (auto* found = dynamic_cast<CGlissChunkData*>(object))
            loadedGlissando = found;
    }
    ASSERT_NE(loadedTremolo, nullptr);
    EXPECT_EQ(loadedTremolo->GetStrokes(), 3);
    ASSERT_TRUE(loadedTremolo->IsComplete());
    // The link is followed in both directions: from the tremolo to its first stem and from that
    // stem back to the same tremolo.
    EXPECT_EQ(loadedTremolo->GetFirstStem()->GetTremolo(), loadedTremolo);
    ASSERT_NE(loadedGlissando, nullptr);
    EXPECT_TRUE(loadedGlissando->IsComplete());
    EXPECT_EQ(GlissPiecesOf(*loadedGlissando).size(), 1u);
}

// Ends of the wrong kind: the glissando's start head id replaced by its
// start stem's id, the tremolo's first stem id by a head's id; one object at
// both ends: the glissando's end head by its start head, the tremolo's
// second stem by its first.
TEST(GlissChunkDataTest, EndsOfTheWrongKindOrOneObjectAtBothEndsFailTheLoad)
{
    // One valid score carries both spans. Each case then spoils the ends of one of them and leaves
    // the other as it was saved.
    ArcScore score(1);
    CStemChunk* a = score.Chord(0, 0x2000, { 0x8004 });
    CStemChunk* b = score.Chord(0, 0x6000, { 0x8008 });
    ASSERT_TRUE(a && b);
    COperationRecorder direct = score.Direct();
    ASSERT_NE(score.Head(a)->CreateGlissando(direct), nullptr);
    ASSERT_NE(CLongTremoloChunkData::CreateTremolo(direct, *a, *b), nullptr);
    const std::vector<BYTE> saved = score.Save();
    const DWORD headA = score.Head(a)->GetId();
    const DWORD headB = score.Head(b)->GetId();
    // Both byte strings of a case must have the same length, because one is written over the
    // other: 8 bytes for the glissando's two ids, 9 for the tremolo's two ids and its stroke byte.
    struct Case {
        const char* name;
        std::vector<BYTE> ends;
        std::vector<BYTE> replacement;
    };
    const Case cases[] = {
        { "glissando from a stem", ByteBuilder().U32(headA).U32(headB).Get(),
          ByteBuilder().U32(a->GetId()).U32(headB).Get() },
        { "tremolo from a head", ByteBuilder().U32(a->GetId()).U32(b->GetId()).U8(1).Get(),
          ByteBuilder().U32(headA).U32(b->GetId()).U8(1).Get() },
        { "glissando from a head to itself", ByteBuilder().U32(headA).U32(headB).Get(),
          ByteBuilder().U32(headA).U32(headA).Get() },
        { "tremolo from a stem to itself", ByteBuilder().U32(a->GetId()).U32(b->GetId()).U8(1).Get(),
          ByteBuilder().U32(a->GetId()).U32(a->GetId()).U8(1).Get() },
    };
    for (const Case& c : cases) {
        // Each case starts from an unspoiled copy, so no earlier replacement can be the reason for
        // a refusal.
        std::vector<BYTE> crafted = saved;
        auto found = std::search(crafted.begin(), crafted.end(), c.ends.begin(), c.ends.end());
        // If the ids were not found in this order, nothing would have been replaced and the case
        // would prove nothing, so the test stops here and names the case.
        ASSERT_NE(found, crafted.end()) << c.name;
        // Written in place, so the file keeps its size and its record lengths stay true. Only the
        // ends are wrong when the load refuses it.
        std::copy(c.replacement.begin(), c.replacement.end(), found);
        test::FakeScoreDocument document;
        CScore refused;
        EXPECT_FALSE(test::ArcLoad(refused, crafted, &document)) << c.name;
    }
}

} // namespace
} // namespace ov
