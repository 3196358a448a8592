/*
 * Turns lyric events into syllables and back, on two paths chosen by whether a score column is
 * linked. With a column, reading and changing go to the column and the event's own text is not
 * consulted. Without one, the last character of the text tells the separator and GetLyric cuts it
 * off. Insert makes a plain event, as CopyTo does through it, while InsertLyric puts the syllable
 * into the score and returns the event the column answers with.
 */
#include "MIDI/MetaEvents/MidiLyricText.h"

#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/OpVeLyric.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr UINT kLyricInsertName = 44181;
constexpr int kWholeRestCode = 2;
const char* const kEmptySyllable = "_";

bool EndsInBlank(const CString& text)
{
    // The test for an empty text comes first, since the index would otherwise be -1.
    return !text.IsEmpty() && text.GetAt(text.GetLength() - 1) == ' ';
}

} // namespace

TMidiLyric::TMidiLyric(const CLyricSyllable& lyricSyllable, LONG lyricTime, LONG lyricLength)
    : syllable(lyricSyllable), time(lyricTime), length(lyricLength)
{
}

TMidiLyric::TMidiLyric(const CString& text, char separator, int verse, LONG lyricTime, LONG lyricLength)
    : syllable(text, separator, verse), time(lyricTime), length(lyricLength)
{
}

CVerticalEventChunk* CMidiLyricText::GetVerticalEvent() const
{
    return GetScorePartner<CVerticalEventChunk>();
}

TMidiLyric CMidiLyricText::GetLyric() const
{
    if (const CVerticalEventChunk* column = GetVerticalEvent()) {
        const CMidiSystem* system = GetMeasure() != nullptr ? GetMeasure()->GetSystem() : nullptr;
        // The column's duration is in score units and is converted to ticks by the system; without
        // a measure or system the length is 0.
        const LONG length = system != nullptr ? system->ScoreUnitsToTicks(column->GetMaxTicks(true)) : 0;
        return TMidiLyric(column->GetLyric(0), GetTime(), length);
    }
    const CString text = GetString();
    if (text.IsEmpty())
        return TMidiLyric(kEmptySyllable, ' ', 0, GetTime(), 0);
    const char separator = EndsInBlank(text) ? ' ' : '-';
    // "glo-" gives "glo" with '-', and "ria " gives "ria" with a blank. A single character is
    // kept, as cutting it would leave an empty syllable.
    const CString syllable = text.GetLength() > 1 ? text.Left(text.GetLength() - 1) : text;
    return TMidiLyric(syllable, separator, 0, GetTime(), 0);
}

void CMidiLyricText::ChangeString(COperationRecorder& recorder, const CString& text)
{
    CVerticalEventChunk* column = GetVerticalEvent();
    if (column == nullptr) {
        CMidiMetaText::ChangeString(recorder, text);
        return;
    }
    // Unlike GetLyric this keeps the last character: "ria " stays whole and only sets the blank
    // separator. An empty text gives "_" with '-'.
    const CLyricSyllable syllable(text.IsEmpty() ? CString(kEmptySyllable) : text, EndsInBlank(text) ? ' ' : '-', 0);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpVeLyric>(*column, 0, syllable); },
        [&] { column->SetLyric(syllable, 0); });
}

CMidiLyricText* CMidiLyricText::Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick,
                                       const CString& text)
{
    recorder.Begin(kLyricInsertName);
    auto* made = dynamic_cast<CMidiLyricText*>(InsertPlain(recorder, measure, tick, kType));
    if (made != nullptr)
        made->ChangeString(recorder, text);
    recorder.End();
    return made;
}

CMidiLyricText* CMidiLyricText::InsertLyric(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick,
                                            const CString& text)
{
    CMeasure* scoreMeasure = measure.GetScoreMeasure();
    const CMidiSystem* system = measure.GetSystem();
    // Leaves before Begin, because Insert opens a transaction of its own.
    if (scoreMeasure == nullptr || system == nullptr)
        return Insert(recorder, measure, tick, text);
    recorder.Begin(kLyricInsertName);
    // The tick is turned into score units first, then into a position in the measure, by which the
    // column is searched.
    const int position = scoreMeasure->TimeToPosition(static_cast<DWORD>(system->TicksToScoreUnits(tick)));
    CVerticalEventChunk* column = scoreMeasure->FindVerticalEventNear(position, 0);
    if (column == nullptr) {
        // Column, rest and syllable are recorded between one Begin and End. The rest goes only
        // into a column made here; one that was found keeps its contents.
        column = CVerticalEventChunk::Insert(recorder, *scoreMeasure, position);
        if (column != nullptr)
            CRestChunk::Insert(recorder, *column, 0, kWholeRestCode);
    }
    if (column != nullptr) {
        // A temporary event without a column, so GetLyric takes the text path and splits the text
        // as for a plain event: "hal-" becomes "hal" with '-'. Time and length of the result are
        // unused.
        CMidiLyricText plain(-1);
        plain.SetString(text);
        column->SetLyricRecorded(recorder, 0, plain.GetLyric().syllable);
    }
    recorder.End();
    // The column is asked for its event after the transaction has ended; the cast gives null when
    // it has none.
    return column != nullptr ? dynamic_cast<CMidiLyricText*>(column->GetMidiLyric()) : nullptr;
}

CMidiTrackEvent* CMidiLyricText::Clone() const
{
    auto* copy = new CMidiLyricText(GetId());
    CopyTextInto(*copy);
    return copy;
}

CMidiParam* CMidiLyricText::CreateParam(int column)
{
    // Without a parameter object the time of a linked event cannot be edited; other columns go to
    // the base.
    if (column == kColumnTime && GetVerticalEvent() != nullptr)
        return nullptr;
    return CMidiMetaText::CreateParam(column);
}

CMidiTrackEvent* CMidiLyricText::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    return Insert(recorder, measure, tick, GetString());
}

} // namespace ov
