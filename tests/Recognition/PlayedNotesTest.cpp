// The notes of a Standard MIDI File as the whole-score accuracy benchmark
// reads them with the program's reader: the judging script's own made-up
// file (meta and system-exclusive events between running-status events, a
// note-on of velocity 0 as its note-off, two channels, a key sounding
// twice at once, a note never released), bare and in an RMID wrapper, gives
// the onsets and pitches that script reads; a note the reader splits into
// tied pieces at its measures is one note again.

#include "Recognition/PlayedNotes.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace ov::test {
namespace {

QByteArray Number(std::uint32_t value, int bytes, bool bigEndian = true)
{
    QByteArray text;
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        text.append(static_cast<char>((value >> shift) & 0xFF));
    }
    return text;
}

// A file of format 1 with the one track of division 96.
QByteArray MidiFile(const QByteArray& track)
{
    return QByteArray("MThd") + Number(6, 4) + Number(1, 2) + Number(1, 2) + Number(96, 2) + QByteArray("MTrk")
           + Number(static_cast<std::uint32_t>(track.size()), 4) + track;
}

QByteArray Rmid(const QByteArray& smf)
{
    const auto size = static_cast<std::uint32_t>(smf.size());
    return QByteArray("RIFF") + Number(size + 12, 4, false) + QByteArray("RMIDdata") + Number(size, 4, false) + smf;
}

bool ReadBytes(const QByteArray& bytes, SPlayedNotes& played, QString& error)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("notes.mid"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return ReadPlayedNotes(file.fileName(), played, error);
}

std::vector<std::pair<std::int64_t, int>> OnsetsAndPitches(const SPlayedNotes& played)
{
    std::vector<std::pair<std::int64_t, int>> notes;
    for (const SPlayedNote& note : played.notes)
        notes.emplace_back(note.onset, note.pitch);
    return notes;
}

TEST(PlayedNotesTest, ReadsTheOnsetsAndPitchesTheJudgingScriptReads)
{
    const QByteArray track = QByteArray::fromHex("00FF580404021808"
                                                 "00F0057E7F0901F7"
                                                 "00903C64004064"
                                                 "00FF0103616263"
                                                 "603C0000804040"
                                                 "30914350"
                                                 "8100F7020102"
                                                 "0081430000C0050006"
                                                 "00923C40303C40"
                                                 "30823C00303C00"
                                                 "0090486460FF2F00");
    const std::vector<std::pair<std::int64_t, int>> expected = {{0, 60}, {0, 64}, {144, 67},
                                                                {272, 60}, {320, 60}, {416, 72}};
    for (const QByteArray& file : {MidiFile(track), Rmid(MidiFile(track))}) {
        SPlayedNotes played;
        QString error;
        ASSERT_TRUE(ReadBytes(file, played, error)) << error.toStdString();
        EXPECT_EQ(played.division, 96);
        EXPECT_EQ(OnsetsAndPitches(played), expected);
        // The key sounding twice at once: the newer note ends first.
        ASSERT_EQ(played.notes.size(), expected.size());
        EXPECT_EQ(played.notes[2].length, 128);
        EXPECT_EQ(played.notes[3].length, 144);
        EXPECT_EQ(played.notes[4].length, 48);
        // Never released: it ends with its track.
        EXPECT_EQ(played.notes[5].length, 96);
    }
}

TEST(PlayedNotesTest, ANoteOverSeveralMeasuresIsOneNote)
{
    // Ten quarters from the start of a 4/4 piece, then a quarter.
    const QByteArray track = QByteArray::fromHex("00903C40"
                                                 "8740803C40"
                                                 "00903E40"
                                                 "60803E40"
                                                 "00FF2F00");
    SPlayedNotes played;
    QString error;
    ASSERT_TRUE(ReadBytes(MidiFile(track), played, error)) << error.toStdString();
    ASSERT_EQ(played.notes.size(), 2U);
    EXPECT_EQ(played.notes[0].onset, 0);
    EXPECT_EQ(played.notes[0].length, 960);
    EXPECT_EQ(played.notes[1].onset, 960);
    EXPECT_EQ(played.notes[1].pitch, 62);
}

TEST(PlayedNotesTest, AFileTheReaderRefusesGivesItsReason)
{
    SPlayedNotes played;
    QString error;
    EXPECT_FALSE(ReadBytes(QByteArray("MThd") + Number(6, 4), played, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace ov::test
