// CMusicXmlExporter: the attributes elements: divisions, keys, times, staves,
// clefs, staff details, transposition and measure styles, at the start of a
// part and wherever they change.

#include "IO/MusicXML_Export/MusicXmlExporter.h"

#include "IO/Xml/OVXmlWriter.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

// Writes the attributes elements of an exported part through the shared m_pWriter.
// WriteInitialAttributes gives the full set for column 0, with defaults where the score has no
// key, time or clef, while WriteAttributeChanges writes what starts or differs at a given column.
// Both keep the child order MusicXML prescribes (divisions, key, time, staves, clef,
// staff-details, transpose, measure-style), which is why they loop over the staves several times
// instead of once. The helpers close whatever they open. Two keys count as equal when accidental
// kind and count match, and that decides whether a key is repeated per staff, or written at all.
bool SameKey(const CKeySignatureChunk& one, const CKeySignatureChunk& other)
{
    return one.GetAccidentalKind() == other.GetAccidentalKind() && one.GetCount() == other.GetCount();
}

// Gives null for a staff without a measure at the column, so callers handle a missing measure and
// a missing key signature alike.
const CKeySignatureChunk* KeyAt(const CStaff* staff, int column)
{
    const CMeasure* measure = staff->GetMeasure(column);
    return measure != nullptr ? measure->GetKeySignature() : nullptr;
}

struct TClefSign
{
    const char* sign;
    int line; // 0: none written
    // Octaves the clef shifts the notes, up when positive; 0 leaves the element out.
    int octaveChange;
};

// By clef kind 1 to 11; other kinds write the treble clef.
constexpr TClefSign kClefSigns[] = {
    { "G", 2, 0 },  { "F", 4, 0 },  { "C", 2, 0 },  { "C", 3, 0 },          { "C", 4, 0 },   { "G", 2, 1 },
    { "G", 2, -1 }, { "F", 4, 1 },  { "F", 4, -1 }, { "percussion", 0, 0 }, { "TAB", 5, 0 },
};

// The diatonic steps of a chromatic interval of -11 to 11 semitones.
constexpr int kDiatonicSteps[] = { -6, -6, -5, -5, -4, -3, -3, -2, -2, -1, -1, 0,
                                   1,  1,  2,  2,  3,  4,  4,  5,  5,  6,  6 };

// The open strings of a tablature staff are spelled with sharps.
constexpr const char* kStepNames[] = { "C", "C", "D", "D", "E", "F", "F", "G", "G", "A", "A", "B" };
// Runs parallel to kStepNames, both indexed by pitch modulo 12: index 1 gives "C" with alter 1, a
// C sharp.
constexpr int kStepAlters[] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
constexpr int kDefaultTuningStrings = 6;

} // namespace

// The part must have at least one staff. The first staff supplies the time signature for the whole
// part, whereas clefs, staff details and measure styles are read from each staff's own first
// measure.
void CMusicXmlExporter::WriteInitialAttributes(const TExportPart& exportPart)
{
    const CStaff* first = exportPart.staves.front();
    const bool severalStaves = exportPart.staves.size() > 1;
    m_pWriter->StartElement("attributes");
    m_pWriter->WriteTextElement("divisions", m_divisions);
    WriteKeys(exportPart, 0);
    const CMeasure* opening = first->GetMeasure(0);
    const CSystem* column = opening != nullptr ? opening->GetSystem() : nullptr;
    // A missing measure, system or time signature reaches WriteTime as null and comes out as 4/4.
    WriteTime(column != nullptr ? dynamic_cast<const CTimeSignatureChunk*>(column->GetTimeSignature()) : nullptr);
    if (severalStaves)
        m_pWriter->WriteTextElement("staves", static_cast<int>(exportPart.staves.size()));
    for (size_t j = 0; j < exportPart.staves.size(); ++j) {
        const CMeasure* measure = exportPart.staves[j]->GetMeasure(0);
        // Staff numbers count from 1. With a single staff, 0 is passed and the clef carries no
        // number attribute.
        WriteClef(measure != nullptr ? measure->GetClefAt(0) : nullptr, severalStaves ? static_cast<int>(j) + 1 : 0);
    }
    for (size_t j = 0; j < exportPart.staves.size(); ++j) {
        if (const CMeasure* measure = exportPart.staves[j]->GetMeasure(0))
            WriteStaffDetails(*measure, static_cast<int>(j));
    }
    for (CStaff* staff : exportPart.staves)
        WriteTranspose(*staff);
    for (size_t j = 0; j < exportPart.staves.size(); ++j) {
        if (const CMeasure* measure = exportPart.staves[j]->GetMeasure(0))
            WriteMeasureStyle(*measure, static_cast<int>(j), true);
    }
    m_pWriter->EndElement();
}

// The first staff must have a measure at this column, since it is read without a check; other
// staves may lack one and are then skipped. The element is opened before the comparisons, so it
// appears even if none of them writes anything. Clefs are not handled here.
void CMusicXmlExporter::WriteAttributeChanges(const TExportPart& exportPart, int column)
{
    m_pWriter->StartElement("attributes");
    const CMeasure* measure = exportPart.staves.front()->GetMeasure(column);
    const CKeySignatureChunk* key = measure->GetKeySignature();
    // At column 0 the key is the one WriteInitialAttributes has written, so it is compared with
    // the opening key and not written again. The time signature below is held back at column 0 for
    // the same reason.
    const CKeySignatureChunk* initial = KeyAt(exportPart.staves.front(), 0);
    if (key != nullptr && measure->StartsKeySignature()
        && !(column == 0 && initial != nullptr && SameKey(*key, *initial)))
        WriteKeys(exportPart, column);
    const CSystem* system = measure->GetSystem();
    if (column != 0 && system != nullptr && system->StartsTimeSignature())
        WriteTime(dynamic_cast<const CTimeSignatureChunk*>(system->GetTimeSignature()));
    for (size_t j = 0; j < exportPart.staves.size(); ++j) {
        const CMeasure* own = exportPart.staves[j]->GetMeasure(column);
        // Staff details are repeated if line spacing or visibility changed from the measure
        // before. A measure without a predecessor has nothing to compare with and writes none.
        const CMeasure* previous = own != nullptr ? own->GetPrevious() : nullptr;
        if (previous != nullptr
            && (own->GetParam(CMeasure::kLineSpacing) != previous->GetParam(CMeasure::kLineSpacing)
                || own->IsVisible() != previous->IsVisible()))
            WriteStaffDetails(*own, static_cast<int>(j));
    }
    for (size_t j = 0; j < exportPart.staves.size(); ++j) {
        if (const CMeasure* own = exportPart.staves[j]->GetMeasure(column))
            WriteMeasureStyle(*own, static_cast<int>(j), true);
    }
    m_pWriter->EndElement();
}

// Writes one unnumbered key for the whole part if the staves agree, otherwise one numbered key per
// staff. Staves without a key at the column do not count as disagreeing. Once one staff differs,
// WriteKey is called for all of them, but it still drops those whose key equals their own previous
// one.
void CMusicXmlExporter::WriteKeys(const TExportPart& exportPart, int column)
{
    const CKeySignatureChunk* key = KeyAt(exportPart.staves.front(), column);
    bool differs = false;
    for (const CStaff* staff : exportPart.staves) {
        const CKeySignatureChunk* own = KeyAt(staff, column);
        differs = differs || (key != nullptr && own != nullptr && !SameKey(*own, *key));
    }
    if (!differs) {
        WriteKey(key, 0);
        return;
    }
    for (size_t j = 0; j < exportPart.staves.size(); ++j)
        WriteKey(KeyAt(exportPart.staves[j], column), static_cast<int>(j) + 1);
}

// Staff number 0 means the key applies to all staves and gets no number. A null key is written as
// 0 fifths, no accidentals.
void CMusicXmlExporter::WriteKey(const CKeySignatureChunk* key, int staffNumber)
{
    const CKeySignatureChunk* previous = key != nullptr ? key->GetPrevious() : nullptr;
    // A signature that merely repeats its predecessor produces no element.
    if (previous != nullptr && SameKey(*key, *previous))
        return;
    m_pWriter->StartElement("key", false, true);
    if (staffNumber != 0)
        m_pWriter->AddAttribute("number", staffNumber);
    m_pWriter->CloseStartTag();
    if (previous != nullptr) {
        // Counts the old accidentals that disappear. Going from 4 sharps to 2 cancels 2; going
        // from 3 flats to 1 sharp cancels all 3, written as -3 because flats are negative. Going
        // from 2 sharps to 4 gives -2, so no cancel is written.
        int cancel = previous->GetCount();
        if (previous->GetAccidentalKind() == key->GetAccidentalKind())
            cancel -= key->GetCount();
        if (cancel > 0)
            m_pWriter->WriteTextElement("cancel",
                                        previous->GetAccidentalKind() == CKeySignatureChunk::kFlats ? -cancel : cancel);
    }
    int fifths = 0;
    // Sharps count up and flats down on the circle of fifths: 3 flats give -3.
    if (key != nullptr)
        fifths = key->GetAccidentalKind() == CKeySignatureChunk::kSharps ? key->GetCount() : -key->GetCount();
    m_pWriter->WriteTextElement("fifths", fifths);
    m_pWriter->EndElement();
}

void CMusicXmlExporter::WriteTime(const CTimeSignatureChunk* time)
{
    m_pWriter->StartElement("time", false, true);
    // A denominator of 0 marks a time signature drawn as a symbol. The numerator then serves as
    // both numbers: 2 gives "cut" with 2/2, and 4 gives "common" with 4/4.
    if (time != nullptr && time->GetDenominator() == 0)
        m_pWriter->AddAttribute("symbol", CString(time->GetNumerator() == 2 ? "cut" : "common"));
    m_pWriter->CloseStartTag();
    if (time != nullptr) {
        m_pWriter->WriteTextElement("beats", time->GetNumerator());
        m_pWriter->WriteTextElement("beat-type",
                                    time->GetDenominator() != 0 ? time->GetDenominator() : time->GetNumerator());
    } else {
        m_pWriter->WriteTextElement("beats", 4);
        m_pWriter->WriteTextElement("beat-type", 4);
    }
    m_pWriter->EndElement();
}

// Without a clef the sign "none" is written, so the element is still present for that staff.
void CMusicXmlExporter::WriteClef(const CClefChunk* clef, int staffNumber)
{
    m_pWriter->StartElement("clef", false, true);
    if (staffNumber != 0)
        m_pWriter->AddAttribute("number", staffNumber);
    m_pWriter->CloseStartTag();
    if (clef == nullptr) {
        m_pWriter->WriteTextElement("sign", CString("none"));
    } else {
        const int kind = clef->GetClefKind();
        const TClefSign& sign = CClefChunk::IsValidKind(kind) ? kClefSigns[kind - 1] : kClefSigns[0];
        m_pWriter->WriteTextElement("sign", CString(sign.sign));
        if (sign.line != 0)
            m_pWriter->WriteTextElement("line", sign.line);
        if (sign.octaveChange != 0)
            m_pWriter->WriteTextElement("clef-octave-change", sign.octaveChange);
    }
    m_pWriter->EndElement();
}

// Unlike clefs and keys, the number is written even for a part with one staff. The line count is
// given just for tablature and percussion staves, and the size is left out for a hidden staff.
// Lines, tunings and size must stay in this order.
void CMusicXmlExporter::WriteStaffDetails(const CMeasure& measure, int staffIndex)
{
    m_pWriter->StartElement("staff-details", false, true);
    m_pWriter->AddAttribute("number", staffIndex + 1);
    m_pWriter->AddAttribute("print-object", CString(measure.IsVisible() ? "yes" : "no"));
    m_pWriter->CloseStartTag();
    const CStaff* staff = measure.GetStaff();
    const bool tablature = measure.IsTablature();
    if (tablature || (staff != nullptr && staff->IsPercussion()))
        m_pWriter->WriteTextElement("staff-lines", measure.GetVisibleLineCount());
    if (tablature)
        WriteStaffTunings(measure);
    if (measure.IsVisible())
        m_pWriter->WriteTextElement("staff-size", measure.GetParam(CMeasure::kLineSpacing) * 10 / kUnitsPerTenth);
    m_pWriter->EndElement();
}

void CMusicXmlExporter::WriteStaffTunings(const CMeasure& measure)
{
    const int lines = std::clamp(measure.GetParam(CMeasure::kLineCount), 0, CMeasure::kMaxLineCount);
    const CClefChunk* clef = measure.GetClefAt(0);
    // Static, so the reference below has a lasting empty list to bind to if the measure's clef is
    // not a tablature clef.
    static const std::vector<int> kNoStrings;
    const std::vector<int>& strings =
        clef != nullptr && clef->GetClefKind() == CClefChunk::kTablature ? clef->GetStringPitches() : kNoStrings;
    for (int line = 0; line < lines; ++line) {
        // The clef's own tuning, else the standard guitar tuning, which
        // names six strings: further lines without a tuning get none.
        int pitch = 0;
        if (line < static_cast<int>(strings.size()))
            pitch = strings[static_cast<size_t>(line)];
        else if (line < kDefaultTuningStrings)
            pitch = CClefChunk::GetDefaultTabStringPitch(lines, line);
        else
            continue;
        // Keeps the remainder below within 0 to 11; a negative pitch would index before the start
        // of the step tables.
        pitch = std::clamp(pitch, 0, 127);
        m_pWriter->StartElement("staff-tuning", false, true);
        m_pWriter->AddAttribute("line", line + 1);
        m_pWriter->CloseStartTag();
        m_pWriter->WriteTextElement("tuning-step", CString(kStepNames[pitch % 12]));
        if (kStepAlters[pitch % 12] != 0)
            m_pWriter->WriteTextElement("tuning-alter", kStepAlters[pitch % 12]);
        // MIDI pitch 60 is C4, hence the -1. Pitch 64 gives 64 % 12 = 4, "E", and 64 / 12 - 1 = 4,
        // so E4; pitch 40 gives E2.
        m_pWriter->WriteTextElement("tuning-octave", pitch / 12 - 1);
        m_pWriter->EndElement();
    }
}

// The instrument of voice 0 decides for the whole staff. No instrument, or a transposition of 0,
// writes nothing.
void CMusicXmlExporter::WriteTranspose(CStaff& staff)
{
    const CMidiInstrument* instrument = staff.GetVoiceInstrument(0);
    const int semitones = instrument != nullptr ? instrument->GetTransposition() : 0;
    if (semitones == 0)
        return;
    // Division and remainder both round toward zero, so the parts share one sign and add up again.
    // For -14 semitones, chromatic is -2, octave-change -1, and the diatonic step is entry 9 of
    // the table, -1.
    const int chromatic = semitones % 12;
    m_pWriter->StartElement("transpose");
    m_pWriter->WriteTextElement("diatonic", kDiatonicSteps[chromatic + 11]);
    m_pWriter->WriteTextElement("chromatic", chromatic);
    m_pWriter->WriteTextElement("octave-change", semitones / 12);
    m_pWriter->EndElement();
}

// Writes at most one style for the measure. A multi-measure rest wins over a measure repeat, but
// counts only when start is true; with start false just the repeat can be written, as "stop".
void CMusicXmlExporter::WriteMeasureStyle(const CMeasure& measure, int staffIndex, bool start)
{
    const CSystem* column = measure.GetSystem();
    const int multiRest = column != nullptr ? column->GetMultiRest() : 0;
    const bool writesRest = start && multiRest != 0;
    if (!writesRest && !measure.IsRepeatLast())
        return;
    m_pWriter->StartElement("measure-style", false, true);
    m_pWriter->AddAttribute("number", staffIndex + 1);
    m_pWriter->CloseStartTag();
    if (writesRest) {
        m_pWriter->WriteTextElement("multiple-rest", multiRest);
    } else {
        m_pWriter->StartElement("measure-repeat", false, true);
        m_pWriter->AddAttribute("type", CString(start ? "start" : "stop"));
        m_pWriter->CloseStartTag();
        m_pWriter->EndElement();
    }
    m_pWriter->EndElement();
}

} // namespace ov
