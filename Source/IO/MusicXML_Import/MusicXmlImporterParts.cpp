// CMusicXmlImporter: the part list with its instruments, the part elements
// and the staves they make.

#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlImportLogging.h"
#include "IO/MusicXML_Import/MusicXmlValues.h"
#include "IO/Xml/OVXmlNodes.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <string>

namespace ov {

namespace {

// MIDI value ranges of a midi-instrument element.
constexpr int kMidiChannels = 16;
constexpr int kMidiPrograms = 128;
constexpr int kMidiControllerMax = 127;
constexpr double kPanDegrees = 90.0;

// The number is clamped while still 64 bits wide and only then narrowed, so a huge value in the
// file ends at the high limit instead of wrapping to some other int.
int ClampedNumber(const CString& text, int low, int high)
{
    return static_cast<int>(std::clamp<qint64>(XmlLeadingInteger(text), low, high));
}

} // namespace

// Stops at the first score-part that sets the failure state; records made up to then stay in
// m_parts.
void CMusicXmlImporter::ReadPartList(const COVXmlElement& partList)
{
    for (const COVXmlElement* child = partList.GetFirstChild(); child != nullptr && !Failed();
         child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "score-part"))
            ReadScorePart(*child);
    }
}

void CMusicXmlImporter::ReadScorePart(const COVXmlElement& scorePart)
{
    // An empty score-part leaves no record, so ReadPart finds no match for its id and passes over
    // that part's music.
    if (scorePart.GetChildCount() == 0)
        return;
    m_parts.emplace_back();
    TXmlPartInfo& record = m_parts.back();
    record.id = XmlAttribute(scorePart, "id");
    // Each listed part gets its first staff here, before any measure is read, so staves stand in
    // part-list order. The pointer stays good through the loop below because nothing there adds a
    // staff.
    TXmlStaffEntry* first = CreateStaffEntry(record, 0);
    if (first == nullptr)
        return;
    for (const COVXmlElement* child = scorePart.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "part-name"))
            first->staff->SetName(child->GetText());
        else if (XmlNameIs(*child, "part-abbreviation"))
            first->staff->SetAbbreviation(child->GetText());
        else if (XmlNameIs(*child, "score-instrument"))
            ReadScoreInstrument(*child, record);
        else if (XmlNameIs(*child, "midi-instrument"))
            ReadMidiInstrument(*child, record);
    }
}

void CMusicXmlImporter::ReadScoreInstrument(const COVXmlElement& element, TXmlPartInfo& record)
{
    CString id;
    const COVXmlElement* nameElement = element.GetFirstChild();
    // The first child is taken as the name whatever its element is called. Without an id or a name
    // there is no entry, and a later midi-instrument with that id is ignored too.
    if (!element.GetAttribute("id", id) || nameElement == nullptr || nameElement->GetText().IsEmpty())
        return;
    const std::string key = XmlKey(id);
    // The first instrument with a given id wins; a repeat does not overwrite it.
    if (record.instruments.count(key) != 0)
        return;
    TXmlInstrumentInfo info;
    info.name = nameElement->GetText();
    record.instruments.emplace(key, info);
}

void CMusicXmlImporter::ReadMidiInstrument(const COVXmlElement& element, TXmlPartInfo& record)
{
    CString id;
    if (!element.GetAttribute("id", id))
        return;
    const std::string key = XmlKey(id);
    const auto found = record.instruments.find(key);
    // Only an instrument already entered can be completed, so the score-instrument has to come
    // before its midi-instrument.
    if (found == record.instruments.end())
        return;
    TXmlInstrumentInfo& info = found->second;
    for (const COVXmlElement* child = element.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        const CString& text = child->GetText();
        if (text.IsEmpty())
            continue;
        // Values outside the MIDI ranges are brought to the nearest value
        // the instrument can hold.
        if (XmlNameIs(*child, "midi-channel")) {
            // The file counts channels and programs from 1, the instrument from 0: channel 10 is
            // stored as 9, and 0 is first raised to 1 and stored as 0.
            info.channel = ClampedNumber(text, 1, kMidiChannels) - 1;
        } else if (XmlNameIs(*child, "midi-program")) {
            info.program = ClampedNumber(text, 1, kMidiPrograms) - 1;
        } else if (XmlNameIs(*child, "volume")) {
            // Volume is a percentage scaled to 0..127 with the fraction cut off: 80 gives 101.6,
            // stored as 101.
            const double volume = XmlLeadingDecimal(text) * kMidiControllerMax / 100.0;
            info.volume = static_cast<int>(std::clamp(volume, 0.0, double(kMidiControllerMax)));
        } else if (XmlNameIs(*child, "pan")) {
            const double degrees = std::clamp(XmlLeadingDecimal(text), -kPanDegrees, kPanDegrees);
            // Maps -90..90 degrees onto 0..127: -90 gives 0, 90 gives 127, and the centre gives
            // 63.5, cut to 63.
            info.pan = static_cast<int>(degrees * 63.5 / kPanDegrees + 63.5);
        } else if (XmlNameIs(*child, "midi-unpitched")) {
            // An unpitched entry keeps its number counted from 1 and moves to a map of its own, so
            // ReadPart cannot pick it as the default instrument. The erase invalidates both found
            // and info, which is why the function returns at once and leaves any further children
            // unread.
            record.unpitched[key] = ClampedNumber(text, 1, kMidiPrograms);
            record.instruments.erase(found);
            return;
        }
    }
}

// Returns the entry for a staff index counted from 0, first making every missing staff up to it.
// Null means a negative index, or a failure already reported through Fail. The result points into
// record.staves, so a later call that adds a staff may move it.
TXmlStaffEntry* CMusicXmlImporter::CreateStaffEntry(TXmlPartInfo& record, int index)
{
    if (index < 0)
        return nullptr;
    if (index < static_cast<int>(record.staves.size()))
        return &record.staves[static_cast<std::size_t>(index)];
    if (index >= kMaxStavesPerPart) {
        CString reason;
        reason.Format("part \"%s\" asks for staff %d; a part has at most %d staves",
                      static_cast<const char*>(record.id), index + 1, kMaxStavesPerPart);
        Fail(reason);
        return nullptr;
    }
    CSystemManager* grid = m_pPart->GetSystemManager();
    while (static_cast<int>(record.staves.size()) <= index) {
        TXmlStaffEntry entry;
        // The score already holds staff 0, so the first entry made takes that staff over instead
        // of adding one.
        if (m_firstStaffPending) {
            entry.staff = grid->GetStaff(0);
            m_firstStaffPending = false;
        } else {
            if (m_staffCount >= kMaxStaves) {
                CString reason;
                reason.Format("the score would have more than %d staves", kMaxStaves);
                Fail(reason);
                return nullptr;
            }
            // A part's further staves go directly below its last one, and a new part goes to the
            // bottom. With part A on row 0 and part B on row 1, a second staff for A is asked for
            // at row 1, ahead of B.
            const int row = record.staves.empty() ? grid->GetStaffCount()
                                                  : record.staves.back().staff->GetIndex() + 1;
            entry.staff = grid->AddStaff(*m_pRecorder, CStaff::kNormal, row);
            if (entry.staff == nullptr) {
                Fail("a staff could not be made");
                return nullptr;
            }
            for (int column = 0; column < entry.staff->GetMeasureCount(); ++column) {
                if (CMeasure* created = entry.staff->GetMeasure(column))
                    created->SetVisible(true);
            }
        }
        // The staff taken over counts as well, so the check against kMaxStaves covers the whole
        // score.
        ++m_staffCount;
        record.staves.push_back(entry);
    }
    return &record.staves[static_cast<std::size_t>(index)];
}

// Relies on the part list having been read: a part whose id has no record, or that has no
// children, is skipped without failing the import. If ids repeat, the first record is used.
void CMusicXmlImporter::ReadPart(const COVXmlElement& part)
{
    const CString id = XmlAttribute(part, "id");
    const auto found = std::find_if(m_parts.begin(), m_parts.end(),
                                    [&id](const TXmlPartInfo& record) { return record.id.Compare(id) == 0; });
    if (found == m_parts.end() || part.GetChildCount() == 0)
        return;
    const int p = static_cast<int>(found - m_parts.begin());
    // State carried from measure to measure starts afresh here, so that ties, beams or spans left
    // open in one part cannot reach into the next.
    m_visible = 1;
    m_staffLines = 5;
    m_beams.clear();
    m_pendingTies.clear();
    m_lastMetronome = TLastMetronome();
    ClearSpanSlots();
    if (m_pProgress != nullptr)
        m_pProgress->PushRange(part.GetChildCount());
    int m = 0;
    for (const COVXmlElement* child = part.GetFirstChild(); child != nullptr && !Failed();
         child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "measure")) {
            // The column comes from counting measure elements, not from their number attribute.
            // The limit is checked before reading, so column kMaxColumns is never touched.
            if (m >= kMaxColumns) {
                CString reason;
                reason.Format("part \"%s\" has more than %d measures", static_cast<const char*>(id), kMaxColumns);
                Fail(reason);
                break;
            }
            ReadMeasure(*child, m, p);
            ++m;
        }
        // Steps for every child, measure or not, to match the range pushed from the child count.
        StepProgress();
    }
    // Trills whose wavy line met no stop are ended at their own stem. This has to happen before
    // another part is read, since the slots are shared.
    CloseOpenTrills();
    TXmlPartInfo& record = m_parts[static_cast<std::size_t>(p)];
    if (!Failed() && !record.instruments.empty()) {
        const TXmlInstrumentInfo& defaultInstrument = record.instruments.begin()->second;
        for (TXmlStaffEntry& entry : record.staves) {
            for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
                // Voices that were given an instrument during reading keep it; the rest take the
                // first one in the map.
                if (!entry.voiceInstrumentSet[static_cast<std::size_t>(voice)])
                    ApplyInstrument(defaultInstrument, *entry.staff, voice);
            }
        }
    }
    if (m_pProgress != nullptr)
        m_pProgress->PopRange();
}

void CMusicXmlImporter::ApplyInstrument(const TXmlInstrumentInfo& info, CStaff& staff, int voice)
{
    // The staff owns instruments of no list; the document's list takes
    // them once the import has succeeded.
    auto* instrument = new CMidiInstrument();
    if (!info.name.IsEmpty())
        instrument->SetName(info.name);
    instrument->SetChannel(static_cast<BYTE>(info.channel));
    instrument->SetProgram(static_cast<BYTE>(info.program));
    instrument->RestoreVolume(info.volume, true);
    instrument->RestorePan(info.pan, true);
    // The transposition must be read before SetVoiceInstrument puts the new instrument in the
    // voice's place; otherwise a transposition set on the old one would be lost.
    const CMidiInstrument* previous = staff.GetOwnVoiceInstrument(voice);
    if (previous != nullptr && previous->GetOwnTransposition() != CMidiInstrument::kTemplateTransposition)
        instrument->SetOwnTransposition(previous->GetOwnTransposition());
    staff.SetVoiceInstrument(instrument, voice);
}

} // namespace ov
