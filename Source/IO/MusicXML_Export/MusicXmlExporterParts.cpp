// CMusicXmlExporter: the MusicXML parts of a file: grouping the staves, the
// part list with its instruments, the part elements and the print element
// that marks system and page breaks.

#include "IO/MusicXML_Export/MusicXmlExporter.h"

#include "IO/Xml/OVXmlWriter.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <array>

namespace ov {

namespace {

// Grand-staff bits of the staff group flags: member, first staff.
constexpr DWORD kGrandStaffMask = 0x300;
// A staff with only this bit under the mask continues the part above it. With 0x200 set as well
// (0x300), or with neither bit, it opens a part of its own.
constexpr DWORD kGrandStaffMember = 0x100;

// Channels are held from zero, so 0 to 15 are real ones and anything from 16 up counts as not
// assigned.
constexpr int kMidiChannels = 16;

bool IsShownRow(const CENFStaff* row)
{
    return row != nullptr && (row->GetFlags() & CENFStaff::kShown) != 0;
}

// Null when the line has no row or only hidden ones; WritePrint then counts no space above the
// staves.
const CENFStaff* FirstShownRow(const CENFSystem& line)
{
    for (int index = 0; index < line.GetRowCount(); ++index) {
        if (IsShownRow(line.GetRow(index)))
            return line.GetRow(index);
    }
    return nullptr;
}

} // namespace

// Walks the staves from top to bottom and cuts them into parts by their grouping flags. Flags
// 0x300, 0x100, 0 give two parts: P1 with the first two staves and P2 with the third. A part is
// made only together with its first staff, so its stave list is never empty, and WritePartList and
// WritePart rely on that when they call front().
void CMusicXmlExporter::FormExportParts(const CPart& part)
{
    m_exportParts.clear();
    const CSystemManager* grid = part.GetSystemManager();
    // Starts out true so that the top staff opens a part whatever its flags say; otherwise back()
    // below would be called on an empty list.
    bool newPart = true;
    for (int row = 0; grid != nullptr && row < grid->GetStaffCount(); ++row) {
        CStaff* staff = grid->GetStaff(row);
        if (staff == nullptr)
            continue;
        // Tested before the ossia check on purpose: when an ossia carries the flags that begin a
        // group, newPart stays set and the next staff that is kept opens the part.
        if ((staff->GetGroupingFlags() & kGrandStaffMask) != kGrandStaffMember)
            newPart = true;
        if (staff->IsOssia())
            continue;
        if (newPart) {
            TExportPart exportPart;
            exportPart.id.Format("P%i", static_cast<int>(m_exportParts.size()) + 1);
            m_exportParts.push_back(exportPart);
        }
        m_exportParts.back().staves.push_back(staff);
        newPart = false;
    }
}

void CMusicXmlExporter::WritePartList()
{
    m_pWriter->StartElement("part-list");
    for (const TExportPart& exportPart : m_exportParts) {
        m_pWriter->StartElement("score-part", false, true);
        m_pWriter->AddAttribute("id", exportPart.id);
        m_pWriter->CloseStartTag();
        // The first staff speaks for the whole part: its name, its abbreviation and its percussion
        // setting decide what is written for all the staves.
        CStaff* first = exportPart.staves.front();
        CString name = first->GetName();
        CString abbreviation = first->GetAbbreviation();
        if (name == "PianoR" || name == "PianoL") {
            name = "Piano";
            abbreviation = "Pno";
        }
        m_pWriter->WriteTextElement("part-name", name);
        m_pWriter->WriteTextElement("part-abbreviation", abbreviation);
        if (first->IsPercussion())
            WritePercussionInstruments(exportPart);
        else
            WriteVoiceInstruments(exportPart);
        m_pWriter->EndElement();
    }
    m_pWriter->EndElement();
}

// Writes one instrument for each distinct instrument object in the part, however many voices share
// it. The first voice that uses it supplies the id: staff index 1, voice 2 of part P1 gives
// "P1-S1V2", with both indexes counted from zero.
void CMusicXmlExporter::WriteVoiceInstruments(const TExportPart& exportPart)
{
    struct TMet
    {
        const CMidiInstrument* instrument;
        CString id;
    };
    // Keeps the instruments in the order they were met. The second loop needs the same ids again,
    // because MusicXML wants the score-instrument elements of a part ahead of its midi-instrument
    // elements.
    std::vector<TMet> met;
    for (size_t s = 0; s < exportPart.staves.size(); ++s) {
        CStaff* staff = exportPart.staves[s];
        for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
            if (!staff->UsesVoice(voice))
                continue;
            const CMidiInstrument* instrument = staff->GetVoiceInstrument(voice);
            if (instrument == nullptr)
                continue;
            bool known = false;
            for (const TMet& entry : met)
                known = known || entry.instrument == instrument;
            if (known)
                continue;
            TMet entry{ instrument, CString() };
            entry.id.Format("%s-S%dV%d", static_cast<const char*>(exportPart.id), static_cast<int>(s), voice);
            m_pWriter->StartElement("score-instrument", false, true);
            m_pWriter->AddAttribute("id", entry.id);
            m_pWriter->CloseStartTag();
            m_pWriter->WriteTextElement("instrument-name", staff->GetVoiceInstrumentName(voice));
            m_pWriter->EndElement();
            met.push_back(entry);
        }
    }
    for (const TMet& entry : met) {
        m_pWriter->StartElement("midi-instrument", false, true);
        m_pWriter->AddAttribute("id", entry.id);
        m_pWriter->CloseStartTag();
        // An instrument that has no channel yet (it joined no port set-up)
        // leaves the channel to the reading program.
        if (entry.instrument->GetChannel() < kMidiChannels)
            m_pWriter->WriteTextElement("midi-channel", entry.instrument->GetChannel() + 1);
        // MusicXML counts programs from 1, the score from 0.
        m_pWriter->WriteTextElement("midi-program", entry.instrument->GetProgram() + 1);
        // Scales 0..127 to the percentage MusicXML expects and drops the fraction: 127 gives 100,
        // 64 gives 50.
        m_pWriter->WriteTextElement("volume", static_cast<int>(entry.instrument->GetVolume() * 100.0 / 127.0));
        // Maps 0..127 to degrees from -90 to 90 around the middle value 63.5. The cast cuts toward
        // zero, so 63 and 64 both come out as 0, the centre.
        m_pWriter->WriteTextElement("pan", static_cast<int>((entry.instrument->GetPan() - 63.5) * 90.0 / 63.5));
        m_pWriter->EndElement();
    }
}

// Treats each drum key in use as an instrument of its own. Key 35 of part P1 becomes id "P1-M35",
// name "MIDI36" and midi-unpitched 36, as MusicXML counts keys from 1 while the id keeps the
// zero-based key.
void CMusicXmlExporter::WritePercussionInstruments(const TExportPart& exportPart)
{
    // One table is handed to all staves of the part, and a nonzero entry marks a key in use.
    // Reading it by index puts the keys in ascending order.
    std::array<BYTE, 256> keys{};
    for (const CStaff* staff : exportPart.staves)
        staff->CollectPercussionKeys(keys);
    std::vector<int> used;
    for (int key = 0; key < static_cast<int>(keys.size()); ++key) {
        if (keys[static_cast<size_t>(key)] != 0)
            used.push_back(key);
    }
    // Both loops build their ids here, since a midi-instrument refers to its score-instrument by
    // an identical id.
    const auto idOf = [&exportPart](int key) {
        CString id;
        id.Format("%s-M%i", static_cast<const char*>(exportPart.id), key);
        return id;
    };
    for (const int key : used) {
        m_pWriter->StartElement("score-instrument", false, true);
        m_pWriter->AddAttribute("id", idOf(key));
        m_pWriter->CloseStartTag();
        CString name;
        name.Format("MIDI%i", key + 1);
        m_pWriter->WriteTextElement("instrument-name", name);
        m_pWriter->EndElement();
    }
    for (const int key : used) {
        m_pWriter->StartElement("midi-instrument", false, true);
        m_pWriter->AddAttribute("id", idOf(key));
        m_pWriter->CloseStartTag();
        // Channel 10, counted from 1, is the percussion channel of General MIDI.
        m_pWriter->WriteTextElement("midi-channel", 10);
        m_pWriter->WriteTextElement("midi-program", 1);
        m_pWriter->WriteTextElement("midi-unpitched", key + 1);
        m_pWriter->EndElement();
    }
}

void CMusicXmlExporter::WritePart(TExportPart& exportPart)
{
    // Lyric syllable state belongs to one part and must not run on into the next.
    m_syllableState.clear();
    m_pWriter->WriteSeparatorComment();
    m_pWriter->StartElement("part", false, true);
    m_pWriter->AddAttribute("id", exportPart.id);
    m_pWriter->CloseStartTag();
    CStaff* first = exportPart.staves.front();
    // Rebuilt before the first measure is written, because WriteMeasure is handed this part;
    // clearing first keeps a second call from listing voices twice.
    exportPart.voices.clear();
    for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
        if (first->UsesVoice(voice))
            exportPart.voices.push_back(voice);
    }
    for (int column = 0; column < first->GetMeasureCount(); ++column)
        WriteMeasure(exportPart, column);
    // Spans whose stop was never written give their numbers back, so that
    // one unclosed span does not starve the parts after it.
    m_numberSlots.fill(TNumberSlots());
    m_pWriter->EndElement();
}

// Indexes the laid-out lines by the column that opens them. WritePrint finds its line breaks only
// through this map, so it has to be filled beforehand; with an empty map each column would be
// written as no new system.
void CMusicXmlExporter::MapLineStarts(const CPart& part)
{
    m_lineStarts.clear();
    for (int index = 0; index < part.GetPageCount(); ++index) {
        const CENFPage* page = part.GetPage(index);
        for (int line = 0; page != nullptr && line < page->GetSystemCount(); ++line) {
            const CENFSystem* system = page->GetSystem(line);
            if (system != nullptr && system->GetFirstColumn() != nullptr)
                m_lineStarts.emplace(system->GetFirstColumn(), system);
        }
    }
}

// Three cases: a column that opens no line gets only new-system="no"; the very first line of the
// first page gets the page layout but no break attribute; other lines get new-system="yes", plus
// new-page="yes" and the page layout when they start a page.
void CMusicXmlExporter::WritePrint(const TExportPart& exportPart, const CSystem& column)
{
    const auto found = m_lineStarts.find(&column);
    const CENFSystem* line = found != m_lineStarts.end() ? found->second : nullptr;
    const CENFPage* page = line != nullptr ? line->GetPage() : nullptr;
    if (page == nullptr) {
        m_pWriter->StartElement("print", false, true);
        m_pWriter->AddAttribute("new-system", CString("no"));
        m_pWriter->CloseStartTag();
        m_pWriter->EndElement();
        return;
    }
    const bool firstOnPage = page->IsFirstSystem(line);
    m_pWriter->StartElement("print", false, true);
    if (firstOnPage && page->IsFirstPage()) {
        m_pWriter->CloseStartTag();
        WritePrintPageLayout(*page);
    } else {
        // Attributes have to be added before CloseStartTag, which is why the two page tests are
        // split around it.
        m_pWriter->AddAttribute("new-system", CString("yes"));
        if (firstOnPage)
            m_pWriter->AddAttribute("new-page", CString("yes"));
        m_pWriter->CloseStartTag();
        if (firstOnPage)
            WritePrintPageLayout(*page);
    }

    m_pWriter->StartElement("system-layout");
    m_pWriter->StartElement("system-margins");
    m_pWriter->WriteTextElement("left-margin", line->GetLeftIndent() / kUnitsPerTenth);
    m_pWriter->WriteTextElement("right-margin", line->GetRightIndent() / kUnitsPerTenth);
    m_pWriter->EndElement();
    const CENFStaff* firstShown = FirstShownRow(*line);
    const int above = firstShown != nullptr ? firstShown->GetSpaceAbove() : 0;
    // Half of a line's distance lies above it and half below, so a gap between two lines takes a
    // half from each. With 400 above, distance 600 and extra 100, own is 800; a previous line with
    // 300 below and distance 500 makes the gap 300 + 250 + 800 = 1350 units before conversion to
    // tenths.
    const int own = above + line->GetLineDistance() / 2 + line->GetExtraDistance();
    // The first line of a page has no predecessor to measure from, so its distance runs from the
    // top and includes the title and composer bands.
    const CENFSystem* previous = firstOnPage ? nullptr : page->GetPreviousSystem(line, false);
    if (previous == nullptr) {
        const int top = own + page->GetTitleBand() + page->GetComposerBand();
        m_pWriter->WriteTextElement("top-system-distance", top / kUnitsPerTenth);
    } else {
        const CENFStaff* last = previous->GetLastRow();
        const int below = last != nullptr ? last->GetSpaceBelow() : 0;
        m_pWriter->WriteTextElement("system-distance",
                                    (below + previous->GetLineDistance() / 2 + own) / kUnitsPerTenth);
    }
    m_pWriter->EndElement();
    WriteStaffLayouts(exportPart, *line);
    m_pWriter->EndElement();
}

void CMusicXmlExporter::WritePrintPageLayout(const CENFPage& page)
{
    const CPageTemplate& size = page.GetTemplate();
    WritePageLayoutElement(size.height, size.width);
    // The print element halves the bottom margin; the defaults do not.
    WritePageMargins(nullptr, size.leftMargin, size.rightMargin, size.topMargin, size.bottomMargin / 2);
    // Closes the page-layout element that the calls above leave open.
    m_pWriter->EndElement();
}

// Gives each staff its distance from the nearest shown row above it in the line, which may belong
// to another part. Hidden rows are passed over: with 300 below the upper row and 200 above this
// one, the distance is 500 units.
void CMusicXmlExporter::WriteStaffLayouts(const TExportPart& exportPart, const CENFSystem& line)
{
    for (size_t s = 0; s < exportPart.staves.size(); ++s) {
        const CENFStaff* before = nullptr;
        for (int index = 0; index < line.GetRowCount(); ++index) {
            const CENFStaff* row = line.GetRow(index);
            if (!IsShownRow(row))
                continue;
            if (row->GetStaff() != exportPart.staves[s]) {
                before = row;
                continue;
            }
            // A staff without a shown row in the line gets no staff layout,
            // nor does the line's first shown row.
            if (before != nullptr) {
                m_pWriter->StartElement("staff-layout", false, true);
                // Staff numbers count from 1 within the part, not within the line.
                m_pWriter->AddAttribute("number", static_cast<int>(s) + 1);
                m_pWriter->CloseStartTag();
                m_pWriter->WriteTextElement("staff-distance",
                                            (row->GetSpaceAbove() + before->GetSpaceBelow()) / kUnitsPerTenth);
                m_pWriter->EndElement();
            }
            break;
        }
    }
}

} // namespace ov
