#pragma once

// CMidiToScoreConverter: turns a MIDI model into notation. A new, empty
// score receives one part per MIDI part, one staff per track (the fixed
// conductor track left out), one column per MIDI system, and every MIDI
// measure becomes clefs, a key signature, notes, rests, tuplets and ties;
// metronome marks follow the tempo events of the model's first track.
//
// Exactly one converter is current at a time: the document command makes
// one on its stack before it asks for the new document, whose new-document
// step finds it through GetCurrent and runs it. Construction registers it,
// makes its voice-grouping table and builds the spelling and beaming tables;
// destruction clears the registration.
//
// The conversion runs as a progress task: the worker thread builds the new
// score (which no view shows yet) without undo history while the GUI thread
// shows the modal progress dialog. The source model is only read, apart
// from the notation voices the voice assignment stores in its notes: the
// caller stops its playback first, and the converter sorts copies of the
// measures' event lists, never the lists the GUI thread plays and paints.
//
// ConvertMeasure is also the per-measure step of the write-back of edited
// MIDI measures (MidiWriteBack.h).
//
// MidiToScoreConverter.cpp (life, Run, the model), MidiToScorePart.cpp
// (columns, staves, tempo marks), MidiToScoreTrack.cpp (instrument, clefs,
// measures of one staff), MidiToScoreMeasure.cpp (one measure).

#include "MIDI/Conversion/NotatedValues.h"
#include "MIDI/Conversion/VoiceGroupTable.h"

#include "Mac/MacMFC/WinTypes.h"

#include <cstdint>
#include <functional>
#include <map>

namespace ov {

class CMeasure;
class CMidi;
class CMidiMeasure;
class CMidiPart;
class CMidiTrack;
class COperationRecorder;
class CPart;
class CScore;
class CStaff;
class IOperationDocument;
class IProgress;

class CMidiToScoreConverter {
public:
    // "MIDI to Score converting.\nPlease wait..."
    static constexpr UINT kProgressMessage = 259;
    // ConvertMeasure options: byte 1 normalises the voices, byte 2 turns
    // the stems of voices 1 and 3, byte 3 beams by beat groups; byte 0 is
    // not read; the upper 32 bits are the transposition in semitones.
    static constexpr std::uint64_t kNormalizeVoices = 0x100;
    static constexpr std::uint64_t kFlipOddStems = 0x10000;
    static constexpr std::uint64_t kBeamByBeats = 0x1000000;
    static constexpr std::uint64_t kTrackOptions = 0x01010101;
    static constexpr std::uint64_t kWriteBackOptions = 0x1;

    // The defaults of the MIDI To ENF dialog.
    static constexpr int kDefaultVoiceCount = 0;
    static constexpr int kDefaultMeasuresPerLine = 3;

    // Registers itself as the current converter (the one before is no
    // longer current).
    explicit CMidiToScoreConverter(CMidi& source);
    ~CMidiToScoreConverter();

    CMidiToScoreConverter(const CMidiToScoreConverter&) = delete;
    CMidiToScoreConverter& operator=(const CMidiToScoreConverter&) = delete;

    // The current converter, or none.
    static CMidiToScoreConverter* GetCurrent();

    CMidi& GetSource() const { return m_source; }
    // Voices 0..N may be used (0 to 3).
    void SetVoiceCount(int count) { m_voices.SetVoiceCount(count); }
    int GetVoiceCount() const { return m_voices.GetVoiceCount(); }
    // Measure columns per line; 0 leaves the layout alone.
    void SetMeasuresPerLine(int count) { m_measuresPerLine = count < 0 ? 0 : count; }
    int GetMeasuresPerLine() const { return m_measuresPerLine; }

    // Converts the source into the score (new and empty, bound to its
    // document) as the document's progress task; the operation document is
    // the one the recorder reports to (may be none). True on success; false when the
    // conversion failed or was cancelled (what was built stays).
    bool Run(CScore& score, IOperationDocument* document);

    // The task body: every MIDI part into a new score part, in one
    // transaction of a recorder without history. False when a part failed
    // or the progress was cancelled.
    bool ConvertModel(CScore& score, IOperationDocument* document, IProgress& progress);
    // Fills the new score part; none when a track failed or was cancelled.
    CPart* ConvertPart(CMidiPart& midiPart, CPart& part, COperationRecorder& recorder, IProgress& progress);
    // Fills one staff; none when cancelled.
    CStaff* ConvertTrack(CMidiTrack& track, CStaff& staff, COperationRecorder& recorder, IProgress& progress);

    // Writes one MIDI measure into one score measure: the key signature in
    // force, the voices, the post-passes the options ask for, shown when it
    // holds notes and hidden otherwise; linked with the MIDI measure when
    // the score is the one the model mirrors. Pairs of notes to tie across
    // a barline are added to pending. The score measure.
    static CMeasure* ConvertMeasure(CMidiMeasure& midiMeasure, CMeasure& measure, COperationRecorder& recorder,
                                    std::uint64_t options, CNotatedValues::PendingTies& pending);

    // The key of the measure's track at the end of its system (else of the
    // part's first track) as a signed count of sharps (FoldKey); 0 without
    // one.
    static int GetMeasureKey(const CMidiMeasure& measure);
    // A count beyond 7 sharps or flats taken modulo 8 with its sign.
    static int FoldKey(int sharps);
    // The clef a staff starts with for a mean pitch (0: no notes).
    static int GetFirstClef(int mean, bool percussion);
    // The clef a later measure takes for its mean from the current clef
    // (a mean of 0 keeps it).
    static int GetNextClef(int current, int mean);

private:
    CMidi& m_source;
    CVoiceGroupTable m_voices;
    int m_measuresPerLine = kDefaultMeasuresPerLine;
    // The score measures the measures of the track being converted went to.
    std::map<const CMidiMeasure*, CMeasure*> m_written;
};

} // namespace ov
