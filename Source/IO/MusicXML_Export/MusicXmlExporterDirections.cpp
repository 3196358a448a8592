// CMusicXmlExporter: the direction elements of the measure walk
// (dynamics, wedges, words, tempo, pedals, octave shifts, rehearsal text)
// and the jump and sign directions of the barlines.

#include "IO/MusicXML_Export/MusicXmlExporter.h"

#include "IO/Xml/OVXmlWriter.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/ExpressionChunk.h"
#include "Score/Chunks/Marks/PedalBaseChunk.h"
#include "Score/Chunks/Marks/RehearsalChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/Score.h"
#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/Dynamics/AccelerandoChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Systems/System.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <QtCore/QString>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace ov {

namespace {

// A vertical position above this (more than six steps above the own
// staff's reference line, or on the staff above) places a direction above.
constexpr int kAboveThreshold = 0x8800600;
// Any other hairpin subtype is written as a diminuendo.
constexpr int kCrescendo = 1;
// Velocity whose sound dynamics is 100 (the default of "f").
constexpr int kForteVelocity = 90;
constexpr int kBoldWeight = 700;
// Units of a text's horizontal position across a full measure, so 0x4000 is its middle.
constexpr int kMeasureUnits = 0x8000;
// Jump types of the barline's jump symbols.
constexpr int kJumpSegno = 6;
// The segno and coda symbols are written by WriteSignDirections, the worded jumps by
// WriteJumpDirections.
constexpr int kJumpCoda = 8;

// Gives -1 for above and 1 for below, the codes BeginDirection takes. A position exactly at the
// threshold still counts as below.
int PlacementOf(int verticalPosition)
{
    return verticalPosition > kAboveThreshold ? -1 : 1;
}

// Named types run from 3 to 15: 3 is "ppp", 8 is "f" and 15 is "fp". Other types give null, which
// the caller must check.
const char* DynamicsName(int type)
{
    static const char* const kNames[] = { "ppp", "pp", "p",   "mp",  "mf",   "f",    "ff",
                                          "fff", "sf", "sfz", "pppp", "ffff", "fp" };
    constexpr int kFirstNamed = 3;
    return type >= kFirstNamed && type < kFirstNamed + 13 ? kNames[type - kFirstNamed] : nullptr;
}

// Spans are reached through their end markers in the measure. Null means the chunk is no such
// marker or has no span data.
const CLongChunkData* SpanOf(const CChunk& chunk)
{
    const auto* marker = dynamic_cast<const CLongChunkEnd*>(&chunk);
    return marker != nullptr ? marker->GetSpanData() : nullptr;
}

} // namespace

// Leaves the direction element open for the caller's direction-type. A placement of 0 omits the
// attribute.
void CMusicXmlExporter::BeginDirection(int placement)
{
    m_pWriter->StartElement("direction", false, true);
    if (placement != 0)
        m_pWriter->AddAttribute("placement", CString(placement > 0 ? "below" : "above"));
    m_pWriter->CloseStartTag();
}

// Closes the direction opened by BeginDirection. The caller must have closed its direction-type
// first, since staff is a sibling that follows it. A negative index writes no staff.
void CMusicXmlExporter::EndDirection(int staffIndex)
{
    if (staffIndex >= 0)
        m_pWriter->WriteTextElement("staff", staffIndex + 1);
    m_pWriter->EndElement();
}

// Chooses the writer by the chunk's kind code, then checks the class with a cast. A kind not
// listed, or a chunk whose class does not fit its kind, writes nothing. The staff comes from
// m_walk, which must describe the measure being walked.
void CMusicXmlExporter::WriteDirection(const CChunk& chunk)
{
    const DWORD kind = chunk.GetKind();
    const auto* placed = dynamic_cast<const CMeasureChunk*>(&chunk);
    const int placement = placed != nullptr ? PlacementOf(placed->GetPitch()) : 1;
    const int staffIndex = m_walk.staffIndex;
    if (kind == MakeKind("dyns")) {
        if (const auto* dynamics = dynamic_cast<const CDynaSymbolChunk*>(&chunk))
            WriteDynamics(placement, dynamics->GetType(), dynamics->GetVelocity(), staffIndex);
    } else if (kind == MakeKind("acc[")) {
        // An accelerando is written as words at its start marker, so its end needs no element.
        if (const CLongChunkData* span = SpanOf(chunk))
            WriteAccelerando(*span);
    } else if (kind == MakeKind("al8[") || kind == MakeKind("al8]")) {
        if (const CLongChunkData* span = SpanOf(chunk)) {
            if (kind == MakeKind("al8["))
                WriteOctaveShiftStart(*span);
            else
                WriteOctaveShiftStop(*span);
        }
    } else if (kind == MakeKind("dyn[") || kind == MakeKind("cre[")) {
        if (const CLongChunkData* span = SpanOf(chunk))
            WriteWedgeStart(*span);
    } else if (kind == MakeKind("dyn]") || kind == MakeKind("cre]")) {
        if (const CLongChunkData* span = SpanOf(chunk))
            WriteWedgeStop(*span);
    } else if (kind == MakeKind("expr")) {
        if (const auto* expression = dynamic_cast<const CExpressionChunk*>(&chunk))
            WriteWordsDirection(chunk, expression->GetUncommonName());
    } else if (kind == MakeKind("fing") || kind == MakeKind("text")) {
        // Both kinds share one text class; "fing" is written as a rehearsal mark, "text" as plain
        // words.
        if (const auto* text = dynamic_cast<const CTextChunk*>(&chunk))
            WriteTextDirection(*text, kind == MakeKind("fing"));
    } else if (kind == MakeKind("pedl")) {
        if (const auto* pedal = dynamic_cast<const CPedalBaseChunk*>(&chunk))
            WritePedal(chunk, pedal->IsPress());
    } else if (kind == MakeKind("temk")) {
        if (const auto* mark = dynamic_cast<const CTempoMarkChunk*>(&chunk)) {
            int unit = 0;
            int dots = 0;
            int beatsPerMinute = 0;
            mark->GetTempoMark(unit, dots, beatsPerMinute);
            WriteTempoMark(chunk, unit, dots, beatsPerMinute);
        }
    } else if (kind == MakeKind("temp")) {
        WriteTempoWords(chunk);
    } else if (kind == MakeKind("temr")) {
        if (const auto* rubato = dynamic_cast<const CTempoRubatoChunk*>(&chunk))
            WriteRubatoTempo(chunk, rubato->GetTempo());
    }
}

// A type without a name leaves the dynamics element empty, but the playback value is still
// written.
void CMusicXmlExporter::WriteDynamics(int placement, int type, int velocity, int staffIndex)
{
    BeginDirection(placement);
    m_pWriter->StartElement("direction-type");
    m_pWriter->StartElement("dynamics");
    if (const char* name = DynamicsName(type))
        m_pWriter->StartElement(name, true);
    m_pWriter->EndElement();
    m_pWriter->EndElement();
    // MusicXML places sound after staff. EndDirection would close the direction right behind the
    // staff, so the staff number is written here instead.
    if (staffIndex >= 0)
        m_pWriter->WriteTextElement("staff", staffIndex + 1);
    m_pWriter->StartElement("sound", true, true);
    // Converts a velocity to a percentage of forte: 90 gives 100, 45 gives 50, and 64 gives 71, as
    // the division drops the fraction.
    m_pWriter->AddAttribute("dynamics", velocity * 100 / kForteVelocity);
    m_pWriter->CloseStartTag();
    m_pWriter->EndElement();
}

// Placed above regardless of the span's own position. The three known kinds use their fixed word;
// other subtypes use the name stored in the span.
void CMusicXmlExporter::WriteAccelerando(const CLongChunkData& span)
{
    const int kind = span.GetSubType();
    const bool known = kind == CAccelerandoChunkData::kAccelerando || kind == CAccelerandoChunkData::kDecelerando
                       || kind == CAccelerandoChunkData::kRitenuto;
    BeginDirection(-1);
    m_pWriter->StartElement("direction-type");
    m_pWriter->StartElement("words", false, true);
    m_pWriter->AddAttribute("font-style", CString("italic"));
    m_pWriter->CloseStartTag();
    m_pWriter->WriteText(known ? CString(CAccelerandoChunkData::GetKindWord(kind)) : span.GetUncommonName());
    m_pWriter->EndElement();
    m_pWriter->EndElement();
    EndDirection(m_walk.staffIndex);
}

// Shared by wedges and octave shifts. A reader pairs a start with its stop by the number
// attribute, so both ends must pass the same one. The type string must already be one the element
// accepts.
void CMusicXmlExporter::WriteSpanDirection(int placement, const char* element, const char* type, int number)
{
    BeginDirection(placement);
    m_pWriter->StartElement("direction-type");
    m_pWriter->StartElement(element, true, true);
    m_pWriter->AddAttribute("type", CString(type));
    m_pWriter->AddAttribute("number", number);
    m_pWriter->CloseStartTag();
    m_pWriter->EndElement();
    EndDirection(m_walk.staffIndex);
}

// The number is requested under the span's id, which WriteOctaveShiftStop uses again to find it. A
// result of 0 means no number is available, and the start is left out.
void CMusicXmlExporter::WriteOctaveShiftStart(const CLongChunkData& ottava)
{
    const int number = m_numberSlots[kOctaveShiftSlots].StartNumber(ottava.GetId());
    const auto* line = dynamic_cast<const CAll8ChunkData*>(&ottava);
    if (number != 0)
        WriteSpanDirection(PlacementOf(ottava.GetBasePitch()), "octave-shift",
                           line != nullptr && line->IsAlta() ? "down" : "up", number);
}

// Looks up the number by the same id the start used; without one, no stop is written. The
// placement comes from the span, not from the end marker, so both ends land on the same side.
void CMusicXmlExporter::WriteOctaveShiftStop(const CLongChunkData& ottava)
{
    const int number = m_numberSlots[kOctaveShiftSlots].StopNumber(ottava.GetId());
    if (number != 0)
        WriteSpanDirection(PlacementOf(ottava.GetBasePitch()), "octave-shift", "stop", number);
}

// Wedges take their numbers from slots of their own, so a hairpin and an octave shift running
// together do not compete for numbers.
void CMusicXmlExporter::WriteWedgeStart(const CLongChunkData& hairpin)
{
    const int number = m_numberSlots[kWedgeSlots].StartNumber(hairpin.GetId());
    if (number != 0)
        WriteSpanDirection(PlacementOf(hairpin.GetBasePitch()), "wedge",
                           hairpin.GetSubType() == kCrescendo ? "crescendo" : "diminuendo", number);
}

void CMusicXmlExporter::WriteWedgeStop(const CLongChunkData& hairpin)
{
    const int number = m_numberSlots[kWedgeSlots].StopNumber(hairpin.GetId());
    if (number != 0)
        WriteSpanDirection(PlacementOf(hairpin.GetBasePitch()), "wedge", "stop", number);
}

// Used for expressions and for tempo words. A chunk that has no position in a measure is placed
// below.
void CMusicXmlExporter::WriteWordsDirection(const CChunk& chunk, const CString& text)
{
    const auto* placed = dynamic_cast<const CMeasureChunk*>(&chunk);
    BeginDirection(placed != nullptr ? PlacementOf(placed->GetPitch()) : 1);
    m_pWriter->StartElement("direction-type");
    m_pWriter->StartElement("words", false, true);
    m_pWriter->AddAttribute("font-weight", CString("bold"));
    m_pWriter->CloseStartTag();
    m_pWriter->WriteText(text);
    m_pWriter->EndElement();
    m_pWriter->EndElement();
    EndDirection(m_walk.staffIndex);
}

void CMusicXmlExporter::WriteTextDirection(const CTextChunk& text, bool rehearsal)
{
    BeginDirection(PlacementOf(text.GetPitch()));
    m_pWriter->StartElement("direction-type");
    m_pWriter->StartElement(rehearsal ? "rehearsal" : "words", false, true);
    if (rehearsal)
        m_pWriter->AddAttribute("enclosure", CString("rectangle"));
    // Finishes the start tag, writes the content and closes the words or rehearsal element. The
    // EndElement after it therefore belongs to direction-type.
    WriteTextAttributes(text);
    m_pWriter->EndElement();
    EndDirection(m_walk.staffIndex);
}

// Expects a words or rehearsal element whose start tag is still open, and closes it before
// returning. m_walk.measure must be set, as it is dereferenced at once.
void CMusicXmlExporter::WriteTextAttributes(const CTextChunk& text)
{
    const CMeasure& measure = *m_walk.measure;
    const CSystem* column = measure.GetSystem();
    // Avoids a division by zero for a measure without length.
    const double length = m_walk.measureLength > 0 ? m_walk.measureLength : 1;
    const double width = column != nullptr ? column->GetWidth() : 0;
    // The offset is relative to the point the walk has reached. A text at 0x4000 is at 0.5 of the
    // measure; if the walk stands at a quarter of its length, the difference of 0.25 is multiplied
    // by the column width and converted to tenths. Without a column the width, and so the offset,
    // is 0.
    const double relativeX =
        (static_cast<double>(text.GetPosition()) / kMeasureUnits - m_walk.position / length) * width / kUnitsPerTenth;
    m_pWriter->AddAttribute("relative-x", relativeX);
    const int lines = measure.GetParam(CMeasure::kLineCount);
    // Height of the top staff line, with 256 units per staff step and two steps between lines.
    // Five lines put it 8 steps, or 2048 units, above the bottom line. It is cut to 24 bits, like
    // the text's pitch below, so both are compared within one staff.
    const int topLine = ((measure.GetParam(CMeasure::kBottomLine) + 2 * lines - 2) * 256) & 0xFFFFFF;
    // Distance from the top line, positive upward. 512 units make one line spacing, so a text 1024
    // units above the top line gets twice the spacing, converted to tenths.
    const double defaultY = static_cast<double>(measure.GetParam(CMeasure::kLineSpacing))
                            * ((text.GetPitch() & 0xFFFFFF) - topLine) / 512.0 / kUnitsPerTenth;
    m_pWriter->AddAttribute("default-y", defaultY);

    // A style index outside the table reads as its first style; a table
    // without styles gives the built-in default style.
    static const CETextStyleMgr kDefaultStyles;
    const CETextStyleMgr& styles = m_pScore->GetTextStyles().GetSize() > 0 ? m_pScore->GetTextStyles() : kDefaultStyles;
    const int index = text.GetStyle() >= 0 && text.GetStyle() < styles.GetSize() ? text.GetStyle() : 0;
    const tagETextStyle& style = styles[index];
    m_pWriter->AddAttribute("font-family", CString(QString::fromUtf8(style.font.lfFaceName)));
    m_pWriter->AddAttribute("font-style", CString(style.font.lfItalic != 0 ? "italic" : "normal"));
    // A font height may be negative, which in Windows font data means character height rather than
    // cell height. The size is its magnitude.
    m_pWriter->AddAttribute("font-size", CString(QString::number(std::abs(style.font.lfHeight))));
    m_pWriter->AddAttribute("font-weight", CString(style.font.lfWeight >= kBoldWeight ? "bold" : "normal"));
    m_pWriter->AddColorAttribute("color", style.color);
    m_pWriter->CloseStartTag();

    const CTextData& block = text.GetText();
    QString content;
    for (int line = 0; line < block.GetLineCount(); ++line) {
        // The break goes between lines, so the text does not end with one.
        if (line > 0)
            content += QLatin1Char('\n');
        const std::u32string characters = block.GetLine(line);
        // Each element is a whole code point; the conversion splits those beyond 16 bits into
        // surrogate pairs.
        content += QString::fromUcs4(characters.data(), static_cast<int>(characters.size()));
    }
    m_pWriter->WriteText(CString(content));
    m_pWriter->EndElement();
}

// Press and release are independent directions without a number, unlike the spans above.
void CMusicXmlExporter::WritePedal(const CChunk& pedal, bool down)
{
    const auto* placed = dynamic_cast<const CMeasureChunk*>(&pedal);
    BeginDirection(placed != nullptr ? PlacementOf(placed->GetPitch()) : 1);
    m_pWriter->StartElement("direction-type");
    m_pWriter->StartElement("pedal", false, true);
    m_pWriter->AddAttribute("type", CString(down ? "start" : "stop"));
    m_pWriter->CloseStartTag();
    m_pWriter->EndElement();
    m_pWriter->EndElement();
    EndDirection(m_walk.staffIndex);
}

// Writes the printed metronome mark and the matching playback tempo. The staff is written
// directly, because sound has to follow it inside the same direction.
void CMusicXmlExporter::WriteTempoMark(const CChunk& chunk, int unit, int dots, int beatsPerMinute)
{
    const auto* placed = dynamic_cast<const CMeasureChunk*>(&chunk);
    BeginDirection(placed != nullptr ? PlacementOf(placed->GetPitch()) : 1);
    m_pWriter->StartElement("direction-type");
    m_pWriter->StartElement("metronome");
    WriteNoteType("beat-unit", unit);
    for (int dot = 0; dot < dots; ++dot)
        m_pWriter->StartElement("beat-unit-dot", true);
    m_pWriter->WriteTextElement("per-minute", beatsPerMinute);
    m_pWriter->EndElement();
    m_pWriter->EndElement();
    m_pWriter->WriteTextElement("staff", m_walk.staffIndex + 1);
    // Adds an empty sound element, leaving the direction open for the EndElement below.
    WriteSoundTempo(unit, dots, beatsPerMinute);
    m_pWriter->EndElement();
}

void CMusicXmlExporter::WriteSoundTempo(int unit, int dots, int beatsPerMinute)
{
    // Quarter notes in one beat unit, in single precision as the tempo
    // events of playback compute it.
    float factor = 1.0f;
    // Unit 4 is one quarter, 3 is two and 5 is half of one. A unit outside the known codes counts
    // as a quarter.
    if (unit >= CDurationChunk::kFirstCode && unit <= CDurationChunk::kLastCode)
        factor = std::ldexp(1.0f, 4 - unit);
    // Each dot adds half of the previous value, which sums to 2f - f / 2^dots: one dot makes 1.5f,
    // two make 1.75f. The 0.5 rounds to the nearest whole number when cast below. A dotted quarter
    // at 80 gives 80 * 1.5 + 0.5 = 120.5, written as 120.
    const float tempo =
        static_cast<float>(beatsPerMinute) * (2.0f * factor - factor / std::ldexp(1.0f, dots)) + 0.5f;
    m_pWriter->StartElement("sound", true, true);
    m_pWriter->AddAttribute("tempo", static_cast<int>(tempo));
    m_pWriter->CloseStartTag();
}

// The symbol's own text has priority; the standard word for its type fills in if that text is
// empty. No playback tempo is written for these words.
void CMusicXmlExporter::WriteTempoWords(const CChunk& chunk)
{
    const auto* symbol = dynamic_cast<const CTempoSymbolChunk*>(&chunk);
    if (symbol == nullptr)
        return;
    CString text = symbol->GetUncommonName();
    const int type = symbol->GetType();
    if (text.IsEmpty() && type >= CTempoSymbolChunk::kFirstType && type <= CTempoSymbolChunk::kLastType)
        text = CTempoSymbolChunk::GetTypeWord(type);
    WriteWordsDirection(chunk, text);
}

// The tempo is taken as quarters per minute, the unit the sound element uses, so the same number
// serves print and playback without the conversion in WriteSoundTempo.
void CMusicXmlExporter::WriteRubatoTempo(const CChunk& chunk, int tempo)
{
    const auto* placed = dynamic_cast<const CMeasureChunk*>(&chunk);
    BeginDirection(placed != nullptr ? PlacementOf(placed->GetPitch()) : 1);
    m_pWriter->StartElement("direction-type");
    m_pWriter->StartElement("metronome");
    m_pWriter->WriteTextElement("beat-unit", CString("quarter"));
    m_pWriter->WriteTextElement("per-minute", tempo);
    m_pWriter->EndElement();
    m_pWriter->EndElement();
    m_pWriter->WriteTextElement("staff", m_walk.staffIndex + 1);
    m_pWriter->StartElement("sound", true, true);
    m_pWriter->AddAttribute("tempo", tempo);
    m_pWriter->CloseStartTag();
    m_pWriter->EndElement();
}

// Jump instructions belong to the end of a measure and their target signs to its beginning, so
// each side writes just its own group.
void CMusicXmlExporter::WriteBarlineDirections(const CBarlineChunk& barline, ESide side)
{
    if (side == ESide::kRight)
        WriteJumpDirections(barline);
    else
        WriteSignDirections(barline);
}

// A barline can hold several jumps; each becomes a separate direction, in table order. They are
// placed above and carry no staff number, so the direction is closed here without EndDirection.
void CMusicXmlExporter::WriteJumpDirections(const CBarlineChunk& barline)
{
    static const std::pair<int, const char*> kJumps[] = {
        { 1, "D.C. al Coda" }, { 2, "D.S. al Coda" }, { 3, "D.C. al Fine" }, { 4, "D.C. al Segno" },
        { 5, "Fine" },         { 7, "D.S. al Fine" }, { 9, "To Coda" },      { 11, "D.C." },
        { 12, "D.S." },
    };
    for (const auto& jump : kJumps) {
        if (!barline.HasJump(jump.first))
            continue;
        BeginDirection(-1);
        m_pWriter->StartElement("direction-type");
        m_pWriter->WriteTextElement("words", CString(jump.second));
        m_pWriter->EndElement();
        m_pWriter->EndElement();
    }
}

void CMusicXmlExporter::WriteSignDirections(const CBarlineChunk& barline)
{
    // If a barline has both signs, the coda comes first.
    const std::pair<int, const char*> signs[] = { { kJumpCoda, "coda" }, { kJumpSegno, "segno" } };
    for (const auto& sign : signs) {
        if (!barline.HasJump(sign.first))
            continue;
        BeginDirection(-1);
        m_pWriter->StartElement("direction-type");
        // The sign is an empty element and needs no closing; the two calls below close
        // direction-type and direction.
        m_pWriter->StartElement(sign.second, true);
        m_pWriter->EndElement();
        m_pWriter->EndElement();
    }
}

} // namespace ov
