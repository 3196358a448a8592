// CMusicXmlImporter: the notations of a note (tuplets, technical string
// and fret, articulations, slurs, dynamics; ornaments in
// MusicXmlImporterOrnaments.cpp) and the direction types.

#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlNoteValue.h"
#include "IO/MusicXML_Import/MusicXmlValues.h"
#include "IO/MusicXML_Import/MusicXmlImportLogging.h"
#include "IO/Xml/OVXmlNodes.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/PedalChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Staves/Staff.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace ov {

namespace {

// Technical numbers beyond any instrument's strings and frets.
constexpr qint64 kMaxTechnicalNumber = 999;
// The unit of a metronome without a known beat unit.
constexpr int kQuarterCode = 4;

// Presence and side share one value: no placement, or any placement other than "below", gives
// kPresent. A mark the note does not have is never passed here, so its field keeps the record's
// initial value.
int ArticulationMark(const COVXmlElement& element)
{
    return XmlAttribute(element, "placement").Compare("below") == 0 ? TXmlNotations::kBelow
                                                                     : TXmlNotations::kPresent;
}

// The number of a tuplet-actual or tuplet-normal element's tuplet-number;
// 0 when absent or out of a tuplet ratio's range.
int TupletPartNumber(const COVXmlElement* part)
{
    // The callers pass the result of XmlFindChild unchecked, so a null part is accepted here and
    // ends as 0.
    const COVXmlElement* number = part != nullptr ? XmlFindChild(*part, "tuplet-number") : nullptr;
    const qint64 value = number != nullptr ? XmlLeadingInteger(number->GetText()) : 0;
    // The range is tested on the 64-bit value before the cast, so a huge number in the file
    // becomes 0 instead of wrapping into a plausible one.
    return value >= 1 && value <= TXmlNotations::kMaxTupletNumber ? static_cast<int>(value) : 0;
}

// The value a tuplet-actual or tuplet-normal element counts in: its
// tuplet-type's code (0 when absent) and tuplet-dot count.
void TupletPartValue(const COVXmlElement* part, int& code, int& dots)
{
    // Both outputs are cleared first, so a null part or one without these children gives 0 and 0.
    // A repeated tuplet-type replaces the earlier code, while dots add up.
    code = 0;
    dots = 0;
    for (const COVXmlElement* child = part != nullptr ? part->GetFirstChild() : nullptr; child != nullptr;
         child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "tuplet-type"))
            code = NoteTypeCode(child->GetText());
        else if (XmlNameIs(*child, "tuplet-dot"))
            ++dots;
    }
}

// Turns one tuplet element into a record entry without touching the score. The ratio is filled in
// only as far as the element states it; a 0 in either number tells ReadTuplet to derive the ratio
// from the note's time modification instead.
TXmlNotations::TTuplet ReadTupletElement(const COVXmlElement& tuplet)
{
    TXmlNotations::TTuplet entry;
    // The number becomes the key under which ReadTuplet keeps the open tuplet, so a start and its
    // stop have to carry the same one.
    entry.number = static_cast<int>(XmlLeadingInteger(XmlAttribute(tuplet, "number")));
    const CString type = XmlAttribute(tuplet, "type");
    entry.start = type.Compare("start") == 0;
    entry.stop = type.Compare("stop") == 0;
    const COVXmlElement* actualPart = XmlFindChild(tuplet, "tuplet-actual");
    const COVXmlElement* normalPart = XmlFindChild(tuplet, "tuplet-normal");
    qint64 actual = TupletPartNumber(actualPart);
    qint64 normal = TupletPartNumber(normalPart);
    // Only a complete pair can be brought to one value. With one number missing, the pair is
    // passed on as it is and ReadTuplet treats it as no ratio.
    if (actual != 0 && normal != 0) {
        // Five sixteenths in the time of two eighths play as 5 : 4.
        int actualCode = 0;
        int actualDots = 0;
        int normalCode = 0;
        int normalDots = 0;
        TupletPartValue(actualPart, actualCode, actualDots);
        TupletPartValue(normalPart, normalCode, normalDots);
        TupletRatioInOneValue(actual, normal, actualCode, actualDots, normalCode, normalDots);
        // Bringing both sides to one value can raise a number past the limit that each met before.
        // Such a ratio is dropped whole, since half a ratio or a clamped one would play at another
        // speed.
        if (actual > TXmlNotations::kMaxTupletNumber || normal > TXmlNotations::kMaxTupletNumber)
            actual = normal = 0;
    }
    entry.actual = static_cast<int>(actual);
    entry.normal = static_cast<int>(normal);
    entry.below = XmlAttribute(tuplet, "placement").Compare("below") == 0;
    return entry;
}

} // namespace

// Gathers the marks of a note in the record rather than writing them to the score, because
// ReadNote calls this while the note has neither event nor stem. A note with several notations
// elements adds them all to the same record. An empty element changes nothing and returns false.
bool CMusicXmlImporter::ReadNotations(const COVXmlElement& notations, TXmlNotations& record)
{
    if (notations.GetChildCount() == 0)
        return false;
    for (const COVXmlElement* child = notations.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "tuplet")) {
            // Tuplet elements beyond kMaxTuplets are dropped; the ones already read stay, in file
            // order, which is the order ReadTuplet opens them in.
            if (record.tuplets.size() < TXmlNotations::kMaxTuplets)
                record.tuplets.push_back(ReadTupletElement(*child));
        } else if (XmlNameIs(*child, "slur")) {
            ReadSlur(*child, record);
        } else if (XmlNameIs(*child, "dynamics")) {
            // Only the pointer is kept, so the XML tree has to outlive the record.
            // InsertNoteDynamics reads the element once the note's event position is known.
            record.dynamics.push_back(child);
        } else if (XmlNameIs(*child, "technical")) {
            // The clamp only keeps the number within an int and free of negatives. AddHead narrows
            // string and fret to what the staff and the score allow.
            if (const COVXmlElement* string = XmlFindChild(*child, "string"))
                record.string = static_cast<int>(
                    std::clamp<qint64>(XmlLeadingInteger(string->GetText()), 0, kMaxTechnicalNumber));
            if (const COVXmlElement* fret = XmlFindChild(*child, "fret"))
                record.fret = static_cast<int>(
                    std::clamp<qint64>(XmlLeadingInteger(fret->GetText()), 0, kMaxTechnicalNumber));
        } else if (XmlNameIs(*child, "articulations")) {
            ReadArticulations(*child, record);
        } else if (XmlNameIs(*child, "ornaments")) {
            ReadOrnaments(*child, record);
        }
    }
    return true;
}

// Each known child sets its own field, so a note can carry several marks at once. A repeated mark
// takes the side of its last element, and unknown names are passed over.
void CMusicXmlImporter::ReadArticulations(const COVXmlElement& articulations, TXmlNotations& record)
{
    for (const COVXmlElement* child = articulations.GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "accent"))
            record.accent = ArticulationMark(*child);
        else if (XmlNameIs(*child, "strong-accent"))
            record.strongAccent = ArticulationMark(*child);
        else if (XmlNameIs(*child, "staccato"))
            record.staccato = ArticulationMark(*child);
        else if (XmlNameIs(*child, "tenuto"))
            record.tenuto = ArticulationMark(*child);
    }
}

// Notes down what happens to one slur number at this note. UpdateSlurs acts on it later, when the
// stem that gives the slur its place exists.
void CMusicXmlImporter::ReadSlur(const COVXmlElement& slur, TXmlNotations& record)
{
    const CString numberText = XmlAttribute(slur, "number");
    // A slur without a number attribute is number 1, so it pairs with an explicit "1".
    const qint64 number = numberText.IsEmpty() ? 1 : XmlLeadingInteger(numberText);
    // The number is used as an array index below, so anything outside 1 to kSlurNumbers has to
    // leave here.
    if (number < 1 || number > TXmlNotations::kSlurNumbers)
        return;
    // Numbers count from 1 and entries from 0: slur 2 is kept in entry 1. A second element with
    // the same number writes into the same entry, and keeps the earlier placement if it gives none
    // itself.
    TXmlNotations::TSlur& entry = record.slurs[static_cast<std::size_t>(number - 1)];
    const CString type = XmlAttribute(slur, "type");
    if (type.Compare("start") == 0)
        entry.type = TXmlNotations::kSlurStart;
    else if (type.Compare("stop") == 0)
        entry.type = TXmlNotations::kSlurStop;
    else if (type.Compare("continue") == 0)
        entry.type = TXmlNotations::kSlurContinue;
    const CString placement = XmlAttribute(slur, "placement");
    if (placement.Compare("above") == 0)
        entry.placement = TXmlNotations::kSlurAbove;
    else if (placement.Compare("below") == 0)
        entry.placement = TXmlNotations::kSlurBelow;
}

// Pairs slur starts and stops across notes. A start only fills the slot of its number; the slur
// itself is created at the stop, when both ends are known. ReadNote calls this after each placed
// head.
void CMusicXmlImporter::UpdateSlurs(const TXmlNotations& record, CDurationChunk& stem)
{
    CMeasure* measure = stem.GetMeasure();
    if (measure == nullptr)
        return;
    const int position = stem.GetPosition();
    for (std::size_t number = 0; number < m_slurSlots.size(); ++number) {
        const TXmlNotations::TSlur& entry = record.slurs[number];
        TSlurSlot& slot = m_slurSlots[number];
        if (entry.type == TXmlNotations::kSlurStart) {
            // The slur begins one unit before the stem and, at the stop, ends one unit after it,
            // so that both stems lie inside the span: stems at 100 and 300 give 99 to 301. The
            // ends are held within 0 and kMeasureUnits. A start on an open number replaces the
            // waiting one.
            slot = { measure, std::max(position - 1, 0), stem.GetVoice(), entry.placement };
        } else if (entry.type == TXmlNotations::kSlurStop && slot.measure != nullptr) {
            const CStaff* startStaff = slot.measure->GetStaff();
            // A slur that ends in another staff is still anchored in the staff it started in, so
            // the end measure is exchanged for the one of the same column there. Without such a
            // measure no slur is made.
            CMeasure* reached = MeasureInStaff(measure, startStaff);
            if (reached != nullptr && startStaff != nullptr) {
                CSlurChunkData* slur = CSlurChunkData::CreateSlur(*m_pRecorder, *slot.measure, slot.position, *reached,
                                                                  std::min(position + 1, kMeasureUnits));
                if (slur != nullptr) {
                    slur->SetVoice(*m_pRecorder, slot.voice);
                    slur->PlaceAboveOrBelow(*m_pRecorder, slot.placement == TXmlNotations::kSlurBelow);
                    // Kept for PlacePendingSlurs: at this moment further chord heads of the last
                    // stem may still be to come.
                    m_pendingSlurs.push_back(slur);
                }
            }
            // The slot is freed even if no slur could be created, so a later stop of this number
            // cannot pick up the old start.
            slot = TSlurSlot();
        } else if (entry.type == TXmlNotations::kSlurContinue && slot.measure != nullptr
                   && stem.GetVoice() != slot.voice) {
            // A slur passing through a note of another voice belongs to no single voice any more;
            // the stop hands this -1 on to SetVoice.
            slot.voice = -1;
        }
    }
}

// Walks staff by staff towards the wanted one, choosing the direction from the staff indices.
// Returns the measure itself if it already lies there or staff is null, and null if the walk runs
// out of staves.
CMeasure* CMusicXmlImporter::MeasureInStaff(CMeasure* measure, const CStaff* staff)
{
    CMeasure* reached = measure;
    while (reached != nullptr && staff != nullptr && reached->GetStaff() != staff) {
        const CStaff* own = reached->GetStaff();
        // Without a staff there is no index to compare, so the direction is unknown and the search
        // ends with null.
        if (own == nullptr)
            reached = nullptr;
        else if (own->GetIndex() < staff->GetIndex())
            reached = reached->GetMeasureBelow(false);
        else
            reached = reached->GetMeasureAbove(false);
    }
    return reached;
}

// Forgets all half-open spans. Slur and wedge slots hold only a start, so one without its stop
// disappears without leaving anything in the score. The slots point to measures and must not
// outlast them.
void CMusicXmlImporter::ClearSpanSlots()
{
    m_slurSlots.fill(TSlurSlot());
    m_wedgeSlots.fill(TWedgeSlot());
    m_trillSlots.fill(TTrillSlot());
}

// Each slur is given the side it already has, so this repeats the placing but not the choice of
// side. It belongs after the heads are in, since UpdateSlurs placed the slur before the rest of a
// chord was read. The list is emptied, which makes a second call harmless.
void CMusicXmlImporter::PlacePendingSlurs()
{
    for (CSlurChunkData* slur : m_pendingSlurs)
        slur->PlaceAboveOrBelow(*m_pRecorder, slur->IsBelow());
    m_pendingSlurs.clear();
}

// Passes false for below, so only the placement attribute of each dynamics element can put its
// symbol under the staff.
void CMusicXmlImporter::InsertNoteDynamics(const TXmlNotations& record, CMeasure& measure, int position)
{
    for (const COVXmlElement* dynamics : record.dynamics)
        ReadDynamics(*dynamics, measure, position, false);
}

void CMusicXmlImporter::ReadDirectionType(const COVXmlElement& directionType, int p, int m, qint64 d, int staffIndex,
                                          int voice, bool below)
{
    // Without a measure for this part, staff and column the whole direction type is skipped.
    CMeasure* measure = GetEntryMeasure(p, staffIndex, m);
    if (measure == nullptr)
        return;
    for (const COVXmlElement* child = directionType.GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "wedge")) {
            ReadWedge(*child, *measure, d, voice);
        } else if (XmlNameIs(*child, "dynamics")) {
            ReadDynamics(*child, *measure, m_step.Scaled(d + 1, -2), below);
        } else if (XmlNameIs(*child, "pedal")) {
            // A pedal element without attributes says nothing.
            if (child->GetFirstAttribute() == nullptr)
                continue;
            // Only "stop" releases the pedal; every other type value is entered as a press.
            const bool up = XmlAttribute(*child, "type").Compare("stop") == 0;
            CPedalChunk::Insert(*m_pRecorder, *measure, up ? CPedalChunk::kRelease : CPedalChunk::kPress,
                                m_step.Scaled(d + 1, -1));
        } else if (XmlNameIs(*child, "metronome")) {
            ReadMetronome(*child, *measure, m, d);
        } else if (XmlNameIs(*child, "words")) {
            ReadWords(*child, *measure, d);
        }
    }
}

// The side can come from the enclosing direction or from the element itself; either one saying
// below is enough.
void CMusicXmlImporter::ReadDynamics(const COVXmlElement& dynamics, CMeasure& measure, int position, bool below)
{
    // Below the staff the symbols stand as far from the bottom line as they
    // stand above the top line by default.
    constexpr int kStepsBelowBottomLine = 4;
    constexpr int kStepShift = 8;
    below = below || XmlAttribute(dynamics, "placement").Compare("below") == 0;
    // The staff step lies above the low eight bits of the pitch code, hence the shift: a bottom
    // line of 20 gives 20 - 4 = 16, and 16 << 8 = 4096, joined with the own-staff selector.
    const int belowPitch = CMeasureSimplePosChunk::kOwnStaff
                           | ((measure.GetParam(CMeasure::kBottomLine) - kStepsBelowBottomLine) << kStepShift);
    // Several names share a kind: four to six p's are all 13 and four to six f's all 14. A name
    // not listed here gives no symbol.
    static const struct {
        const char* name;
        int kind;
    } kKinds[] = {
        { "ppp", 3 },   { "pp", 4 },     { "p", 5 },       { "mp", 6 },      { "mf", 7 },    { "f", 8 },
        { "ff", 9 },    { "fff", 10 },   { "pppp", 13 },   { "ppppp", 13 },  { "pppppp", 13 }, { "ffff", 14 },
        { "fffff", 14 }, { "ffffff", 14 }, { "fp", 15 },
    };
    for (const COVXmlElement* child = dynamics.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        for (const auto& known : kKinds) {
            if (XmlNameIs(*child, known.name)) {
                CDynaSymbolChunk* symbol = CreateDynamicSymbol(*m_pRecorder, measure, known.kind, position);
                // A symbol above keeps the height it was created with; only one below needs its
                // pitch set.
                if (symbol != nullptr && below)
                    symbol->SetPitch(*m_pRecorder, belowPitch);
                break;
            }
        }
    }
}

// A crescendo or diminuendo only fills the slot of its number, and the hairpin is created at the
// stop. A new start before the stop replaces the waiting one.
void CMusicXmlImporter::ReadWedge(const COVXmlElement& wedge, CMeasure& measure, qint64 d, int voice)
{
    const CString type = XmlAttribute(wedge, "type");
    const int kind = type.Compare("crescendo") == 0 ? 1 : type.Compare("diminuendo") == 0 ? 2 : 0;
    const bool stop = type.Compare("stop") == 0;
    const CString numberText = XmlAttribute(wedge, "number");
    // Numbers count from 1 and slots from 0, so "2" uses slot 1; a missing number uses slot 0, the
    // same as "1".
    const qint64 index = numberText.IsEmpty() ? 0 : XmlLeadingInteger(numberText) - 1;
    // Other types, such as "continue", end here and leave an open wedge as it is.
    if ((kind == 0 && !stop) || index < 0 || index >= kSpanNumbers)
        return;
    TWedgeSlot& slot = m_wedgeSlots[static_cast<std::size_t>(index)];
    const int position = m_step.Scaled(d + 1, 0);
    if (!stop) {
        slot = { kind, &measure, std::max(position - 1, 0) };
        return;
    }
    if (slot.measure == nullptr)
        return;
    // The start moves back twice, by one unit when stored and by one here: a start scaled to 100
    // is kept as 99 and begins at 98, never below 0. The end is not moved.
    CDynamicCommonChunkData* hairpin = CreateHairpinSpan(*m_pRecorder, *slot.measure, std::max(slot.position - 1, 0),
                                                         measure, position, slot.kind == 1 ? 1 : 2);
    // The voice is that of the stop, since the slot does not record the one of the start.
    if (hairpin != nullptr)
        hairpin->SetVoice(*m_pRecorder, voice);
    slot = TWedgeSlot();
}

// Reads the beat unit, its dots and the tempo, and inserts a tempo mark unless it only repeats the
// one before. An empty element is ignored and does not count as the last metronome.
void CMusicXmlImporter::ReadMetronome(const COVXmlElement& metronome, CMeasure& measure, int m, qint64 d)
{
    if (metronome.GetChildCount() == 0)
        return;
    int unit = 0;
    int dots = 0;
    // The default stands when per-minute is missing or cannot be converted.
    int beatsPerMinute = kDefaultTempo;
    for (const COVXmlElement* child = metronome.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "beat-unit")) {
            unit = NoteTypeCode(child->GetText());
        } else if (XmlNameIs(*child, "beat-unit-dot")) {
            dots = std::min(dots + 1, CDurationChunk::kMaxDots);
        } else if (XmlNameIs(*child, "per-minute")) {
            // The byte array has to be a named variable: end points into its data and is compared
            // with it after the conversion.
            const QByteArray text = child->GetText().ToQString().toUtf8();
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it on success, so an old ERANGE
            // would reject a good number.
            errno = 0;
            const long value = std::strtol(text.constData(), &end, 10);
            // Catches text without leading digits, overflow of long, and values that fit a 64-bit
            // long but not an int. Text after the number is accepted: "120.5" reads as 120, while
            // "ca. 120" is logged and leaves the tempo unchanged.
            if (end == text.constData() || errno == ERANGE || value < INT_MIN || value > INT_MAX)
                qCCritical(lcMusicXmlImport).noquote()
                    << "MusicXml import: cannot convert " + child->GetText().ToQString() + " to tempo value";
            else
                beatsPerMinute = static_cast<int>(value);
        }
    }
    // Files often state the opening tempo twice, over a pickup and again
    // over the first full measure, or twice at one place; the page shows it
    // once.
    const TLastMetronome current{ m, unit != 0 ? unit : kQuarterCode, dots,
                                  std::clamp(beatsPerMinute, kMinTempo, kMaxTempo) };
    // A negative column means no metronome came before. The same tempo counts as restated in the
    // same column or the next one, so 120 in columns 0 and 1 is drawn once, but 120 in columns 0
    // and 2 twice. The tempos are compared after clamping.
    const bool restated = m_lastMetronome.column >= 0 && m - m_lastMetronome.column <= 1 &&
                          m >= m_lastMetronome.column && current.unit == m_lastMetronome.unit &&
                          current.dots == m_lastMetronome.dots &&
                          current.beatsPerMinute == m_lastMetronome.beatsPerMinute;
    // Stored before the early return, so a restatement moves the reference on: the same tempo in
    // columns 0, 1 and 2 is still drawn only once.
    m_lastMetronome = current;
    if (restated)
        return;
    CTempoMarkChunk* mark = CreateTempoMark(*m_pRecorder, measure, m_step.Scaled(d + 1, -1), m_pRecorder->NewId());
    if (mark != nullptr)
        mark->Change(*m_pRecorder, current.unit, current.dots, current.beatsPerMinute);
}

// Only words that match a tempo symbol's word as a whole are taken over. Any other text, such as a
// playing instruction, is logged and inserts nothing.
void CMusicXmlImporter::ReadWords(const COVXmlElement& words, CMeasure& measure, qint64 d)
{
    const CString& text = words.GetText();
    for (int type = CTempoSymbolChunk::kFirstType; type <= CTempoSymbolChunk::kLastType; ++type) {
        if (text.Compare(CTempoSymbolChunk::GetTypeWord(type)) == 0) {
            CreateTempoSymbol(*m_pRecorder, measure, type, m_step.Scaled(d + 1, -1), m_pRecorder->NewId());
            return;
        }
    }
    qCCritical(lcMusicXmlImport).noquote() << "MusicXML import: invalid Tempo Symbol word " + text.ToQString();
}

} // namespace ov
