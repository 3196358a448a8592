// The tempo events of tempo-changing marks and the lyric events of the
// first verse kept in step with the score. Both take their place in their
// measure's order again whenever their time changes, as every other event
// does.

#include "MIDI/ScoreMirror/MidiChunkEventSync.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"

#include "MIDI/MetaEvents/MidiLyricText.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/ScoreMirror/MidiEventSyncSupport.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/TempoChange.h"
#include "Score/Chunks/MeasureChunk.h"

namespace ov {

CMidiTempo* SyncTempoEvent(CMeasureChunk& mark, CMidiMeasure& measure, CMidiTempo* event)
{
    const auto* change = dynamic_cast<const ITempoChange*>(&mark);
    if (change == nullptr)
        return nullptr;
    CMidiTempo* tempo = event != nullptr ? event : dynamic_cast<CMidiTempo*>(mark.GetMidiObject());
    if (tempo == nullptr)
        tempo = new CMidiTempo(SyncNewEventId(measure));
    tempo->SetTempo(CMidiTempo::TempoOfQuarterBpm(change->GetTempo()));
    SyncPlaceEvent(*tempo, measure, SyncTicksOf(measure, change->GetTicks()));
    tempo->LinkTempoChange(&mark);
    return tempo;
}

CMidiTempo& ResyncTempo(CMidiTempo& event)
{
    auto* mark = dynamic_cast<CMeasureChunk*>(event.GetScoreObject());
    if (mark != nullptr && event.GetMeasure() != nullptr)
        SyncTempoEvent(*mark, *event.GetMeasure(), &event);
    return event;
}

CMidiTrackEvent* SyncLyricEvent(CVerticalEventChunk& column, CMidiMeasure& measure, CMidiTrackEvent* event)
{
    auto* lyric = dynamic_cast<CMidiLyricText*>(event != nullptr ? event : column.GetMidiLyric());
    const CLyricSyllable syllable = column.GetLyric(0);
    if (syllable.empty) {
        if (lyric != nullptr) {
            CMidiMeasure* holder = lyric->GetMeasure();
            if (holder != nullptr) {
                holder->MarkChanged(false);
                holder->RemoveEvent(*lyric, true);
            } else {
                delete lyric;
            }
        }
        return nullptr;
    }
    // "_" alone stands for a held syllable, which sings no new text; a
    // word's last syllable carries the blank that ends it.
    const bool held = syllable.text == CString("_");
    CString text = held ? CString() : syllable.text;
    if (!held && syllable.separator != '-' && syllable.separator != '_')
        text += syllable.separator;
    if (lyric == nullptr)
        lyric = new CMidiLyricText(SyncNewEventId(measure));
    lyric->LinkScoreObject(&column);
    SyncPlaceEvent(*lyric, measure, SyncTicksOf(measure, column.GetTimeOffset()));
    lyric->SetString(text);
    return lyric;
}

} // namespace ov
