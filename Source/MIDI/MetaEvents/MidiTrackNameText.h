#pragma once

// CMidiTrackNameText: the track-name meta event (type 3). On a track linked
// to a staff it shows and writes the staff's name and renames the staff
// when edited; on a plain track the first track-name event names the
// track. The track re-reads its name when such an event enters or leaves
// it. GUI thread.

#include "MIDI/MetaEvents/MidiMetaText.h"

namespace ov {

class CMidiTrackNameText : public CMidiMetaText {
public:
    static constexpr int kType = 3;

    explicit CMidiTrackNameText(LONG id) : CMidiMetaText(id, kType) {}

    // The track's name on a staff track, else the own text.
    CString GetString() const override;
    // Stores the text; a placed event names its track unless the track is
    // a plain one with an earlier track-name event.
    void SetString(const CString& text) override;
    // A staff track renames its staff (name and abbreviation), recorded;
    // then the text changes as every text's.
    void ChangeString(COperationRecorder& recorder, const CString& text) override;

    CMidiTrackEvent* Clone() const override;
    bool AttachToMeasure(CMidiMeasure& measure) override;
    // After a detach with delete the track re-reads its name.
    bool DetachFromMeasure(CMidiMeasure& measure, bool destroy) override;
};

} // namespace ov
