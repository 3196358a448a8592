// The Standard MIDI File reader: tracks and parts from the chunks, the merge
// by time, running status, notes paired with their ends, 14-bit
// controllers, instruments from program changes, places of time signatures,
// the RIFF wrapper, and damaged files refused with their text and offset.

#include "MIDI/Files/MidiFileReader.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiFileTestSupport.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace ov {

namespace {

using test::ByteBuilder;
using test::MidiFile;
using test::ReadMidiModel;
using test::TrackChunk;
using test::TrackEvents;

// Delta 0, end of track.
ByteBuilder& EndTrack(ByteBuilder& events, DWORD delta = 0)
{
    // Writes into the caller's builder and returns that same builder, so the call can stand as an
    // argument. A builder passed here twice would carry two end-of-track events.
    return events.VarLen(delta).U8(0xFF).U8(0x2F).U8(0);
}

// Adds no end of track by itself, which lets some rows leave it out. At division 480 a bar of 4/4
// takes 1920 ticks, the number behind most ticks below.
std::vector<BYTE> OneTrackFile(ByteBuilder events, int format = 1)
{
    return MidiFile(format, 480, { TrackChunk(events) });
}

// Notes on keys 36 and up, all held from tick 0 to the end of the bars of
// 4/4 at division 480, ended in the order they started.
std::vector<BYTE> HeldNotes(int count, int bars)
{
    // The byte count matters, because the reader's bounds depend on the file's size. 48 notes over
    // 1,500 bars take 22 bytes of headers, 4 + 47 * 3 for the starts, 7 + 47 * 3 for the ends and
    // 4 for the end of track: 319.
    ByteBuilder events;
    events.U8(0).U8(0x90).U8(36).U8(90);
    // Running status: these notes leave out the 0x90, so each takes three bytes.
    for (int key = 37; key < 36 + count; ++key)
        events.U8(0).U8(key).U8(90);
    // The delta carries the whole length of the notes. 0x80 becomes the new running status, so the
    // ends that follow at the same tick need no status byte either.
    events.VarLen(static_cast<DWORD>(bars) * 1920).U8(0x80).U8(36).U8(0);
    for (int key = 37; key < 36 + count; ++key)
        events.U8(0).U8(key).U8(0);
    return OneTrackFile(EndTrack(events));
}

// A file and what its tracks hold afterwards, part by part, track by track.
struct ReadCase {
    // Becomes the end of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // A function rather than the bytes, so that a file is built when its test runs and not while
    // the table is set up.
    std::function<std::vector<BYTE>()> file;
    // The outer list has one entry for each part, the inner one a string for each track; an empty
    // outer list means a model without parts.
    std::vector<std::vector<std::string>> parts;
};

class MidiFileReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MidiFileReaderTest, ReadsTheEventsIntoTheirTracks)
{
    const ReadCase& row = GetParam();
    ReadMidiModel read;
    ASSERT_TRUE(read.Read(row.file())) << read.error;
    // The counts are asserted before the loops, since a mismatch would otherwise index past the
    // model or past the row.
    ASSERT_EQ(read.model.GetPartCount(), static_cast<int>(row.parts.size()));
    for (std::size_t part = 0; part < row.parts.size(); ++part) {
        ASSERT_EQ(read.model.GetPart(static_cast<int>(part))->GetTrackCount(),
                  static_cast<int>(row.parts[part].size()))
            << "part " << part;
        for (std::size_t track = 0; track < row.parts[part].size(); ++track) {
            EXPECT_EQ(TrackEvents(*read.Track(static_cast<int>(part), static_cast<int>(track))),
                      row.parts[part][track])
                << "part " << part << " track " << track;
        }
    }
}

// In the expected strings n60+480@0 is a note on key 60, 480 ticks long, at tick 0; m is a meta
// event with its type, c a controller with its value, x a system exclusive event with its status
// and length, and eot the end of track. Velocities do not appear.
const ReadCase kReadCases[] = {
    { "NoTracks", [] { return MidiFile(0, 480, {}); }, {} },
    { "FormatZeroFillsTheFixedTrack",
      [] {
          ByteBuilder events;
          events.U8(0).U8(0x90).U8(60).U8(90).VarLen(480).U8(0x80).U8(60).U8(30);
          return OneTrackFile(EndTrack(events), 0);
      },
      { { "n60+480@0 eot@480" } } },
    { "ThreeChunksInChunkOrder",
      [] {
          std::vector<std::vector<BYTE>> chunks;
          // The meta types are deliberately out of numeric order: the tracks must follow the order
          // of the chunks, not that of the types.
          for (const unsigned type : { 3, 1, 6 }) {
              ByteBuilder events;
              events.U8(0).U8(0xFF).U8(type).U8(1).Text("A");
              chunks.push_back(TrackChunk(EndTrack(events)));
          }
          return MidiFile(1, 480, chunks);
      },
      { { "m3@0 eot@0", "m1@0 eot@0", "m6@0 eot@0" } } },
    { "FormatTwoKeepsChunkOrderInParts",
      [] {
          // In format 2 each chunk becomes a part with one track, where format 1 puts its chunks
          // into one part as tracks. Both notes here end by a note-on of velocity 0.
          ByteBuilder first;
          first.U8(0).U8(0x90).U8(60).U8(90).VarLen(10).U8(0x90).U8(60).U8(0);
          ByteBuilder second;
          second.U8(0).U8(0x90).U8(70).U8(90).VarLen(20).U8(0x90).U8(70).U8(0);
          return MidiFile(2, 480, { TrackChunk(EndTrack(first)), TrackChunk(EndTrack(second)) });
      },
      { { "n60+10@0 eot@10" }, { "n70+20@0 eot@20" } } },
    { "NoteOnOfVelocityZeroEndsTheNote",
      [] {
          ByteBuilder events;
          events.U8(0).U8(0x90).U8(60).U8(90).VarLen(480).U8(0x90).U8(60).U8(0);
          return OneTrackFile(EndTrack(events));
      },
      { { "n60+480@0 eot@480" } } },
    { "OverlappingNotesEndNewestFirst",
      [] {
          // Two notes start on one key at 0 and 100, and the ends come at 200 and 300. The first
          // end closes the newer note, giving 100 ticks, and the second closes the older one,
          // giving 300.
          ByteBuilder events;
          events.U8(0).U8(0x90).U8(60).U8(90).VarLen(100).U8(0x90).U8(60).U8(80);
          events.VarLen(100).U8(0x80).U8(60).U8(0).VarLen(100).U8(0x80).U8(60).U8(0);
          return OneTrackFile(EndTrack(events));
      },
      { { "n60+300@0 n60+100@100 eot@300" } } },
    { "NoteOffWithNothingPendingIsIgnored",
      [] {
          // The first note-off finds no open note and leaves no event. Time still counts from the
          // start, so the note on key 61 begins at 10 and the track ends at 20.
          ByteBuilder events;
          events.U8(0).U8(0x80).U8(60).U8(0).VarLen(10).U8(0x90).U8(61).U8(90).VarLen(10).U8(0x80).U8(61).U8(0);
          return OneTrackFile(EndTrack(events));
      },
      { { "n61+10@10 eot@20" } } },
    { "RunningStatusAcrossAMetaEvent",
      [] {
          ByteBuilder events;
          events.U8(0).U8(0x91).U8(0x3C).U8(0x40).U8(0).U8(0xFF).U8(1).U8(1).Text("a");
          // Two data bytes without a status: the meta event in between did not clear 0x91, so they
          // start a note on key 62 at 10. No note-off follows, and the end of track at 20 closes
          // both notes.
          events.VarLen(10).U8(0x3E).U8(0x40);
          return OneTrackFile(EndTrack(events, 10));
      },
      { { "n60+20@0 m1@0 n62+10@10 eot@20" } } },
    { "ControllerPairAtOneTickIsOneFourteenBitValue",
      [] {
          ByteBuilder events;
          // Controllers 7 and 39 are the high and low halves of one value. At the same tick they
          // join: 100 * 128 + 5 = 12805.
          events.U8(0).U8(0xB0).U8(7).U8(100).U8(0).U8(0xB0).U8(39).U8(5);
          return OneTrackFile(EndTrack(events));
      },
      { { "c7=12805@0 eot@0" } } },
    { "ControllerPairApartStaysTwoEvents",
      [] {
          ByteBuilder events;
          // One tick apart, the halves are not joined. The high half alone reads as 100 * 128 =
          // 12800, while controller 39 keeps its plain 5.
          events.U8(0).U8(0xB0).U8(7).U8(100).VarLen(1).U8(0xB0).U8(39).U8(5);
          return OneTrackFile(EndTrack(events));
      },
      { { "c7=12800@0 c39=5@1 eot@1" } } },
    { "TrackWithoutEndOfTrackKeepsItsNotePending",
      [] {
          ByteBuilder events;
          // Nothing closes the note, neither a note-off nor an end of track, so it stays at length
          // 0 and the track has no end event.
          events.U8(0).U8(0x90).U8(60).U8(90);
          return OneTrackFile(events);
      },
      { { "n60+0@0" } } },
    { "EmptyChunkGetsItsTrack",
      [] {
          ByteBuilder events;
          events.U8(0).U8(0xFF).U8(3).U8(1).Text("A");
          // The second chunk has a length of zero. It still gets a track, or later chunks would
          // land on the wrong one.
          return MidiFile(1, 480, { TrackChunk(EndTrack(events)), TrackChunk(ByteBuilder()) });
      },
      { { "m3@0 eot@0", "" } } },
    { "SystemExclusiveOfLengthZeroIsKept",
      [] {
          ByteBuilder events;
          // The stated length decides the size: the first event is kept with no data, and the
          // second counts two bytes, its closing 0xF7 included.
          events.U8(0).U8(0xF0).VarLen(0).U8(0).U8(0xF0).VarLen(2).U8(0x7E).U8(0xF7);
          return OneTrackFile(EndTrack(events));
      },
      { { "x240:0@0 x240:2@0 eot@0" } } },
    { "EndOfTrackEndsPendingNotesOfItsTrackOnly",
      [] {
          ByteBuilder first;
          first.U8(0).U8(0x90).U8(60).U8(90);
          // The chunks are merged by time, so this end at 100 is met while the other track's note
          // is still open. It may close only the notes of its own track; the other one lasts until
          // 200.
          EndTrack(first, 100);
          ByteBuilder second;
          second.U8(0).U8(0x90).U8(64).U8(90).VarLen(200).U8(0x80).U8(64).U8(0);
          return MidiFile(1, 480, { TrackChunk(first), TrackChunk(EndTrack(second)) });
      },
      { { "n60+100@0 eot@100", "n64+200@0 eot@200" } } },
    { "RiffWrapperReadFromItsDataChunk",
      [] {
          ByteBuilder events;
          events.U8(0).U8(0x90).U8(60).U8(90).VarLen(5).U8(0x80).U8(60).U8(0);
          const std::vector<BYTE> midi = OneTrackFile(EndTrack(events));
          ByteBuilder riff;
          // The outer size is left at zero and the file is still read, so the reader must not
          // depend on it.
          riff.Text("RIFF").U8(0).U8(0).U8(0).U8(0).Text("RMID");
          // A chunk of another kind stands before the data, so the reader has to step over it by
          // its length.
          riff.Text("LIST").U8(4).U8(0).U8(0).U8(0).Text("INFO");
          // The sizes of this wrapper are little-endian, unlike those inside the MIDI data. Just
          // the lowest byte is filled in, which works as long as the inner file stays under 256
          // bytes; here it has 34.
          riff.Text("data").U8(static_cast<unsigned>(midi.size())).U8(0).U8(0).U8(0).Bytes(midi);
          return riff.Get();
      },
      { { "n60+5@0 eot@5" } } },
};

INSTANTIATE_TEST_SUITE_P(Files, MidiFileReaderTest, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// A damaged file: the reader's text (a part of it) and the byte where it
// stopped; no model is left.
struct HostileCase {
    const char* name;
    std::function<std::vector<BYTE>()> file;
    // A part of the message is enough, so the row need not repeat the track and byte that the
    // reader may add.
    const char* error;
    // Counted in bytes from the start of the file, at the place where reading stopped.
    int position;
};

class MidiFileReaderHostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(MidiFileReaderHostileTest, FailsWithItsTextAndOffset)
{
    const HostileCase& row = GetParam();
    ReadMidiModel read;
    EXPECT_FALSE(read.Read(row.file()));
    EXPECT_NE(read.error.find(row.error), std::string::npos) << read.error;
    EXPECT_EQ(read.position, row.position);
    // Events may have been read before the damage was met, but a failed read must not leave a
    // half-built part behind.
    EXPECT_EQ(read.model.GetPartCount(), 0);
}

// The header takes 14 bytes and a chunk header 8: events start at 22.
// The time signature takes 8 bytes and each text 7 (a four-byte delta, the
// status, the type and the length); the eighth text stops after its length.
constexpr int kTicksPastTheRangeStop = 22 + 8 + 8 * 7;
// Several rows differ in what the cursor has already taken: a bad chunk identifier leaves it at
// 14, before the chunk, while a chunk length past the end is noticed at 22, after the header was
// read.
const HostileCase kHostileCases[] = {
    { "TooShort", [] { return std::vector<BYTE>{ 'M', 'T', 'h', 'd', 0, 0, 0 }; }, "MIDI File does not exist.", 0 },
    { "NoHeader", [] { return ByteBuilder().Text("RIFX").U32(6).U32(0).Get(); }, "This is not MIDI file", 0 },
    { "ChunkLengthPastTheEnd",
      [] { return MidiFile(1, 480, { ByteBuilder().Text("MTrk").U32(100).U32(0x00FF2F00).Get() }); },
      "Unexpected end of MIDI file", 22 },
    { "MoreTracksThanChunks",
      [] {
          std::vector<BYTE> file = MidiFile(2, 480, { TrackChunk(ByteBuilder().U8(0).U8(0xFF).U8(0x2F).U8(0)) });
          // Bytes 10 and 11 hold the track count, high byte first, so the header now promises
          // 65535 tracks while one chunk follows.
          file[10] = 0xFF;
          file[11] = 0xFF;
          return file;
      },
      "Wrong MIDI track header", 14 },
    { "WrongTrackHeader", [] { return MidiFile(1, 480, { ByteBuilder().Text("MTrx").U32(0).Get() }); },
      "Wrong MIDI track header", 14 },
    { "FiveByteQuantity",
      [] {
          ByteBuilder events;
          // Four bytes in a row announce another, so reading stops at 22 + 4 = 26 without taking
          // the fifth.
          events.U8(0x81).U8(0x81).U8(0x81).U8(0x81).U8(0);
          return OneTrackFile(EndTrack(events));
      },
      "runs over four bytes", 26 },
    { "MetaLengthPastTheEnd",
      [] {
          ByteBuilder events;
          // Delta, status, type and length take the four bytes up to 26. The length promises 16
          // bytes, and one is there.
          events.U8(0).U8(0xFF).U8(1).U8(16).Text("a");
          return OneTrackFile(events);
      },
      "Unexpected end of MIDI file", 26 },
    { "ChannelDataCut",
      [] {
          ByteBuilder events;
          // A note-on needs two data bytes and has one. The cursor stands behind the delta and the
          // status, at 24, so the lone data byte is not taken.
          events.U8(0).U8(0x90).U8(60);
          return OneTrackFile(events);
      },
      "Unexpected end of MIDI file", 24 },
    { "DataByteWithoutRunningStatus",
      [] {
          ByteBuilder events;
          // 0x3C is below 0x80 and no channel status came before it that could be repeated. The
          // offset 24 lies just behind that byte.
          events.U8(0).U8(0x3C).U8(0x40);
          return OneTrackFile(EndTrack(events));
      },
      "Wrong MIDI status byte", 24 },
    { "DivisionZero", [] { return MidiFile(1, 0, { TrackChunk(ByteBuilder().U8(0).U8(0xFF).U8(0x2F).U8(0)) }); },
      "no time division", 14 },
    { "DeltaBeyondTheCapOfSystems",
      [] {
          ByteBuilder events;
          // The largest delta that four bytes allow, 268,435,455 ticks, would take almost 140,000
          // bars of 1920. The note-off is read whole before the refusal: 22 + 4 + 4 + 3 = 33.
          events.U8(0).U8(0x90).U8(60).U8(90).VarLen(0x0FFFFFFF).U8(0x80).U8(60).U8(0);
          return OneTrackFile(EndTrack(events));
      },
      "too far", 33 },
    // A bar of 255 whole notes at division 32767 and events 2^28 ticks
    // apart: the 65th bar would end past the last tick a LONG holds.
    { "TicksPastTheModelsRange",
      [] {
          ByteBuilder events;
          // The signature's second number is a power of two, so 0 means whole notes. A bar then
          // has 255 * 4 * 32767 = 33,422,340 ticks: 64 bars end at 2,139,029,760, and the 65th
          // would pass 2,147,483,647.
          events.U8(0).U8(0xFF).U8(0x58).U8(4).U8(255).U8(0).U8(24).U8(8);
          for (int text = 0; text < 8; ++text)
              events.VarLen(0x0FFFFFFF).U8(0xFF).U8(1).U8(0);
          // Eight deltas add up to 2,147,483,640, which a LONG still holds. It is the end of the
          // bar around the eighth text that does not fit, so checking event ticks alone would not
          // be enough.
          return MidiFile(1, 32767, { TrackChunk(EndTrack(events)) });
      },
      "beyond the last tick a piece can hold (track 1, byte", kTicksPastTheRangeStop },
    // Forty empty tracks share the part of a note twenty thousand bars long.
    { "MeasuresOfManyTracks",
      [] {
          ByteBuilder events;
          // At division 96 a bar has 384 ticks, so the note spans 20,000 bars.
          events.U8(0).U8(0x90).U8(60).U8(90).VarLen(20000 * 384).U8(0x80).U8(60).U8(0);
          std::vector<std::vector<BYTE>> chunks{ TrackChunk(EndTrack(events)) };
          // Adds forty chunks of length zero. Each track of a part has a measure in every bar, so
          // 41 tracks would need 820,000 measures from a very small file.
          chunks.resize(41, TrackChunk(ByteBuilder()));
          return MidiFile(1, 96, chunks);
      },
      "more measures than a piece can hold", 33 },
    // A note held over eight thousand bars: a file of 37 bytes may make
    // 5,280 measures.
    { "MeasuresOfAShortFile",
      [] {
          ByteBuilder events;
          // The bound grows with the file: 4096 + 32 * 37 = 5280 measures, fewer than the 8,000
          // bars that this one note would need.
          events.U8(0).U8(0x90).U8(60).U8(90).VarLen(8000 * 1920).U8(0x80).U8(60).U8(0);
          return OneTrackFile(EndTrack(events));
      },
      "more than the 5280 measures that a file of 37 bytes may make", 33 },
    // Forty-eight notes held over 1,500 bars: the systems fit the bound of
    // the 319 bytes, but a note of such a file may take 143 tie pieces. The
    // first note-off ends at byte 22 + 4 + 47 * 3 + 7.
    { "ANoteHeldAcrossMoreMeasuresThanTheFileMayTie",
      [] { return HeldNotes(48, 1500); },
      "more than the 143 tied pieces of one held note that a file of 319 bytes may make", 174 },
    // Forty notes held over 100 bars, each within its bound: the 33rd note
    // that ends takes the tie pieces past the 3,184 that the 270 bytes may
    // make. Its note-off ends at byte 22 + 4 + 39 * 3 + 6 + 32 * 3.
    { "TiePiecesOfManyHeldNotes",
      [] { return HeldNotes(40, 100); },
      "more than the 3184 tied note pieces that a file of 270 bytes may make", 245 },
};

INSTANTIATE_TEST_SUITE_P(Files, MidiFileReaderHostileTest, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// A note-on of velocity 0 ends a note but carries no release velocity, so 64 takes its place; a
// real note-off gives its own, here 33.
TEST(MidiFileReaderDetailTest, ReleaseVelocitiesComeFromTheNoteOffOrSixtyFour)
{
    ByteBuilder events;
    // Both notes start at tick 0, and the order in the measure, key 60 and then key 62, decides
    // the order of the numbers compared below.
    events.U8(0).U8(0x90).U8(60).U8(90).U8(0).U8(0x90).U8(62).U8(91);
    events.VarLen(10).U8(0x90).U8(60).U8(0).U8(0).U8(0x80).U8(62).U8(33);
    ReadMidiModel read;
    ASSERT_TRUE(read.Read(OneTrackFile(EndTrack(events))));
    const auto& notes = read.Track(0, 0)->GetFirstMeasure()->GetEvents();
    std::vector<int> releases;
    for (const CMidiTrackEvent* event : notes) {
        // The measure also holds the end of track, which is not a note and is passed over.
        if (const auto* note = dynamic_cast<const CMidiNote*>(event))
            releases.push_back(note->GetReleaseVelocity());
    }
    EXPECT_EQ(releases, (std::vector<int>{ 64, 33 }));
}

TEST(MidiFileReaderDetailTest, ProgramChangeBeforeTheFirstNoteMovesTheChannelToANewInstrument)
{
    ByteBuilder events;
    // The program change and the note share channel 1, and the program comes before any note has
    // sounded there.
    events.U8(0).U8(0xC1).U8(40).U8(0).U8(0x91).U8(60).U8(90).VarLen(10).U8(0x81).U8(60).U8(0);
    ReadMidiModel read;
    ASSERT_TRUE(read.Read(OneTrackFile(EndTrack(events))));
    // The channel's first instrument remains in the list with program 0 and no events, while the
    // second takes both the program change and the note.
    ASSERT_EQ(read.list.GetCount(), 2);
    const CMidiInstrument* first = read.list.GetInstrument(0);
    const CMidiInstrument* second = read.list.GetInstrument(1);
    EXPECT_EQ(first->GetEventUses(), 0);
    EXPECT_EQ(first->GetProgram(), 0);
    EXPECT_EQ(second->GetProgram(), 40);
    EXPECT_EQ(second->GetEventUses(), 2);
    EXPECT_EQ(second->GetChannel(), 1);
    EXPECT_TRUE(second->IsLocked());
    EXPECT_EQ(second->GetDevice(), 0U);
    for (const CMidiTrackEvent* event : read.Track(0, 0)->GetFirstMeasure()->GetEvents()) {
        // The end of track belongs to no channel, so no instrument is expected of it.
        if (event->IsChannelEvent()) {
            EXPECT_EQ(event->GetInstrument(), second);
        }
        if (event->GetStatus() == CMidiTrackEvent::kProgramChange) {
            EXPECT_TRUE(event->FollowsInstrument());
        }
    }
}

TEST(MidiFileReaderDetailTest, DrumChannelGetsADrumInstrument)
{
    ByteBuilder events;
    // The low four bits of 0x99 and 0x89 are 9, counted from zero: the tenth channel, which
    // General MIDI reserves for drums.
    events.U8(0).U8(0x99).U8(36).U8(90).VarLen(10).U8(0x89).U8(36).U8(0);
    ReadMidiModel read;
    ASSERT_TRUE(read.Read(OneTrackFile(EndTrack(events))));
    ASSERT_EQ(read.list.GetCount(), 1);
    EXPECT_TRUE(read.list.GetInstrument(0)->GetOwnPercussion());
    EXPECT_EQ(read.list.GetInstrument(0)->GetChannel(), 9);
}

TEST(MidiFileReaderDetailTest, InstrumentNameTakesTheChannelPrefixsInstrument)
{
    ByteBuilder events;
    // The prefix names channel 3 for the meta events after it. The track has no channel event at
    // all, so the name alone must bring the instrument into the list.
    events.U8(0).U8(0xFF).U8(0x20).U8(1).U8(3).U8(0).U8(0xFF).U8(4).U8(5).Text("Flute");
    ReadMidiModel read;
    ASSERT_TRUE(read.Read(OneTrackFile(EndTrack(events))));
    ASSERT_EQ(read.list.GetCount(), 1);
    EXPECT_EQ(read.list.GetInstrument(0)->GetChannel(), 3);
}

// A time signature in the first half of its 4/4 system of 1920 ticks
// changes that system; one in the second half starts the next system.
TEST(MidiFileReaderDetailTest, LateTimeSignatureMovesToTheNextSystem)
{
    struct Row {
        DWORD tick;
        int changedSystem;
    };
    // Half of the bar is 960 ticks, and the two rows lie on either side of it: 900 changes the
    // first system, 1000 the second.
    for (const Row row : { Row{ 900, 0 }, Row{ 1000, 1 } }) {
        ByteBuilder events;
        events.U8(0).U8(0x90).U8(60).U8(90).VarLen(row.tick).U8(0xFF).U8(0x58).U8(4).U8(3).U8(2).U8(24).U8(8);
        // The rest of the delta is worked out from the row, so the note ends at 3000 in both and
        // spans at least two systems.
        events.VarLen(3000 - row.tick).U8(0x80).U8(60).U8(0);
        ReadMidiModel read;
        ASSERT_TRUE(read.Read(OneTrackFile(EndTrack(events))));
        const CMidiPart& part = *read.model.GetPart(0);
        ASSERT_GE(part.GetSystemCount(), 2);
        // The new numerator holds from the changed system onwards; a system before it keeps 4.
        for (int system = 0; system < 2; ++system) {
            EXPECT_EQ(part.GetSystemAt(system)->GetNumerator(), system >= row.changedSystem ? 3 : 4)
                << "tick " << row.tick << " system " << system;
        }
        // The event does not keep the tick from the file. It moves to the start of its system:
        // from 900 back to 0, or from 1000 on to 1920.
        EXPECT_EQ(part.GetSystemAt(row.changedSystem)->GetTimeSignatureEvent()->GetAbsoluteTime(),
                  part.GetSystemAt(row.changedSystem)->GetStartTick());
        // The first nine characters cover the key and the full length, which must stay 3000
        // although the note is cut at barlines that have moved.
        EXPECT_EQ(TrackEvents(*read.Track(0, 0)).substr(0, 9), "n60+3000@");
    }
}

TEST(MidiFileReaderDetailTest, EndOfTrackOnABarlineAddsNoSystem)
{
    // 4/4 at 480 ticks a quarter: the systems are 1920 ticks long.
    struct Row {
        DWORD noteLength;
        DWORD endDelta;
        int systems;
        const char* events;
    };
    // An end of track exactly on a barline counts to the bar before it, so 1920 needs one system
    // and 3840 needs two. At 2000 it lies 80 ticks inside the second bar, which therefore has to
    // exist.
    const Row rows[] = {
        { 1920, 0, 1, "n60+1920@0 eot@1920" },
        { 1900, 20, 1, "n60+1900@0 eot@1920" },
        { 100, 3740, 2, "n60+100@0 eot@3840" },
        { 1920, 80, 2, "n60+1920@0 eot@2000" },
    };
    for (const Row& row : rows) {
        ByteBuilder events;
        events.U8(0).U8(0x90).U8(60).U8(90).VarLen(row.noteLength).U8(0x80).U8(60).U8(0);
        ReadMidiModel read;
        ASSERT_TRUE(read.Read(OneTrackFile(EndTrack(events, row.endDelta)))) << read.error;
        EXPECT_EQ(read.model.GetPart(0)->GetSystemCount(), row.systems) << row.events;
        EXPECT_EQ(TrackEvents(*read.Track(0, 0)), row.events);
    }
}

TEST(MidiFileReaderDetailTest, NumeratorZeroReadsAsOne)
{
    ByteBuilder events;
    // A bar with no beats would have no length, and the ticks could not be divided into systems;
    // the numerator is raised to 1 instead.
    events.U8(0).U8(0xFF).U8(0x58).U8(4).U8(0).U8(2).U8(24).U8(8);
    ReadMidiModel read;
    ASSERT_TRUE(read.Read(OneTrackFile(EndTrack(events))));
    EXPECT_EQ(read.model.GetPart(0)->GetFirstSystem()->GetNumerator(), 1);
}

TEST(MidiFileReaderDetailTest, FormatAndDivisionComeFromTheHeader)
{
    struct Row {
        int format;
        int chunks;
        int modelFormat;
    };
    // The last row has no chunks: its header says format 0, but the model ends up with format 1.
    for (const Row row : { Row{ 0, 1, 0 }, Row{ 1, 1, 1 }, Row{ 0, 0, 1 } }) {
        std::vector<std::vector<BYTE>> chunks;
        for (int chunk = 0; chunk < row.chunks; ++chunk) {
            ByteBuilder events;
            chunks.push_back(TrackChunk(EndTrack(events)));
        }
        ReadMidiModel read;
        ASSERT_TRUE(read.Read(MidiFile(row.format, 96, chunks)));
        EXPECT_EQ(read.model.GetFileFormat(), row.modelFormat) << row.format << " " << row.chunks;
        EXPECT_EQ(read.model.GetDivision(), 96);
    }
}

// A division in SMPTE form (25 frames a second of 40 ticks, 0xE728) is
// taken as the word stands: 59176 ticks a quarter, systems of four times
// that in 4/4, the events at the ticks the file gives them.
TEST(MidiFileReaderDetailTest, SmpteDivisionIsTakenAsItStands)
{
    ByteBuilder events;
    events.U8(0).U8(0x90).U8(60).U8(90).VarLen(1000).U8(0x80).U8(60).U8(30);
    // The second note starts at 1000 + 300000 = 301000, beyond the first system of 236,704 ticks,
    // so the unusual bar length is also used for placing events.
    events.VarLen(300000).U8(0x90).U8(62).U8(90).VarLen(40).U8(0x80).U8(62).U8(30);
    ReadMidiModel read;
    ASSERT_TRUE(read.Read(MidiFile(1, 0xE728, { TrackChunk(EndTrack(events)) }))) << read.error;
    // The word has to be kept unsigned; as a signed 16-bit number it would be -6360.
    EXPECT_EQ(read.model.GetDivision(), 0xE728);
    EXPECT_EQ(read.model.GetPart(0)->GetFirstSystem()->GetLength(), 4 * 0xE728);
    EXPECT_EQ(TrackEvents(*read.Track(0, 0)), "n60+1000@0 n62+40@301000 eot@301040");
}

// Every kept fuzz input of the reader, read or refused, makes no more
// measures and tie pieces than a file of its size may: a few thousand
// measures and 32 more for each byte, a thousand pieces and 8 more for each
// byte.
TEST(MidiFileReaderDetailTest, KeptFuzzInputsMakeNoMoreThanTheirSizeAllows)
{
    // The folder comes from a macro that the build must define as a string literal.
    const QDir corpus(QStringLiteral(OV_MIDI_FILE_CORPUS));
    const QStringList names = corpus.entryList(QDir::Files);
    // Without this a wrong folder would give an empty list, and the test would pass without
    // reading anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        ReadMidiModel read;
        // The result is ignored on purpose, as the bounds hold for both outcomes; a refused file
        // leaves no parts and so counts as zero.
        read.Read(std::vector<BYTE>(bytes.begin(), bytes.end()));
        long long measures = 0;
        long long pieces = 0;
        for (int p = 0; p < read.model.GetPartCount(); ++p) {
            const CMidiPart& part = *read.model.GetPart(p);
            for (int t = 0; t < part.GetTrackCount(); ++t) {
                for (const CMidiMeasure* measure = part.GetTrack(t)->GetFirstMeasure(); measure != nullptr;
                     measure = measure->GetNext()) {
                    ++measures;
                    for (const CMidiTrackEvent* event : measure->GetEvents()) {
                        const auto* note = dynamic_cast<const CMidiNote*>(event);
                        // Only a piece tied to one before it counts, so a note over 100 bars gives
                        // 99. That is why the 33rd of forty such notes is refused in a file of 270
                        // bytes: 33 * 99 = 3267 is over 1024 + 8 * 270 = 3184.
                        pieces += note != nullptr && note->GetPrevTie() != nullptr ? 1 : 0;
                    }
                }
            }
        }
        // The bounds are written out here a second time, so a change to the reader's limits has to
        // be repeated in this test and in the numbers of the damaged files.
        EXPECT_LE(measures, 4096 + 32 * bytes.size()) << name.toStdString() << ": " << read.error;
        EXPECT_LE(pieces, 1024 + 8 * bytes.size()) << name.toStdString() << ": " << read.error;
    }
}

TEST(MidiFileReaderDetailTest, ReadsAFileFromItsPath)
{
    QTemporaryDir directory;
    const QString path = directory.filePath("song.mid");
    ByteBuilder events;
    events.U8(0).U8(0x90).U8(60).U8(90).VarLen(10).U8(0x80).U8(60).U8(0);
    const std::vector<BYTE> bytes = OneTrackFile(EndTrack(events));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Closing writes out what is still buffered; the reader opens the path by itself and would
    // otherwise find a shorter file.
    file.close();

    test::FakeMidiDocument document;
    CMidiInstrumentList list(&document);
    // The document has to know its instrument list before the read, because reading notes takes
    // instruments from it.
    document.instruments = &list;
    CMidi model(&document);
    // The braces matter: with parentheses the line would declare a function that takes a CString
    // named path.
    CMidiFileReader reader{ CString(path) };
    ASSERT_TRUE(reader.Read(model));
    EXPECT_EQ(TrackEvents(*model.GetPart(0)->GetTrack(0)), "n60+10@0 eot@10");

    CMidiFileReader missing{ CString(directory.filePath("missing.mid")) };
    // A file that cannot be opened fails with the same text as one too short to hold a header.
    EXPECT_FALSE(missing.Read(model));
    EXPECT_EQ(std::string(static_cast<const char*>(missing.GetError())), "MIDI File does not exist.");
}

} // namespace

} // namespace ov
