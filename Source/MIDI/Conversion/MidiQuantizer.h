#pragma once

// CMidiQuantizer: moves MIDI events onto a tick grid and rounds note
// lengths, so that played music can be written as notation. The start grid
// places note-ons and every other event; the length grid rounds either the
// note's length ("NoteDuration", the Quantize...Measures family) or its end
// ("NoteOff", the Quantize...Tracks family). A second pass harmonises the
// lengths of notes that start together; runs of notes in tuplet rhythm can
// be left off the straight grid.
//
// A small value object: the caller sets it up and runs one pass. With a
// recorder every change is a recorded MIDI operation of the caller's
// transaction (one undo takes the whole pass back); without one the events
// change directly. Grids are ticks; a grid below one tick is refused with a
// message and changes nothing. GUI thread (or the converter's worker thread,
// which owns the model while it runs).

#include "Mac/MacMFC/WinTypes.h"

#include <cstddef>

#include <vector>

namespace ov {

class CMidi;
class CMidiMeasure;
class CMidiNote;
class CMidiPart;
class CMidiTrack;
class CMidiTrackEvent;
class COperationRecorder;

class CMidiQuantizer {
public:
    // How a note length is rounded to its grid.
    enum EMode { kModeDown = 0, kModeUp = 1, kModeNearest = 2 };

    // A run of notes found in tuplet rhythm: its entries in time order, each
    // a note with its rounded length or a rest (no note) of a rounded gap.
    // The ratio is (0, 0) when the run does not fill whole grid cells.
    struct SEntry {
        CMidiNote* note = nullptr;
        LONG length = 0;
    };
    struct STupletGroup {
        int normal = 0;
        int actual = 0;
        std::vector<SEntry> entries;

        bool HasRatio() const { return normal != 0 && actual != 0; }
        std::vector<CMidiNote*> GetNotes() const;
    };

    // Mode 2, tolerance 0, no tuplet groups, every event, no recorder.
    CMidiQuantizer() = default;

    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    LONG GetTolerance() const { return m_tolerance; }
    void SetTolerance(LONG tolerance) { m_tolerance = tolerance; }
    bool GetTupletGroups() const { return m_bTupletGroups; }
    void SetTupletGroups(bool tupletGroups) { m_bTupletGroups = tupletGroups; }
    bool GetSelectedOnly() const { return m_bSelectedOnly; }
    void SetSelectedOnly(bool selectedOnly) { m_bSelectedOnly = selectedOnly; }
    // Only the marked events: what the MIDI views' selection marks.
    bool GetMarkedOnly() const { return m_bMarkedOnly; }
    void SetMarkedOnly(bool markedOnly) { m_bMarkedOnly = markedOnly; }
    COperationRecorder* GetRecorder() const { return m_pRecorder; }
    void SetRecorder(COperationRecorder* recorder) { m_pRecorder = recorder; }

    // ---- "NoteDuration": every measure of every track in scope. False,
    // changing nothing, when a grid is below one tick. ----
    bool QuantizeModelMeasures(CMidi& model, LONG startGrid, LONG lengthGrid);
    bool QuantizePartMeasures(CMidiPart& part, LONG startGrid, LONG lengthGrid);
    bool QuantizeTrackMeasures(CMidiTrack& track, LONG startGrid, LONG lengthGrid);
    // Note-ons and other events to the nearest multiple of the start grid,
    // the note's whole length (all its tied pieces) rounded by the mode to
    // the length grid; a note whose length rounds below one tick goes.
    bool QuantizeMeasure(CMidiMeasure& measure, LONG startGrid, LONG lengthGrid);

    // ---- "NoteOff": the note's end goes to the nearest multiple of the
    // length grid (the mode is not used). ----
    bool QuantizeModelTracks(CMidi& model, LONG startGrid, LONG lengthGrid);
    bool QuantizeTrack(CMidiTrack& track, LONG startGrid, LONG lengthGrid);

    // ---- notes that start together ----
    void HarmonizeModelChords(CMidi& model, bool harmonise);
    // With harmonise, a chord of several notes takes one length: the
    // longest in mode 1, the average in mode 2, the shortest otherwise. A
    // chord that lasts past the next chord's start is cut there (not the
    // measure's last chord).
    void HarmonizeChords(CMidiMeasure& measure, bool harmonise);

    // Mode 2: to the nearest multiple (a remainder of half the grid rounds
    // down); mode 1: up to the next multiple; mode 0: down. A grid below 1
    // leaves the value.
    LONG RoundByMode(LONG value, LONG grid) const;
    // Whether -tolerance < value mod grid < tolerance; false for a grid
    // below 1.
    bool IsOnGrid(LONG value, LONG grid) const;

    // ---- tuplet runs ----
    // The runs of the measure's notes whose lengths fit the tuplet grid
    // (grid x normal / actual) and that fill whole cells of the grid; only
    // runs with their ratio set are returned. None for a grid that gives no
    // tuplet grid.
    std::vector<STupletGroup> FindTupletGroups(CMidiMeasure& measure, int normal, int actual, LONG grid) const;
    // One run from candidate index next on, which it advances past the
    // notes it takes; tupletGrid is grid x normal / actual.
    STupletGroup FindTupletGroup(const CMidiMeasure& measure, const std::vector<CMidiNote*>& candidates,
                                 std::size_t& next, LONG grid, LONG tupletGrid) const;
    // The index of the first candidate from index from whose whole length
    // lies on the grid; the count when there is none.
    std::size_t NextGridNote(const std::vector<CMidiNote*>& candidates, std::size_t from, LONG grid) const;

private:
    // The variants of a note's new length.
    enum class ELength { kDuration, kNoteOff };

    bool QuantizeMeasureEvents(CMidiMeasure& measure, LONG startGrid, LONG lengthGrid, ELength kind);
    // The events a pass moves: no note ends, no continuing pieces, no
    // member of a tuplet run (with tuplet groups), only selected ones (with
    // selected only), only marked ones (with marked only).
    std::vector<CMidiTrackEvent*> CollectCandidates(CMidiMeasure& measure, LONG startGrid, LONG lengthGrid) const;
    // t to the nearest multiple of the grid.
    static LONG RoundNearest(LONG value, LONG grid);
    // The event to the tick from its system's start, recorded or direct.
    void MoveEvent(CMidiMeasure& measure, CMidiTrackEvent& event, LONG time);
    // The note to the tick from its system's start with the whole length.
    void MoveNote(CMidiNote& note, LONG systemStart, LONG time, LONG length);
    void SetLength(CMidiNote& note, LONG length);
    void DeleteNote(CMidiNote& note);
    // A grid (or with tuplet groups the tuplet grid) below one tick: the
    // message, and false.
    bool CheckGrids(LONG startGrid, LONG lengthGrid) const;

    int m_mode = kModeNearest;
    LONG m_tolerance = 0;
    bool m_bTupletGroups = false;
    bool m_bSelectedOnly = false;
    bool m_bMarkedOnly = false;
    COperationRecorder* m_pRecorder = nullptr;
};

} // namespace ov
