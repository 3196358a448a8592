// A score with rests and time signatures in the score file: saved, loaded
// and saved again byte for byte; records whose values would break the
// lengths fail the load cleanly.

#include "Score/Chunks/Durations/RestChunk.h"

#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationRecorder.h"

#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ov {
namespace {

bool RestFileLoad(CScore& score, test::FakeScoreDocument& document, const std::vector<BYTE>& bytes)
{
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
    return score.Load(&document, reader) != FALSE;
}

// The offset of the first body of a record of the kind whose body has the
// length (the stored length counts the 10-byte head too).
std::size_t RestFileBodyOffset(const std::vector<BYTE>& bytes, const char* tag, unsigned bodyLength)
{
    // The length is compared as two bytes, high byte first: a body of 19 bytes is searched for as
    // 0, 29 behind the tag.
    const unsigned length = bodyLength + 10;
    const BYTE head[] = { static_cast<BYTE>(tag[0]), static_cast<BYTE>(tag[1]), static_cast<BYTE>(tag[2]),
                          static_cast<BYTE>(tag[3]), static_cast<BYTE>(length >> 8), static_cast<BYTE>(length) };
    const auto found = std::search(bytes.begin(), bytes.end(), std::begin(head), std::end(head));
    // The search matches only the tag and length, six bytes, but the body starts after the whole
    // 10-byte head. A body therefore never starts at 0, which leaves 0 free to mean that nothing
    // was found.
    return found == bytes.end() ? 0 : static_cast<std::size_t>(found - bytes.begin()) + 10;
}

// Two columns: 3/8 from the first, hidden cut time from the second; rests
// with dots, a fermata above, one raised, one on the staff below.
std::vector<BYTE> RestFileBuild()
{
    test::MeasureGrid grid(2, 2);
    // The null history makes each change through this recorder a direct one, so building the score
    // leaves no undo steps.
    COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
    CTimeSignatureChunk::InsertDirect(*grid.grid->GetSystem(0), grid.NewId())->SetSignature(3, 8, true);
    CTimeSignatureChunk* cut = CTimeSignatureChunk::InsertDirect(*grid.grid->GetSystem(1), grid.NewId());
    cut->SetSignature(2, 0, false);
    cut->SetHiddenState(true);
    // An eighth, a quarter and a whole rest, in that order, in both columns.
    const int codes[] = { 5, 4, 2 };
    for (int column = 0; column < 2; ++column) {
        for (int index = 0; index < 3; ++index) {
            auto* event = new CVerticalEventChunk(grid.NewId());
            event->SetPositionDirect(0x1000 + index * 0x2000);
            EXPECT_TRUE(grid.At(0, column)->AddChunk(*event));
            // Slot -1 leaves the choice of voice to Insert; the middle rest asks for voice 2 so
            // that a voice other than the first goes through the file.
            CRestChunk* rest = CRestChunk::Insert(direct, *event, index == 1 ? 2 : -1, codes[index]);
            EXPECT_NE(rest, nullptr);
            // The first column gets 0, 1 and 2 dots and the second 1, 2 and 3, so equal codes
            // still differ between the columns.
            rest->SetDots(direct, index + column, false);
            if (index == 0)
                rest->SetFermataRecorded(direct, -1);
            // Three steps above the default position 0x88004.
            if (index == 1)
                rest->SetStaffPositionRecorded(direct, 0x88007);
            if (index == 2 && column == 1) {
                rest->SetStaffPositionRecorded(direct, 0x18004);
                rest->SetPermanentVoice(direct, 3);
                rest->Hide(direct, true);
            }
        }
    }
    return test::SavedScoreBytes(grid.score);
}

TEST(RestChunkTest, RestsAndTimeSignaturesSaveLoadAndSaveAgainByteForByte)
{
    const std::vector<BYTE> first = RestFileBuild();
    test::FakeScoreDocument document;
    CScore loaded;
    ASSERT_TRUE(RestFileLoad(loaded, document, first));
    const CSystemManager* grid = loaded.GetPart(0)->GetSystemManager();
    const CMeasure* measure = grid->GetSystem(1)->GetMeasure(0);
    std::vector<const CRestChunk*> rests;
    for (const CScoreObject* chunk : measure->GetChunks()) {
        if (const auto* event = dynamic_cast<const CVerticalEventChunk*>(chunk)) {
            // The rests sit in different voices of their events, so all slots are searched; events
            // come in measure order, which makes rests[0] to rests[2] the ones built with index 0
            // to 2.
            for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                if (const auto* rest = dynamic_cast<const CRestChunk*>(event->GetVoiceChunk(slot)))
                    rests.push_back(rest);
            }
        }
    }
    ASSERT_EQ(rests.size(), 3u);
    EXPECT_EQ(rests[0]->GetFermata(), -1);
    EXPECT_EQ(rests[0]->GetDots(), 1);
    EXPECT_EQ(rests[1]->GetVoice(), 2);
    EXPECT_EQ(rests[1]->GetStaffPosition(), 0x88007);
    // A quarter with two dots, since index 1 in column 1 gives 1 + 1.
    EXPECT_EQ(rests[1]->GetDurationTicks(true), 43008 + 21504 + 10752);
    EXPECT_TRUE(rests[2]->IsOnStaffBelow());
    EXPECT_EQ(rests[2]->GetPermanentVoice(), 3);
    EXPECT_TRUE(rests[2]->IsHidden());
    auto* cut = dynamic_cast<const CTimeSignatureChunk*>(grid->GetSystem(1)->GetTimeSignature());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetCommandId(), 16475u);
    EXPECT_TRUE(cut->IsHidden());
    // Three eighths of 21504 ticks are 64512, which is 0xFC00.
    EXPECT_EQ(grid->GetSystem(0)->GetMeasure(0)->GetDuration(), 0xFC00);

    // Equal bytes also cover the values not asserted one by one above. The second load then shows
    // that the loaded score's own output can be read again.
    const std::vector<BYTE> second = test::SavedScoreBytes(loaded);
    EXPECT_EQ(second, first);
    test::FakeScoreDocument againDocument;
    CScore again;
    ASSERT_TRUE(RestFileLoad(again, againDocument, second));
    EXPECT_EQ(test::SavedScoreBytes(again), second);
}

TEST(RestChunkTest, CraftedRecordsWithImpossibleValuesFailTheLoad)
{
    const std::vector<BYTE> sound = RestFileBuild();
    // The rest body: event id, slot, permanent voice, code (offset 6), dots
    // (offset 8), ...; the time signature body: numerator, denominator.
    const std::size_t rest = RestFileBodyOffset(sound, "rest", 19);
    const std::size_t signature = RestFileBodyOffset(sound, "tmsg", 10);
    // An offset of 0 would patch the start of the file, and the load would then fail for the wrong
    // reason.
    ASSERT_NE(rest, 0u);
    ASSERT_NE(signature, 0u);
    struct Case {
        const char* name;
        std::size_t offset;
        std::vector<BYTE> bytes;
    };
    // The bytes are big-endian and as wide as the stored field: two for the code, one for the
    // dots, four each for numerator and denominator. Code 12 lies above the last code and seven
    // dots above the limit of six. The last case overwrites the numerator alone and keeps the
    // saved denominator.
    const Case cases[] = {
        { "duration code 12", rest + 6, { 0, 12 } },
        { "seven dots", rest + 8, { 7 } },
        { "time signature 0/0", signature, { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "numerator 0", signature, { 0, 0, 0, 0 } },
    };
    for (const Case& test : cases) {
        // Each case patches a fresh copy, so one bad value at a time is what makes the load fail.
        std::vector<BYTE> bytes = sound;
        std::copy(test.bytes.begin(), test.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(test.offset));
        test::FakeScoreDocument document;
        CScore score;
        EXPECT_FALSE(RestFileLoad(score, document, bytes)) << test.name;
        // A failed load must not leave a half-read part behind in the score.
        EXPECT_EQ(score.GetPartCount(), 0) << test.name;
    }
}

} // namespace
} // namespace ov
