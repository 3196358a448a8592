// CMusicXmlExporter: the measure elements of a column: number, width, print,
// attributes, barlines, and staff by staff the measures' chunks with the
// backup and forward elements between the staves.

#include "IO/MusicXML_Export/MusicXmlExporter.h"

#include "IO/Xml/OVXmlWriter.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <cstdlib>

namespace ov {

namespace {

constexpr int kWholeCode = 2;

// The chunk kinds written as directions.
constexpr DWORD kDirectionKinds[] = {
    MakeKind("acc["), MakeKind("al8["), MakeKind("al8]"), MakeKind("cre["), MakeKind("dyn["),
    MakeKind("cre]"), MakeKind("dyn]"), MakeKind("dyns"), MakeKind("expr"), MakeKind("fing"),
    MakeKind("text"), MakeKind("pedl"), MakeKind("temk"), MakeKind("temp"), MakeKind("temr"),
};

bool IsDirectionKind(DWORD kind)
{
    for (const DWORD direction : kDirectionKinds) {
        if (direction == kind)
            return true;
    }
    return false;
}

// A measure that holds nothing but one whole rest without dots: its rest is
// written as a measure rest.
bool IsWholeRestMeasure(const CMeasure& measure)
{
    std::vector<CVerticalEventChunk*> events;
    measure.CollectVerticalEvents(events);
    if (events.size() != 1 || events.front()->CountNotes() > 1)
        return false;
    const auto* rest = dynamic_cast<const CRestChunk*>(events.front()->GetNextVoice(nullptr));
    return rest != nullptr && rest->GetDurationCode() == kWholeCode && rest->GetDots() == 0;
}

} // namespace

long long CMusicXmlExporter::MeasureLength(long long divisions, const CSystem& column)
{
    // A column that does not keep to its signature (a pickup) is as long as
    // its notes.
    if (!column.UsesLock() && column.GetFilledDuration() > 0)
        return (divisions * column.GetFilledDuration() + CDurationChunk::kQuarterTicks / 2)
               / CDurationChunk::kQuarterTicks;
    const auto* time = dynamic_cast<const CTimeSignatureChunk*>(column.GetTimeSignature());
    if (time == nullptr || time->GetNumerator() == 0)
        return divisions * 4;
    const long long numerator = time->GetNumerator();
    const long long denominator = time->GetDenominator() != 0 ? time->GetDenominator() : numerator;
    return divisions * numerator * 4 / denominator;
}

void CMusicXmlExporter::WriteMeasure(const TExportPart& exportPart, int column)
{
    const CMeasure* first = exportPart.staves.front()->GetMeasure(column);
    const CSystem* system = first != nullptr ? first->GetSystem() : nullptr;
    if (system == nullptr)
        return;
    if (column != 0)
        m_pWriter->WriteSeparatorComment();
    const int count = std::max(1, system->GetMultiRest());
    // Checked against 32 bits when the divisions were chosen.
    const int length = static_cast<int>(MeasureLength(m_divisions, *system));
    // A column played as its signature gives ends there in every staff: a
    // staff read too long would otherwise lengthen the measure in any other
    // reader and make every later note late. One played as written is as
    // long as its longest staff, which MeasureLength gives.
    const bool cut = system->UsesLock();
    for (int i = 0; i < count; ++i) {
        m_pWriter->StartElement("measure", false, true);
        m_pWriter->AddAttribute("number", system->GetBarNumber() + i);
        if (i == 0) {
            m_pWriter->AddAttribute("width", system->GetWidth() / kUnitsPerTenth);
            m_pWriter->CloseStartTag();
            WritePrint(exportPart, *system);
            if (system->IsFirstSystem())
                WriteInitialAttributes(exportPart);
            WriteAttributeChanges(exportPart, column);
            WriteBarline(system->GetLeftBarline(), ESide::kLeft);
            if (system->GetLeftBarline() != nullptr)
                WriteBarlineDirections(*system->GetLeftBarline(), ESide::kLeft);
        } else {
            m_pWriter->CloseStartTag();
        }

        int position = 0;
        for (size_t j = 0; j < exportPart.staves.size(); ++j) {
            WriteBackupForward(-position);
            WriteStaffContent(exportPart, static_cast<int>(j), column, length, cut);
            position = m_walk.position;
        }
        WriteBackupForward(length - position);

        bool repeated = false;
        for (const CStaff* staff : exportPart.staves) {
            const CMeasure* measure = staff->GetMeasure(column);
            repeated = repeated || (measure != nullptr && measure->IsRepeatLast());
        }
        if (repeated) {
            m_pWriter->StartElement("attributes");
            for (size_t j = 0; j < exportPart.staves.size(); ++j) {
                const CMeasure* measure = exportPart.staves[j]->GetMeasure(column);
                if (measure != nullptr)
                    WriteMeasureStyle(*measure, static_cast<int>(j), false);
            }
            m_pWriter->EndElement();
        }

        if (i == count - 1) {
            if (system->GetRightBarline() != nullptr)
                WriteBarlineDirections(*system->GetRightBarline(), ESide::kRight);
            WriteBarline(system->GetRightBarline(), ESide::kRight);
        }
        m_pWriter->EndElement();
    }
}

void CMusicXmlExporter::WriteStaffContent(const TExportPart& exportPart, int staffIndex, int column, int measureLength,
                                          bool cut)
{
    const CMeasure* measure = exportPart.staves[static_cast<size_t>(staffIndex)]->GetMeasure(column);
    m_walk = TStaffWalk();
    m_walk.part = &exportPart;
    m_walk.measure = measure;
    m_walk.staffIndex = staffIndex;
    m_walk.measureLength = measureLength;
    m_walk.cut = cut;
    m_walk.room = measureLength;
    if (measure == nullptr)
        return;
    const int staffNumber = staffIndex + 1;
    const bool severalStaves = exportPart.staves.size() > 1;
    const bool wholeRest = IsWholeRestMeasure(*measure);
    for (const CScoreObject* object : measure->GetChunks()) {
        const DWORD kind = object->GetKind();
        if (kind == MakeKind("vert")) {
            const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
            if (event != nullptr && wholeRest)
                WriteMeasureRest(*event);
            else if (event != nullptr)
                WriteVerticalEvent(*event);
        } else if (kind == MakeKind("clef")) {
            const auto* clef = dynamic_cast<const CClefChunk*>(object);
            // A clef at the start of the first column is the initial clef.
            if (clef != nullptr && (clef->GetPosition() != 0 || column != 0)) {
                m_pWriter->StartElement("attributes");
                WriteClef(clef, severalStaves ? staffNumber : 0);
                m_pWriter->EndElement();
            }
        } else if (IsDirectionKind(kind)) {
            if (const auto* chunk = dynamic_cast<const CChunk*>(object))
                WriteDirection(*chunk);
        }
    }
}

void CMusicXmlExporter::WriteBackupForward(int difference)
{
    if (difference == 0)
        return;
    m_pWriter->StartElement(difference < 0 ? "backup" : "forward");
    m_pWriter->WriteTextElement("duration", std::abs(difference));
    m_pWriter->EndElement();
}

} // namespace ov
