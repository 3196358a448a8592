// The vertical event's record: grace kind, voice and arpeggio ids, lyric
// syllables; its voices taken when a load links them; included-only saves.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// Hands the body to the event as a "vert" record with id 12. The result is false when the event
// refuses the data; atEnd, when given, tells whether the body was read to its last byte.
bool ReadVertRecord(CVerticalEventChunk& event, const std::vector<BYTE>& body, bool* atEnd = nullptr)
{
    return test::ReadRecordBody(event, MakeKind("vert"), 12, 586, body, atEnd);
}

// A syllable that follows: verse, separator and a UTF-8 string.
ByteBuilder& VertSyllable(ByteBuilder& bytes, int verse, char separator, const std::string& text)
{
    // The leading 0 is the marker of a syllable that has content. The text length is written as 16
    // bits right before the bytes, so it counts bytes and not characters.
    return bytes.U8(0).U8(verse).U8(static_cast<BYTE>(separator)).U8(3).U16(static_cast<unsigned>(text.size())).Text(text);
}

// Measure 11 at 0x1000, grace kind 2, voices 13 (slot 0) and 14 (slot 2),
// arpeggio 15, three verses of which the second is empty.
std::vector<BYTE> VertBody()
{
    ByteBuilder body;
    // The four ids after the grace kind are the voice slots 0 to 3, where 0 stands for a free
    // slot. The arpeggio's id and the number of verses follow them.
    body.U32(11).U32(0x1000).U8(2).U32(13).U32(0).U32(14).U32(0).U32(15).U8(3);
    VertSyllable(body, 0, '-', "Hal");
    // Marker 1 is a whole syllable by itself: neither verse number nor text follows it.
    body.U8(1);
    VertSyllable(body, 2, '_', "lu");
    return body.Get();
}

TEST(VerticalEventChunkTest, ReadsItsRecordAndWritesItBack)
{
    CVerticalEventChunk event(12);
    bool atEnd = false;
    ASSERT_TRUE(ReadVertRecord(event, VertBody(), &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(event.GetReadMeasureId(), 11u);
    EXPECT_EQ(event.GetPosition(), 0x1000);
    EXPECT_EQ(event.GetGraceKind(), CVerticalEventChunk::kAppoggiatura);
    ASSERT_EQ(event.GetLyrics().size(), 3u);
    EXPECT_EQ(event.GetLyrics()[0].text, "Hal");
    EXPECT_EQ(event.GetLyrics()[0].separator, '-');
    EXPECT_TRUE(event.GetLyrics()[1].empty) << "an empty syllable keeps its place";
    EXPECT_EQ(event.GetLyrics()[2].verse, 2);
    EXPECT_EQ(event.GetLyrics()[2].separator, '_');

    // The load links the voices and the arpeggio by the ids of the record.
    CChunk first(MakeKind("stem"), 13);
    // The event takes over the chunks it links, so these two come from the heap. The stem with id
    // 13 can live on the stack because it is never linked.
    CChunk* second = new CChunk(MakeKind("rest"), 14);
    CChunk* arpeggio = new CChunk(MakeKind("arpg"), 15);
    // The stem is filed under 16 although its own id is 13. The lookup goes by the key, so slot 0
    // finds nothing, and a missing id does not make the load fail.
    CScoreObjectIdMap map{ { 14, second }, { 15, arpeggio }, { 16, &first } };
    ASSERT_TRUE(event.ResolveReferences(map));
    EXPECT_EQ(event.GetVoiceChunk(0), nullptr) << "id 13 is not in the map";
    EXPECT_EQ(event.GetVoiceChunk(2), second);
    EXPECT_EQ(event.GetArpeggio(), arpeggio);
    EXPECT_EQ(second->GetOwner(), &event);
    EXPECT_EQ(event.FindChild(15), arpeggio);
    EXPECT_TRUE(event.HasContent());

    CENFWriter writer;
    event.WriteRecord(writer, false);
    ByteBuilder expected;
    std::vector<BYTE> body = VertBody();
    // Numbers are stored with the high byte first. Voice 0 fills bytes 9 to 12, after 4 bytes of
    // measure id, 4 of position and 1 of grace kind, so clearing byte 12 turns 13 into 0.
    body[12] = 0; // voice 0 (13) was not linked
    // The measure id comes from the live link: none here.
    body[0] = body[1] = body[2] = body[3] = 0;
    // The linked chunks follow the event as records of their own, voices first and the arpeggio
    // last.
    expected.Record(MakeKind("vert"), 12, body)
        .Record(MakeKind("rest"), 14, {})
        .Record(MakeKind("arpg"), 15, {});
    EXPECT_EQ(test::WrittenBytes(writer), expected.Get());
}

TEST(VerticalEventChunkTest, IncludedOnlyWritesTheIncludedVoices)
{
    CVerticalEventChunk event(12);
    auto* kept = new CChunk(MakeKind("stem"), 13);
    auto* left = new CChunk(MakeKind("stem"), 14);
    int slot = -1;
    // A slot of -1 asks for the first free one, and AddVoice writes its choice back. The variable
    // must therefore be reset before the next call.
    ASSERT_TRUE(event.AddVoice(*kept, slot));
    EXPECT_EQ(slot, 0);
    slot = -1;
    ASSERT_TRUE(event.AddVoice(*left, slot));
    EXPECT_EQ(slot, 1);
    slot = 1;
    // A refused voice stays with the caller, so this one may live on the stack.
    CChunk refused(MakeKind("stem"), 15);
    EXPECT_FALSE(event.AddVoice(refused, slot)) << "the slot is taken";
    kept->Select();
    EXPECT_TRUE(event.IncludeIfSelected());

    CENFWriter writer;
    event.WriteRecord(writer, true);
    // The voice left out loses its id in slot 1 as well as its record, so the saved event names no
    // chunk that the data lacks.
    const std::vector<BYTE> expected =
        ByteBuilder()
            .Record(MakeKind("vert"), 12,
                    ByteBuilder().U32(0).U32(0).U8(0).U32(13).U32(0).U32(0).U32(0).U32(0).U8(0).Get())
            .Record(MakeKind("stem"), 13, {})
            .Get();
    EXPECT_EQ(test::WrittenBytes(writer), expected);
}

TEST(VerticalEventChunkTest, BadDataIsRefused)
{
    ByteBuilder badMarker;
    badMarker.U32(11).U32(0).U8(0).U32(0).U32(0).U32(0).U32(0).U32(0).U8(1).U8(2);
    CVerticalEventChunk first(12);
    EXPECT_FALSE(ReadVertRecord(first, badMarker.Get())) << "a syllable marker is 0 or 1";

    // The count promises 200 syllables, but a single marker byte follows.
    ByteBuilder cut;
    cut.U32(11).U32(0).U8(0).U32(0).U32(0).U32(0).U32(0).U32(0).U8(200).U8(1);
    CVerticalEventChunk second(12);
    EXPECT_FALSE(ReadVertRecord(second, cut.Get())) << "more syllables than bytes";

    // One chunk named in two slots would be deleted twice.
    ByteBuilder twice;
    twice.U32(11).U32(0).U8(0).U32(13).U32(13).U32(0).U32(0).U32(0).U8(0);
    CVerticalEventChunk third(12);
    ASSERT_TRUE(ReadVertRecord(third, twice.Get()));
    auto* stem = new CChunk(MakeKind("stem"), 13);
    // The first slot that names the chunk keeps it and the second stays empty, so the event still
    // owns the stem although the call fails.
    EXPECT_FALSE(third.ResolveReferences(CScoreObjectIdMap{ { 13, stem } }));
    EXPECT_EQ(third.GetVoiceChunk(0), stem);
    EXPECT_EQ(third.GetVoiceChunk(1), nullptr);
}

TEST(VerticalEventChunkTest, ReferencesOfTheWrongKindLeaveTheSlotEmpty)
{
    // Slot 0 names an arpeggio, slot 1 a text, the arpeggio slot a stem.
    ByteBuilder body;
    body.U32(11).U32(0).U8(0).U32(13).U32(14).U32(0).U32(0).U32(15).U8(0);
    CVerticalEventChunk event(12);
    ASSERT_TRUE(ReadVertRecord(event, body.Get()));
    CChunk arpeggio(MakeKind("arpg"), 13);
    CChunk text(MakeKind("text"), 14);
    CChunk stem(MakeKind("stem"), 15);
    // A reference of the wrong kind is dropped without failing the load, unlike a chunk named
    // twice. As nothing is taken over, the chunks can live on the stack.
    EXPECT_TRUE(event.ResolveReferences(CScoreObjectIdMap{ { 13, &arpeggio }, { 14, &text }, { 15, &stem } }));
    EXPECT_FALSE(event.HasContent());
    EXPECT_EQ(event.GetArpeggio(), nullptr);
    EXPECT_EQ(arpeggio.GetOwner(), nullptr);
    EXPECT_EQ(stem.GetOwner(), nullptr);
}

TEST(VerticalEventChunkTest, LyricsGrowAndTrim)
{
    CVerticalEventChunk event(12);
    CLyricSyllable syllable;
    EXPECT_FALSE(event.SetLyric(syllable, 4)) << "an empty syllable past the end changes nothing";
    syllable = CLyricSyllable(CString("la"), ' ', 2);
    // Setting verse 2 of an empty list fills verses 0 and 1 with empty syllables, which gives the
    // size of 3.
    EXPECT_TRUE(event.SetLyric(syllable, 2));
    EXPECT_EQ(event.GetLyrics().size(), 3u);
    EXPECT_TRUE(event.SetLyric(CLyricSyllable(), 2));
    EXPECT_TRUE(event.GetLyrics().empty()) << "every empty verse at the end goes";
}

} // namespace
} // namespace ov
