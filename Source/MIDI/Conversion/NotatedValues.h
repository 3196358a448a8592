#pragma once

// CNotatedValues: writes the voices of one MIDI measure into one score
// measure as notes, rests and tuplets a score can show. Every length is
// broken at beat lines and at the voice's own event times into plain or
// dotted values, the pieces of one note are tied, gaps become rests, and
// runs of notes whose lengths only fit a tuplet ratio become tuplets.
// TieAcrossMeasures then ties the notes a caller paired across barlines.
//
// Units: positions and lengths in the measure are 1/512 of a whole note (a
// quarter is 128); with the MIDI system's time signature n/den a beat is
// 512 / den units and division x 4 / den ticks. A position p stands at the
// measure fraction (p / beat units) x (beat ticks / system ticks). A length
// of 1/512 units is itself the value mask CMeasure::AddNote and AddRest
// take (highest bit the value, the set bits right below it dots).
//
// The writer does not own the measures; each CMidiNote written keeps the
// first and last head made for it (CMidiNote::SetHeads). Changes go through
// the caller's recorder (directly when it keeps no history). GUI thread, or
// the converter's worker thread that builds a score no view shows yet.

#include "Mac/MacMFC/WinTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ov {

class CChunk;
class CMeasure;
class CMidiMeasure;
class CMidiNote;
class CMidiTrackEvent;
class COperationRecorder;
class CPart;

class CNotatedValues {
public:
    static constexpr int kVoiceCount = 4;
    // Units of a whole note: the rest grid.
    static constexpr int kWholeUnits = 512;

    using VoiceEvents = std::vector<CMidiTrackEvent*>;
    // (note, the note that continues it) in two measures.
    using PendingTies = std::vector<std::pair<CMidiNote*, CMidiNote*>>;

    // The first and last head a piece of writing made (either may be none).
    struct SHeads {
        CChunk* first = nullptr;
        CChunk* last = nullptr;
    };
    // A tuplet ratio (normal in the time of which actual notes sound) and
    // the written value of its members in units.
    struct STuplet {
        int normal = 0;
        int actual = 0;
        int written = 0;
        std::vector<CMidiNote*> notes;
    };

    // The options' upper 32 bits are the transposition in semitones taken
    // off every pitch.
    CNotatedValues(CMidiMeasure& midiMeasure, CMeasure& measure, COperationRecorder& recorder,
                   std::uint64_t options);

    // The measure's events by notation voice: a note-on and its end in the
    // list of the note's voice (0-3; none else), meta events in voice 0's;
    // events a note group made are left out. In the measure's order.
    static std::array<VoiceEvents, kVoiceCount> CollectVoiceEvents(const CMidiMeasure& measure);
    // The same over a list of the measure's events in the list's order.
    static std::array<VoiceEvents, kVoiceCount> CollectVoiceEvents(const VoiceEvents& events);

    // Writes one voice's events (in notation-time order) into the measure;
    // a voice without notes gets the whole-measure rest. False, writing
    // nothing, when the time signature gives a beat of no ticks or no units
    // or the system has no length.
    bool ConvertVoice(const VoiceEvents& events, int voice);

    // One note at its notation time and length, split and tied; its first
    // head.
    CChunk* PlaceNote(CMidiNote& note, int voice);
    // Note splitting: pieces cut at grid lines (halving the grid for values
    // that are neither plain nor dotted) and at the split points given.
    SHeads SplitNote(int pitch, int start, int length, int grid, int voice, const std::vector<int>* splitPoints);
    SHeads SplitNoteInCell(int pitch, int start, int length, int grid, int voice,
                           const std::vector<int>* splitPoints);
    SHeads CreateNotePieces(int pitch, int start, int length, int grid, int voice,
                            const std::vector<int>* splitPoints);
    // Rest splitting: the same shape with the whole-note grid and no ties;
    // no rest where the voice slot of its time is taken.
    void SplitRest(int start, int length, int grid, int voice);
    void SplitRestPiece(int start, int length, int grid, int voice);
    void CreateRestPieces(int start, int length, int grid, int voice);

    // Whether a note of the duration (ticks) is a tuplet member, with units
    // per beat and ticks per beat for the time signature: its ratio and
    // written value when it is.
    static bool DetectTuplet(int unitsPerBeat, int ticksPerBeat, LONG duration, STuplet& tuplet);
    // Writes the group's notes at their times with the written value under
    // a tuplet of its ratio (the tuplet only when every note was written).
    bool CreateTuplet(const STuplet& group, int voice);

    // Up to the next multiple of a power-of-two grid: a value that is not
    // a multiple gets the grid added and every bit below it cleared.
    static int RoundUpToGrid(int value, int grid);
    // Whether the set bits form one unbroken run: a plain or dotted value
    // (0 passes too).
    static bool IsDottedForm(int value);

    // Ties the last head written for each pending note to the first head
    // of the note that continues it, in the score measures linked to their
    // MIDI measures; a pair whose measure lies outside the part goes to the
    // neighbour of the other one on its staff.
    static void TieAcrossMeasures(COperationRecorder& recorder, const PendingTies& pending, CPart* part);
    // The same with the score measure each MIDI measure was written into
    // given by the lookup (a conversion whose MIDI measures stay unlinked).
    using ScoreMeasureLookup = std::function<CMeasure*(const CMidiMeasure&)>;
    static void TieAcrossMeasures(COperationRecorder& recorder, const PendingTies& pending, CPart* part,
                                  const ScoreMeasureLookup& scoreMeasureOf);

    // ---- units of this measure ----
    int GetBeatUnits() const { return m_beatUnits; }
    LONG GetBeatTicks() const { return m_beatTicks; }
    // A tick time as a position, a tick length as a length (both truncated).
    int PositionOf(LONG ticks) const;
    int LengthOf(LONG ticks) const;
    // The measure fraction of a position.
    double FractionOf(int position) const;

private:
    // A head of the value at the position (a tablature head on a tablature
    // staff); none when the slot is taken or the value cannot be written.
    CChunk* WriteHead(int pitch, int position, int length, int voice);
    // A note tie between the two heads when both are note heads.
    void Tie(CChunk* from, CChunk* to);
    // The parts of [start, start + length) cut at the split points inside.
    static std::vector<std::pair<int, int>> CutAtSplitPoints(int start, int length,
                                                              const std::vector<int>* splitPoints);
    // A piece that starts and ends on grid lines but is neither plain nor
    // dotted: its plain head and the rest after it, tied.
    SHeads SplitAlignedNote(int pitch, int start, int length, int grid, int voice,
                            const std::vector<int>* splitPoints);
    // Flushes the group's notes one by one.
    void PlaceGroup(STuplet& group, int voice);

    CMidiMeasure& m_midiMeasure;
    CMeasure& m_measure;
    COperationRecorder& m_recorder;
    int m_transposition;
    int m_beatUnits = 0;
    LONG m_beatTicks = 0;
    LONG m_systemTicks = 0;
    int m_denominator = 0;
    std::vector<int> m_splitPoints;
};

} // namespace ov
