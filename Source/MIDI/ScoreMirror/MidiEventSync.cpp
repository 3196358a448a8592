// The events of a MIDI measure kept in step with the notation: the chunk
// handed to its synchronisation by its kind, and the note groups of spans.

#include "MIDI/ScoreMirror/MidiEventSync.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/ScoreMirror/MidiChunkEventSync.h"
#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/MidiEvents/ControlChange.h"
#include "Score/Chunks/MidiEvents/MidiChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/Dynamics/TempoChunkData.h"
#include "Score/Spans/GlissChunkData.h"
#include "Score/Spans/TrillChunkData.h"

namespace ov {

namespace {

bool IsOneOf(DWORD kind, std::initializer_list<DWORD> kinds)
{
    for (const DWORD each : kinds) {
        if (kind == each)
            return true;
    }
    return false;
}

// A stem, rest or tablature stem: its articulation groups re-read it (a
// stem makes them when it has none), its fermata group is made when
// missing and refreshed, its velocity-as-modulation group follows the
// application's setting.
void SyncDurationGroups(CDurationChunk& duration)
{
    duration.RefreshMidiGroups();
    duration.RefreshVelocityGroup();
}

// A column: the arpeggio standing at it rolls its notes again, then its
// first verse's syllable becomes the lyric event.
CMidiTrackEvent* SyncVerticalEvent(CVerticalEventChunk& event, CMidiMeasure& measure, CMidiTrackEvent* lyric)
{
    if (auto* arpeggio = dynamic_cast<CArpeggioChunk*>(event.GetArpeggio()))
        arpeggio->RecomputeNotes();
    return SyncLyricEvent(event, measure, lyric);
}

} // namespace

CMidiTrackEvent* SyncMidiEvent(CChunk& chunk, CMidiMeasure& measure, CMidiTrackEvent* event)
{
    if (!MidiSyncEnabled())
        return event;
    const DWORD kind = chunk.GetKind();
    if (IsOneOf(kind, { MakeKind("bend"), MakeKind("chpr"), MakeKind("kepr"), MakeKind("pchg"), MakeKind("meta"),
                        MakeKind("sysx") })) {
        auto* midiChunk = dynamic_cast<CMidiChunk*>(&chunk);
        return midiChunk != nullptr ? SyncMidiChunkEvent(*midiChunk, measure, event) : nullptr;
    }
    if (IsOneOf(kind, { MakeKind("ctrl"), MakeKind("pedl"), MakeKind("ped^"), MakeKind("pdv~"), MakeKind("lpv~") }))
        return SyncControlEvents(chunk, measure, event);
    if (IsOneOf(kind, { MakeKind("note"), MakeKind("tnot") })) {
        auto* head = dynamic_cast<CNoteBaseChunk*>(&chunk);
        return head != nullptr ? SyncMidiNote(*head, measure, dynamic_cast<CMidiNote*>(event)) : nullptr;
    }
    if (IsOneOf(kind, { MakeKind("stem"), MakeKind("rest"), MakeKind("tstm") })) {
        if (auto* duration = dynamic_cast<CDurationChunk*>(&chunk))
            SyncDurationGroups(*duration);
        return nullptr;
    }
    if (IsOneOf(kind, { MakeKind("temk"), MakeKind("temr"), MakeKind("temp") })) {
        auto* mark = dynamic_cast<CMeasureChunk*>(&chunk);
        return mark != nullptr ? SyncTempoEvent(*mark, measure, dynamic_cast<CMidiTempo*>(event)) : nullptr;
    }
    if (kind == MakeKind("vert")) {
        auto* column = dynamic_cast<CVerticalEventChunk*>(&chunk);
        return column != nullptr ? SyncVerticalEvent(*column, measure, event) : nullptr;
    }
    return nullptr;
}

void CreateMidiGroup(CLongChunkData& span)
{
    const DWORD kind = span.GetKind();
    if (kind == MakeKind("acc-")) {
        if (auto* tempo = dynamic_cast<CTempoChunkData*>(&span))
            tempo->RefreshMidi();
    } else if (IsOneOf(kind, { MakeKind("cre-"), MakeKind("dyn-") })) {
        if (auto* dynamic = dynamic_cast<CDynamicCommonChunkData*>(&span))
            dynamic->RefreshMidi();
    } else if (kind == MakeKind("gli-")) {
        if (auto* glissando = dynamic_cast<CGlissChunkData*>(&span))
            glissando->RefreshMidi();
    } else if (kind == MakeKind("slu-")) {
        if (auto* slur = dynamic_cast<CSlurChunkData*>(&span))
            slur->RefreshMidi();
    } else if (kind == MakeKind("tri-")) {
        if (auto* trill = dynamic_cast<CTrillChunkData*>(&span))
            trill->RefreshMidi();
    }
}

} // namespace ov
