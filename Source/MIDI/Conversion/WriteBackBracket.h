#pragma once

// COpWriteBackBracket: the two ends of a write-back of edited MIDI measures
// as undoable steps around the recorded rebuild of their notation, so that
// one undo gives back the MIDI measures as well as the notation.
//
// The opening end unlinks the measures and the notes linked to note heads
// from the notation and switches the score-to-MIDI synchronisation off;
// undone (when the old notation is back) it links them to the heads they
// stood for again (making a note for a head whose note is gone), lets each
// note take its values from its head and the measure its key, links the
// other events the measure's chunks make with their chunks again (their
// values come back with their undone deletions), switches the
// synchronisation on and updates the spans of the measures' staves, so that
// note groups (a trill, a slur) play the restored notes again. The closing
// end links the measures again, switches the synchronisation on, refills
// the MIDI measures from the new notation (whatever an undo left in them
// without a record goes first) and updates the spans of their staves, so
// that note groups play the rebuilt notes; undone it switches the
// synchronisation off and clears what the refill made, so that the undone
// emptying of the measures gives back their own events.
//
// Measures are kept as MIDI paths and score coordinates (part, staff,
// column), notes and heads as ids. GUI thread.

#include "MIDI/Conversion/WriteBackSnapshot.h"
#include "Score/Operations/Midi/MidiAtomOperation.h"

#include "Mac/MacMFC/WinTypes.h"

#include <memory>
#include <utility>
#include <vector>

namespace ov {

class CMeasure;
class CMidiMeasure;
class COperationRecorder;

class COpWriteBackBracket final : public CMidiAtomOperation {
public:
    enum class EEnd { Opening, Closing };

    // The measures of the pairs (for the opening end with the links of
    // their notes to heads).
    COpWriteBackBracket(IMidiEditModel& model, EEnd end, const std::vector<SWriteBackPair>& pairs);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    void AttachToDocument(IOperationDocument* document) override;
    // Always true: a measure that is gone is passed over, and the switch
    // must follow the bracket whatever else happens.
    bool Apply() override;

    // Recorded with a history, else applied at once.
    static bool Run(COperationRecorder& recorder, IMidiEditModel& model, EEnd end,
                    const std::vector<SWriteBackPair>& pairs);

private:
    // An event other than a note and the chunk it stands for; a controller
    // event plays the chunk's message of the index.
    struct SChunkEvent {
        DWORD event = 0;
        DWORD chunk = 0;
        int index = -1;
    };
    struct SMeasure {
        SMidiPath path;
        int part = -1;
        int row = -1;
        int column = -1;
        // (MIDI note id or 0, note head id) for every head of the measure
        std::vector<std::pair<DWORD, DWORD>> links;
        // Every other event that a chunk of the measure makes
        std::vector<SChunkEvent> chunkEvents;
    };

    COpWriteBackBracket(EEnd end, bool undoing, std::vector<SMeasure> measures);
    // Both measures of an entry; false when either is gone.
    bool Resolve(SMeasure& entry, CMidiMeasure*& midi, CMeasure*& score) const;
    // The opening end, done and undone.
    bool Unlink();
    bool Relink();
    // The closing end, done and undone.
    bool Refill();
    bool Unfill();

    EEnd m_end;
    bool m_undoing = false;
    std::vector<SMeasure> m_measures;
};

} // namespace ov
