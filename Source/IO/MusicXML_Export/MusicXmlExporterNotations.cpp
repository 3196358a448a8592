// CMusicXmlExporter: the notations element of a note, a rest or a
// tablature note: ties, slurs, tuplets, glissandi, ornaments, technical
// marks, articulations, fermatas and arpeggios. Spanning elements number
// themselves through the exporter's number slots.

#include "IO/MusicXML_Export/MusicXmlExporter.h"

#include "IO/Xml/OVXmlWriter.h"
#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"

#include <cstdlib>
#include <set>

namespace ov {

namespace {

using EByte = CArticulationSet::EByte;

// Bowing bytes of magnitude 2 are up-bows, others down-bows.
constexpr int kUpBow = 2;
// The arpeggio type that rolls downward.
constexpr int kArpeggioDown = 1;

// Takes a null stem as one without marks, so callers can ask about rests and tablature notes, for
// which WriteNotations has no CStemChunk, without a test of their own. Zero means the mark is
// absent; the sign of another value is kept because Placement reads it.
int Mark(const CStemChunk* stem, EByte byte)
{
    return stem != nullptr ? stem->GetArticulations()[byte] : 0;
}

// Decides for WriteNotations whether WriteOrnaments is called. An ornament added there but not
// here would be lost whenever it is the sole ornament of its stem.
bool HasOrnaments(const CStemChunk* stem)
{
    return stem != nullptr
           && (stem->GetTrillCount() > 0 || Mark(stem, CArticulationSet::kTurn) != 0
               || Mark(stem, CArticulationSet::kInvertedMordent) != 0 || Mark(stem, CArticulationSet::kMordent) != 0
               || Mark(stem, CArticulationSet::kTremolo) != 0 || stem->IsInTwoNoteTremolo());
}

// Tests the same four marks that the table in WriteArticulations lists, and the two must change
// together: a mark missing here gives no articulations element when it stands alone.
bool HasArticulations(const CStemChunk* stem)
{
    return Mark(stem, CArticulationSet::kStaccato) != 0 || Mark(stem, CArticulationSet::kAccent) != 0
           || Mark(stem, CArticulationSet::kSoftAccent) != 0 || Mark(stem, CArticulationSet::kTenuto) != 0;
}

// A mark stored below zero stands above the chord.
const char* Placement(int mark)
{
    // Zero would come out as "below", so callers test for an absent mark first.
    return mark < 0 ? "above" : "below";
}

// A set of pointers drops repeats: a list of A, A counts 1 and A, B, A counts 2. WriteNotations
// skips slurs with a count below two, which also means that WriteSlur can use front() and back()
// without a test for an empty list.
int CountDistinctStems(const CSlurChunkData& slur)
{
    const std::set<const CStemChunk*> stems(slur.GetStems().begin(), slur.GetStems().end());
    return static_cast<int>(stems.size());
}

} // namespace

// First gathers what the chunk carries and returns without output if that is nothing, then writes
// the groups one after another. The chunk may be a note head, a tablature note or a rest.
// firstHead marks the one that speaks for the whole chord, so that slurs and tuplets, which belong
// to the stem, are not repeated with its other heads.
void CMusicXmlExporter::WriteNotations(const CChunk& chunk, bool firstHead)
{
    const auto* head = dynamic_cast<const CNoteChunk*>(&chunk);
    const auto* tabNote = dynamic_cast<const CTabulatureNoteChunk*>(&chunk);
    const CStemChunk* stem = head != nullptr ? head->GetStem() : nullptr;
    // The stem exists just for ordinary note heads. The duration is the part that heads, tablature
    // notes and rests have in common, so tuplets and fermatas are read from it and slurs and
    // articulation marks from the stem.
    const CDurationChunk* duration = stem;
    if (tabNote != nullptr)
        duration = tabNote->GetTabStem();
    else if (head == nullptr)
        duration = dynamic_cast<const CDurationChunk*>(&chunk);
    // Reached with null for a head without a stem, a tablature note without its tab stem, or a
    // chunk that is no duration. The lines below dereference the duration freely.
    if (duration == nullptr)
        return;

    const bool tied = head != nullptr && (head->GetTieIn() != nullptr || head->GetTieOut() != nullptr);
    const bool glissando = head != nullptr && (head->GetGlissIn() != nullptr || head->GetGlissOut() != nullptr);
    const bool arpeggio = head != nullptr && head->IsInArpeggioRange();
    const bool ornaments = HasOrnaments(stem);
    // A tablature note counts as technical even without a bowing mark, because its fret and string
    // numbers are written in that element.
    const bool technical = Mark(stem, CArticulationSet::kBowing) != 0 || tabNote != nullptr;
    const bool articulations = HasArticulations(stem);
    const bool applies = duration->GetTupletCount() > 0 || (stem != nullptr && stem->GetSlurCount() > 0) || tied
                         || glissando || duration->GetFermata() != 0 || arpeggio || ornaments || technical
                         || articulations;
    if (!applies)
        return;

    m_pWriter->StartElement("notations");
    if (head != nullptr) {
        // The incoming tie comes before the outgoing one, so a head in the middle of a chain ends
        // one tie and then starts the next. A span that is not a CTieChunkData has no known side
        // and is written as not below, which gives the orientation "over".
        if (const INoteSpan* in = head->GetTieIn())
            WriteTied(in->GetSpanId(), dynamic_cast<const CTieChunkData*>(in) != nullptr
                                           && dynamic_cast<const CTieChunkData*>(in)->IsBelow(),
                      false);
        if (const INoteSpan* out = head->GetTieOut())
            WriteTied(out->GetSpanId(), dynamic_cast<const CTieChunkData*>(out) != nullptr
                                            && dynamic_cast<const CTieChunkData*>(out)->IsBelow(),
                      true);
    }
    if (firstHead && stem != nullptr) {
        for (int index = 0; index < stem->GetSlurCount(); ++index) {
            const CSlurChunkData* slur = stem->GetSlur(index);
            if (slur != nullptr && CountDistinctStems(*slur) >= 2)
                WriteSlur(*slur, *stem);
        }
    }
    if (firstHead) {
        // Goes through the duration and not the stem, so a tuplet that starts or ends on a rest or
        // a tablature note is written too.
        for (int index = 0; index < duration->GetTupletCount(); ++index) {
            if (const CTupletChunkData* tuplet = duration->GetTuplet(index))
                WriteTuplet(*tuplet, *duration);
        }
    }
    if (head != nullptr) {
        if (const INoteSpan* in = head->GetGlissIn())
            WriteGlissando(in->GetSpanId(), false);
        if (const INoteSpan* out = head->GetGlissOut())
            WriteGlissando(out->GetSpanId(), true);
    }
    // The stem can be dereferenced here and for the articulations below, since both flags are
    // false for a null stem.
    if (ornaments)
        WriteOrnaments(*stem);
    if (technical)
        WriteTechnical(stem, tabNote);
    if (articulations)
        WriteArticulations(*stem);
    if (duration->GetFermata() != 0) {
        m_pWriter->StartElement("fermata", true, true);
        // The sign is read as in Placement: a value below zero stands above the notes and gives
        // the upright form.
        m_pWriter->AddAttribute("type", CString(duration->GetFermata() < 0 ? "upright" : "inverted"));
        m_pWriter->CloseStartTag();
    }
    if (arpeggio) {
        const auto* chunkOfArpeggio = dynamic_cast<const CArpeggioChunk*>(head->GetVerticalEvent()->GetArpeggio());
        // The third argument announces attributes, and CloseStartTag is called under the same
        // condition. The two must stay in step, also if another attribute is added.
        m_pWriter->StartElement("arpeggiate", true, chunkOfArpeggio != nullptr);
        if (chunkOfArpeggio != nullptr) {
            if (chunkOfArpeggio->GetType() == kArpeggioDown)
                m_pWriter->AddAttribute("direction", CString("down"));
            m_pWriter->CloseStartTag();
        }
    }
    m_pWriter->EndElement();
}

// Start and stop are two calls with the same tie id, made from the two heads that the tie joins;
// the number slots give them their common number. A number of zero writes nothing.
void CMusicXmlExporter::WriteTied(DWORD tieId, bool below, bool start)
{
    TNumberSlots& numbers = m_numberSlots[kTiedSlots];
    const int number = start ? numbers.StartNumber(tieId) : numbers.StopNumber(tieId);
    if (number == 0)
        return;
    m_pWriter->StartElement("tied", true, true);
    m_pWriter->AddAttribute("type", CString(start ? "start" : "stop"));
    m_pWriter->AddAttribute("number", number);
    m_pWriter->AddAttribute("orientation", CString(below ? "under" : "over"));
    m_pWriter->CloseStartTag();
}

// With empty false the element is written as a start and an end tag, so EndElement has to balance
// it here; with empty true there is nothing left to end.
void CMusicXmlExporter::WriteNumbered(const char* element, const char* type, int number, bool empty)
{
    m_pWriter->StartElement(element, empty, true);
    m_pWriter->AddAttribute("type", CString(type));
    m_pWriter->AddAttribute("number", number);
    m_pWriter->CloseStartTag();
    if (!empty)
        m_pWriter->EndElement();
}

// Runs once for each stem that carries the slur and compares that stem with the ends of the list.
// For stems A, B, C it writes a start at A, nothing at B and a stop at C.
void CMusicXmlExporter::WriteSlur(const CSlurChunkData& slur, const CStemChunk& stem)
{
    TNumberSlots& numbers = m_numberSlots[kSlurSlots];
    const std::vector<CStemChunk*>& stems = slur.GetStems();
    if (stems.front() == &stem) {
        const int number = numbers.StartNumber(slur.GetId());
        if (number == 0)
            return;
        WriteNumbered("slur", "start", number, false);
    }
    if (stems.back() == &stem) {
        const int number = numbers.StopNumber(slur.GetId());
        if (number != 0)
            WriteNumbered("slur", "stop", number, false);
    }
}

// Called from every member that carries the tuplet, but just the first and the last one write. A
// tuplet with a single member gets its start and its stop from the same call.
void CMusicXmlExporter::WriteTuplet(const CTupletChunkData& tuplet, const CDurationChunk& chunk)
{
    const std::vector<CDurationChunk*>& members = tuplet.GetMembers();
    if (members.empty())
        return;
    const bool first = members.front() == &chunk;
    const bool last = members.back() == &chunk;
    int code = 0;
    int dots = 0;
    // The normal type depends on the tuplet alone, not on the member, so when there is none the
    // start and the stop are both left out and no half of a pair remains.
    if ((!first && !last) || !tuplet.GetNormalType(CDurationChunk::kQuarterTicks, code, dots))
        return;
    TNumberSlots& numbers = m_numberSlots[kTupletSlots];
    if (first) {
        const int number = numbers.StartNumber(tuplet.GetId());
        if (number == 0)
            return;
        m_pWriter->StartElement("tuplet", false, true);
        m_pWriter->AddAttribute("type", CString("start"));
        m_pWriter->AddAttribute("number", number);
        m_pWriter->CloseStartTag();
        const char* const parts[] = { "tuplet-actual", "tuplet-normal" };
        // This array hides the number slots of the same name until the end of the block; the stop
        // below uses the slots again. With a first number of 3 and a second of 2, tuplet-actual
        // gets 3 and tuplet-normal 2, both with the same note type and dots.
        const int numbers[] = { tuplet.GetFirstNumber(), tuplet.GetSecondNumber() };
        for (int part = 0; part < 2; ++part) {
            m_pWriter->StartElement(parts[part]);
            m_pWriter->WriteTextElement("tuplet-number", numbers[part]);
            WriteNoteType("tuplet-type", code);
            for (int dot = 0; dot < dots; ++dot)
                m_pWriter->StartElement("tuplet-dot", true);
            m_pWriter->EndElement();
        }
        m_pWriter->EndElement();
    }
    if (last) {
        const int number = numbers.StopNumber(tuplet.GetId());
        if (number != 0)
            WriteNumbered("tuplet", "stop", number, false);
    }
}

void CMusicXmlExporter::WriteGlissando(DWORD glissandoId, bool start)
{
    TNumberSlots& numbers = m_numberSlots[kGlissandoSlots];
    const int number = start ? numbers.StartNumber(glissandoId) : numbers.StopNumber(glissandoId);
    if (number != 0)
        WriteNumbered("glissando", start ? "start" : "stop", number, true);
}

// The order inside the element matters: MusicXML ties an accidental-mark to the ornament before
// it, so each one must directly follow its own turn, mordent or trill.
void CMusicXmlExporter::WriteOrnaments(const CStemChunk& stem)
{
    const CArticulationSet& marks = stem.GetArticulations();
    // Read as unsigned, so that a byte with its top bit set becomes 128 or more and not a negative
    // number, whose extra high bits would match no name in WriteAccidentalMark.
    const int upper = static_cast<unsigned char>(marks[CArticulationSet::kOrnamentAccidentalAbove]);
    const int lower = static_cast<unsigned char>(marks[CArticulationSet::kOrnamentAccidentalBelow]);
    m_pWriter->StartElement("ornaments");
    for (int index = 0; index < stem.GetTrillCount(); ++index) {
        if (const CTrillChunkData* trill = stem.GetTrill(index))
            WriteTrill(*trill, stem);
    }
    const auto writeOrnament = [this](const char* name, int mark) {
        m_pWriter->StartElement(name, true, true);
        m_pWriter->AddAttribute("placement", CString(Placement(mark)));
        m_pWriter->CloseStartTag();
    };
    if (marks[CArticulationSet::kTurn] != 0) {
        writeOrnament("turn", marks[CArticulationSet::kTurn]);
        // A turn has notes on both sides of the main note and takes both accidentals, each with
        // its placement. The mordents below have one side each and take one accidental without a
        // placement.
        WriteAccidentalMark(upper, -1);
        WriteAccidentalMark(lower, 1);
    }
    if (marks[CArticulationSet::kInvertedMordent] != 0) {
        writeOrnament("inverted-mordent", marks[CArticulationSet::kInvertedMordent]);
        WriteAccidentalMark(upper, 0);
    }
    if (marks[CArticulationSet::kMordent] != 0) {
        writeOrnament("mordent", marks[CArticulationSet::kMordent]);
        WriteAccidentalMark(lower, 0);
    }
    if (marks[CArticulationSet::kTremolo] != 0)
        m_pWriter->WriteTextElement("tremolo", static_cast<int>(marks[CArticulationSet::kTremolo]));
    if (const CLongTremoloChunkData* tremolo = stem.GetTremolo()) {
        // Both stems of a two-note tremolo come through here at different times, and each writes
        // its own end with the same stroke count. A stem that is neither end writes nothing.
        const char* type = tremolo->GetFirstStem() == &stem    ? "start"
                           : tremolo->GetSecondStem() == &stem ? "stop"
                                                               : nullptr;
        if (type != nullptr) {
            m_pWriter->StartElement("tremolo", false, true);
            m_pWriter->AddAttribute("type", CString(type));
            m_pWriter->CloseStartTag();
            m_pWriter->WriteText(tremolo->GetStrokes());
            m_pWriter->EndElement();
        }
    }
    m_pWriter->EndElement();
}

// The sign and its accidental are written at the first stem. The wavy line is written piece by
// piece, one call for each stem: stems A, B, C give start, continue and stop.
void CMusicXmlExporter::WriteTrill(const CTrillChunkData& trill, const CStemChunk& stem)
{
    const std::vector<CStemChunk*>& stems = trill.GetStems();
    if (stems.empty())
        return;
    const bool first = stems.front() == &stem;
    if (first) {
        m_pWriter->StartElement("trill-mark", true);
        WriteAccidentalMark(trill.GetAccidental(), -1);
    }
    // A trill over one stem is the sign alone; over more it draws its line.
    if (stems.size() < 2)
        return;
    TNumberSlots& numbers = m_numberSlots[kWavyLineSlots];
    const char* type = "continue";
    int number = 0;
    if (first) {
        type = "start";
        number = numbers.StartNumber(trill.GetId());
    } else if (stems.back() == &stem) {
        type = "stop";
        number = numbers.StopNumber(trill.GetId());
    } else {
        // A stem in between looks up the number that the first stem was given and opens or ends
        // nothing, so the slot stays with this trill until its last stem.
        number = numbers.FindNumber(trill.GetId());
    }
    if (number != 0)
        WriteNumbered("wavy-line", type, number, true);
}

// The sign of placement picks the side, -1 for above and 1 for below; 0 leaves the attribute out.
// The parentheses bit is masked off before the names are compared, so a parenthesized sharp is
// written as a plain "sharp".
void CMusicXmlExporter::WriteAccidentalMark(int bits, int placement)
{
    if (bits == 0)
        return;
    m_pWriter->StartElement("accidental-mark", false, placement != 0);
    if (placement != 0) {
        m_pWriter->AddAttribute("placement", CString(placement < 0 ? "above" : "below"));
        m_pWriter->CloseStartTag();
    }
    static const std::pair<int, const char*> kNames[] = {
        { CNoteChunk::kNatural, "natural" }, { CNoteChunk::kFlat, "flat" },        { CNoteChunk::kDoubleFlat, "flat-flat" },
        { CNoteChunk::kSharp, "sharp" },     { CNoteChunk::kDoubleSharp, "double-sharp" },
    };
    for (const auto& name : kNames) {
        if ((bits & ~CNoteChunk::kParenthesis) == name.first)
            m_pWriter->WriteText(CString(name.second));
    }
    m_pWriter->EndElement();
}

// Stem and note are alternatives: WriteNotations passes a null stem along with a tablature note,
// and a null note along with a stem. The sign of the bowing byte is dropped, as the mark is
// written above in either case.
void CMusicXmlExporter::WriteTechnical(const CStemChunk* stem, const CTabulatureNoteChunk* note)
{
    const int bowing = Mark(stem, CArticulationSet::kBowing);
    if (stem != nullptr && bowing == 0)
        return;
    m_pWriter->StartElement("technical");
    if (stem != nullptr) {
        m_pWriter->StartElement(std::abs(bowing) == kUpBow ? "up-bow" : "down-bow", true, true);
        m_pWriter->AddAttribute("placement", CString("above"));
        m_pWriter->CloseStartTag();
    }
    if (note != nullptr) {
        m_pWriter->WriteTextElement("fret", note->GetFret());
        // Strings are counted from the other end in MusicXML, where 1 is the highest: with six
        // lines, a stored string of 0 becomes 6 and 5 becomes 1.
        m_pWriter->WriteTextElement("string", note->GetLineCount() - note->GetString());
    }
    m_pWriter->EndElement();
}

void CMusicXmlExporter::WriteArticulations(const CStemChunk& stem)
{
    static const std::pair<EByte, const char*> kMarks[] = {
        { CArticulationSet::kAccent, "accent" },
        { CArticulationSet::kSoftAccent, "strong-accent" },
        { CArticulationSet::kStaccato, "staccato" },
        { CArticulationSet::kTenuto, "tenuto" },
    };
    m_pWriter->StartElement("articulations");
    for (const auto& mark : kMarks) {
        const int value = stem.GetArticulations()[mark.first];
        if (value == 0)
            continue;
        m_pWriter->StartElement(mark.second, true, true);
        m_pWriter->AddAttribute("placement", CString(Placement(value)));
        m_pWriter->CloseStartTag();
    }
    m_pWriter->EndElement();
}

} // namespace ov
