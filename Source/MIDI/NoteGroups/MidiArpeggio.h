#pragma once

// CMidiArpeggio: the note group (kind 11) that rolls a chord beside an
// arpeggio sign, or the chords of both hands whose signs are linked into
// one chain: the highest arpeggio of the chain staggers the onsets of all
// the chain's notes, each distinct pitch a step of spread later than the one
// before (upwards, or downwards for type 1), every note keeping its end.
// Linked with its arpeggio chunk as score partner. GUI thread.

#include "MIDI/NoteGroups/MidiNoteGroup.h"

namespace ov {

class CArpeggioChunk;

class CMidiArpeggio : public CMidiNoteGroup {
public:
    explicit CMidiArpeggio(LONG id) : CMidiNoteGroup(kArpeggio, id) {}

    // The measures of the whole chain's notes.
    std::vector<CMidiMeasure*> GetMeasures() const override;
    void MarkMeasuresChanged() override;
    // A change anywhere rolls the whole chain again.
    void OnMeasureChanged(CMidiMeasure* measure) override;
    // The measure is not read: the highest arpeggio rolls its chain.
    void Apply(CMidiMeasure& measure) override;

private:
    // The groups of the chain from the highest arpeggio down, at most as
    // many as the part has staves; this one alone without a chunk.
    std::vector<const CMidiArpeggio*> GetChain() const;
    std::vector<CMidiNote*> GetChainNotes() const;
};

} // namespace ov
