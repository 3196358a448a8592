// CMusicXmlImporter: notes, rests and chords with their voices, beams,
// ties and tuplets.

#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlMeasureReach.h"
#include "IO/MusicXML_Import/MusicXmlNoteValue.h"
#include "IO/MusicXML_Import/MusicXmlValues.h"
#include "IO/Xml/OVXmlNodes.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/DrumMap.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace ov {

namespace {

// Staff selectors of a note head's position code.
constexpr int kSelectorOwn = 0x80000;
// Chosen when the head's staff has a lower index than the staff of its stem; AddHead then reads
// the clef in the measure above.
constexpr int kSelectorAbove = 0x200000;
// The counterpart for a head whose staff has the higher index.
constexpr int kSelectorBelow = 0x10000;
// A head placed without a clef: the own staff's reference step.
constexpr int kPositionWithoutClef = 0x88000;
// Percussion heads: step + 7 x octave + this, corrected by line count.
constexpr int kPercussionBase = 32740;
// Grace notes are keyed apart from the main notes of their voice.
constexpr int kGraceVoiceKey = 100;
// Voice numbers beyond this share one key; the sum stays within int.
constexpr qint64 kMaxVoiceKey = 1000000;
// The shortest duration code (a 128th); an implicit tuplet counts its
// length in divisions shifted left by this much, so that a 128th of a
// quarter's divisions stays whole.
constexpr int kShortestCode = 9;
// Codes rise by one as the value halves: whole 2, half 3, quarter 4, down to the 128th at 9.
constexpr int kWholeCode = 2;
// The distance from the quarter, code 4, to the 128th, code 9: a quarter holds 32 of them, and 1
// << 5 is 32.
constexpr int kImplicitTupletShift = 5;
// Drum map entries are made only for staves with a visible line count from here to
// kDrumMapMaxLines.
constexpr int kDrumMapMinLines = 1;
constexpr int kDrumMapMaxLines = 5;
// Together with kDrumMapFirstStep this covers the staff steps 0x7FF8 to 0x8010.
constexpr int kDrumMapPositions = 25;
constexpr int kDrumMapFirstStep = 0x7FF8;

// The accidental that writes an alteration of -2 to 2.
int AccidentalForAlteration(int alter)
{
    // Ordered from double flat over natural to double sharp, with alter + 2 as the index. The
    // table has no guard: AddHead queues only alterations from -2 to 2.
    static const int kCodes[] = { 0x30, 0x20, 0x08, 0x80, 0xC0 };
    return kCodes[alter + 2];
}

} // namespace

// Writes a duration that no single value can express as a row of rests in one voice. The position
// is summed up from the values themselves, so it does not depend on how the score spaces them.
void CMusicXmlImporter::InsertRests(CMeasure& measure, qint64 d, int slot, const std::vector<TXmlNoteValue>& values,
                                    const TXmlTimeModification& modification)
{
    // Each rest after the first stands where the ones before it end.
    double consumed = 0;
    for (const TXmlNoteValue& value : values) {
        // The sum stays a double and is cut to whole divisions only here, so rounding does not
        // build up from rest to rest.
        const qint64 at = std::min<qint64>(d + static_cast<qint64>(consumed), kXmlNumberLimit);
        CRestChunk* rest = InsertRest(measure, m_step.Event(at), slot, value.code, value.dots);
        // Rests already written stay; only the remainder of the row is given up.
        if (rest == nullptr)
            return;
        // Each value with a ratio of its own gets its own tuplet around just that rest.
        if (value.actual != 1 || value.normal != 1)
            MakeTuplet(measure, rest->GetPosition(), rest->GetVoice(), value.actual, value.normal, false);
        // 256 units make a quarter, so the division turns units into divisions. With 480 divisions
        // a plain quarter gives 256 * 480 / 256 = 480, and an eighth in 3 : 2 gives 128 * 2 * 480
        // / (256 * 3) = 160. The note's own time modification shortens the value in the same way.
        consumed += static_cast<double>(NoteValueUnits(value.code, value.dots)) * value.normal * modification.normal
                    * static_cast<double>(m_divisions)
                    / (256.0 * static_cast<double>(value.actual) * static_cast<double>(modification.actual));
    }
}

// Tells whether a duration is exactly one measure of a signature no longer than a whole note.
// ReadNote then writes a whole rest whatever the signature.
bool CMusicXmlImporter::FillsMeasureRest(qint64 duration) const
{
    // Without a time element the measure is taken as 4/4.
    const qint64 beats = m_beatType > 0 ? m_beats : 4;
    const qint64 beatType = m_beatType > 0 ? m_beatType : 4;
    // Multiplied out instead of divided, so no remainder is lost: in 3/4 with 2 divisions a
    // duration of 6 gives 6 * 4 = 24 and 2 * 3 * 4 = 24. A 6/4 measure fails the first test and
    // its rest is written in ordinary values.
    return beats <= beatType && duration * beatType == m_divisions * beats * 4;
}

// The length of a full measure in divisions, used when a rest is split: 6/8 with 2 divisions gives
// 2 * 6 * 4 / 8 = 6. The division is a whole-number one and rounds down.
qint64 CMusicXmlImporter::SignatureDivisions() const
{
    const qint64 beats = m_beatType > 0 ? m_beats : 4;
    const qint64 beatType = m_beatType > 0 ? m_beatType : 4;
    return m_divisions * beats * 4 / beatType;
}

// Serves pitched and unpitched notes alike, since the display elements carry the same content.
// Missing children leave middle C without alteration.
void CMusicXmlImporter::ReadPitch(const COVXmlElement& pitch, int& step, int& octave, double& alter)
{
    static const char* const kSteps[] = { "C", "D", "E", "F", "G", "A", "B" };
    step = 0;
    octave = 4;
    alter = 0.0;
    for (const COVXmlElement* child = pitch.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "step") || XmlNameIs(*child, "display-step")) {
            // The step is the index from C = 0 to B = 6, which lets callers combine it with the
            // octave as octave * 7 + step. An unknown letter leaves the step as it was.
            for (int i = 0; i < 7; ++i) {
                if (child->GetText().Compare(kSteps[i]) == 0)
                    step = i;
            }
        } else if (XmlNameIs(*child, "octave") || XmlNameIs(*child, "display-octave")) {
            // Octaves beyond the keyboard's reach are kept at its edges.
            octave = static_cast<int>(std::clamp<qint64>(XmlLeadingInteger(child->GetText()), -1, 9));
        } else if (XmlNameIs(*child, "alter")) {
            alter = XmlLeadingDecimal(child->GetText());
        }
    }
}

// An unpitched note has a place on the staff but no alteration, so that result is thrown away.
void CMusicXmlImporter::ReadUnpitched(const COVXmlElement& unpitched, int& step, int& octave)
{
    double alter = 0.0;
    ReadPitch(unpitched, step, octave, alter);
}

// Returns the beam the note belongs to, or null. Only the beam of number 1 is kept per voice key,
// from its begin to its end; the higher levels merely report a hook through the reference
// parameter.
CBeamChunkData* CMusicXmlImporter::ReadBeam(const COVXmlElement& beam, int voiceKey, CStaff& staff, int& hook)
{
    const CString numberText = XmlAttribute(beam, "number");
    const qint64 number = numberText.IsEmpty() ? 1 : XmlLeadingInteger(numberText);
    const CString& text = beam.GetText();
    // Second and further beams follow from the note values, so only the direction of a hook is
    // worth keeping. The result is null, and ReadNote then keeps the beam it found at level 1.
    if (number != 1) {
        if (text.Compare("forward hook") == 0)
            hook = kHookForward;
        else if (text.Compare("backward hook") == 0)
            hook = kHookBackward;
        return nullptr;
    }
    const auto open = m_beams.find(voiceKey);
    if (text.Compare("begin") == 0) {
        // A begin while the voice's beam is still open continues that beam instead of replacing
        // it.
        if (open != m_beams.end())
            return open->second;
        CBeamChunkData* created = CBeamChunkData::Create(m_pRecorder, staff);
        // Only a beam that was really created is stored, so a continue or end after a failed
        // creation finds none.
        if (created != nullptr)
            m_beams[voiceKey] = created;
        return created;
    }
    // A continue or end without an open beam leaves the note unbeamed.
    if (open == m_beams.end())
        return nullptr;
    CBeamChunkData* joined = open->second;
    // The pointer was copied above because the entry goes now, and the closing note still has to
    // join the beam. A text other than end or continue leaves the beam open but the note outside
    // it.
    if (text.Compare("end") == 0)
        m_beams.erase(open);
    else if (text.Compare("continue") != 0)
        return nullptr;
    return joined;
}

// First collects every child of the note, then builds in order: value, staff and beam, event,
// voice, rest or stem with head, and last tuplets and dynamics. Collecting comes first because
// beams and staff choice depend on voice, staff and grace together. A false return leaves d and
// lastStem unchanged; lastStem carries the chord's stem from one call to the next.
bool CMusicXmlImporter::ReadNote(const COVXmlElement& note, int p, int m, qint64& d, CDurationChunk*& lastStem)
{
    if (note.GetChildCount() == 0)
        return false;
    bool rest = false;
    bool measureRest = false;
    bool chord = false;
    bool grace = false;
    int graceKind = 2;
    // A note without a duration element counts as one division long.
    qint64 duration = 1;
    qint64 voice = 1;
    int staffIndex = 0;
    int typeCode = 0;
    int dots = 0;
    int step = 0;
    int octave = 4;
    double alter = 0.0;
    bool pitched = false;
    int stemDirection = 0;
    int accidental = 0;
    CBeamChunkData* beam = nullptr;
    int hook = kNoHook;
    bool tieStart = false;
    bool tieStop = false;
    TXmlTimeModification modification;
    CString instrumentId;
    TXmlNotations notations;
    std::vector<const COVXmlElement*> beamElements;
    TXmlPartInfo* record = &m_parts[static_cast<std::size_t>(p)];
    // The part's first staff has to exist even if the note names another one.
    if (CreateStaffEntry(*record, 0) == nullptr)
        return false;
    for (const COVXmlElement* child = note.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        const CString& text = child->GetText();
        if (XmlNameIs(*child, "rest")) {
            rest = true;
            measureRest = XmlAttribute(*child, "measure").Compare("yes") == 0;
        } else if (XmlNameIs(*child, "chord")) {
            chord = true;
        } else if (XmlNameIs(*child, "grace")) {
            grace = true;
            graceKind = XmlAttribute(*child, "slash").Compare("yes") == 0 ? 1 : 2;
        } else if (XmlNameIs(*child, "duration")) {
            // A negative duration becomes 0, so the running position never moves backwards.
            duration = std::max<qint64>(0, XmlLeadingInteger(text));
        } else if (XmlNameIs(*child, "voice")) {
            voice = XmlLeadingInteger(text);
        } else if (XmlNameIs(*child, "staff")) {
            const qint64 number = XmlLeadingInteger(text);
            // Staff numbers count from 1, and anything lower means the first staff. The upper
            // limit is one beyond the allowed count, so an excessive number stays distinct from
            // the last staff instead of being folded onto it.
            staffIndex = number >= 1 ? static_cast<int>(std::min<qint64>(number, kMaxStavesPerPart + 1)) - 1 : 0;
            if (CreateStaffEntry(*record, staffIndex) == nullptr)
                return false;
        } else if (XmlNameIs(*child, "type")) {
            typeCode = NoteTypeCode(text);
        } else if (XmlNameIs(*child, "dot")) {
            dots = std::min(dots + 1, CDurationChunk::kMaxDots);
        } else if (XmlNameIs(*child, "pitch")) {
            ReadPitch(*child, step, octave, alter);
            pitched = true;
        } else if (XmlNameIs(*child, "unpitched")) {
            ReadUnpitched(*child, step, octave);
            pitched = false;
        } else if (XmlNameIs(*child, "stem")) {
            // The value 0, for no stem element or any other text, leaves the direction to the
            // automatic choice.
            stemDirection = text.Compare("up") == 0 ? -1 : text.Compare("down") == 0 ? 1 : 0;
        } else if (XmlNameIs(*child, "accidental")) {
            accidental = ReadAccidental(text);
        } else if (XmlNameIs(*child, "beam")) {
            // Beams are resolved after the loop, since their key needs voice and grace and their
            // staff needs the voice's home.
            beamElements.push_back(child);
        } else if (XmlNameIs(*child, "tie")) {
            const CString type = XmlAttribute(*child, "type");
            // A note in the middle of a tied row has both a stop and a start, in two tie elements,
            // so each flag keeps what an earlier element set.
            tieStart = tieStart || type.Compare("start") == 0;
            tieStop = tieStop || type.Compare("stop") == 0;
        } else if (XmlNameIs(*child, "time-modification")) {
            if (const COVXmlElement* element = XmlFindChild(*child, "actual-notes"))
                modification.actual = XmlLeadingInteger(element->GetText());
            if (const COVXmlElement* element = XmlFindChild(*child, "normal-notes"))
                modification.normal = XmlLeadingInteger(element->GetText());
            if (const COVXmlElement* element = XmlFindChild(*child, "normal-type"))
                modification.normalCode = NoteTypeCode(element->GetText());
        } else if (XmlNameIs(*child, "instrument")) {
            instrumentId = XmlAttribute(*child, "id");
        } else if (XmlNameIs(*child, "notations")) {
            ReadNotations(*child, notations);
        }
    }
    // Reading the children can already have failed the import; nothing is inserted for the note
    // then.
    if (Failed())
        return false;

    // 1. The written value from the duration when no type is given. A rest
    // the file leaves without a type or marks as a measure rest, filling its
    // measure, is the score's measure rest: a whole rest, which counts as one
    // measure of any signature up to a whole note. A duration no value
    // writes exactly is a run of rests, or a value in a tuplet of its own.
    bool typeFromDuration = typeCode == 0;
    // Keeps its default ratio when the file gives a type, and then no tuplet of its own is made
    // further down.
    TXmlNoteValue written;
    std::vector<TXmlNoteValue> restValues;
    // The rest also has to begin the measure and stand alone. In 3/4 with 2 divisions, a rest of 6
    // without a type at d = 0 becomes a whole rest without dots.
    if (rest && (typeFromDuration || measureRest) && !chord && !grace && d == 0 && FillsMeasureRest(duration)) {
        typeCode = kWholeCode;
        dots = 0;
        typeFromDuration = false;
    } else if (typeFromDuration && !chord && !grace) {
        // A note has to stay one stem, so it is given a single value, if need be in a tuplet of
        // its own. Only a rest may be split into several.
        if (!rest) {
            written = ExactNoteValue(duration, m_divisions, modification.actual, modification.normal);
        } else {
            restValues =
                RestValues(duration, m_divisions, modification.actual, modification.normal, SignatureDivisions());
            // When no row of values fits, the duration is converted to a single value. Otherwise
            // the first value supplies type and dots here, and InsertRests writes the whole row
            // later.
            if (restValues.empty())
                DurationToType(duration, m_divisions, written.code, written.dots);
            else
                written = restValues.front();
        }
        typeCode = written.code;
        dots = written.dots;
    } else if (typeFromDuration) {
        // Chord notes and graces get the plain conversion: a chord note shares a stem that already
        // has its value, and a grace takes no time that would have to come out exactly.
        DurationToType(duration, m_divisions, typeCode, dots);
    }

    // 2. A voice moving between staves stays in its home staff; its beams
    // are made there. A beam in another staff takes the note into its
    // staff.
    CStaff* noteStaff = record->staves[static_cast<std::size_t>(staffIndex)].staff;
    // A chord element without a stem to join is handled as a note of its own.
    const bool chordOnStem = chord && lastStem != nullptr;
    // A further chord note keeps its written staff, as the event and stem are already fixed. Every
    // other note is placed in the staff its voice is at home in.
    const int placeIndex = chordOnStem ? staffIndex : m_voicePlaces.StaffFor(voice, staffIndex);
    if (CreateStaffEntry(*record, placeIndex) == nullptr)
        return false;
    CStaff* placeStaff = record->staves[static_cast<std::size_t>(placeIndex)].staff;
    // Grace notes get a key 100 higher, voice 1 becoming 101, so that their beam can open and
    // close while the main notes' beam stays open.
    const int beamKey = static_cast<int>(std::clamp<qint64>(voice, -kMaxVoiceKey, kMaxVoiceKey))
                        + (grace ? kGraceVoiceKey : 0);
    // Null results are skipped so that a hook or higher level does not discard the beam that level
    // 1 gave.
    for (const COVXmlElement* element : beamElements) {
        if (CBeamChunkData* found = ReadBeam(*element, beamKey, *placeStaff, hook))
            beam = found;
    }
    // The chord has one stem and therefore one beam, whatever this note's own elements say.
    if (chordOnStem)
        beam = lastStem->GetBeam();
    CStaff* eventStaff = placeStaff;
    int beamSelector = kSelectorOwn;
    // All stems of a beam have to stand in the beam's staff. The event moves there, and the
    // selector records on which side the head's written staff lies.
    if (beam != nullptr && beam->GetStaff() != nullptr && beam->GetStaff() != placeStaff) {
        eventStaff = beam->GetStaff();
        beamSelector = noteStaff->GetIndex() < eventStaff->GetIndex() ? kSelectorAbove : kSelectorBelow;
    }

    // 3 and 4. The vertical event.
    CMeasure* measure = eventStaff->GetMeasure(m);
    if (measure == nullptr)
        return false;
    CVerticalEventChunk* event = nullptr;
    if (chordOnStem) {
        event = lastStem->GetVerticalEvent();
    } else if (grace) {
        // Counts the graces since the last main note, so that several at the same d get different
        // positions.
        ++m_graceCounter;
        event = CVerticalEventChunk::Insert(*m_pRecorder, *measure,
                                            m_step.Grace(d, m_graceCounter, MusicXmlGracesAfter(note)));
        if (event != nullptr)
            event->SetGraceRecorded(*m_pRecorder, graceKind);
    } else {
        // A main note ends the group of graces.
        m_graceCounter = 0;
        const int position = m_step.Event(d);
        // Voices that sound together share one event, so an existing one at this position is
        // reused. Graces and main notes take different branches here, and a grace always gets a
        // new event.
        event = measure->FindVerticalEventAt(position, true, false);
        if (event == nullptr)
            event = CVerticalEventChunk::Insert(*m_pRecorder, *measure, position);
    }
    if (event == nullptr)
        return false;
    // From here on the measure and position are those the event really has, not those asked for.
    CMeasure* eventMeasure = event->GetMeasure();
    const int eventPosition = event->GetPosition();

    // 5. The voice slot.
    int slot = -1;
    if (chordOnStem) {
        slot = lastStem->GetVoice();
    } else {
        slot = m_voicePlaces.SlotFor(voice, *eventStaff);
        // If the voice's slot is already filled at this event, the note takes the first free one.
        // A negative slot means no room: the rest or stem is then left out, but the running
        // position still advances.
        if (slot < 0 || event->GetVoiceChunk(slot) != nullptr)
            slot = event->FirstFreeVoice();
    }

    CNoteChunk* head = nullptr;
    if (rest) {
        // 6. A rest.
        if (slot >= 0) {
            // Only a row of two or more goes through InsertRests; a single value uses the event
            // already found.
            if (restValues.size() > 1) {
                InsertRests(*eventMeasure, d, slot, restValues, modification);
            } else if (CRestChunk* made = CRestChunk::Insert(*m_pRecorder, *event, slot, typeCode)) {
                made->SetDots(*m_pRecorder, dots, false);
                // A ratio other than 1 : 1 comes from a duration that only a tuplet can express,
                // so the rest gets one for itself.
                if (written.actual != 1 || written.normal != 1)
                    MakeTuplet(*eventMeasure, eventPosition, made->GetVoice(), written.actual, written.normal, false);
            }
        }
    } else {
        // 7. A new stem unless the note joins the current chord.
        CDurationChunk* stem = chordOnStem ? lastStem : nullptr;
        // Stem direction, marks, dots, hook and beam are set only here, with the first note of a
        // chord. Its further notes add heads and nothing else to the stem.
        if (stem == nullptr && slot >= 0) {
            const bool tablature = eventMeasure->IsTablature();
            CChunk* made = tablature ? CTabulatureStemChunk::Insert(m_pRecorder, *event, slot, typeCode)
                                     : CStemChunk::Insert(*m_pRecorder, *event, slot, typeCode);
            stem = dynamic_cast<CDurationChunk*>(made);
            // A tablature stem fails this cast and so skips direction and articulations.
            if (auto* noteStem = dynamic_cast<CStemChunk*>(stem)) {
                if (stemDirection != 0) {
                    // The length is signed, positive for up and negative for down. Taking the
                    // absolute value first makes the result independent of the default direction;
                    // a grace stem is half as long, so 8 becomes 4 for up and -4 for down.
                    int length = std::abs(noteStem->GetStemLength());
                    if (grace)
                        length /= 2;
                    noteStem->SetStemLengthRaw(stemDirection < 0 ? length : -length);
                    noteStem->UpdateNoteLayout();
                } else {
                    // Without a direction in the file the stem is remembered, both in the overall
                    // set and in the list for the current measure.
                    m_automaticStems.insert(noteStem);
                    m_measureAutomaticStems.push_back(noteStem);
                }
                if (notations.HasArticulation() || notations.HasOrnamentMark()) {
                    // The current marks are read, changed and written back, so that entries the
                    // file does not mention keep their value.
                    CStemChunk::ArticulationRecord marks = noteStem->GetArticulations();
                    if (notations.staccato != TXmlNotations::kAbsent)
                        marks[0] = TXmlNotations::Side(notations.staccato);
                    if (notations.accent != TXmlNotations::kAbsent)
                        marks[1] = TXmlNotations::Side(notations.accent);
                    if (notations.strongAccent != TXmlNotations::kAbsent)
                        marks[2] = TXmlNotations::Side(notations.strongAccent);
                    if (notations.tenuto != TXmlNotations::kAbsent)
                        marks[4] = TXmlNotations::Side(notations.tenuto);
                    SetOrnamentMarks(notations, marks);
                    noteStem->SetArticulations(*m_pRecorder, marks);
                }
            }
            if (stem != nullptr) {
                // Dots and the tuplet are set before the beam joins, so that the beam heights are
                // computed for a stem with its final value.
                stem->SetDots(*m_pRecorder, dots, false);
                if (written.actual != 1 || written.normal != 1)
                    MakeTuplet(*eventMeasure, eventPosition, stem->GetVoice(), written.actual, written.normal, false);
                // The parameter is 1 for a forward and 0 for a backward hook, and stays untouched
                // without one.
                if (hook != kNoHook)
                    stem->SetParam(*m_pRecorder, CStemChunk::kParamHalfBeamDirection, hook == kHookForward ? 1 : 0);
                if (beam != nullptr && beam->Associate(*m_pRecorder, *stem))
                    beam->UpdateBeamHeights(*m_pRecorder);
                // Set only when a stem was made, so that the chord notes that follow find it.
                lastStem = stem;
            }
        }
        // The result is null for a tablature note even when it was inserted, so ties, slurs and
        // trills are skipped for it.
        if (stem != nullptr)
            head = AddHead(*record, staffIndex, *stem, beamSelector, slot, instrumentId, notations, step, octave,
                           pitched, alter, accidental);
        if (head != nullptr) {
            // A tie joins two notes of one written pitch, whatever the
            // accidentals in force make of them.
            TieNote(*head, tieStop, tieStart, octave * 7 + step, static_cast<int>(std::lround(alter)));
            // Both need the stem's final measure and position, and the record of this note alone,
            // so they run for each head of a chord.
            UpdateSlurs(notations, *stem);
            UpdateTrills(notations, *stem);
            // A new head can change how far the stem reaches, so the beam is fitted again, also
            // for a further chord note.
            if (CBeamChunkData* stemBeam = stem->GetBeam())
                stemBeam->UpdateBeamHeights(*m_pRecorder);
        }
    }

    // 11 to 13. Tuplets, dynamics and the running position.
    if (!grace || !notations.tuplets.empty()) {
        // A time modification without a normal type counts in the note's own type.
        if (modification.normalCode == 0)
            modification.normalCode = typeCode;
        // Chord notes and graces take no time of their own, so they must not use up an implicit
        // tuplet.
        modification.duration = chord || grace ? 0 : duration;
        const int key = static_cast<int>(std::clamp<qint64>(voice, -kMaxVoiceKey, kMaxVoiceKey))
                        + (grace ? kGraceVoiceKey : 0);
        ReadTuplet(notations, *eventMeasure, eventPosition, slot, modification, key, chordOnStem);
    }
    // The dynamics stand one unit before the event, but never before the measure, and are inserted
    // for rests too.
    InsertNoteDynamics(notations, *eventMeasure, std::max(0, eventPosition - 1));
    // A chord sounds with its first note, which has already moved d on, and a grace takes no time.
    // At d = 4 a note of 2 leaves 6, and its chord notes leave it there.
    if (!chord && !grace)
        d = std::min<qint64>(d + duration, kXmlNumberLimit);
    return true;
}

// Finds the staff and clef the head is written in, derives its position code and inserts it on the
// stem. Returns null on failure, and also for tablature, where the fret number has been inserted
// but offers no head to tie or check.
CNoteChunk* CMusicXmlImporter::AddHead(TXmlPartInfo& record, int staffIndex, CDurationChunk& stem, int beamSelector,
                                       int slot, const CString& instrumentId, const TXmlNotations& notations, int step,
                                       int octave, bool pitched, double alter, int accidental)
{
    // 8. The staff the head is written in, seen from the stem's.
    CStaff* noteStaff = record.staves[static_cast<std::size_t>(staffIndex)].staff;
    CMeasure* stemMeasure = stem.GetMeasure();
    CStaff* stemStaff = stemMeasure != nullptr ? stemMeasure->GetStaff() : nullptr;
    if (stemStaff == nullptr)
        return nullptr;
    int selector = beamSelector;
    // Comparing the real staves takes precedence over the selector the beam suggested.
    if (noteStaff != stemStaff)
        selector = noteStaff->GetIndex() < stemStaff->GetIndex() ? kSelectorAbove : kSelectorBelow;
    CMeasure* looked = stemMeasure;
    if (selector == kSelectorAbove)
        looked = stemMeasure->GetMeasureAbove(false);
    else if (selector == kSelectorBelow)
        looked = stemMeasure->GetMeasureBelow(false);
    // With no measure on that side, the head falls back to the stem's own staff and clef.
    if (looked == nullptr) {
        selector = kSelectorOwn;
        looked = stemMeasure;
    }
    const CVerticalEventChunk* event = stem.GetVerticalEvent();
    const int eventPosition = event != nullptr ? event->GetPosition() : 0;

    // 9. The head.
    if (auto* tabStem = dynamic_cast<CTabulatureStemChunk*>(&stem)) {
        // Strings in the file count from 1, while the score's index runs the other way: on six
        // lines string 1 becomes 5 and string 6 becomes 0. The clamp also covers numbers beyond
        // the line count.
        const int lines = stemMeasure->GetParam(CMeasure::kLineCount);
        const int string = std::clamp(lines - notations.string, 0, std::max(lines - 1, 0));
        CTabulatureNoteChunk* tabNote = CTabulatureNoteChunk::Insert(*m_pRecorder, *tabStem, string);
        if (tabNote != nullptr)
            tabNote->SetParam(*m_pRecorder, CTabulatureNoteChunk::kParamFret,
                              std::clamp(notations.fret, 0, CTabulatureNoteChunk::kMaxFret));
        return nullptr;
    }
    auto* noteStem = dynamic_cast<CStemChunk*>(&stem);
    if (noteStem == nullptr)
        return nullptr;
    const CClefChunk* clef = looked->GetClefAt(eventPosition);
    int position = kPositionWithoutClef;
    bool percussion = false;
    if (clef != nullptr && clef->GetClefKind() == CClefChunk::kPercussion) {
        percussion = true;
        position = kSelectorOwn | PercussionPosition(*looked, step, octave);
        // The map links an instrument of the part to the sound it plays, so that the drum map can
        // give this staff step its key. Without an entry the head is still placed.
        const auto unpitched = record.unpitched.find(XmlKey(instrumentId));
        const int lines = looked->GetVisibleLineCount();
        if (unpitched != record.unpitched.end() && lines >= kDrumMapMinLines && lines <= kDrumMapMaxLines) {
            // The low 16 bits hold the step without the staff selector, and only steps within the
            // drum map's range may be set.
            const int staffStep = position & 0xFFFF;
            if (staffStep >= kDrumMapFirstStep && staffStep < kDrumMapFirstStep + kDrumMapPositions) {
                CStaff* staff = looked->GetStaff();
                // The map is a copy: it is changed first and handed back to the staff only if
                // SetKey accepts the key. The stored number counts from 1 and the key from 0, so
                // 36 is set as 35.
                CDrumMap map = staff->GetDrumMap();
                if (map.SetKey(lines, position, unpitched->second - 1))
                    staff->SetDrumMapDirect(map);
            }
        }
    } else if (clef != nullptr) {
        position = selector | CClefChunk::PitchStepToStaffStepOfKind(clef->GetClefKind(), step, octave + 1);
    }
    // The first pitched head of a voice in a staff decides the voice's instrument. The flag stops
    // later heads from applying it again.
    if (!percussion && slot >= 0) {
        const auto instrument = record.instruments.find(XmlKey(instrumentId));
        TXmlStaffEntry& entry = record.staves[static_cast<std::size_t>(staffIndex)];
        if (instrument != record.instruments.end() && !entry.voiceInstrumentSet[static_cast<std::size_t>(slot)]) {
            ApplyInstrument(instrument->second, *looked->GetStaff(), slot);
            entry.voiceInstrumentSet[static_cast<std::size_t>(slot)] = true;
        }
    }
    CNoteChunk* head = CNoteChunk::Insert(*m_pRecorder, *noteStem, position);
    if (head == nullptr)
        return nullptr;
    if (accidental != 0)
        head->SetAccidental(*m_pRecorder, accidental);
    // The alteration the file asks for is checked once the measure is
    // complete, when every accidental before the head is in place.
    const double rounded = std::round(alter);
    // Only whole alterations from -2 to 2 have an accidental in AccidentalForAlteration, so a
    // quarter tone such as 0.5 is not checked. The size of the list before the insertion serves as
    // the reading order for the later sort.
    if (pitched && !percussion && clef != nullptr && rounded == alter && rounded >= -2 && rounded <= 2)
        m_pendingAlters.push_back({ head, eventPosition, static_cast<int>(m_pendingAlters.size()), static_cast<int>(rounded) });
    return head;
}

// Turns step and octave into a staff step, shifted so that it fits the number of visible lines. E
// in octave 4 on five lines gives 2 + 28 + 32740 - 2 = 32768, which is 0x8000. With octaves from
// -1 to 9 the result stays within 16 bits and clear of the selector.
int CMusicXmlImporter::PercussionPosition(const CMeasure& measure, int step, int octave)
{
    int position = step + 7 * octave + kPercussionBase;
    switch (measure.GetVisibleLineCount()) {
    case 1:
    case 3:
        return position + 2;
    case 2:
        return position + 4;
    case 4:
        return position - 1;
    case 5:
        return position - 2;
    default:
        return position;
    }
}

// Gives a head the accidental its alteration asks for where it would otherwise sound different. To
// be called when the measure is complete; the list is emptied for the next one.
void CMusicXmlImporter::CheckAlterations()
{
    // Left to right, because an accidental set on one head can change what later ones sound.
    // std::sort does not keep the order of equals, so the reading order decides within one
    // position.
    std::sort(m_pendingAlters.begin(), m_pendingAlters.end(), [](const TPendingAlter& a, const TPendingAlter& b) {
        return a.position != b.position ? a.position < b.position : a.order < b.order;
    });
    for (const TPendingAlter& pending : m_pendingAlters) {
        CNoteChunk& head = *pending.note;
        const int wanted = AccidentalForAlteration(pending.alter);
        const int position = head.GetPosition();
        // Pitches are compared rather than signs: an F sharp that the key already sharpens sounds
        // right without an accidental and gets none.
        if (head.ComputeMidiPitch(position, head.GetAccidental()) != head.ComputeMidiPitch(position, wanted))
            head.SetAccidental(*m_pRecorder, wanted);
    }
    m_pendingAlters.clear();
}

// The stop is handled before the start, so that a note with both ends the previous tie and does
// not find itself as the open start. Ties are only collected as pairs of heads here. A stop
// without a fitting start is ignored.
void CMusicXmlImporter::TieNote(CNoteChunk& note, bool tieStop, bool tieStart, int writtenStep, int alter)
{
    if (tieStop) {
        // The latest open start: files leave starts unclosed, and the one
        // a stop ends is the one just before it, not one measures back.
        const CMeasure* measure = note.GetMeasure();
        const CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
        // Searches from the newest entry back. A start fits if it has the same written step, the
        // same head position code and the same staff; the alteration counts only when asked for.
        const auto latestOpen = [&](bool sameAlter) {
            return std::find_if(m_pendingTies.rbegin(), m_pendingTies.rend(), [&](const TPendingTie& pending) {
                const CMeasure* pendingMeasure = pending.note->GetMeasure();
                return pending.writtenStep == writtenStep && (!sameAlter || pending.alter == alter)
                       && pending.note->GetPosition() == note.GetPosition() && pendingMeasure != nullptr
                       && pendingMeasure->GetStaff() == staff;
            });
        };
        // A stop written with another alteration than its start on the
        // same step (a continuation with an accidental of its own) still
        // ends that tie: the score sounds a tied note as the note it is
        // tied from, so the tie keeps what it plays.
        auto start = latestOpen(true);
        // The exact match comes first, so that the looser search cannot take a start another
        // alteration belongs to.
        if (start == m_pendingTies.rend())
            start = latestOpen(false);
        if (start != m_pendingTies.rend()) {
            // The head is copied before the erase, which invalidates the iterator.
            CNoteChunk* from = start->note;
            m_pendingTies.erase(std::remove_if(m_pendingTies.begin(), m_pendingTies.end(),
                                               [from](const TPendingTie& pending) { return pending.note == from; }),
                                m_pendingTies.end());
            m_measureTies.emplace_back(from, &note);
        }
    }
    // Added last, for the reason above; it stays open until a stop takes it.
    if (tieStart)
        m_pendingTies.push_back({ &note, writtenStep, alter });
}

// Creates a tuplet around a single position and notes it for the bracket passes at the end.
// ExtendTuplet lengthens it as further notes come. Without a valid voice slot there is no tuplet,
// and callers have to expect null.
CTupletChunkData* CMusicXmlImporter::MakeTuplet(CMeasure& measure, int position, int slot, qint64 actual,
                                                qint64 normal, bool below)
{
    if (slot < 0 || slot >= CStaff::kVoiceCount)
        return nullptr;
    // Own staff, nine steps under the bottom line: a height that puts the
    // bracket below until its notes are in and it clears them.
    constexpr int kBelowHeight = 0x87FF700;
    // Ratios can come straight from the file's time modification, so both numbers are brought into
    // 1 to kMaxTupletNumber here.
    const int first = static_cast<int>(std::clamp<qint64>(actual, 1, TXmlNotations::kMaxTupletNumber));
    const int second = static_cast<int>(std::clamp<qint64>(normal, 1, TXmlNotations::kMaxTupletNumber));
    // One unit of margin on each side puts the note inside the span: position 100 gives 99 to 101,
    // held within the measure.
    CTupletChunkData* tuplet = CTupletChunkData::Create(m_pRecorder, measure, std::max(position - 1, 0), measure,
                                                        std::min(position + 1, kMeasureUnits));
    if (tuplet != nullptr) {
        // Only the notes of its voice play in its ratio.
        tuplet->SetVoice(*m_pRecorder, slot);
        tuplet->RecordRatio(*m_pRecorder, first, second, CTupletChunkData::DefaultText(first, second));
        if (below) {
            for (const int end : { 0, 1 })
                tuplet->RecordBracketHeight(*m_pRecorder, end, kBelowHeight);
        }
        // FitTupletsBelow and StackNestedTuplets go through this list, also for tuplets long
        // closed.
        m_createdTuplets.push_back(tuplet);
    }
    return tuplet;
}

// Replaces the provisional height that MakeTuplet gave brackets below by one that fits the notes,
// so it needs all of them in place. Brackets above are left alone.
void CMusicXmlImporter::FitTupletsBelow()
{
    for (CTupletChunkData* tuplet : m_createdTuplets) {
        if (tuplet->IsBelow())
            tuplet->AutoBracketHeights(m_pRecorder);
    }
}

// Moves the bracket of an enclosing tuplet beyond those of the tuplets inside it. It starts from
// the heights and members present at the call, so both have to be final by then.
void CMusicXmlImporter::StackNestedTuplets()
{
    // Two spaces: the inner bracket's number stays clear of the outer one.
    constexpr int kNestedBracketGap = 1024;
    // Sorted in a copy, so the list of created tuplets keeps its order.
    std::vector<CTupletChunkData*> tuplets = m_createdTuplets;
    // Inner tuplets first, so that each enclosing one goes beyond brackets
    // already moved.
    std::stable_sort(tuplets.begin(), tuplets.end(), [](const CTupletChunkData* a, const CTupletChunkData* b) {
        // An inner tuplet has fewer members than the one around it, so the member count gives the
        // nesting order. Equal counts stay in order of creation.
        return a->GetMembers().size() < b->GetMembers().size();
    });
    // True only for a real subset. Two tuplets over the same notes do not enclose each other and
    // so cannot push each other outwards, and one without members is inside none.
    const auto encloses = [](const CTupletChunkData& outer, const CTupletChunkData& inner) {
        const std::vector<CDurationChunk*>& all = outer.GetMembers();
        const std::vector<CDurationChunk*>& some = inner.GetMembers();
        return !some.empty() && some.size() < all.size()
               && std::all_of(some.begin(), some.end(), [&all](const CDurationChunk* member) {
                      return std::find(all.begin(), all.end(), member) != all.end();
                  });
    };
    for (CTupletChunkData* outer : tuplets) {
        const bool below = outer->IsBelow();
        for (const CTupletChunkData* inner : tuplets) {
            if (inner == outer || !encloses(*outer, *inner))
                continue;
            for (const int end : { 0, 1 }) {
                // The outer bracket's side decides the direction. Above, an inner end at 5000 asks
                // for 6024: an outer end at 4500 is raised to it, one at 7000 stays. Below, the
                // gap is subtracted and the lower height wins.
                const int beyond = inner->GetBracketHeight(end) + (below ? -kNestedBracketGap : kNestedBracketGap);
                const int height = outer->GetBracketHeight(end);
                outer->SetBracketHeight(end, below ? std::min(height, beyond) : std::max(height, beyond));
            }
        }
    }
}

// Moves only the end, to one unit past the note but not past the measure. A tuplet without an end
// marker stays as it is.
void CMusicXmlImporter::ExtendTuplet(CTupletChunkData& tuplet, int position)
{
    if (CLongChunkEnd* marker = tuplet.GetEndMarker())
        marker->MoveMarker(nullptr, std::min(position + 1, kMeasureUnits), *m_pRecorder);
}

// Derives the ratio of a tuplet that states none. For a triplet inside a triplet the note says 9 :
// 4; with 3 : 2 already open this gives 9 * 2 = 18 to 4 * 3 = 12, reduced by 6 to 3 : 2.
void CMusicXmlImporter::InnerTupletRatio(const TXmlTimeModification& modification, qint64& actual, qint64& normal) const
{
    // The note's modification is the product of every tuplet it lies in;
    // the tuplets already open take their share.
    constexpr qint64 kLimit = qint64(1) << 40;
    actual = modification.actual;
    normal = modification.normal;
    qint64 inner = actual;
    qint64 outer = normal;
    for (const auto& open : m_tuplets) {
        inner *= open.second.second;
        outer *= open.second.first;
        // With products this large the note's full modification is returned unchanged.
        if (inner > kLimit || outer > kLimit)
            return;
    }
    const qint64 common = std::gcd(inner, outer);
    // Equal products mean the open tuplets already account for the whole modification; the note's
    // own ratio is kept then instead of a 1 : 1 tuplet. The test for a positive divisor prevents
    // dividing by zero.
    if (common > 0 && inner != outer) {
        actual = inner / common;
        normal = outer / common;
    }
}

// Takes one of three ways: a further chord note only extends or closes open tuplets, a note with
// tuplet elements opens, extends and closes by number, and a modified note with neither joins an
// implicit group of its voice. Explicit tuplets are keyed by number, implicit ones by voice key.
void CMusicXmlImporter::ReadTuplet(const TXmlNotations& notations, CMeasure& measure, int position, int slot,
                                   const TXmlTimeModification& modification, int voiceKey, bool chordNote)
{
    if (chordNote) {
        // The chord's stem took its tuplets with its first note: a further
        // note of it may reach or close an open one, but starts none, also
        // where it repeats a start or stop the first note gave.
        for (const TXmlNotations::TTuplet& element : notations.tuplets) {
            const auto open = m_tuplets.find(element.number);
            if (open == m_tuplets.end())
                continue;
            ExtendTuplet(*open->second.tuplet, position);
            if (element.stop)
                m_tuplets.erase(open);
        }
        return;
    }
    const bool modified = modification.actual != 1 || modification.normal != 1;
    // A note in plain time ends the implicit group of its voice even if the group is not full.
    if (!modified) {
        m_implicitTuplets.erase(voiceKey);
        return;
    }
    if (!notations.tuplets.empty()) {
        // Bracketed tuplets take over from here, so an implicit group must not go on around them.
        m_implicitTuplets.erase(voiceKey);
        for (const TXmlNotations::TTuplet& element : notations.tuplets) {
            const auto open = m_tuplets.find(element.number);
            // Whether the number is open decides between extending and creating, not the start
            // flag.
            if (open != m_tuplets.end()) {
                ExtendTuplet(*open->second.tuplet, position);
            } else {
                qint64 actual = element.actual;
                qint64 normal = element.normal;
                // A ratio the element states wins; otherwise it is worked out from the note and
                // the tuplets open at this moment, so an outer tuplet has to come before the inner
                // one.
                if (actual == 0 || normal == 0)
                    InnerTupletRatio(modification, actual, normal);
                if (CTupletChunkData* tuplet = MakeTuplet(measure, position, slot, actual, normal, element.below))
                    m_tuplets[element.number] = { tuplet, tuplet->GetFirstNumber(), tuplet->GetSecondNumber() };
            }
            // Removing it ends only the tracking; the tuplet stays in the score. Erasing by number
            // also does no harm when none was created.
            if (element.stop)
                m_tuplets.erase(element.number);
        }
        return;
    }
    // Inside a tuplet the file brackets, a note without a tuplet element
    // belongs to it already.
    if (!m_tuplets.empty())
        return;
    // A time modification without a tuplet element still plays its notes
    // in the ratio: they are grouped, voice by voice, into tuplets as long
    // as the normal notes of the normal type.
    auto group = m_implicitTuplets.find(voiceKey);
    // Another ratio cannot continue the group, so a new one begins with this note.
    if (group != m_implicitTuplets.end()
        && (group->second.actual != modification.actual || group->second.normal != modification.normal)) {
        m_implicitTuplets.erase(group);
        group = m_implicitTuplets.end();
    }
    if (group == m_implicitTuplets.end()) {
        CTupletChunkData* tuplet = MakeTuplet(measure, position, slot, modification.actual, modification.normal, false);
        if (tuplet == nullptr)
            return;
        // The limits keep the shift below between 0 and 8.
        const int code = std::clamp(modification.normalCode, 1, kShortestCode);
        TImplicitTuplet created;
        created.tuplet = tuplet;
        created.actual = modification.actual;
        created.normal = modification.normal;
        // The room in the group, in divisions times 32. For eighths, code 5, in 3 : 2 with 6
        // divisions it is 2 * 6 * 16 = 192.
        created.left = std::clamp<qint64>(modification.normal, 1, TXmlNotations::kMaxTupletNumber) * m_divisions
                       * (qint64(1) << (kShortestCode - code));
        group = m_implicitTuplets.emplace(voiceKey, created).first;
    } else {
        ExtendTuplet(*group->second.tuplet, position);
    }
    // Continuing that example, each triplet eighth lasts 2 divisions and takes 2 << 5 = 64, so the
    // third one brings 192 to 0 and closes the group.
    group->second.left -= modification.duration << kImplicitTupletShift;
    // Also closes on a negative rest, when rounded durations or a longer note overshoot. The
    // voice's next modified note then opens a new group.
    if (group->second.left <= 0)
        m_implicitTuplets.erase(group);
}

} // namespace ov
