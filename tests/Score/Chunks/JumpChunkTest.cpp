// Jump symbols: their types, attaching to and leaving barlines, the play
// order's lookups, the record and the references it may name.

#include "Score/Chunks/JumpChunk.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationRecorder.h"

#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// Each type is checked for its text and its menu command together. The text comes from a static
// lookup by number, the command from a chunk built with that type.
TEST(JumpChunkTest, TypesShowTheirTextsAndAnswerTheirCommands)
{
    struct Row {
        int type;
        const char* text;
        UINT command;
    };
    // Types 6, 8 and 10 have no text but still have commands of their own. The last two rows, 0
    // and 13, lie just outside the range 1 to 12 and fall back to an empty text and the command of
    // type 6.
    const Row rows[] = {
        { 1, "d.c. al coda", 16462 }, { 2, "d.s. al coda", 16464 }, { 3, "d.c. al fine", 16463 },
        { 4, "d.c. al segno", 16465 }, { 5, "Fine", 16466 },        { 6, "", 16467 },
        { 7, "d.s. al fine", 16470 }, { 8, "", 16471 },             { 9, "To Coda", 16472 },
        { 10, "", 16473 },            { 11, "D.C.", 16559 },        { 12, "D.S.", 16560 },
        { 0, "", 16467 },             { 13, "", 16467 },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(std::string(CJumpChunk::GetTypeText(row.type)), row.text) << row.type;
        EXPECT_EQ(CJumpChunk(1, row.type).GetCommandId(), row.command) << row.type;
    }
    EXPECT_TRUE(CJumpChunk::HasCodaSign(CJumpChunk::kToCoda));
    EXPECT_FALSE(CJumpChunk::HasCodaSign(CJumpChunk::kSegno));
}

// One barline goes through the whole life of its jump list, so each count depends on the steps
// before it: two attached, one detached, one merged in, one destroyed, the last deleted.
TEST(JumpChunkTest, AttachLookupDetachAndMerge)
{
    test::MeasureGrid grid(1, 3);
    CBarlineChunk& barline = *grid.grid->GetSystem(1)->GetLeftBarline();
    auto* segno = new CJumpChunk(grid.NewId(), CJumpChunk::kSegno);
    auto* fine = new CJumpChunk(grid.NewId(), CJumpChunk::kFine);
    CJumpChunk::AttachToBarline(*segno, barline);
    CJumpChunk::AttachToBarline(*fine, barline);

    EXPECT_TRUE(barline.HasJump(CJumpChunk::kFine));
    EXPECT_FALSE(barline.HasJump(CJumpChunk::kCoda));
    EXPECT_EQ(barline.FindJumpByType(CJumpChunk::kSegno), segno);
    EXPECT_EQ(barline.FindJumpById(fine->GetId()), fine);
    EXPECT_EQ(barline.FindJumpById(9999), nullptr);
    // Indexes follow the order of attaching: the segno is 0 and the fine 1. An index past the end
    // or below zero gives null.
    EXPECT_EQ(barline.GetJumpAt(1), fine);
    EXPECT_EQ(barline.GetJumpAt(2), nullptr);
    EXPECT_EQ(barline.GetJumpAt(-1), nullptr);
    // The flags are indexed by the type itself, so 13 entries are needed to reach type 12; entry 0
    // stays unused by the types 1 to 12.
    std::vector<BYTE> flags(13, 0);
    barline.MarkJumpTypes(flags);
    EXPECT_EQ(flags[CJumpChunk::kSegno], 1);
    EXPECT_EQ(flags[CJumpChunk::kFine], 1);
    EXPECT_EQ(flags[CJumpChunk::kCoda], 0);

    segno->Detach(true);
    EXPECT_EQ(barline.GetJumps().size(), 1u);

    CBarlineChunk& other = *grid.grid->GetSystem(2)->GetLeftBarline();
    auto* coda = new CJumpChunk(grid.NewId(), CJumpChunk::kCoda);
    CJumpChunk::AttachToBarline(*coda, other);
    // Merging moves the jumps over: the coda must point to its new barline and the other list must
    // end empty, or one symbol would belong to two barlines. The fine left after the detach and
    // the coda make two.
    barline.MergeFrom(other);
    EXPECT_EQ(coda->GetBarline(), &barline);
    EXPECT_TRUE(other.GetJumps().empty());
    EXPECT_EQ(barline.GetJumps().size(), 2u);

    // A jump symbol destroyed on its own leaves the list.
    delete coda;
    EXPECT_EQ(barline.GetJumps().size(), 1u);

    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    EXPECT_TRUE(fine->Delete(recorder));
    EXPECT_TRUE(barline.GetJumps().empty());
}

// Comparing bytes after a second save covers the whole score; the single checks that follow show
// which value was lost.
TEST(JumpChunkTest, SavedJumpsLoadBackByteForByte)
{
    test::MeasureGrid grid(2, 3);
    CBarlineChunk& barline = *grid.grid->GetSystem(1)->GetLeftBarline();
    auto* toCoda = new CJumpChunk(grid.NewId(), CJumpChunk::kToCoda);
    CJumpChunk::AttachToBarline(*toCoda, barline);
    // A negative offset checks that the sign survives the record.
    toCoda->SetPositionDirect(0x8800C00, -40);
    toCoda->SetHiddenState(true);
    CJumpChunk::AttachToBarline(*new CJumpChunk(grid.NewId(), CJumpChunk::kDalSegno), barline);
    // Bits 0 and 2 are set with a gap between them, so a shifted or dropped bit would show.
    barline.SetEndingDirect(true, 0b101);
    // Parameter 3 is what GetPlayCount() answers after loading.
    barline.SetParamDirect(3, 5);
    const std::vector<BYTE> saved = test::SavedScoreBytes(grid.score);

    test::FakeScoreDocument document;
    CScore loaded;
    loaded.SetDocument(&document);
    CENFReader reader(saved.data(), static_cast<int>(saved.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    EXPECT_EQ(test::SavedScoreBytes(loaded), saved);

    const CBarlineChunk* read = loaded.GetPart(0)->GetSystemManager()->GetSystem(1)->GetLeftBarline();
    ASSERT_EQ(read->GetJumps().size(), 2u);
    // The list keeps its order through the file, so the symbol attached first is again at index 0.
    const CJumpChunk* jump = read->GetJumpAt(0);
    EXPECT_EQ(jump->GetType(), CJumpChunk::kToCoda);
    EXPECT_EQ(jump->GetBarline(), read);
    EXPECT_EQ(jump->GetVerticalPosition(), 0x8800C00u);
    EXPECT_EQ(jump->GetOffset(), -40);
    EXPECT_TRUE(jump->IsHidden());
    EXPECT_EQ(read->GetPlayCount(), 5);
    EXPECT_EQ(read->GetEndingPasses(), 0b101u);
}

// A barline or jump record whose references name objects of another kind
// makes the load fail.
TEST(JumpChunkTest, ReferencesToObjectsOfAnotherKindAreRefused)
{
    // The references are resolved against a hand-made id map, with no file involved. Both ids
    // exist in it, so a refusal can come only from the kind of the object.
    CSystem column(40);
    CJumpChunk stray(41, CJumpChunk::kFine);
    CScoreObjectIdMap ids{ { 40, &column }, { 41, &stray } };

    CJumpChunk jump(50, CJumpChunk::kSegno);
    jump.SetBarlineReference(40);
    EXPECT_FALSE(jump.ResolveReferences(ids)) << "a column named as barline";

    CBarlineChunk namesJumpAsColumn(51);
    // The second id is the column, and 41 is a jump. The zeros stand for no reference and are
    // accepted, as the last barline here shows.
    namesJumpAsColumn.SetReferenceIds(0, 41, 0);
    EXPECT_FALSE(namesJumpAsColumn.ResolveReferences(ids));

    CBarlineChunk namesColumnAsJump(52);
    namesColumnAsJump.SetReferenceIds(0, 0, 0);
    namesColumnAsJump.AddJumpReference(40);
    EXPECT_FALSE(namesColumnAsJump.ResolveReferences(ids));

    // The counterpart to the refusals: the same jump named in the right place resolves, and
    // resolving also sets the jump's pointer back to the barline.
    CBarlineChunk sound(53);
    sound.SetReferenceIds(0, 0, 0);
    sound.AddJumpReference(41);
    EXPECT_TRUE(sound.ResolveReferences(ids));
    EXPECT_EQ(stray.GetBarline(), &sound);
    // Both objects live on the stack and the barline is destroyed first, so the link is cut while
    // both still exist.
    stray.Detach(false);
}

} // namespace
} // namespace ov
