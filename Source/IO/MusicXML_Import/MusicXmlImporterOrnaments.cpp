// CMusicXmlImporter: the ornaments of a note. A trill sign becomes a trill
// on the note's stem, reaching with its wavy line to the stem that stops
// the line; turns and mordents, with their sides and accidentals, become
// bytes of the stem's articulation record, as the exporter writes them
// back.

#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlValues.h"
#include "IO/Xml/OVXmlNodes.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/TrillChunkData.h"

#include <algorithm>

namespace ov {

namespace {

// The ornament an accidental-mark belongs to.
enum EOrnament { kNoOrnament, kTrillOrnament, kTurnOrnament, kInvertedMordentOrnament, kMordentOrnament };

int OrnamentMark(const COVXmlElement& element)
{
    return XmlAttribute(element, "placement").Compare("below") == 0 ? TXmlNotations::kBelow
                                                                     : TXmlNotations::kPresent;
}

// The bit of a wavy line's number (1 when absent); 0 beyond the numbers
// kept.
int WavyLineBit(const COVXmlElement& wavyLine)
{
    const CString text = XmlAttribute(wavyLine, "number");
    const qint64 number = text.IsEmpty() ? 1 : XmlLeadingInteger(text);
    return number >= 1 && number <= TXmlNotations::kWavyLineNumbers ? 1 << (number - 1) : 0;
}

// The lowest number whose bit is set, counted from 0; -1 for none.
int LowestNumber(int bits)
{
    for (int index = 0; index < TXmlNotations::kWavyLineNumbers; ++index) {
        if ((bits & (1 << index)) != 0)
            return index;
    }
    return -1;
}

} // namespace

void CMusicXmlImporter::ReadOrnaments(const COVXmlElement& ornaments, TXmlNotations& record)
{
    EOrnament last = kNoOrnament;
    for (const COVXmlElement* child = ornaments.GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "trill-mark")) {
            record.trill = true;
            last = kTrillOrnament;
        } else if (XmlNameIs(*child, "wavy-line")) {
            const CString type = XmlAttribute(*child, "type");
            if (type.Compare("start") == 0)
                record.wavyLineStarts |= WavyLineBit(*child);
            else if (type.Compare("stop") == 0)
                record.wavyLineStops |= WavyLineBit(*child);
        } else if (XmlNameIs(*child, "turn")) {
            record.turn = OrnamentMark(*child);
            last = kTurnOrnament;
        } else if (XmlNameIs(*child, "inverted-mordent")) {
            record.invertedMordent = OrnamentMark(*child);
            last = kInvertedMordentOrnament;
        } else if (XmlNameIs(*child, "mordent")) {
            record.mordent = OrnamentMark(*child);
            last = kMordentOrnament;
        } else if (XmlNameIs(*child, "accidental-mark")) {
            const int accidental = ReadAccidental(child->GetText());
            const bool below = XmlAttribute(*child, "placement").Compare("below") == 0;
            if (last == kTrillOrnament)
                record.trillAccidental = accidental;
            else if (last == kInvertedMordentOrnament || (last == kTurnOrnament && !below))
                record.upperAccidental = accidental;
            else if (last == kMordentOrnament || last == kTurnOrnament)
                record.lowerAccidental = accidental;
        } else {
            last = kNoOrnament;
        }
    }
}

void CMusicXmlImporter::SetOrnamentMarks(const TXmlNotations& record, CArticulationSet& marks)
{
    if (!record.HasOrnamentMark())
        return;
    if (record.turn != TXmlNotations::kAbsent)
        marks[CArticulationSet::kTurn] = TXmlNotations::Side(record.turn);
    if (record.invertedMordent != TXmlNotations::kAbsent)
        marks[CArticulationSet::kInvertedMordent] = TXmlNotations::Side(record.invertedMordent);
    if (record.mordent != TXmlNotations::kAbsent)
        marks[CArticulationSet::kMordent] = TXmlNotations::Side(record.mordent);
    // Accidental codes fill the byte; the record keeps them as signed bytes.
    marks[CArticulationSet::kOrnamentAccidentalAbove] = static_cast<signed char>(record.upperAccidental);
    marks[CArticulationSet::kOrnamentAccidentalBelow] = static_cast<signed char>(record.lowerAccidental);
}

void CMusicXmlImporter::UpdateTrills(const TXmlNotations& record, CDurationChunk& duration)
{
    auto* stem = dynamic_cast<CStemChunk*>(&duration);
    CMeasure* measure = duration.GetMeasure();
    if (stem == nullptr || measure == nullptr)
        return;
    const int position = stem->GetPosition();
    const int end = std::min(position + 1, kMeasureUnits);
    // Stops first: a stem may end one line and carry the sign of the next.
    int stopped = 0;
    for (int index = 0; index < TXmlNotations::kWavyLineNumbers; ++index) {
        TTrillSlot& slot = m_trillSlots[static_cast<std::size_t>(index)];
        if ((record.wavyLineStops & (1 << index)) == 0 || slot.stem == nullptr)
            continue;
        const CMeasure* startMeasure = slot.stem->GetMeasure();
        CloseTrill(slot, startMeasure != nullptr ? MeasureInStaff(measure, startMeasure->GetStaff()) : nullptr, end);
        stopped |= 1 << index;
    }
    const bool open = std::any_of(m_trillSlots.begin(), m_trillSlots.end(),
                                  [stem](const TTrillSlot& slot) { return slot.stem == stem; });
    if (!record.trill || stem->GetTrillCount() > 0 || open)
        return;
    const int start = std::max(position - 1, 0);
    const int number = LowestNumber(record.wavyLineStarts);
    // Without a line, or with a line the stem itself stops, the trill
    // covers the stem alone.
    if (number < 0 || ((record.wavyLineStops & ~stopped) & (1 << number)) != 0) {
        MakeTrill(*measure, start, *measure, end, stem->GetVoice(), record.trillAccidental);
        return;
    }
    TTrillSlot& slot = m_trillSlots[static_cast<std::size_t>(number)];
    CloseTrill(slot, nullptr, 0);
    slot = { stem, start, stem->GetVoice(), record.trillAccidental };
}

void CMusicXmlImporter::CloseOpenTrills()
{
    for (TTrillSlot& slot : m_trillSlots)
        CloseTrill(slot, nullptr, 0);
}

void CMusicXmlImporter::CloseTrill(TTrillSlot& slot, CMeasure* endMeasure, int endPosition)
{
    CMeasure* measure = slot.stem != nullptr ? slot.stem->GetMeasure() : nullptr;
    if (measure != nullptr && endMeasure != nullptr)
        MakeTrill(*measure, slot.position, *endMeasure, endPosition, slot.voice, slot.accidental);
    else if (measure != nullptr)
        MakeTrill(*measure, slot.position, *measure, std::min(slot.stem->GetPosition() + 1, kMeasureUnits),
                  slot.voice, slot.accidental);
    slot = TTrillSlot();
}

void CMusicXmlImporter::MakeTrill(CMeasure& startMeasure, int startPosition, CMeasure& endMeasure, int endPosition,
                                  int voice, int accidental)
{
    CTrillChunkData* trill =
        CTrillChunkData::Create(*m_pRecorder, startMeasure, startPosition, endMeasure, endPosition);
    if (trill == nullptr)
        return;
    // Only the stems of its voice play the trill.
    trill->SetVoice(*m_pRecorder, voice);
    if (accidental != 0)
        trill->SetTrillAccidental(*m_pRecorder, accidental);
}

} // namespace ov
