// Files built byte by byte are read and written back: the tests' own parser
// finds the same events in both, chunk by chunk (tick, status with channel,
// data, bodies byte for byte), whatever running status, note-offs of
// velocity 0 and the order of events at one tick the input used.

#include "MIDI/Files/MidiFileParser.h"
#include "MIDI/Files/MidiFileWriter.h"
#include "MIDI/MidiFileTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace ov {

namespace {

using test::ByteBuilder;
using test::FileChunk;
using test::FileEvent;
using test::FileParser;
using test::MidiFile;
using test::ParsedFile;
using test::TrackChunk;

ByteBuilder& Meta(ByteBuilder& events, DWORD delta, unsigned type, const std::vector<BYTE>& body)
{
    return events.VarLen(delta).U8(0xFF).U8(type).VarLen(static_cast<DWORD>(body.size())).Bytes(body);
}

std::vector<BYTE> Text(const std::string& text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

std::vector<BYTE> Ended(ByteBuilder events)
{
    return TrackChunk(Meta(events, 0, 0x2F, {}));
}

bool IsMeta(const FileEvent& event, BYTE type)
{
    return event.bytes.size() >= 2 && event.bytes[0] == 0xFF && event.bytes[1] == type;
}

// The events a chunk means: a note-off of velocity 0, or a note-on of
// velocity 0, as the note-off of velocity 64 the reader takes it for, no end of track, no channel prefix at the tick
// of an instrument name (the writer names the instrument's channel before
// each name), in order of tick and bytes; one line each.
std::string Meaning(const FileChunk& chunk)
{
    const auto namesAt = [&chunk](LONG tick) {
        return std::any_of(chunk.begin(), chunk.end(),
                           [tick](const FileEvent& event) { return event.tick == tick && IsMeta(event, 0x04); });
    };
    std::vector<FileEvent> events;
    for (FileEvent event : chunk) {
        if (IsMeta(event, 0x2F) || (IsMeta(event, 0x20) && namesAt(event.tick)))
            continue;
        const int kind = event.bytes[0] & 0xF0;
        if ((kind == 0x90 || kind == 0x80) && event.bytes.size() == 3 && event.bytes[2] == 0) {
            event.bytes[0] = static_cast<BYTE>(0x80 | (event.bytes[0] & 0x0F));
            event.bytes[2] = 64;
        }
        events.push_back(event);
    }
    std::sort(events.begin(), events.end(), [](const FileEvent& a, const FileEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.bytes < b.bytes;
    });
    std::ostringstream text;
    for (const FileEvent& event : events) {
        text << event.tick << ':';
        for (const BYTE byte : event.bytes)
            text << ' ' << static_cast<int>(byte);
        text << '\n';
    }
    return text.str();
}

struct RoundTripCase {
    const char* name;
    std::function<std::vector<BYTE>()> file;
    // The format the model writes back (format 2 comes back as format 1).
    int writtenFormat;
};

class MidiFileWriterRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(MidiFileWriterRoundTripTest, WritesBackTheEventsItRead)
{
    const RoundTripCase& row = GetParam();
    const std::vector<BYTE> bytes = row.file();
    test::ReadMidiModel read;
    ASSERT_TRUE(read.Read(bytes)) << read.error;
    QTemporaryDir directory;
    const QString path = directory.filePath("again.mid");
    CMidiFileWriter writer(read.model);
    ASSERT_TRUE(writer.Write(CMidiFileWriter::kModePerformance, CString(path)))
        << static_cast<const char*>(writer.GetErrorText());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    const ParsedFile before =
        FileParser(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())), true)
            .Parse();
    const ParsedFile after = FileParser(file.readAll()).Parse();
    ASSERT_TRUE(before.error.empty()) << before.error;
    ASSERT_TRUE(after.error.empty()) << after.error;
    EXPECT_EQ(after.format, row.writtenFormat);
    EXPECT_EQ(after.division, before.division);
    ASSERT_EQ(after.chunks.size(), before.chunks.size());
    for (std::size_t chunk = 0; chunk < before.chunks.size(); ++chunk) {
        EXPECT_EQ(Meaning(after.chunks[chunk]), Meaning(before.chunks[chunk])) << "chunk " << chunk;
        ASSERT_FALSE(after.chunks[chunk].empty());
        EXPECT_TRUE(IsMeta(after.chunks[chunk].back(), 0x2F)) << "chunk " << chunk << " ends with its end";
        EXPECT_EQ(std::count_if(after.chunks[chunk].begin(), after.chunks[chunk].end(),
                                [](const FileEvent& event) { return IsMeta(event, 0x2F); }),
                  1);
    }
}

// Every channel kind on channel 2 and the drum channel, with running status
// across a meta and a system-exclusive event.
ByteBuilder ChannelEvents()
{
    ByteBuilder events;
    events.U8(0).U8(0xC2).U8(40).U8(0).U8(0x92).U8(60).U8(90).U8(0).U8(62).U8(91);
    Meta(events, 10, 0x01, Text("cue"));
    events.VarLen(0).U8(0xF0).VarLen(3).U8(0x7E).U8(0x01).U8(0xF7);
    events.VarLen(5).U8(64).U8(92).VarLen(5).U8(60).U8(0).U8(0).U8(0x82).U8(62).U8(33);
    events.VarLen(0).U8(0xB2).U8(7).U8(100).VarLen(1).U8(64).U8(127).VarLen(1).U8(10).U8(20);
    events.VarLen(0).U8(0xE2).U8(0).U8(0x40).VarLen(3).U8(0x7F).U8(0x7F);
    events.VarLen(0).U8(0xD2).U8(50).VarLen(2).U8(0xA2).U8(64).U8(30);
    events.VarLen(700).U8(0x82).U8(64).U8(0).U8(0).U8(0x99).U8(36).U8(100).VarLen(30).U8(0x89).U8(36).U8(0);
    return events;
}

// A note of key 60 from tick 0 to 300 and one from 100 to 200, and a note
// held over three 4/4 systems of division 480.
ByteBuilder OverlappingAndLongNotes()
{
    ByteBuilder events;
    events.U8(0).U8(0x90).U8(60).U8(90).VarLen(100).U8(0x90).U8(60).U8(80);
    events.VarLen(100).U8(0x80).U8(60).U8(10).VarLen(100).U8(0x80).U8(60).U8(20);
    events.VarLen(0).U8(0x90).U8(48).U8(70).VarLen(5000).U8(0x80).U8(48).U8(0);
    return events;
}

// Every meta type the reader knows, and two it does not.
ByteBuilder ConductorEvents()
{
    ByteBuilder events;
    Meta(events, 0, 0x00, { 0, 7 });
    Meta(events, 0, 0x02, Text("(c) nobody"));
    Meta(events, 0, 0x03, Text("Conductor"));
    Meta(events, 0, 0x51, { 0x07, 0xA1, 0x20 });
    Meta(events, 0, 0x54, { 0x60, 0, 3, 0, 0 });
    Meta(events, 0, 0x58, { 3, 2, 24, 8 });
    Meta(events, 0, 0x59, { 0xFE, 1 });
    Meta(events, 0, 0x21, { 2 });
    Meta(events, 0, 0x06, Text("Intro"));
    Meta(events, 0, 0x07, Text("cue"));
    Meta(events, 0, 0x08, Text("Song"));
    Meta(events, 0, 0x09, Text("Port A"));
    Meta(events, 0, 0x7F, { 0, 0, 0x41, 1 });
    Meta(events, 0, 0x10, Text("?"));
    Meta(events, 1440, 0x51, { 0x06, 0x1A, 0x80 });
    return events;
}

// A channel prefix naming channel 3 for an instrument name, a lyric and an
// escaped message.
ByteBuilder NamedEvents()
{
    ByteBuilder events;
    Meta(events, 0, 0x20, { 3 });
    Meta(events, 0, 0x04, Text("Flute"));
    events.VarLen(0).U8(0x93).U8(72).U8(60);
    Meta(events, 0, 0x05, Text("la"));
    events.VarLen(10).U8(0xF7).VarLen(2).U8(0xF3).U8(0x01);
    events.VarLen(20).U8(0x83).U8(72).U8(0);
    Meta(events, 0, 0x20, { 5 });
    return events;
}

const RoundTripCase kRoundTripCases[] = {
    { "FormatZero",
      [] {
          ByteBuilder events = ConductorEvents();
          events.Bytes(ChannelEvents().Get());
          return MidiFile(0, 480, { Ended(events) });
      },
      0 },
    { "FormatOneWithAnEmptyChunk",
      [] {
          return MidiFile(1, 480, { Ended(ConductorEvents()), Ended(ChannelEvents()), Ended(OverlappingAndLongNotes()),
                                   TrackChunk(ByteBuilder()), Ended(NamedEvents()) });
      },
      1 },
    { "FormatTwo",
      [] { return MidiFile(2, 96, { Ended(OverlappingAndLongNotes()), Ended(NamedEvents()), Ended(ChannelEvents()) }); },
      1 },
    // 25 frames a second of 40 ticks: the division word comes back as it was.
    { "SmpteDivision", [] { return MidiFile(1, 0xE728, { Ended(ConductorEvents()), Ended(OverlappingAndLongNotes()) }); },
      1 },
};

INSTANTIATE_TEST_SUITE_P(Files, MidiFileWriterRoundTripTest, ::testing::ValuesIn(kRoundTripCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

} // namespace

} // namespace ov
