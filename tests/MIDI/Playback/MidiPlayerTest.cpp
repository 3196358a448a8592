// The player's buffer entries read back: two parts through a repeat and a
// D.C., overlapping notes of one pitch (also two voices of an imported score
// on one key), a tie ending in a piece the player leaves out, a tie over a
// repeat's end, what is left unsent, a fill cut
// inside an event, a loop over the whole piece, and the taken entries that
// light notes up (a stale one after a reset dropped).

#include "MIDI/Playback/MidiPlayer.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "MIDI/MidiModelWalk.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiTransport.h"
#include "MIDI/Playback/PlaybackScoreSupport.h"
#include "MIDI/Playback/PlaybackTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::BufferEntry;
using test::Drain;
using test::Messages;
using test::NoteOff;
using test::NoteOn;
using Timed = std::pair<LONG, DWORD>;

constexpr int kStartRepeat = CBarlineChunk::kStartRepeat;
constexpr int kEndRepeat = CBarlineChunk::kEndRepeat;

// An event of three messages (1 to 3 in the second data byte), numbered in
// the first.
class ThreeMessageEvent : public CMidiTrackEvent {
public:
    ThreeMessageEvent(LONG id, int number) : CMidiTrackEvent(id, kControlChange), m_number(number) {}
    int GetMessageCount() const override { return 3; }
    DWORD GetMessage(int index) const override { return Message(m_number, index); }
    static DWORD Message(int number, int index)
    {
        return 1u << 24 | static_cast<DWORD>(index) << 16 | static_cast<DWORD>(number % 128) << 8 | 0xB0;
    }

private:
    int m_number;
};

class MidiPlayerTest : public test::PlaybackEngineTest {
protected:
    void SetUp() override { document.AddView(&view); }
    void TearDown() override { document.RemoveView(&view); }

    CMidiTransport& TransportOf(test::PlaybackScore& score)
    {
        score.midi.EnsureTempoEvent();
        score.midi.GetTempoEvent()->SetTempo(kMillisecondTempo);
        return Playback().GetTransportOf(score.midi);
    }
    // The transport starts without the engine: the player's first fill.
    std::vector<BufferEntry> FirstFill(CMidiTransport& transport)
    {
        transport.PrepareStart();
        return Drain(transport.GetPlayer()->GetBuffer());
    }
    CMidiNote* Note(test::PlaybackScore& score, int column, int staff, LONG time, LONG duration, int pitch)
    {
        return AddNote(*score.Measure(column, staff), score.midi, time, duration, pitch);
    }
};

TEST_F(MidiPlayerTest, TwoPartsPlayTheirMessagesInOrderThroughARepeatAndADaCapo)
{
    // Part 0: |: A B :| D.C. C, played A B A B A B C; part 1: A B C.
    test::PlaybackScore score(3, 1, &document);
    score.Apply({ { 0, kStartRepeat }, { 2, kEndRepeat, 0, false, 2, { CJumpChunk::kDaCapo } } });
    CMidiPart* second = score.AddScorePart(3);
    const LONG L = score.MidiSystem(0)->GetLength();
    Note(score, 0, 0, 0, 100, 60);
    Note(score, 1, 0, 10, 100, 62);
    Note(score, 2, 0, 0, 100, 64);
    auto* other = second->GetSystemAt(0)->GetTrackMeasure(*second->GetTrack(1));
    AddNote(*other, score.midi, 50, 100, 70);
    AddNote(*second->GetSystemAt(2)->GetTrackMeasure(*second->GetTrack(1)), score.midi, 0, 100, 72);

    CMidiTransport& transport = TransportOf(score);
    const std::vector<Timed> got = Messages(FirstFill(transport));
    std::vector<Timed> expected = { { 0, NoteOn(60) }, { 50, NoteOn(70) }, { 100, NoteOff(60) }, { 150, NoteOff(70) },
                                    { L + 10, NoteOn(62) }, { L + 110, NoteOff(62) },
                                    // The second pass of part 0 beside part 1's last column.
                                    { 2 * L, NoteOn(60) }, { 2 * L, NoteOn(72) }, { 2 * L + 100, NoteOff(60) },
                                    { 2 * L + 100, NoteOff(72) }, { 3 * L + 10, NoteOn(62) },
                                    { 3 * L + 110, NoteOff(62) }, { 4 * L, NoteOn(60) }, { 4 * L + 100, NoteOff(60) },
                                    { 5 * L + 10, NoteOn(62) }, { 5 * L + 110, NoteOff(62) }, { 6 * L, NoteOn(64) },
                                    { 6 * L + 100, NoteOff(64) } };
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(transport.GetPlayer()->Refill() && transport.GetPlayer()->GetUnconfirmedCount() == 0)
        << "nothing more to put";
    EXPECT_EQ(transport.GetPartEnds(), (std::vector<int>{ static_cast<int>(7 * L) + 1, static_cast<int>(3 * L) + 1 }));
}

TEST_F(MidiPlayerTest, OverlappingNotesOfOnePitchSendOnlyTheLaterNoteOff)
{
    test::PlaybackScore score(2, 1, &document);
    Note(score, 0, 0, 0, 100, 60);
    Note(score, 0, 0, 50, 100, 60);
    Note(score, 0, 0, 60, 10, 61);
    const std::vector<Timed> got = Messages(FirstFill(TransportOf(score)));
    EXPECT_EQ(got, (std::vector<Timed>{ { 0, NoteOn(60) }, { 50, NoteOn(60) }, { 60, NoteOn(61) },
                                        { 70, NoteOff(61) }, { 150, NoteOff(60) } }));
}

TEST_F(MidiPlayerTest, ATieEndingInAPieceOfNoLengthAtTheBarlineStillEndsItsNote)
{
    // A recognised measure fuller than its signature leaves a tie's last
    // piece with no length at the measure's end: the player leaves the
    // piece out, but the key struck must still be released.
    test::PlaybackScore score(2, 1, &document);
    const LONG L = score.MidiSystem(0)->GetLength();
    CMidiNote* first = Note(score, 0, 0, L - 10, 10, 84);
    CMidiNote* last = Note(score, 0, 0, L, 0, 84);
    ASSERT_TRUE(first->SetNextTie(last));
    ASSERT_FALSE(last->CanEdit(false)) << "the piece the player leaves out";
    const std::vector<Timed> got = Messages(FirstFill(TransportOf(score)));
    EXPECT_EQ(got, (std::vector<Timed>{ { L - 10, NoteOn(84) }, { L, NoteOff(84) } }));
}

// Two voices of a MusicXML file sound one key at once: the import keeps a
// note in each voice and the model a MIDI note for each, on the instrument
// of its voice. The player strikes the key once per voice. Where the
// voices' instruments have a channel each (as the automatic allocation
// gives them while channels suffice) each note ends at its own time; where
// they share a channel, the shorter note's note-off is not sent, so that it
// does not cut the longer note short.
TEST_F(MidiPlayerTest, TwoVoicesOfAnImportedScoreOnOneKeySoundEachNoteToItsEnd)
{
    // 4/4: voice 1 holds C5 for a half note; voice 2 plays C5 and D5 as
    // quarters under it.
    const auto note = [](const char* step, int duration, int voice, const char* type) {
        return std::string("<note><pitch><step>") + step + "</step><octave>5</octave></pitch><duration>"
               + std::to_string(duration) + "</duration><voice>" + std::to_string(voice) + "</voice><type>" + type
               + "</type></note>";
    };
    const auto halfRest = [](int voice) {
        return "<note><rest/><duration>2</duration><voice>" + std::to_string(voice)
               + "</voice><type>half</type></note>";
    };
    const QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("unison.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::OnePartScore({ "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4"
                                    "</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
                                    + note("C", 2, 1, "half") + halfRest(1) + "<backup><duration>4</duration></backup>"
                                    + note("C", 1, 2, "quarter") + note("D", 1, 2, "quarter") + halfRest(2) }));
    file.close();

    struct Case {
        const char* name;
        BYTE secondChannel;
    };
    for (const Case& each : { Case{ "a channel each", 1 }, Case{ "one shared channel", 0 } }) {
        SCOPED_TRACE(each.name);
        CScore score;
        CHeadlessScoreDocument scoreDocument;
        ASSERT_TRUE(ImportMusicXml(score, scoreDocument, CString(file.fileName())));
        CMidi model(&document);
        score.LinkMidi(model, true);
        model.EnsureTempoEvent();
        model.GetTempoEvent()->SetTempo(kMillisecondTempo);

        // The MIDI notes of the key: one per voice, both at 0, the upper
        // voice's the longer one.
        std::vector<const CMidiNote*> unison;
        test::ForEachModelEvent(model, [&unison](int, const CMidiTrackEvent& event) {
            const auto* midiNote = dynamic_cast<const CMidiNote*>(&event);
            if (midiNote != nullptr && midiNote->GetPitch() == 72)
                unison.push_back(midiNote);
        });
        ASSERT_EQ(unison.size(), 2U);
        std::sort(unison.begin(), unison.end(),
                  [](const CMidiNote* a, const CMidiNote* b) { return a->GetVoice() < b->GetVoice(); });
        const CMidiNote& upper = *unison[0];
        const CMidiNote& lower = *unison[1];
        EXPECT_EQ(upper.GetAbsoluteTime(), 0);
        EXPECT_EQ(lower.GetAbsoluteTime(), 0);
        ASSERT_NE(upper.GetInstrument(), lower.GetInstrument());
        ASSERT_GT(upper.GetDuration(), lower.GetDuration());
        for (const CMidiNote* voiceNote : unison) {
            CMidiInstrument* instrument = voiceNote->GetInstrument();
            instrument->SetLocked(true);
            instrument->SetDevice(1);
            instrument->SetChannel(voiceNote == &upper ? 0 : each.secondChannel);
        }

        std::vector<Timed> key;
        for (const Timed& message : Messages(FirstFill(Playback().GetTransportOf(model)))) {
            if ((message.second >> 8 & 0x7F) == 72)
                key.push_back({ message.first, message.second & 0xFFFF });
        }
        std::vector<Timed> expected = { { 0, NoteOn(72) & 0xFFFF },
                                        { 0, (NoteOn(72) & 0xFFFF) + each.secondChannel },
                                        { upper.GetDuration(), NoteOff(72) & 0xFFFF } };
        if (each.secondChannel != 0)
            expected.push_back({ lower.GetDuration(), (NoteOff(72) & 0xFFFF) + each.secondChannel });
        std::sort(key.begin(), key.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(key, expected);
    }
}

TEST_F(MidiPlayerTest, ATieOverARepeatsEndIsEndedAtTheJumpAndStruckAgainAfterIt)
{
    // |: A B [1. C :| [2. D, played A B C A B D; a note from the middle of
    // C tied into D.
    test::PlaybackScore score(4, 1, &document);
    score.Apply({ { 0, kStartRepeat },
                  { 2, CBarlineChunk::kSingle, 0b1 },
                  { 3, kEndRepeat, 0b10, true },
                  { 4, CBarlineChunk::kFinal, 0, true } });
    const LONG L = score.MidiSystem(0)->GetLength();
    CMidiNote* tied = Note(score, 2, 0, L / 2, 0, 60);
    ASSERT_TRUE(score.Track(0)->SetNoteDuration(*tied, L));
    ASSERT_NE(tied->GetNextTie(), nullptr) << "the second piece in D";

    const std::vector<BufferEntry> entries = FirstFill(TransportOf(score));
    EXPECT_EQ(Messages(entries),
              (std::vector<Timed>{ { 2 * L + L / 2, NoteOn(60) },
                                   { 3 * L, NoteOff(60) },    // ended where the order jumps back
                                   { 5 * L, NoteOn(60) },     // struck again: the order jumped before D
                                   { 5 * L + L / 2, NoteOff(60) } }));
    const auto forced = std::find_if(entries.begin(), entries.end(),
                                     [](const BufferEntry& entry) { return entry.message == NoteOff(60); });
    ASSERT_NE(forced, entries.end());
    EXPECT_EQ(forced->backward, NoteOn(60)) << "running back over the jump sounds the note again";
}

TEST_F(MidiPlayerTest, TempoOffTheModelsFirstTrackAndNoteOnsAtTheStopTickStayUnsent)
{
    test::PlaybackScore score(3, 1, &document);
    const LONG L = score.MidiSystem(0)->GetLength();
    score.midi.SetPlayRange(0, 0, false);
    Note(score, 0, 0, L - 100, 100, 60);
    Note(score, 1, 0, 0, 100, 62);
    // A tempo event of another part stands on that part's first track.
    CMidiPart* second = score.AddScorePart(3);
    auto* otherTempo = new CMidiTempo(score.midi.NewId(), 300000);
    otherTempo->SetTimes(10, 10);
    second->GetSystemAt(0)->GetTrackMeasure(*second->GetTrack(1))->AddEvent(*otherTempo);
    ASSERT_EQ(otherTempo->GetTrack(), second->GetTrack(0));
    auto* conductorTempo = new CMidiTempo(score.midi.NewId(), 400000);
    conductorTempo->SetTimes(20, 20);
    score.MidiSystem(0)->GetTrackMeasure(*score.midiPart->GetTrack(0))->AddEvent(*conductorTempo);

    CMidiTransport& transport = TransportOf(score);
    ASSERT_EQ(transport.GetStopTick(), L);
    const std::vector<BufferEntry> entries = FirstFill(transport);
    EXPECT_EQ(Messages(entries), (std::vector<Timed>{ { L - 100, NoteOn(60) }, { L, NoteOff(60) } }));
    std::vector<Timed> tempi;
    for (const BufferEntry& entry : entries) {
        if (entry.message >> 24 == 137)
            tempi.emplace_back(entry.time, entry.message & 0xFFFFFF);
    }
    EXPECT_EQ(tempi, (std::vector<Timed>{ { 0, kMillisecondTempo }, { 20, 400000 } }));
    EXPECT_FALSE(transport.GetPlayer()->Fill()) << "past the stop tick without a loop";
}

TEST_F(MidiPlayerTest, AFillCutInsideAnEventGoesOnWithItsNextMessage)
{
    test::PlaybackScore score(2, 1, &document);
    constexpr int kEvents = 400;
    std::vector<DWORD> expected;
    for (int number = 0; number < kEvents; ++number) {
        auto* event = new ThreeMessageEvent(score.midi.NewId(), number);
        event->SetTimes(number, number);
        score.Measure(0, 0)->AddEvent(*event);
        for (int index = 1; index <= 3; ++index)
            expected.push_back(ThreeMessageEvent::Message(number, index));
    }
    CMidiTransport& transport = TransportOf(score);
    std::vector<BufferEntry> entries = FirstFill(transport);
    ASSERT_EQ(entries.size(), CMidiPlayer::kBufferCapacity / 4) << "filled to the full mark";
    const DWORD lastIndex = (entries.back().message >> 16) & 0x7F;
    EXPECT_NE(lastIndex, 3u) << "the full buffer cut an event";
    for (int round = 0; round < 10; ++round) {
        transport.GetPlayer()->Refill();
        const std::vector<BufferEntry> more = Drain(transport.GetPlayer()->GetBuffer());
        entries.insert(entries.end(), more.begin(), more.end());
    }
    std::vector<DWORD> got;
    for (const BufferEntry& entry : entries) {
        if ((entry.message & 0xFF) == 0xB0)
            got.push_back(entry.message);
    }
    EXPECT_EQ(got, expected) << "every message once, in order";
}

TEST_F(MidiPlayerTest, ALoopWithoutStopTickGoesBackAfterTheLongestPart)
{
    // Part 0 plays five columns (|: A B :| C), part 1 three.
    test::PlaybackScore score(3, 1, &document);
    score.Apply({ { 0, kStartRepeat }, { 2, kEndRepeat } });
    score.AddScorePart(3);
    const LONG L = score.MidiSystem(0)->GetLength();
    Note(score, 0, 0, 0, 100, 60);
    score.midi.SetLoop(true);
    CMidiTransport& transport = TransportOf(score);
    ASSERT_EQ(transport.GetStopTick(), -1);

    const std::vector<Timed> first = Messages(FirstFill(transport));
    EXPECT_EQ(first, (std::vector<Timed>{ { 0, NoteOn(60) }, { 100, NoteOff(60) }, { 2 * L, NoteOn(60) },
                                          { 2 * L + 100, NoteOff(60) } }));
    ASSERT_TRUE(transport.GetPlayer()->Refill());
    const std::vector<BufferEntry> again = Drain(transport.GetPlayer()->GetBuffer());
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front().message, CMidiPlayer::kLoopCode << 24) << "back to the range start, tick 0";
    EXPECT_EQ(again.front().time, 5 * L) << "after the longest part's play order, not at the largest tick";
    EXPECT_EQ(Messages(again), first) << "the range start plays again";
}

TEST_F(MidiPlayerTest, TakenNotesLightUpAndAStaleNotificationAfterAResetIsDropped)
{
    test::PlaybackScore score(2, 1, &document);
    CMidiNote* first = Note(score, 0, 0, 0, 100, 60);
    CMidiNote* second = Note(score, 0, 0, 50, 100, 62);
    CMidiTransport& transport = TransportOf(score);
    const std::vector<BufferEntry> entries = FirstFill(transport);
    CMidiPlayer& player = *transport.GetPlayer();
    windows.updates.clear();

    void* stale = nullptr;
    for (const BufferEntry& entry : entries) {
        if (entry.record != nullptr) {
            player.OnTakenEvent(entry.record);
            stale = entry.record;
        }
        if (entry.message == NoteOn(62)) {
            EXPECT_EQ(player.GetHighlighted().size(), 2u) << "both notes sound";
        }
    }
    const std::vector<test::ViewUpdate> lights = windows.Of(1);
    ASSERT_EQ(lights.size(), 4u) << "one hint per note-on and note-off";
    EXPECT_TRUE(lights[0].on);
    EXPECT_EQ(lights[0].event, first);
    EXPECT_TRUE(lights[1].on);
    EXPECT_EQ(lights[1].event, second);
    EXPECT_FALSE(lights[2].on);
    EXPECT_EQ(lights[2].event, first) << "a note-off names the note it ends";
    EXPECT_FALSE(lights[3].on);
    EXPECT_TRUE(player.GetHighlighted().empty());
    EXPECT_EQ(transport.GetPartPositions().front(), 150) << "the part reached the last note-off";

    windows.updates.clear();
    transport.Reset();
    EXPECT_EQ(windows.Hints(), (std::vector<LPARAM>{ 13 })) << "a reset tells the views";
    transport.PrepareStart();
    windows.updates.clear();
    const int unconfirmed = player.GetUnconfirmedCount();
    player.OnTakenEvent(stale);
    EXPECT_EQ(player.GetUnconfirmedCount(), unconfirmed) << "the old key matches nothing";
    EXPECT_TRUE(windows.Of(1).empty());
}

} // namespace
} // namespace ov
