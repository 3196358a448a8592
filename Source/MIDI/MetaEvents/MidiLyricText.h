#pragma once

// CMidiLyricText: the lyric meta event (type 5). In a model built from a
// score it stands for the first-verse syllable of a score column (a
// vertical event) and changes through it; TMidiLyric is the record of one
// lyric that the karaoke view and the measure's lyric list read.
// GUI thread.

#include "MIDI/MetaEvents/MidiMetaText.h"
#include "Score/Chunks/LyricSyllable.h"

namespace ov {

class CVerticalEventChunk;

struct TMidiLyric {
    TMidiLyric(const CLyricSyllable& lyricSyllable, LONG lyricTime, LONG lyricLength);
    TMidiLyric(const CString& text, char separator, int verse, LONG lyricTime, LONG lyricLength);

    CLyricSyllable syllable;
    LONG time;   // ticks from the start of the event's system
    LONG length; // ticks; 0 when there is none
};

class CMidiLyricText : public CMidiMetaText {
public:
    static constexpr int kType = 5;

    explicit CMidiLyricText(LONG id) : CMidiMetaText(id, kType) {}

    // The linked score column, or none.
    CVerticalEventChunk* GetVerticalEvent() const;
    // Linked: the column's first-verse syllable, lasting its longest voice.
    // Otherwise the syllable the text makes: the text without its last
    // character (a blank separator when that is a blank, else '-'), the
    // single character of a one-character text, "_" for an empty one.
    TMidiLyric GetLyric() const;
    // Linked: the whole text (or "_" when empty) becomes the column's
    // first-verse syllable, with a blank separator when it ends in a
    // blank and '-' otherwise, recorded. Otherwise as every text's.
    void ChangeString(COperationRecorder& recorder, const CString& text) override;

    // "Insert midi event" of a plain lyric event; the new event, or none.
    static CMidiLyricText* Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick,
                                  const CString& text);
    // In a measure standing for a score measure the syllable goes to the
    // score column nearest the tick (a new column with a whole rest when
    // the measure has none); the column's lyric event, or none. Otherwise
    // Insert.
    static CMidiLyricText* InsertLyric(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick,
                                       const CString& text);

    CMidiTrackEvent* Clone() const override;
    // A linked event cannot move: no time column.
    CMidiParam* CreateParam(int column) override;
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;
};

} // namespace ov
