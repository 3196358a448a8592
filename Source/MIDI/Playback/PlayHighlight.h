#pragma once

// CPlayHighlight: the hint object (hint 1) of a note that starts or stops
// sounding, sent to the document's views while it plays. It carries the
// sent record of the event, the event (for a note-off the note it ends)
// and the score note linked to the first piece of that note's tie chain,
// which the score view lights up. Lives on the sender's stack for the
// call. GUI thread.

#include "MIDI/Playback/MidiEventPos.h"
#include "Mac/MacMFC/Object.h"

namespace ov {

class CMidiTrackEvent;
class CNoteBaseChunk;

class CPlayHighlight : public CObject {
    DECLARE_DYNAMIC(CPlayHighlight)

public:
    static constexpr int kHintCode = 1;

    CPlayHighlight(const TMidiEventPos& position, bool on);

    int GetHintCode() const { return kHintCode; }
    const TMidiEventPos& GetPosition() const { return m_position; }
    CMidiTrackEvent* GetEvent() const { return m_pEvent; }
    // None when the note has no linked score note.
    CNoteBaseChunk* GetScoreNote() const { return m_pScoreNote; }
    bool IsOn() const { return m_bOn; }

private:
    TMidiEventPos m_position;
    CMidiTrackEvent* m_pEvent;
    CNoteBaseChunk* m_pScoreNote = nullptr;
    bool m_bOn;
};

} // namespace ov
