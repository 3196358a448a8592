// CMusicXmlExporter: the note elements of a vertical event: its voices in
// time order with backup and forward between them, pitches or unpitched
// positions, durations, voices, types, accidentals, beams and lyrics.

#include "IO/MusicXML_Export/MusicXmlExporter.h"

#include "IO/Xml/OVXmlWriter.h"
#include "MIDI/MidiKeyToPitch.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace ov {

namespace {

// Indexed by the diatonic step within the octave, 0 for C to 6 for B.
constexpr char kStepLetters[] = "CDEFGAB";
// Whole notes and breves have no stem line.
constexpr int kLastCodeWithoutStem = 2;
// Breve, whole and half rests play at most one measure.
constexpr int kLongestLimitedRestCode = 3;
// Beam levels a note element may carry.
constexpr int kMaxBeamLevels = 6;
// The dynamics types of a stem's accent-dynamics byte.
constexpr int kSforzato = 11;
// Used for any accent-dynamics value other than 0 and 1.
constexpr int kSforzando = 12;
// Unpitched positions: the staff step of the reference line is 0x8000 and
// the bottom line of a five-line staff is E4, 30 steps above C0.
constexpr int kReferenceStep = 0x8000;
// Smaller by 4 than the 30 named above, because WriteStemNotes adds 4 for five lines. The
// reference step on five lines gives 0 + 4 + 26 = 30; 30 - 28 = 2 is E and 30 / 7 = 4 is the
// octave.
constexpr int kUnpitchedBase = 26;

// Floor division and remainder, so a position below C0 still names a step.
int FloorDiv(int value, int divisor)
{
    // Plain division rounds toward zero, which would put -1 into octave 0. Here -1 by 7 gives -((1
    // + 6) / 7) = -1, and StepLetter(-1) then reads index -1 + 7 = 6, a B. The divisor must be
    // positive.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

char StepLetter(int diatonic)
{
    return kStepLetters[diatonic - FloorDiv(diatonic, 7) * 7];
}

} // namespace

// Writes the voices of one column one after another from a common start and keeps two records in
// m_walk: position, where the written file stands in time, and voicePositions, where each voice
// has come to. Every backup or forward must be matched by a change of position, or later notes and
// the next staff shift.
void CMusicXmlExporter::WriteVerticalEvent(const CVerticalEventChunk& event)
{
    const int staffCount = static_cast<int>(m_walk.part->staves.size());
    // -1 stands for a part with a single staff. The writers below then leave out the staff element
    // and number the voices as for the first staff.
    const int staffIndex = staffCount == 1 ? -1 : m_walk.staffIndex;
    const bool grace = event.IsGrace();
    int start = 0;
    int occupied = 0;
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        if (event.GetVoiceChunk(slot) != nullptr) {
            // The column can't start before its latest voice is free. Voices that have come to 4
            // and 8 give a start of 8.
            start = std::max(start, m_walk.voicePositions[static_cast<size_t>(slot)]);
            ++occupied;
        }
    }
    // The column starts where the score's timing puts it, which may be
    // later than its voices have come: a column standing after another
    // never starts before the earliest end of that one's voices. Written
    // at its voices' own place it would sound earlier than the score plays.
    if (!grace)
        start = std::max(start, TimedStart(event));
    // Grace notes take no time: those closing the measure (a trill's end)
    // stand at its end and sound.
    if (m_walk.cut && (start > m_walk.measureLength || (start == m_walk.measureLength && !grace))) {
        SkipVerticalEvent(event);
        return;
    }
    // What is left of the measure from here; PlayedLength cuts durations to it. In a measure of 16
    // with a start at 14, a note of 4 is written with 2.
    m_walk.room = m_walk.measureLength - start;
    WriteBackupForward(start - m_walk.position);
    m_walk.position = start;

    int written = 0;
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        int& voicePosition = m_walk.voicePositions[static_cast<size_t>(slot)];
        CChunk* chunk = event.GetVoiceChunk(slot);
        const auto* duration = dynamic_cast<const CDurationChunk*>(chunk);
        if (duration == nullptr) {
            if (!grace)
                voicePosition = std::max(voicePosition, start);
            continue;
        }
        const bool firstVoice = written == 0;
        if (const auto* stem = dynamic_cast<const CStemChunk*>(duration))
            WriteStemNotes(*stem, staffIndex, staffCount, firstVoice);
        else if (const auto* tabStem = dynamic_cast<const CTabulatureStemChunk*>(duration))
            WriteTabNotes(*tabStem, staffIndex, firstVoice);
        else if (const auto* rest = dynamic_cast<const CRestChunk*>(duration))
            WriteRestNote(*rest, staffIndex, firstVoice);
        // Neither the voice nor the position moves for a grace note, and it needs no backup.
        if (grace)
            continue;
        const int length = PlayedLength(*duration);
        voicePosition = start + length;
        ++written;
        // The last voice leaves the position at its end; the ones before it go back to the common
        // start so that the next one begins there too.
        if (written == occupied)
            m_walk.position = start + length;
        else
            WriteBackupForward(-length);
    }

    // Goes back to the earliest end among the voices of this column, so what follows can start
    // there. With a start of 0 and voices of 4 and then 8, the position is 8 after the loop; a
    // backup of 4 sets it to 4.
    int earliest = m_walk.position;
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        if (event.GetVoiceChunk(slot) != nullptr)
            earliest = std::min(earliest, m_walk.voicePositions[static_cast<size_t>(slot)]);
    }
    if (earliest < m_walk.position) {
        WriteBackupForward(earliest - m_walk.position);
        m_walk.position = earliest;
    }
}

// Turns the event's time, less what it gives up to grace notes, into divisions, rounded to the
// nearest. Half a quarter with 4 divisions to the quarter gives 2. The sum is done in 64 bits and
// limited before the cast, so a very late event ends at the largest int and does not wrap.
int CMusicXmlExporter::TimedStart(const CVerticalEventChunk& event) const
{
    const long long ticks = static_cast<long long>(event.GetTimeOffset()) - event.GetGraceBorrow();
    if (ticks <= 0)
        return 0;
    const long long divisions = (ticks * m_divisions + CDurationChunk::kQuarterTicks / 2) / CDurationChunk::kQuarterTicks;
    return static_cast<int>(std::min<long long>(divisions, std::numeric_limits<int>::max()));
}

// Runs the event through the normal path with a writer that is thrown away. The number slots, beam
// staff numbers and syllable states still advance, so a slur or a word that ends in the skipped
// column is ended for the exporter as well. The walk is put back, since the skipped notes take no
// time in the file.
void CMusicXmlExporter::SkipVerticalEvent(const CVerticalEventChunk& event)
{
    std::unique_ptr<COVXmlWriter> writer = std::exchange(m_pWriter, std::make_unique<COVXmlWriter>());
    const TStaffWalk walk = m_walk;
    // Without this WriteVerticalEvent would find the event past the end again and call back here
    // without end.
    m_walk.cut = false;
    WriteVerticalEvent(event);
    m_walk = walk;
    m_pWriter = std::move(writer);
}

// Writes one note element per head, with chord on those after the first. The order of the children
// is fixed by the MusicXML schema: grace, chord, pitch, the parts from WriteNoteBody, stem, staff,
// beams, notations and lyrics. An addition has to go into its place in that order.
void CMusicXmlExporter::WriteStemNotes(const CStemChunk& stem, int staffIndex, int staffCount, bool firstVoice)
{
    const TExportPart& part = *m_walk.part;
    const CVerticalEventChunk* event = stem.GetVerticalEvent();
    const bool grace = event != nullptr && event->IsGrace();
    const int accentDynamics = stem.GetArticulations()[CArticulationSet::kSforzato];
    if (accentDynamics != 0) {
        const int type = accentDynamics == 1 ? kSforzato : kSforzando;
        WriteDynamics(1, type, GetDefaultDynamicVelocity(type), staffIndex);
    }
    const bool percussion = m_walk.measure->GetStaff() != nullptr && m_walk.measure->GetStaff()->IsPercussion();
    const int ownIndex = std::max(staffIndex, 0);
    for (int index = 0; index < stem.GetNoteCount(); ++index) {
        const CNoteChunk* head = stem.GetNoteHead(index);
        if (head == nullptr)
            continue;
        const bool firstHead = index == 0;
        m_pWriter->StartElement("note");
        if (grace) {
            // The event can be dereferenced because grace is true just when there is one.
            const bool slash = !stem.IsBeamed() && event->GetGraceKind() != CVerticalEventChunk::kAppoggiatura;
            m_pWriter->StartElement("grace", true, true);
            m_pWriter->AddAttribute("slash", CString(slash ? "yes" : "no"));
            m_pWriter->CloseStartTag();
        }
        if (!firstHead)
            m_pWriter->StartElement("chord", true);
        const int key = percussion ? head->ComputeMidiPitch(head->GetPosition(), head->GetAccidental()) : 0;
        if (percussion) {
            // The selector bits say on which staff the head stands and are no part of its height,
            // so they are masked off before the reference step is taken away.
            int position = (head->GetPosition() & ~CNoteChunk::kSelectorMask) - kReferenceStep;
            switch (m_walk.measure->GetVisibleLineCount()) {
            case 2:
                position -= 2;
                break;
            case 4:
                position += 3;
                break;
            case 5:
                position += 4;
                break;
            default:
                break;
            }
            position += kUnpitchedBase;
            m_pWriter->StartElement("unpitched");
            m_pWriter->WriteTextElement("display-step", CString(StepLetter(position)));
            m_pWriter->WriteTextElement("display-octave", FloorDiv(position, 7));
            m_pWriter->EndElement();
        } else {
            WritePitch(*head, stem);
        }

        // A head may stand on the staff above or below that of its stem. The tests keep the result
        // within the part: the first staff has none above, the last none below. In a part of two
        // staves, a head of the first one marked kStaffBelow gets staff 0 + 1 + 1 = 2.
        int offset = 0;
        if (staffIndex >= 1 && head->GetStaffSelector() == CNoteChunk::kStaffAbove)
            offset = -1;
        else if (staffIndex >= 0 && staffIndex < staffCount - 1 && head->GetStaffSelector() == CNoteChunk::kStaffBelow)
            offset = 1;

        // Stays empty for a part with one voice and one staff, and WriteNoteBody then writes no
        // instrument element. With a part id of P1, key 38 gives P1-M38, and voice 2 of the first
        // staff P1-S0V2. The ids must be the same as those declared for the part's instruments in
        // the part list.
        CString instrumentId;
        if (percussion)
            instrumentId.Format("%s-M%i", static_cast<const char*>(part.id), key);
        else if (part.voices.size() >= 2 || staffCount >= 2)
            instrumentId.Format("%s-S%dV%d", static_cast<const char*>(part.id), ownIndex, stem.GetVoice());

        // The voice is numbered for the stem's staff, also where its head
        // stands on the next one.
        WriteNoteBody(stem, head->GetTieIn() != nullptr, head->GetTieOut() != nullptr, head->GetAccidental(),
                      ownIndex + 1, grace, instrumentId);
        const char* direction = stem.GetDurationCode() <= kLastCodeWithoutStem ? "none"
                                : stem.IsStemDown()                          ? "down"
                                                                             : "up";
        m_pWriter->WriteTextElement("stem", CString(direction));
        if (staffIndex >= 0)
            m_pWriter->WriteTextElement("staff", staffIndex + offset + 1);
        WriteBeams(stem);
        WriteNotations(*head, firstHead);
        if (firstVoice && firstHead && event != nullptr)
            WriteLyrics(*event);
        m_pWriter->EndElement();
    }
}

// Steps count from a C one octave below that of the unpitched positions, hence the -1: step 35
// without an octave offset gives index 0, a C, and octave 35 / 7 - 1 = 4.
void CMusicXmlExporter::WritePitch(const CNoteChunk& head, const CStemChunk& stem)
{
    const int diatonic = head.GetCachedStep();
    m_pWriter->StartElement("pitch");
    m_pWriter->WriteTextElement("step", CString(StepLetter(diatonic)));
    if (head.GetCachedAlteration() != 0)
        m_pWriter->WriteTextElement("alter", head.GetCachedAlteration());
    m_pWriter->WriteTextElement("octave", FloorDiv(diatonic, 7) + stem.GetOctaveOffset() - 1);
    m_pWriter->EndElement();
}

// The sounding pitch comes from the MIDI key, since the note itself stores a string and a fret;
// those two go into the technical element through WriteNotations. Ties, accidentals and an
// instrument are not passed on.
void CMusicXmlExporter::WriteTabNotes(const CTabulatureStemChunk& stem, int staffIndex, bool firstVoice)
{
    const CVerticalEventChunk* event = stem.GetVerticalEvent();
    for (int index = 0; index < stem.GetNoteCount(); ++index) {
        const CTabulatureNoteChunk* note = stem.GetNote(index);
        if (note == nullptr)
            continue;
        const bool firstNote = index == 0;
        m_pWriter->StartElement("note");
        if (!firstNote)
            m_pWriter->StartElement("chord", true);
        const SMidiKeyPitch pitch = MidiKeyToPitch(note->GetMidiPitch());
        m_pWriter->StartElement("pitch");
        m_pWriter->WriteTextElement("step", CString(kStepLetters[pitch.step]));
        if (pitch.alteration == 1)
            m_pWriter->WriteTextElement("alter", 1);
        m_pWriter->WriteTextElement("octave", pitch.octave - 1);
        m_pWriter->EndElement();
        WriteNoteBody(stem, false, false, 0, std::max(staffIndex, 0) + 1, false, CString());
        m_pWriter->WriteTextElement("stem", CString("none"));
        if (staffIndex >= 0)
            m_pWriter->WriteTextElement("staff", staffIndex + 1);
        WriteBeams(stem);
        WriteNotations(*note, firstNote);
        if (firstVoice && firstNote && event != nullptr)
            WriteLyrics(*event);
        m_pWriter->EndElement();
    }
}

void CMusicXmlExporter::WriteRestNote(const CRestChunk& rest, int staffIndex, bool firstVoice)
{
    m_pWriter->StartElement("note");
    m_pWriter->StartElement("rest", true);
    WriteNoteBody(rest, false, false, 0, std::max(staffIndex, 0) + 1, false, CString());
    if (staffIndex >= 0)
        m_pWriter->WriteTextElement("staff", staffIndex + 1);
    // Passed as a first head, so that tuplets that start or end on the rest are written.
    WriteNotations(rest, true);
    const CVerticalEventChunk* event = rest.GetVerticalEvent();
    if (firstVoice && event != nullptr)
        WriteLyrics(*event);
    m_pWriter->EndElement();
}

// Gives both the written duration and the step by which WriteVerticalEvent moves on. The two must
// agree, so a change to the length rules belongs here and not in one of the callers.
int CMusicXmlExporter::PlayedLength(const CDurationChunk& chunk) const
{
    const int length = chunk.GetLengthInUnits(m_divisions);
    const bool longRest = dynamic_cast<const CRestChunk*>(&chunk) != nullptr && chunk.GetDurationCode() >= 1
                          && chunk.GetDurationCode() <= kLongestLimitedRestCode;
    const CSystem* system = m_walk.measure != nullptr ? m_walk.measure->GetSystem() : nullptr;
    const auto* time = system != nullptr ? dynamic_cast<const CTimeSignatureChunk*>(system->GetTimeSignature()) : nullptr;
    int played = length;
    if (longRest && time != nullptr) {
        // The limit for long rests: in 3/4 with 4 divisions to the quarter the measure is 12, so a
        // whole rest of 16 plays 12. Shorter rests and notes keep their length, apart from the cut
        // below.
        const long long measure =
            static_cast<long long>(m_divisions) * time->GetMeasureTicks() / CDurationChunk::kQuarterTicks;
        played = static_cast<int>(std::min<long long>(length, measure));
    }
    return m_walk.cut ? std::min(played, m_walk.room) : played;
}

// Replaces WriteVerticalEvent for a measure with nothing but a whole rest. The duration is that of
// the measure, whatever its signature, and no note type is written. It needs a fresh walk with
// position 0, as it moves to no start of its own.
void CMusicXmlExporter::WriteMeasureRest(const CVerticalEventChunk& event)
{
    const auto* rest = dynamic_cast<const CRestChunk*>(event.GetNextVoice(nullptr));
    if (rest == nullptr)
        return;
    const int staffIndex = m_walk.part->staves.size() == 1 ? -1 : m_walk.staffIndex;
    m_pWriter->StartElement("note");
    m_pWriter->StartElement("rest", true, true);
    m_pWriter->AddAttribute("measure", CString("yes"));
    m_pWriter->CloseStartTag();
    m_pWriter->WriteTextElement("duration", m_walk.measureLength);
    m_pWriter->WriteTextElement("voice", rest->GetVoice() + 1 + 4 * std::max(staffIndex, 0));
    if (staffIndex >= 0)
        m_pWriter->WriteTextElement("staff", staffIndex + 1);
    WriteNotations(*rest, true);
    WriteLyrics(event);
    m_pWriter->EndElement();
    // Does the walk's bookkeeping that WriteVerticalEvent would have done, so WriteMeasure goes
    // back by a full measure for the next staff. The voice is clamped because it is used as an
    // index here.
    m_walk.position = m_walk.measureLength;
    m_walk.voicePositions[static_cast<size_t>(std::clamp(rest->GetVoice(), 0, CVerticalEventChunk::kVoiceCount - 1))] =
        m_walk.measureLength;
}

// Writes the children that notes, rests and tablature notes share, from the duration to the time
// modification, in the order of the schema. A grace note has neither of these two, as it takes no
// time.
void CMusicXmlExporter::WriteNoteBody(const CDurationChunk& chunk, bool tieStop, bool tieStart, int accidental,
                                      int staffNumber, bool grace, const CString& instrumentId)
{
    if (!grace)
        m_pWriter->WriteTextElement("duration", PlayedLength(chunk));
    const char* const tieTypes[] = { "stop", "start" };
    const bool ties[] = { tieStop, tieStart };
    for (int which = 0; which < 2; ++which) {
        if (!ties[which])
            continue;
        m_pWriter->StartElement("tie", true, true);
        m_pWriter->AddAttribute("type", CString(tieTypes[which]));
        m_pWriter->CloseStartTag();
    }
    if (!instrumentId.IsEmpty()) {
        m_pWriter->StartElement("instrument", true, true);
        m_pWriter->AddAttribute("id", instrumentId);
        m_pWriter->CloseStartTag();
    }
    // All notes of one beam keep the voice numbers of the staff where the
    // beam was first written, also across measures.
    int staff = staffNumber;
    // The first note of a beam that is written records its staff under the beam. If that was staff
    // 1, a note of the same beam and voice 0 on staff 2 is written as voice 1 and not as 5.
    if (const CBeamChunkData* beam = chunk.GetBeam()) {
        const auto found = m_beamStaffNumbers.find(beam);
        if (found != m_beamStaffNumbers.end())
            staff = found->second;
        else
            m_beamStaffNumbers.emplace(beam, staff);
    }
    // Four numbers are set aside for each staff: voice 0 is 1 on the first staff and 5 on the
    // second. WriteMeasureRest uses the same formula.
    m_pWriter->WriteTextElement("voice", chunk.GetVoice() + 1 + 4 * (staff - 1));
    WriteNoteType("type", chunk.GetDurationCode());
    for (int dot = 0; dot < chunk.GetDots(); ++dot)
        m_pWriter->StartElement("dot", true);
    if (accidental != 0)
        WriteAccidental(accidental);
    int actual = 1;
    int normal = 1;
    if (!grace && chunk.GetTimeModification(actual, normal)) {
        m_pWriter->StartElement("time-modification");
        m_pWriter->WriteTextElement("actual-notes", actual);
        m_pWriter->WriteTextElement("normal-notes", normal);
        m_pWriter->EndElement();
    }
}

// The table runs from kFirstCode to kLastCode without gaps and must grow with them. A code outside
// that range writes no element.
void CMusicXmlExporter::WriteNoteType(const char* element, int durationCode)
{
    static const char* const kTypes[] = { "breve", "whole", "half", "quarter", "eighth",
                                          "16th",  "32nd",  "64th", "128th" };
    if (durationCode >= CDurationChunk::kFirstCode && durationCode <= CDurationChunk::kLastCode)
        m_pWriter->WriteTextElement(element, CString(kTypes[durationCode - CDurationChunk::kFirstCode]));
}

namespace {

// The accidental's name by its bits without the parentheses bit; none for
// other values.
const char* AccidentalName(int bits)
{
    switch (bits & ~CNoteChunk::kParenthesis) {
    case CNoteChunk::kNatural:
        return "natural";
    case CNoteChunk::kFlat:
        return "flat";
    case CNoteChunk::kDoubleFlat:
        return "flat-flat";
    case CNoteChunk::kSharp:
        return "sharp";
    case CNoteChunk::kDoubleSharp:
        return "double-sharp";
    default:
        return nullptr;
    }
}

} // namespace

void CMusicXmlExporter::WriteAccidental(int bits)
{
    m_pWriter->StartElement("accidental", false, true);
    m_pWriter->AddAttribute("parentheses", CString((bits & CNoteChunk::kParenthesis) != 0 ? "yes" : "no"));
    m_pWriter->CloseStartTag();
    if (const char* name = AccidentalName(bits))
        m_pWriter->WriteText(CString(name));
    m_pWriter->EndElement();
}

// Writes one beam element for each level that the chunk takes part in, numbered from 1. The last
// sixteenth after a dotted eighth shares one line to the left and has two with its hook, so level
// 1 is "end" and level 2 "backward hook".
void CMusicXmlExporter::WriteBeams(const CDurationChunk& chunk)
{
    const CBeamChunkData* beam = chunk.GetBeam();
    if (beam == nullptr)
        return;
    const CDurationChunk* previous = beam->GetPreviousStem(chunk);
    const CDurationChunk* next = beam->GetNextStem(chunk);
    // Shared lines with both neighbours, then with the partial beams added
    // on the side the hook direction selects.
    int sharedLeft = 0;
    int sharedRight = 0;
    int hookLeft = 0;
    int hookRight = 0;
    chunk.GetBeamLevels(previous, next, true, sharedLeft, sharedRight);
    chunk.GetBeamLevels(previous, next, false, hookLeft, hookRight);
    for (int level = 0; level < kMaxBeamLevels; ++level) {
        const char* text = nullptr;
        // The shared lines are tested before the hooks because the hook counts include them; the
        // other way round a shared line would come out as a hook.
        if (level < sharedLeft && level < sharedRight)
            text = "continue";
        else if (level < sharedLeft)
            text = "end";
        else if (level < sharedRight)
            text = "begin";
        else if (level < hookLeft)
            text = "backward hook";
        else if (level < hookRight)
            text = "forward hook";
        if (text == nullptr)
            continue;
        m_pWriter->StartElement("beam", false, true);
        m_pWriter->AddAttribute("number", level + 1);
        m_pWriter->CloseStartTag();
        m_pWriter->WriteText(CString(text));
        m_pWriter->EndElement();
    }
}

// Called for the first head of the first voice, so a chord or a second voice does not repeat the
// text. The state of each verse is kept in the exporter, since a word may run over several events.
void CMusicXmlExporter::WriteLyrics(const CVerticalEventChunk& event)
{
    const CVerticalEventChunk* next = event.GetNext(false, false);
    const int verses = static_cast<int>(event.GetLyrics().size());
    for (int verse = 0; verse < verses; ++verse) {
        // A "_" holds the syllable before it and has no text of its own. It is skipped before the
        // state is touched, so a hold in the middle of a word does not end the word.
        const CLyricSyllable syllable = event.GetLyric(verse);
        if (syllable.empty || syllable.text == "_")
            continue;
        m_pWriter->StartElement("lyric", false, true);
        m_pWriter->AddAttribute("number", verse + 1);
        m_pWriter->CloseStartTag();
        const bool continues = syllable.separator != ' ';
        const bool inWord = m_syllableState[verse] != 0;
        // The state says whether the syllable before left its word open, the separator whether
        // this one does. "glo-", "ri-" and "a" give begin, middle and end; a word of one syllable
        // gives single.
        const char* syllabic = inWord ? (continues ? "middle" : "end") : (continues ? "begin" : "single");
        m_syllableState[verse] = continues ? 1 : 0;
        m_pWriter->WriteTextElement("syllabic", CString(syllabic));
        m_pWriter->WriteTextElement("text", syllable.text);
        if (next != nullptr && next->GetLyric(verse).text == "_")
            m_pWriter->StartElement("extend", true);
        m_pWriter->EndElement();
    }
}

} // namespace ov
